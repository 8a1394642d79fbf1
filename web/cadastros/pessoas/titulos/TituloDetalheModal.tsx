// One title (a receivable or payable instalment) as the back office holds it: its data,
// situation and due countdown, its settlements, its statement with the reversed
// movements on request, its attachments and, for a receivable, its boleto. Read-only;
// the settlement receipts print from here and the statement opens as a PDF.
import { Copy, ExternalLink, FileText, Loader2 } from 'lucide-react'
import { useCallback, useEffect, useRef, useState, type ReactNode } from 'react'
import { textoDoErro } from '../../../dados/sql'
import { EscolhaFormatoImpressao, type FormatoImpressao, VisualizadorPdf } from '../../../impressao/servico'
import { formatarData, formatarDataHora, hojeIso } from '../../../shell/datas'
import { useTraducao } from '../../../shell/i18n'
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, juntarClasses, toast, Tooltip, TooltipContent, TooltipTrigger } from '../../../shell/ui'
import { VisualizarVendaDialog } from '../../../venda/consulta'
import { useCurrency } from '../../../shell/useCurrency'
import { somar } from '../../../venda/contas'
import { contaFinanceiraService, useImpressaoPagamento } from '../../../venda/financeiro'
import { abrirUrl } from './abrirUrl'
import { BaixaDetalheModal } from './BaixaDetalheModal'
import { Abas, Campo, Cartao, Etiqueta, ListaAnexos, Rodape, type TomEtiqueta } from './pecas'
import {
  contagemDoVencimento,
  listaDe,
  movimentosAtivos,
  movimentosEstornados,
  positivo,
  saldoSemEncargos,
  situacaoDoTitulo,
  tipoDaConta,
  totalPago,
  type Extrato,
  type Movimento,
} from './regrasTitulo'

type Objeto = Record<string, unknown>

export interface TituloDetalheModalProps {
  open: boolean
  onOpenChange: (aberto: boolean) => void
  financeId: number | string | null | undefined
  defaultPersonName?: string | null
}

type Aba = 'dados' | 'baixas' | 'extrato' | 'anexos'

const tx = (v: unknown): string => (v === null || v === undefined ? '' : String(v).trim())
const dataOuTraco = (v: unknown) => formatarData(v as string) || '-'
const carimbo = (v: unknown) => formatarDataHora(v as string) || '-'

