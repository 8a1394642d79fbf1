// One settlement ("baixa") as the back office holds it: when and where it was paid, who
// paid, the titles it settled with their charges, the payment forms and attachments.
// Read-only; its receipt prints on the thermal printer or comes as the server's PDF, and a
// settled title opens its own details unless it is the title this settlement came from.
import { Loader2 } from 'lucide-react'
import { useCallback, useEffect, useRef, useState, type ComponentType } from 'react'
import { textoDoErro } from '../../../dados/sql'
import { EscolhaFormatoImpressao, type FormatoImpressao, VisualizadorPdf } from '../../../impressao/servico'
import { formatarData, formatarDataHora } from '../../../shell/datas'
import { mascararDocumento, mascararTelefone } from '../../../shell/documentos'
import { useTraducao } from '../../../shell/i18n'
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, juntarClasses, toast } from '../../../shell/ui'
import { useCurrency } from '../../../shell/useCurrency'
import { somar } from '../../../venda/contas'
import { contaFinanceiraService, useImpressaoPagamento, type BaixaPaga } from '../../../venda/financeiro'
import { capitalizado } from '../historico/abasHistorico'
import { Abas, Campo, Cartao, Etiqueta, ListaAnexos, Rodape } from './pecas'
import { abreTitulo, enderecoDaPessoa, listaDe, outroDia, positivo, totaisDaBaixa, type PessoaDaBaixa, type TituloLiquidado } from './regrasTitulo'

type Objeto = Record<string, unknown>

export interface BaixaDetalheModalProps {
  open: boolean
  onOpenChange: (aberto: boolean) => void
  baixaId: number | string | null | undefined
  tipo?: 'C' | 'D'
  financeiroIdOrigem?: number | null
  /** A settled title's own details, given by whoever opens this (those details open settlements in turn). */
  TituloDetalhe: ComponentType<{ open: boolean; onOpenChange: (aberto: boolean) => void; financeId: number; defaultPersonName: string }>
}

type Aba = 'dados' | 'titulos' | 'formas' | 'anexos'

const tx = (v: unknown): string => (v === null || v === undefined ? '' : String(v).trim())
const dataOuTraco = (v: unknown) => formatarData(v as string) || '-'