export function TituloDetalheModal({ open, onOpenChange, financeId, defaultPersonName }: TituloDetalheModalProps) {
  const { t } = useTraducao()
  const { formatCurrency } = useCurrency()
  const moeda = (v: unknown) => formatCurrency((v ?? 0) as string)
  const [detalhes, setDetalhes] = useState<Objeto | null>(null)
  const [extrato, setExtrato] = useState<Extrato | null>(null)
  const [erroExtrato, setErroExtrato] = useState<string | null>(null)
  const [aba, setAba] = useState<Aba>('dados')
  const [gerando, setGerando] = useState(false)
  const [pdf, setPdf] = useState<string | null>(null)
  const [verEstornadas, setVerEstornadas] = useState(false)
  const [baixaAberta, setBaixaAberta] = useState<number | null>(null)
  const [vendaAberta, setVendaAberta] = useState<number | null>(null)
  const pedido = useRef(0)
  const pagamento = useImpressaoPagamento()

  const fechar = useCallback(() => onOpenChange(false), [onOpenChange])

  useEffect(() => {
    if (!open || financeId === null || financeId === undefined || financeId === '') return
    const n = ++pedido.current
    setDetalhes(null)
    setExtrato(null)
    setErroExtrato(null)
    setAba('dados')
    setVerEstornadas(false)
    void contaFinanceiraService
      .getDetails<Objeto>(financeId)
      .then((d) => n === pedido.current && setDetalhes(d))
      .catch((e) => {
        if (n !== pedido.current) return
        toast.error(textoDoErro(e, t('common.error')))
        fechar()
      })
    void contaFinanceiraService
      .extrato<Extrato>(financeId)
      .then((e) => n === pedido.current && setExtrato(e))
      .catch((e) => n === pedido.current && setErroExtrato(textoDoErro(e, t('common.error'))))
  }, [open, financeId, t, fechar])
  // late answers of a closed dialog are ignored
  useEffect(() => {
    if (!open) pedido.current++
  }, [open])

  const tipo = tipoDaConta(extrato)
  const hoje = hojeIso()
  const situacao = situacaoDoTitulo(extrato)
  const ativos = movimentosAtivos(extrato)
  const estornados = movimentosEstornados(extrato)
  const pagamentos = listaDe<Objeto>(detalhes?.pagamentos)
  const arquivos = listaDe<Objeto>(detalhes?.arquivos)
  const semEncargos = saldoSemEncargos(extrato, hoje)
  const contagem = contagemDoVencimento(tx(detalhes?.vencimento) || null, situacao, hoje)
  const atrasado = contagem?.tipo === 'vencido' && situacao !== 'liquidado'

  const gerar = async (fazer: () => Promise<string>) => {
    setGerando(true)
    setPdf(null)
    try {
      setPdf(await fazer())
    } catch (e) {
      toast.error(textoDoErro(e, t('common.error')))
    } finally {
      setGerando(false)
    }
  }
  const imprimirBaixa = (baixaId: unknown, formato: FormatoImpressao) => {
    if (formato === 'termica') return void pagamento.imprimirPorId(baixaId as number, tipo)
    void gerar(() => contaFinanceiraService.comprovanteBaixaPdf(baixaId as number, tipo, formato))
  }

  const situacaoRotulo: Record<string, [string, TomEtiqueta]> = {
    cancelado: [t('billPayable.statusCancelado'), 'muted'],
    liquidado: [t('billPayable.statusLiquidado'), 'success'],
    parcial: [t('billPayable.statusParcial'), 'warning'],
    aberto: [t('billPayable.statusAberto'), 'primary'],
  }
  const nome = tx(detalhes?.nome) || tx(defaultPersonName) || '-'
  const pessoaId = tx(detalhes?.pessoa_id)

  const textoContagem = !contagem
    ? null
    : contagem.tipo === 'dias'
      ? t('billPayable.venceEm', { n: contagem.n })
      : contagem.tipo === 'hoje'
        ? t('billPayable.venceHoje')
        : t('billPayable.vencidoHa', { n: contagem.n })

  return (
    <>
      <Dialog open={open} onOpenChange={(a) => !a && fechar()}>
        <DialogContent className="flex max-h-[92vh] max-w-5xl flex-col gap-3 overflow-hidden" data-dialogo="titulo" data-titulo-id={tx(financeId)}>
          {!detalhes ? (
            <>
              <DialogTitle className="sr-only">{t('billPayable.titulo')}</DialogTitle>
              <DialogDescription className="sr-only">{t('billPayable.carregando')}</DialogDescription>
              <div className="flex h-64 items-center justify-center" data-titulo-carregando="">
                <Loader2 className="size-8 animate-spin text-muted-foreground" />
              </div>
            </>
          ) : (
            <>
              <DialogHeader className="gap-1">
                <DialogTitle className="flex flex-wrap items-center gap-2">
                  {t('billPayable.titulo')} <span className="text-muted-foreground">#{tx(detalhes.id)}</span>
                  {extrato ? (
                    <Etiqueta tom={situacaoRotulo[situacao][1]} dado="situacao">
                      {situacaoRotulo[situacao][0]}
                    </Etiqueta>
                  ) : null}
                  <Etiqueta tom={tipo === 'C' ? 'primary' : 'accent'} dado="tipo">
                    {tipo === 'C' ? t('billPayable.aReceber') : t('billPayable.aPagar')}
                  </Etiqueta>
                </DialogTitle>
                <DialogDescription className="flex flex-wrap gap-x-4 gap-y-1 text-sm" data-titulo-subtitulo="">
                  <span>{pessoaId ? `#${pessoaId} · ${nome}` : nome}</span>
                  {tx(detalhes.documento) ? (
                    <span>
                      {t('billPayable.documento')} {tx(detalhes.documento)}
                    </span>
                  ) : null}
                  {tx(detalhes.parcela) && tx(detalhes.parcela_de) ? (
                    <span>
                      {t('billPayable.parcela')} {tx(detalhes.parcela)}/{tx(detalhes.parcela_de)}
                    </span>
                  ) : null}
                  {tx(detalhes.origem) ? (
                    <span>
                      {t('billPayable.origemMin')} {tx(detalhes.origem)}
                    </span>
                  ) : null}
                </DialogDescription>
              </DialogHeader>

              <div className="grid grid-cols-2 gap-2 lg:grid-cols-4">
                <Cartao rotulo={t('billPayable.valorOriginal')} dado="original">
                  {moeda(detalhes.valor_original)}
                </Cartao>
                <Cartao rotulo={t('billPayable.totalPago')} dado="pago">
                  {moeda(totalPago(extrato))}
                </Cartao>
                <Cartao
                  rotulo={t('billPayable.saldoDevedor')}
                  dado="saldo"
                  className={extrato ? (positivo(extrato.titulo?.valor) ? 'text-destructive' : 'text-success') : undefined}
                  sub={semEncargos ? t('billPayable.semCorrecao') : undefined}
                >
                  {extrato ? moeda(extrato.titulo?.valor) : '…'}
                </Cartao>
                <Cartao
                  rotulo={t('billPayable.vencimento')}
                  dado="vencimento"
                  className={atrasado ? 'text-destructive' : undefined}
                  sub={textoContagem ?? (extrato?.titulo?.data_quitacao ? `${t('billPayable.quitadoEm')} ${dataOuTraco(extrato.titulo.data_quitacao)}` : undefined)}
                >
                  {dataOuTraco(detalhes.vencimento)}
                </Cartao>
              </div>

              <div className="flex flex-wrap items-center gap-2">
                <Abas<Aba>
                  atual={aba}
                  aoMudar={setAba}
                  abas={[
                    { chave: 'dados', rotulo: t('billPayable.abaDados') },
                    { chave: 'baixas', rotulo: `${t('billPayable.abaBaixas')} (${pagamentos.length})` },
                    { chave: 'extrato', rotulo: `${t('billPayable.abaExtrato')} (${ativos.length})` },
                    { chave: 'anexos', rotulo: `${t('billPayable.abaAnexos')} (${arquivos.length})` },
                  ]}
                />
                <Button
                  type="button"
                  variant="outline"
                  size="sm"
                  className="ml-auto"
                  title={t('billPayable.extratoPdfDica')}
                  disabled={gerando}
                  onClick={() => void gerar(() => contaFinanceiraService.extratoPdf(financeId as number))}
                  data-extrato-pdf=""
                >
                  {gerando ? <Loader2 className="size-4 animate-spin" /> : <FileText className="size-4" />}
                  {t('billPayable.extratoPdf')}
                </Button>
              </div>

              <div className="min-h-0 flex-1 overflow-y-auto pr-1" data-titulo-aba={aba}>
                {aba === 'dados' ? <AbaDados detalhes={detalhes} extrato={extrato} tipo={tipo} nome={nome} moeda={moeda} aoVerVenda={setVendaAberta} /> : null}
                {aba === 'baixas' ? (
                  <TabelaBaixas pagamentos={pagamentos} moeda={moeda} gerando={gerando} aoAbrir={(id) => setBaixaAberta(id)} aoImprimir={imprimirBaixa} />
                ) : null}
                {aba === 'extrato' ? (
                  <AbaExtrato
                    extrato={extrato}
                    erro={erroExtrato}
                    verEstornadas={verEstornadas}
                    aoAlternar={() => setVerEstornadas((v) => !v)}
                    ativos={ativos}
                    estornados={estornados}
                    semEncargos={semEncargos}
                    gerando={gerando}
                    moeda={moeda}
                    aoImprimir={imprimirBaixa}
                  />
                ) : null}
                {aba === 'anexos' ? (
                  <ListaAnexos anexos={arquivos} vazio={t('billPayable.semAnexosTitulo')} descricao="obs" />
                ) : null}
              </div>

              <Rodape cadastro={carimbo(detalhes.datacriacao)} extra={`${t('billPayable.atualizadoEm')} ${carimbo(detalhes.dataatualizacao)}`} aoFechar={fechar} />
            </>
          )}
        </DialogContent>
      </Dialog>
      <VisualizarVendaDialog open={vendaAberta !== null} vendaId={vendaAberta} onClose={() => setVendaAberta(null)} />
      <BaixaDetalheModal
        TituloDetalhe={TituloDetalheModal}
        open={baixaAberta !== null}
        onOpenChange={(a) => !a && setBaixaAberta(null)}
        baixaId={baixaAberta}
        tipo={tipo}
        financeiroIdOrigem={financeId === null || financeId === undefined ? null : Number(financeId)}
      />
      {pdf ? <VisualizadorPdf url={pdf} titulo={t('billPayable.titulo')} aoFechar={() => setPdf(null)} /> : null}
    </>
  )
}

function AbaDados({ detalhes, extrato, tipo, nome, moeda, aoVerVenda }: { detalhes: Objeto; extrato: Extrato | null; tipo: 'C' | 'D'; nome: string; moeda: (v: unknown) => string; aoVerVenda: (id: number) => void }) {
  const { t } = useTraducao()
  const plano = listaDe<Objeto>(detalhes.plano_contas)
  const correcao = extrato?.titulo?.correcao
  const obs = tx(detalhes.obs)
  const origemId = Number(detalhes.origem_id ?? 0)
  const boleto = tipo === 'C' && (detalhes.boleto_registrado === true || !!tx(detalhes.nosso_numero) || !!tx(detalhes.boleto_status) || !!tx(detalhes.boleto_link))
  const pessoaId = tx(detalhes.pessoa_id)
  return (
    <div className="grid gap-4 md:grid-cols-2">
      <section className="grid content-start gap-2 rounded-lg border p-3" data-secao="dados">
        <Campo rotulo={t('billPayable.pessoa')}>{pessoaId ? `#${pessoaId}  ${nome}` : nome}</Campo>
        <Campo rotulo={t('billPayable.documento')}>{tx(detalhes.documento) || '-'}</Campo>
        <Campo rotulo={t('billPayable.parcela')}>{tx(detalhes.parcela) && tx(detalhes.parcela_de) ? `${tx(detalhes.parcela)}/${tx(detalhes.parcela_de)}` : tx(detalhes.parcela) || '-'}</Campo>
        <Campo rotulo={t('billPayable.competencia')}>{dataOuTraco(detalhes.competencia)}</Campo>
        <Campo rotulo={t('billPayable.unidade')}>{tx(detalhes.n_unidade) || '-'}</Campo>
        <Campo rotulo={t('billPayable.centroCusto')}>{tx(detalhes.n_centro_custo) || '-'}</Campo>
        {correcao?.aplica ? <Campo rotulo={t('billPayable.correcao')}>{tx(correcao.indice) || t('billPayable.sim')}</Campo> : null}
      </section>
      <div className="grid content-start gap-4">
        <section className="grid gap-2 rounded-lg border p-3" data-secao="observacao">
          <div className="flex items-center justify-between">
            <h4 className="text-sm font-semibold">{t('billPayable.observacao')}</h4>
            {obs ? <BotaoCopiar texto={obs} /> : null}
          </div>
          <p className="whitespace-pre-wrap text-sm">{obs || t('billPayable.semObservacao')}</p>
        </section>
        <section className="grid gap-2 rounded-lg border p-3" data-secao="plano">
          <h4 className="text-sm font-semibold">
            {t('billPayable.planoContas')} ({plano.length})
          </h4>
          {plano.length === 0 ? (
            <p className="text-sm text-muted-foreground">{t('billPayable.semPlanoContas')}</p>
          ) : (
            <table className="text-sm">
              <tbody>
                {plano.map((p, i) => (
                  <tr key={i}>
                    <td>{tx(p.descricao)}</td>
                    <td className="text-right">{moeda(p.valor)}</td>
                  </tr>
                ))}
                <tr className="border-t font-semibold">
                  <td>{t('billPayable.total')}</td>
                  <td className="text-right">{moeda(somar(...plano.map((p) => p.valor)))}</td>
                </tr>
              </tbody>
            </table>
          )}
        </section>
        <section className="grid gap-2 rounded-lg border p-3" data-secao="origem">
          <h4 className="text-sm font-semibold">{t('billPayable.origem')}</h4>
          <div className="flex flex-wrap items-center gap-2 text-sm">
            <span>{tx(detalhes.origem) || '-'}</span>
            {origemId > 0 ? <span className="text-muted-foreground">#{origemId}</span> : null}
            {tx(detalhes.origem).toLowerCase() === 'venda' ? (
              origemId > 0 ? (
                <Button size="sm" variant="outline" className="ml-auto" data-ver-venda={origemId} onClick={() => aoVerVenda(origemId)}>
                  {t('billPayable.verVenda')}
                </Button>
              ) : (
                <Tooltip>
                  <TooltipTrigger asChild>
                    {/* a disabled button gets no pointer: the span carries the tooltip */}
                    <span className="ml-auto" tabIndex={0} data-ver-venda="">
                      <Button size="sm" variant="outline" disabled>
                        {t('billPayable.verVenda')}
                      </Button>
                    </span>
                  </TooltipTrigger>
                  <TooltipContent>{t('billPayable.semVinculoOrigem')}</TooltipContent>
                </Tooltip>
              )
            ) : null}
          </div>
        </section>
        {boleto ? (
          <section className="grid gap-2 rounded-lg border p-3" data-secao="boleto">
            <div className="flex items-center gap-2">
              <h4 className="text-sm font-semibold">{t('billPayable.boleto')}</h4>
              <Etiqueta tom={detalhes.boleto_registrado === true ? 'success' : 'muted'} dado="boleto">
                {detalhes.boleto_registrado === true ? t('billPayable.registrado') : tx(detalhes.boleto_status) || t('billPayable.naoRegistrado')}
              </Etiqueta>
            </div>
            {tx(detalhes.nosso_numero) ? (
              <Campo rotulo={t('billPayable.nossoNumero')}>
                <span className="inline-flex items-center gap-1">
                  {tx(detalhes.nosso_numero)} <BotaoCopiar texto={tx(detalhes.nosso_numero)} icone />
                </span>
              </Campo>
            ) : null}
            <div className="flex gap-2">
              {tx(detalhes.boleto_link) ? (
                <Button type="button" variant="outline" size="sm" onClick={() => void abrirUrl(tx(detalhes.boleto_link))} data-ver-boleto="">
                  <ExternalLink className="size-4" />
                  {t('billPayable.verBoleto')}
                </Button>
              ) : null}
              {tx(detalhes.boleto_pdf) ? (
                <Button type="button" variant="outline" size="sm" onClick={() => void abrirUrl(tx(detalhes.boleto_pdf))}>
                  <FileText className="size-4" />
                  {t('billPayable.pdf')}
                </Button>
              ) : null}
            </div>
            {tx(detalhes.boleto_linha_digitavel) ? (
              <Campo rotulo={t('billPayable.linhaDigitavel')}>
                <span className="inline-flex items-center gap-1 break-all font-mono text-xs">
                  {tx(detalhes.boleto_linha_digitavel)} <BotaoCopiar texto={tx(detalhes.boleto_linha_digitavel)} icone />
                </span>
              </Campo>
            ) : null}
          </section>
        ) : null}
      </div>
    </div>
  )
}

function BotaoCopiar({ texto, icone = false }: { texto: string; icone?: boolean }) {
  const { t } = useTraducao()
  const copiar = async () => {
    try {
      await navigator.clipboard.writeText(texto)
      toast.success(t('billPayable.copiado'))
    } catch (e) {
      toast.error(textoDoErro(e, t('common.error')))
    }
  }
  return (
    <Button type="button" variant="ghost" size={icone ? 'icon' : 'sm'} className={icone ? 'size-7' : undefined} title={t('billPayable.copiar')} aria-label={t('billPayable.copiar')} onClick={() => void copiar()}>
      <Copy className="size-3.5" />
      {icone ? null : t('billPayable.copiar')}
    </Button>
  )
}

function TabelaBaixas({
  pagamentos,
  moeda,
  gerando,
  aoAbrir,
  aoImprimir,
}: {
  pagamentos: Objeto[]
  moeda: (v: unknown) => string
  gerando: boolean
  aoAbrir: (id: number) => void
  aoImprimir: (id: unknown, f: FormatoImpressao) => void
}) {
  const { t } = useTraducao()
  if (pagamentos.length === 0) return <p className="py-6 text-center text-sm text-muted-foreground">{t('billPayable.semPagamentos')}</p>
  return (
    <table className="w-full text-sm" data-tabela="baixas">
      <thead className="text-left text-muted-foreground">
        <tr>
          <th className="py-1">#</th>
          <th>{t('billPayable.data')}</th>
          <th>{t('billPayable.conta')}</th>
          <th className="text-right">{t('billPayable.totalPagar')}</th>
          <th className="text-right">{t('billPayable.valorPago')}</th>
          <th className="text-right">{t('billPayable.valorPendente')}</th>
          <th>{t('billPayable.formas')}</th>
          <th />
        </tr>
      </thead>
      <tbody>
        {pagamentos.map((p) => (
          <tr key={tx(p.baixa_id)} className="cursor-pointer border-t hover:bg-muted/50" onClick={() => aoAbrir(Number(p.baixa_id))} data-baixa={tx(p.baixa_id)}>
            <td className="py-1">{tx(p.baixa_id)}</td>
            <td>{dataOuTraco(p.data_quitacao)}</td>
            <td>{tx(p.n_conta_corrente)}</td>
            <td className="text-right">{moeda(p.valor_pagar)}</td>
            <td className="text-right">{moeda(p.valor_pago)}</td>
            <td className={juntarClasses('text-right', positivo(p.valor_pendente) && 'text-destructive')}>{positivo(p.valor_pendente) ? moeda(p.valor_pendente) : '—'}</td>
            <td>
              <span className="flex flex-wrap gap-1">
                {listaDe<Objeto>(p.detalhes)
                  .filter((d) => tx(d.tipo_liquidacao))
                  .map((d, i) => (
                    <Etiqueta key={i} tom="muted">
                      {tx(d.tipo_liquidacao)} {moeda(d.valor)}
                    </Etiqueta>
                  ))}
              </span>
            </td>
            <td onClick={(e) => e.stopPropagation()}>
              <span className="flex justify-end gap-1">
                <Button type="button" variant="ghost" size="sm" onClick={() => aoAbrir(Number(p.baixa_id))}>
                  {t('billPayable.visualizarBaixa')}
                </Button>
                <EscolhaFormatoImpressao compacto desabilitado={gerando} aoEscolher={(f) => aoImprimir(p.baixa_id, f)} />
              </span>
            </td>
          </tr>
        ))}
      </tbody>
    </table>
  )
}

function AbaExtrato(p: {
  extrato: Extrato | null
  erro: string | null
  verEstornadas: boolean
  aoAlternar: () => void
  ativos: Movimento[]
  estornados: Movimento[]
  semEncargos: boolean
  gerando: boolean
  moeda: (v: unknown) => string
  aoImprimir: (id: unknown, f: FormatoImpressao) => void
}) {
  const { t } = useTraducao()
  if (p.erro) return <p className="py-6 text-center text-sm text-destructive" data-extrato-erro="">{p.erro}</p>
  if (!p.extrato) return <Loader2 className="mx-auto my-6 size-6 animate-spin text-muted-foreground" />
  const todos = listaDe<Movimento>(p.extrato.movimentos)
  if (todos.length === 0) return <p className="py-6 text-center text-sm text-muted-foreground">{t('billPayable.semPagamentos')}</p>
  const mostrados = p.verEstornadas ? todos : p.ativos
  const linha = (rotulo: string, valor: ReactNode, classe?: string) => (
    <div className={juntarClasses('flex justify-between', classe)}>
      <span>{rotulo}</span>
      <span>{valor}</span>
    </div>
  )
  const naoZero = (v: unknown) => positivo(v) || String(v ?? '').trim().startsWith('-')
  return (
    <div className="grid gap-3">
      {p.estornados.length > 0 ? (
        <Button type="button" variant="ghost" size="sm" className="justify-self-start" onClick={p.aoAlternar} data-alternar-estornadas="">
          {p.verEstornadas ? t('billPayable.ocultarEstornadas') : `${t('billPayable.verEstornadas')} (${p.estornados.length})`}
        </Button>
      ) : null}
      {mostrados.map((m) => {
        const estornada = m.baixa_ativa === false
        return (
          <div key={tx(m.baixa_id)} className={juntarClasses('grid gap-1 rounded-lg border p-3 text-sm', estornada && 'text-muted-foreground line-through opacity-60')} data-movimento={tx(m.baixa_id)}>
            <div className="flex items-center gap-2 font-semibold">
              <span>#{tx(m.baixa_id)}</span>
              <span>{dataOuTraco(m.data_quitacao)}</span>
              <span className="font-normal">{tx(m.n_conta)}</span>
              <span className="ml-auto">
                {estornada ? <Etiqueta tom="destructive">{t('billPayable.estornadaMarca')}</Etiqueta> : <EscolhaFormatoImpressao compacto desabilitado={p.gerando} aoEscolher={(f) => p.aoImprimir(m.baixa_id, f)} />}
              </span>
            </div>
            {linha(t('billPayable.saldoAnterior'), p.moeda(m.saldo_anterior))}
            {naoZero(m.valor_correcao) ? linha(t('billPayable.correcao'), `+ ${p.moeda(m.valor_correcao)}`) : null}
            {naoZero(m.valor_juros) ? linha(t('billPayable.juros'), `+ ${p.moeda(m.valor_juros)}`) : null}
            {naoZero(m.valor_multa) ? linha(t('billPayable.multa'), `+ ${p.moeda(m.valor_multa)}`) : null}
            {naoZero(m.valor_desconto) ? linha(t('billPayable.desconto'), `- ${p.moeda(m.valor_desconto)}`) : null}
            {linha(t('billPayable.totalPagar'), p.moeda(m.valor_pagar))}
            {linha(t('billPayable.valorPago'), `- ${p.moeda(m.valor_pago)}`)}
            {linha(t('billPayable.saldo'), p.moeda(m.saldo_posterior), 'font-semibold')}
          </div>
        )
      })}
      <div className="grid gap-1 rounded-lg bg-muted/50 p-3 text-sm" data-extrato-totais="">
        {linha(t('billPayable.valorOriginal'), p.moeda(p.extrato.titulo?.valor_original))}
        {linha(t('billPayable.totalPago'), `- ${p.moeda(totalPago(p.extrato))}`)}
        {linha(t('billPayable.saldoDevedor'), p.moeda(p.extrato.titulo?.valor), 'font-semibold')}
        <p className="mt-1 text-xs text-muted-foreground">
          {t('billPayable.notaExtrato')}
          {p.semEncargos ? ` ${t('billPayable.notaSaldo')}` : ''}
        </p>
      </div>
    </div>
  )
}