export function BaixaDetalheModal({ open, onOpenChange, baixaId, tipo = 'C', financeiroIdOrigem = null, TituloDetalhe }: BaixaDetalheModalProps) {
  const { t } = useTraducao()
  const { formatCurrency } = useCurrency()
  const moeda = (v: unknown) => formatCurrency((v ?? 0) as string)
  const [baixa, setBaixa] = useState<Objeto | null>(null)
  const [aba, setAba] = useState<Aba>('dados')
  const [gerando, setGerando] = useState(false)
  const [pdf, setPdf] = useState<string | null>(null)
  const [tituloAberto, setTituloAberto] = useState<number | null>(null)
  const pedido = useRef(0)
  const pagamento = useImpressaoPagamento()
  const fechar = useCallback(() => onOpenChange(false), [onOpenChange])

  useEffect(() => {
    if (!open || baixaId === null || baixaId === undefined || baixaId === '') return
    const n = ++pedido.current
    setBaixa(null)
    setAba('dados')
    void contaFinanceiraService
      .getPaidById<Objeto>(baixaId, tipo)
      .then((b) => n === pedido.current && setBaixa(b))
      .catch((e) => {
        if (n !== pedido.current) return
        toast.error(textoDoErro(e, t('common.error')))
        fechar()
      })
  }, [open, baixaId, tipo, t, fechar])
  useEffect(() => {
    if (!open) pedido.current++
  }, [open])

  const itens = listaDe<TituloLiquidado>(baixa?.itens)
  const formas = listaDe<Objeto>(baixa?.liquidacoes)
  const anexos = listaDe<Objeto>(baixa?.anexos)
  const tot = totaisDaBaixa(itens)
  const comCorrecao = positivo(tot.correcao)
  const cliente = (baixa?.cliente ?? null) as (PessoaDaBaixa & Objeto) | null

  const imprimir = async (formato: FormatoImpressao) => {
    if (!baixa) return
    if (formato === 'termica') return void pagamento.imprimirPagamento(baixa as BaixaPaga)
    setGerando(true)
    setPdf(null)
    try {
      setPdf(await contaFinanceiraService.comprovanteBaixaPdf(baixaId as number, tipo, formato))
    } catch (e) {
      toast.error(textoDoErro(e, t('common.error')))
    } finally {
      setGerando(false)
    }
  }

  const abrirTitulo = (item: TituloLiquidado) => {
    if (abreTitulo(item, financeiroIdOrigem)) setTituloAberto(Number(item.financeiro_id))
  }

  return (
    <>
      <Dialog open={open} onOpenChange={(a) => !a && fechar()}>
        <DialogContent className="flex max-h-[92vh] max-w-5xl flex-col gap-3 overflow-hidden" data-dialogo="baixa" data-baixa-id={tx(baixaId)}>
          {!baixa ? (
            <>
              <DialogTitle className="sr-only">{t('billPayable.tituloBaixa')}</DialogTitle>
              <DialogDescription className="sr-only">{t('billPayable.carregando')}</DialogDescription>
              <div className="flex h-64 items-center justify-center" data-baixa-carregando="">
                <Loader2 className="size-8 animate-spin text-muted-foreground" />
              </div>
            </>
          ) : (
            <>
              <DialogHeader className="gap-1">
                <DialogTitle className="flex flex-wrap items-center gap-2">
                  {t('billPayable.tituloBaixa')} <span className="text-muted-foreground">#{tx(baixa.id)}</span>
                  <Etiqueta tom={baixa.ativo === false ? 'destructive' : 'success'} dado="ativa">
                    {baixa.ativo === false ? t('billPayable.estornada') : t('billPayable.ativa')}
                  </Etiqueta>
                  <Etiqueta tom={tipo === 'C' ? 'primary' : 'accent'} dado="tipo">
                    {tipo === 'C' ? t('billPayable.recebimento') : t('billPayable.pagamento')}
                  </Etiqueta>
                </DialogTitle>
                <DialogDescription className="flex flex-wrap gap-x-4 gap-y-1 text-sm">
                  <span>{tx(cliente?.nome)}</span>
                  {tx(baixa.n_conta_corrente) ? (
                    <span>
                      {t('billPayable.contaCorrente')} {tx(baixa.n_conta_corrente)}
                    </span>
                  ) : null}
                  {tx(baixa.n_unidade) ? (
                    <span>
                      {t('billPayable.unidade')} {tx(baixa.n_unidade)}
                    </span>
                  ) : null}
                </DialogDescription>
              </DialogHeader>

              <div className="grid grid-cols-2 gap-2 lg:grid-cols-4">
                <Cartao rotulo={t('billPayable.totalPagoBaixa')} dado="pago">
                  {moeda(tot.pago)}
                </Cartao>
                <Cartao rotulo={t('billPayable.encargos')} dado="encargos" sub={comCorrecao ? t('billPayable.encargosSub') : undefined}>
                  {moeda(tot.encargos)}
                </Cartao>
                <Cartao rotulo={t('billPayable.desconto')} dado="desconto" sub={positivo(tot.pendente) ? `${t('billPayable.valorPendente')} ${moeda(tot.pendente)}` : undefined}>
                  {moeda(tot.desconto)}
                </Cartao>
                <Cartao
                  rotulo={t('billPayable.dataQuitacao')}
                  dado="quitacao"
                  sub={outroDia(tx(baixa.data_compensacao), tx(baixa.data_quitacao)) ? `${t('billPayable.dataCompensacao')} ${dataOuTraco(baixa.data_compensacao)}` : undefined}
                >
                  {dataOuTraco(baixa.data_quitacao)}
                </Cartao>
              </div>

              <Abas<Aba>
                atual={aba}
                aoMudar={setAba}
                abas={[
                  { chave: 'dados', rotulo: t('billPayable.abaDados') },
                  { chave: 'titulos', rotulo: `${t('billPayable.abaTitulos')} (${itens.length})` },
                  { chave: 'formas', rotulo: `${t('billPayable.abaFormas')} (${formas.length})` },
                  { chave: 'anexos', rotulo: `${t('billPayable.abaAnexos')} (${anexos.length})` },
                ]}
              />

              <div className="min-h-0 flex-1 overflow-y-auto pr-1" data-baixa-aba={aba}>
                {aba === 'dados' ? (
                  <div className="grid gap-4 md:grid-cols-2">
                    <section className="grid content-start gap-2 rounded-lg border p-3">
                      <h4 className="text-sm font-semibold">{t('billPayable.informacoesBaixa')}</h4>
                      <Campo rotulo={t('billPayable.dataQuitacao')}>{dataOuTraco(baixa.data_quitacao)}</Campo>
                      <Campo rotulo={t('billPayable.dataCompensacao')}>{dataOuTraco(baixa.data_compensacao)}</Campo>
                      <Campo rotulo={t('billPayable.contaCorrente')}>{tx(baixa.n_conta_corrente) || '-'}</Campo>
                      <Campo rotulo={t('billPayable.unidade')}>{tx(baixa.n_unidade) || '-'}</Campo>
                      <Campo rotulo={t('billPayable.tipoRegistro')}>{capitalizado(tx(baixa.tipo_registro)) || '-'}</Campo>
                      {tx(baixa.caixa_id) ? <Campo rotulo={t('billPayable.sessaoCaixa')}>#{tx(baixa.caixa_id)}</Campo> : null}
                    </section>
                    <div className="grid content-start gap-4">
                      <section className="grid gap-2 rounded-lg border p-3" data-secao="pessoa">
                        <div className="flex items-center gap-2">
                          <h4 className="text-sm font-semibold">{t('billPayable.dadosPessoa')}</h4>
                          <Etiqueta tom="muted">{cliente?.fornecedor === true ? t('billPayable.fornecedor') : t('billPayable.cliente')}</Etiqueta>
                        </div>
                        <p className="text-sm font-medium">{tx(cliente?.nome)}</p>
                        {tx(cliente?.fantasia) && tx(cliente?.fantasia) !== tx(cliente?.nome) ? <p className="text-sm text-muted-foreground">{tx(cliente?.fantasia)}</p> : null}
                        {tx(cliente?.cpf_cnpj) ? <Campo rotulo={t('billPayable.cpfCnpj')}>{mascararDocumento(tx(cliente?.cpf_cnpj))}</Campo> : null}
                        {tx(cliente?.rg_ie) ? <Campo rotulo={t('billPayable.rgIe')}>{tx(cliente?.rg_ie)}</Campo> : null}
                        {tx(cliente?.fone) ? <Campo rotulo={t('billPayable.telefone')}>{mascararTelefone(tx(cliente?.fone))}</Campo> : null}
                        {tx(cliente?.email) ? <Campo rotulo={t('billPayable.email')}>{tx(cliente?.email)}</Campo> : null}
                        {enderecoDaPessoa(cliente) ? <Campo rotulo={t('billPayable.endereco')}>{enderecoDaPessoa(cliente)}</Campo> : null}
                      </section>
                      <section className="grid gap-2 rounded-lg border p-3">
                        <h4 className="text-sm font-semibold">{t('billPayable.observacao')}</h4>
                        <p className="whitespace-pre-wrap text-sm">{tx(baixa.obs) || t('billPayable.semObservacao')}</p>
                      </section>
                    </div>
                  </div>
                ) : null}
                {aba === 'titulos' ? (
                  itens.length === 0 ? (
                    <p className="py-6 text-center text-sm text-muted-foreground">{t('billPayable.nenhumResultado')}</p>
                  ) : (
                    <table className="w-full text-sm" data-tabela="titulos">
                      <thead className="text-left text-muted-foreground">
                        <tr>
                          <th className="py-1">{t('billPayable.documento')}</th>
                          <th>{t('billPayable.pessoa')}</th>
                          <th>{t('billPayable.vencimento')}</th>
                          <th className="text-right">{t('billPayable.valorPagar')}</th>
                          <th className="text-right">{t('billPayable.juros')}</th>
                          <th className="text-right">{t('billPayable.multa')}</th>
                          {comCorrecao ? <th className="text-right" data-coluna-correcao="">{t('billPayable.correcao')}</th> : null}
                          <th className="text-right">{t('billPayable.desconto')}</th>
                          <th className="text-right">{t('billPayable.totalPagoBaixa')}</th>
                          <th className="text-right">{t('billPayable.valorPendente')}</th>
                          <th />
                        </tr>
                      </thead>
                      <tbody>
                        {itens.map((i, n) => {
                          const abre = abreTitulo(i, financeiroIdOrigem)
                          return (
                            <tr key={tx(i.id) || n} className={juntarClasses('border-t', abre && 'cursor-pointer hover:bg-muted/50')} onClick={() => abrirTitulo(i)} data-titulo-liquidado={tx(i.financeiro_id)} data-abre={abre ? '1' : '0'}>
                              <td className="py-1">
                                {tx(i.documento)}
                                {tx(i.parcela) && tx(i.parcela_de) ? ` ${tx(i.parcela)}/${tx(i.parcela_de)}` : ''}
                              </td>
                              <td>{tx(i.n_pessoa)}</td>
                              <td>{dataOuTraco(i.vencimento)}</td>
                              <td className="text-right">{moeda(i.valor_pagar ?? i.valor)}</td>
                              <td className="text-right">{moeda(i.valor_juros)}</td>
                              <td className="text-right">{moeda(i.valor_multa)}</td>
                              {comCorrecao ? <td className="text-right">{moeda(i.valor_correcao)}</td> : null}
                              <td className="text-right">{moeda(i.valor_desconto)}</td>
                              <td className="text-right">{moeda(i.valor_pago)}</td>
                              <td className={juntarClasses('text-right', positivo(i.valor_pendente) && 'text-destructive')}>{positivo(i.valor_pendente) ? moeda(i.valor_pendente) : '—'}</td>
                              <td className="text-right">
                                {abre ? (
                                  <Button type="button" variant="ghost" size="sm" onClick={(e) => (e.stopPropagation(), abrirTitulo(i))}>
                                    {t('billPayable.visualizarTitulo')}
                                  </Button>
                                ) : null}
                              </td>
                            </tr>
                          )
                        })}
                        <tr className="border-t font-semibold" data-total-titulos="">
                          <td className="py-1">{t('billPayable.total')}</td>
                          <td />
                          <td />
                          <td className="text-right">{moeda(tot.pagar)}</td>
                          <td className="text-right">{moeda(tot.juros)}</td>
                          <td className="text-right">{moeda(tot.multa)}</td>
                          {comCorrecao ? <td className="text-right">{moeda(tot.correcao)}</td> : null}
                          <td className="text-right">{moeda(tot.desconto)}</td>
                          <td className="text-right">{moeda(tot.pago)}</td>
                          <td className="text-right">{positivo(tot.pendente) ? moeda(tot.pendente) : '—'}</td>
                          <td />
                        </tr>
                      </tbody>
                    </table>
                  )
                ) : null}
                {aba === 'formas' ? (
                  formas.length === 0 ? (
                    <p className="py-6 text-center text-sm text-muted-foreground">{t('billPayable.nenhumResultado')}</p>
                  ) : (
                    <table className="w-full text-sm" data-tabela="formas">
                      <thead className="text-left text-muted-foreground">
                        <tr>
                          <th className="py-1">{t('billPayable.tipoLiquidacao')}</th>
                          <th>{t('billPayable.contaCorrente')}</th>
                          <th>{t('billPayable.unidade')}</th>
                          <th className="text-right">{t('billPayable.valor')}</th>
                        </tr>
                      </thead>
                      <tbody>
                        {formas.map((f, n) => (
                          <tr key={tx(f.id) || n} className="border-t">
                            <td className="py-1">{tx(f.complemento) || tx(f.tipo_liquidacao)}</td>
                            <td>{tx(f.n_conta)}</td>
                            <td>{tx(f.n_unidade)}</td>
                            <td className="text-right">{moeda(f.valor)}</td>
                          </tr>
                        ))}
                        <tr className="border-t font-semibold">
                          <td className="py-1">{t('billPayable.total')}</td>
                          <td />
                          <td />
                          <td className="text-right">{moeda(somar(...formas.map((f) => f.valor)))}</td>
                        </tr>
                      </tbody>
                    </table>
                  )
                ) : null}
                {aba === 'anexos' ? <ListaAnexos anexos={anexos} vazio={t('billPayable.semAnexosBaixa')} descricao="descricao" /> : null}
              </div>

              <Rodape
                cadastro={formatarDataHora(baixa.datacriacao as string) || '-'}
                extra={tx(baixa.n_usuario) ? `${t('billPayable.usuario')} ${tx(baixa.n_usuario)}` : undefined}
                acoes={<EscolhaFormatoImpressao rotulo={t('billPayable.imprimir')} desabilitado={gerando || !tx(baixaId)} aoEscolher={(f) => void imprimir(f)} />}
                aoFechar={fechar}
              />
            </>
          )}
        </DialogContent>
      </Dialog>
      {tituloAberto !== null ? <TituloDetalhe open onOpenChange={(a) => !a && setTituloAberto(null)} financeId={tituloAberto} defaultPersonName={tx(cliente?.nome)} /> : null}
      {pdf ? <VisualizadorPdf url={pdf} titulo={t('billPayable.comprovanteBaixa')} aoFechar={() => setPdf(null)} /> : null}
    </>
  )
}
