// Receiving a customer's open titles at the cashier: pick the customer, read the titles
// with today's charges, set how much of each is paid (Enter or a double click), print the
// statement, and "Baixar" (F6) takes the payment and books the settlement into the open
// register; then the payment receipt is printed or offered.
import { CheckCircle2, CircleDashed } from 'lucide-react'
import { useCallback, useEffect, useMemo, useRef, useState, type KeyboardEvent } from 'react'
import { CampoCliente, type PessoaEscolhida } from '../../cadastros/pessoas/selecao'
import { textoDoErro } from '../../dados/sql'
import { EscolhaFormatoImpressao, type FormatoImpressao, imprimeDireto, useImpressaoAoConcluir } from '../../impressao/servico'
import { useTraducao } from '../../shell/i18n'
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Kbd, juntarClasses, toast, useTeclaConcluir } from '../../shell/ui'
import { useCurrency } from '../../shell/useCurrency'
import { useDataEmpresa } from '../../shell/useDataEmpresa'
import { gavetaService } from '../caixa/gavetaService'
import { contaFinanceiraService, useImpressaoPagamento } from '../financeiro'
import { DialogoBaixaConcluida } from './DialogoBaixaConcluida'
import { DialogoLiquidacaoTitulo } from './DialogoLiquidacaoTitulo'
import { DialogoPagamentoRecebimento } from './DialogoPagamentoRecebimento'
import { recebimentoService, type PendenciasCliente, type TituloPendente } from './recebimentoService'
import { nadaPago, pedidoDePagamento, situacaoDaBaixa, titulosDaTela, totaisDoRecebimento } from './regrasRecebimento'
import { useImpressaoPendencias } from './useImpressaoPendencias'

export interface PropsDialogoRecebimento {
  caixaId: number
  aoFechar: () => void
  aoPdf: (url: string, titulo: string) => void
}

const porVencimento = (a: TituloPendente, b: TituloPendente) => String(a.vencimento ?? '').localeCompare(String(b.vencimento ?? ''))

export function DialogoRecebimento({ caixaId, aoFechar, aoPdf }: PropsDialogoRecebimento) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const datas = useDataEmpresa()
  const conteudo = useRef<HTMLDivElement>(null)
  const tabela = useRef<HTMLTableSectionElement>(null)
  const [cliente, setCliente] = useState<PessoaEscolhida | null>(null)
  const [pendencias, setPendencias] = useState<PendenciasCliente | null>(null)
  const [titulos, setTitulos] = useState<TituloPendente[]>([])
  const [carregando, setCarregando] = useState(false)
  const [editando, setEditando] = useState<number | null>(null)
  const [pagando, setPagando] = useState(false)
  const [enviando, setEnviando] = useState(false)
  const [imprimindo, setImprimindo] = useState(false)
  const [oculto, setOculto] = useState(false)
  const [baixaId, setBaixaId] = useState<number | null>(null)
  const enviandoRef = useRef(false)
  const pedido = useRef(0)
  const impressaoAoConcluir = useImpressaoAoConcluir()
  const pagamento = useImpressaoPagamento()
  const pendenciasImpressao = useImpressaoPendencias()

  const totais = useMemo(() => totaisDoRecebimento(titulos), [titulos])
  const temCorrecao = titulos.some((x) => Number(x.valor_correcao ?? 0) > 0)

  // The row to focus once the table shows what was just set (a load, a confirmed title).
  const [focar, setFocar] = useState<{ linha: number } | null>(null)
  const focarLinha = (i: number) => setFocar({ linha: i })
  useEffect(() => {
    if (!focar) return
    const el = tabela.current?.querySelector<HTMLElement>(`[data-linha="${focar.linha}"]`)
    if (el) {
      el.focus()
      setFocar(null)
    }
  }, [focar, titulos, editando])

  const escolherCliente = useCallback(
    async (p: PessoaEscolhida | null) => {
      const n = ++pedido.current
      setCliente(p)
      setTitulos([])
      setPendencias(null)
      if (!p) return
      setCarregando(true)
      try {
        const r = await recebimentoService.pendencias(p.id)
        if (n !== pedido.current) return
        setPendencias(r)
        const lista = titulosDaTela(r.itens).sort(porVencimento)
        setTitulos(lista)
        if (lista.length) focarLinha(0)
      } catch (e) {
        if (n === pedido.current) toast.error(textoDoErro(e, t('recebimento.erro')))
      } finally {
        if (n === pedido.current) setCarregando(false)
      }
    },
    [t],
  )

  const baixar = () => {
    if (enviandoRef.current) return
    if (nadaPago(titulos)) return void toast.warning(t('recebimento.nenhumValor'))
    setPagando(true)
  }
  useTeclaConcluir(baixar, { ativo: !oculto && !pagando && editando === null, escopo: conteudo })

  const imprimirPendencias = async (formato: FormatoImpressao) => {
    if (!cliente || !pendencias) return void toast.warning(t('recebimento.selecioneCliente'))
    setImprimindo(true)
    try {
      if (formato === 'termica') await pendenciasImpressao.imprimirPendencias(pendencias)
      else aoPdf(await recebimentoService.pendenciasPdf(cliente.id, formato === 'cupom' ? 'cupom' : 'pdf'), t('recebimento.tituloPdf'))
    } catch (e) {
      toast.error(textoDoErro(e, t('recebimento.erro')))
    } finally {
      setImprimindo(false)
    }
  }

  const aposPagar = useCallback(
    (id: number | null) => {
      setOculto(true)
      if (id === null) return aoFechar()
      if (!pagamento.temImpressora) return setBaixaId(id)
      pagamento.documentoPorId(id, 'C').then(
        (documento) => impressaoAoConcluir.aoConcluir(documento, { direto: imprimeDireto('pagamento'), rotulo: t('recebimento.documentoComprovante'), aoTerminar: aoFechar }),
        () => {
          toast.error(t('recebimento.erroComprovante'))
          setBaixaId(id)
        },
      )
    },
    [pagamento, impressaoAoConcluir, aoFechar, t],
  )

  const pagar = async (liquidacoes: Record<string, unknown>[], trocoContraVale: boolean) => {
    if (!pendencias || enviandoRef.current) return
    enviandoRef.current = true
    setEnviando(true)
    try {
      const { id } = await recebimentoService.pagar(pedidoDePagamento(pendencias, titulos, caixaId, liquidacoes, trocoContraVale))
      toast.success(t('recebimento.sucesso'))
      void gavetaService.aoConcluir('recebimento')
      setPagando(false)
      aposPagar(id)
    } catch (e) {
      toast.error(textoDoErro(e, t('recebimento.erro')))
    } finally {
      enviandoRef.current = false
      setEnviando(false)
    }
  }

  const imprimirBaixa = async (id: number, formato: FormatoImpressao): Promise<boolean> => {
    if (formato === 'termica') {
      setBaixaId(null)
      aoFechar()
      await pagamento.imprimirPorId(id, 'C')
      return true
    }
    try {
      const url = await contaFinanceiraService.comprovanteBaixaPdf(id, 'C', formato)
      setBaixaId(null)
      aoFechar()
      aoPdf(url, t('recebimento.tituloPdf'))
      return true
    } catch {
      toast.error(t('recebimento.erroComprovante'))
      return false
    }
  }

  const aoTeclarLinha = (e: KeyboardEvent<HTMLTableRowElement>, i: number) => {
    if (e.key === 'Enter') {
      e.preventDefault()
      setEditando(i)
    } else if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      e.preventDefault()
      const destino = Math.min(titulos.length - 1, Math.max(0, i + (e.key === 'ArrowDown' ? 1 : -1)))
      focarLinha(destino)
    }
  }

  useEffect(() => () => void (pedido.current += 1), [])

  const dinheiro = (v: unknown) => moeda.formatCurrency(Number(v ?? 0))
  const vermelho = (v: unknown) => (Number(v ?? 0) > 0 ? 'text-destructive' : '')
  const cabecalho = [
    t('recebimento.col.id'),
    t('recebimento.col.documento'),
    t('recebimento.col.vencimento'),
    t('recebimento.col.atraso'),
    t('recebimento.col.valor'),
    ...(temCorrecao ? [t('recebimento.col.correcao')] : []),
    t('recebimento.col.multa'),
    t('recebimento.col.juros'),
    t('recebimento.col.desconto'),
    t('recebimento.col.aPagar'),
    t('recebimento.col.pago'),
    '',
    t('recebimento.col.empresa'),
  ]
  const numerica = (i: number) => i >= 4 && i <= cabecalho.length - 3

  return (
    <>
      <Dialog open={!oculto} onOpenChange={(v) => !v && !enviandoRef.current && aoFechar()}>
        <DialogContent ref={conteudo} className="max-w-[min(96vw,80rem)]" data-testid="dialogo-recebimento" onInteractOutside={(e) => e.preventDefault()}>
          <DialogHeader>
            <DialogTitle>{t('recebimento.titulo')}</DialogTitle>
            <DialogDescription>{t('recebimento.descricao')}</DialogDescription>
          </DialogHeader>
          <div className="flex flex-wrap items-end gap-4">
            <div className="w-[30rem] max-w-full">
              <CampoCliente value={cliente} onChange={(p) => void escolherCliente(p)} label={t('recebimento.cliente')} hideCreate autoFocus disabled={enviando} />
            </div>
            {titulos.length > 0 ? (
              <div className="flex flex-1 flex-wrap justify-end gap-3" data-testid="cartoes-recebimento">
                <div className="rounded-lg border px-3 py-2">
                  <div className="text-xs text-muted-foreground">{t('recebimento.totalAPagar')}</div>
                  <div className="text-lg font-semibold tabular-nums">{dinheiro(totais.aPagar)}</div>
                </div>
                <div className="rounded-lg border px-3 py-2">
                  <div className="text-xs text-muted-foreground">{t('recebimento.totalSelecionado')}</div>
                  <div className="text-lg font-semibold tabular-nums" data-testid="total-selecionado">
                    {dinheiro(totais.selecionado)}
                  </div>
                </div>
                <div className={juntarClasses('rounded-lg border px-3 py-2', totais.tudoLiquidado && 'border-success bg-success/10 text-success')} data-testid="pendencia">
                  <div className="text-xs text-muted-foreground">{totais.tudoLiquidado ? t('recebimento.tudoLiquidado') : t('recebimento.pendencia')}</div>
                  <div className="text-lg font-semibold tabular-nums">{dinheiro(totais.pendencia)}</div>
                </div>
              </div>
            ) : null}
          </div>

          <div className="max-h-[50vh] min-h-40 overflow-auto rounded-md border">
            {titulos.length === 0 ? (
              <p className="p-6 text-center text-sm text-muted-foreground" data-testid="sem-titulos">
                {carregando ? '…' : cliente ? t('recebimento.nenhumaPendencia') : t('recebimento.selecioneCliente')}
              </p>
            ) : (
              <table className="w-full text-sm">
                <thead className="sticky top-0 bg-muted">
                  <tr>
                    {cabecalho.map((c, i) => (
                      <th key={i} className={juntarClasses('whitespace-nowrap px-2 py-1.5 text-left font-medium', numerica(i) && 'text-right')}>
                        {c}
                      </th>
                    ))}
                  </tr>
                </thead>
                <tbody ref={tabela}>
                  {titulos.map((x, i) => {
                    const situacao = situacaoDaBaixa(x)
                    const atraso = Number(x.dias_atraso ?? 0)
                    return (
                      <tr
                        key={x.financeiro_id}
                        tabIndex={0}
                        data-linha={i}
                        data-titulo={x.financeiro_id}
                        className="cursor-pointer border-t outline-none hover:bg-accent focus:bg-primary/10"
                        onKeyDown={(e) => aoTeclarLinha(e, i)}
                        onDoubleClick={() => setEditando(i)}
                      >
                        <td className="px-2 py-1 tabular-nums">{x.financeiro_id}</td>
                        <td className="px-2 py-1">{x.documento?.trim() ? x.documento : '—'}</td>
                        <td className="px-2 py-1 tabular-nums">{datas.formatarData(x.vencimento)}</td>
                        <td className={juntarClasses('px-2 py-1 tabular-nums', atraso > 0 && 'text-destructive')}>{atraso > 0 ? atraso : '—'}</td>
                        <td className="px-2 py-1 text-right tabular-nums">{dinheiro(x.valor)}</td>
                        {temCorrecao ? <td className="px-2 py-1 text-right tabular-nums">{dinheiro(x.valor_correcao)}</td> : null}
                        <td className={juntarClasses('px-2 py-1 text-right tabular-nums', vermelho(x.valor_multa))}>{dinheiro(x.valor_multa)}</td>
                        <td
                          className={juntarClasses('px-2 py-1 text-right tabular-nums', vermelho(x.valor_juros))}
                          title={Number(x.juros_diario ?? 0) > 0 ? t('recebimento.jurosDica', { valor: dinheiro(x.juros_diario), dias: atraso }) : undefined}
                        >
                          {dinheiro(x.valor_juros)}
                        </td>
                        <td className="px-2 py-1 text-right tabular-nums">{dinheiro(x.valor_desconto)}</td>
                        <td className="px-2 py-1 text-right font-semibold tabular-nums">{dinheiro(x.valor_pagar)}</td>
                        <td className={juntarClasses('px-2 py-1 text-right tabular-nums', Number(x.valor_pago ?? 0) > 0 && 'text-success')} data-pago>
                          {dinheiro(x.valor_pago)}
                        </td>
                        <td className="px-2 py-1" title={situacao ? `${t('recebimento.col.situacao')}: ${t(situacao === 'integral' ? 'recebimento.pagoIntegral' : 'recebimento.pagoParcial')}` : undefined}>
                          {situacao === 'integral' ? <CheckCircle2 className="size-4 text-success" data-situacao="integral" /> : situacao === 'parcial' ? <CircleDashed className="size-4 text-warning" data-situacao="parcial" /> : null}
                        </td>
                        <td className="whitespace-nowrap px-2 py-1">{x.n_unidade ?? ''}</td>
                      </tr>
                    )
                  })}
                </tbody>
                <tfoot className="sticky bottom-0 bg-muted font-semibold">
                  <tr>
                    <td className="px-2 py-1.5" colSpan={4}>
                      {t('recebimento.titulos')}: {titulos.length}
                    </td>
                    <td className="px-2 py-1.5 text-right tabular-nums">{dinheiro(totais.colunas.valor)}</td>
                    {temCorrecao ? <td className="px-2 py-1.5 text-right tabular-nums">{dinheiro(totais.colunas.valor_correcao)}</td> : null}
                    <td className="px-2 py-1.5 text-right tabular-nums">{dinheiro(totais.colunas.valor_multa)}</td>
                    <td className="px-2 py-1.5 text-right tabular-nums">{dinheiro(totais.colunas.valor_juros)}</td>
                    <td className="px-2 py-1.5 text-right tabular-nums">{dinheiro(totais.colunas.valor_desconto)}</td>
                    <td className="px-2 py-1.5 text-right tabular-nums">{dinheiro(totais.colunas.valor_pagar)}</td>
                    <td className="px-2 py-1.5 text-right tabular-nums" data-testid="soma-pago">
                      {dinheiro(totais.colunas.valor_pago)}
                    </td>
                    <td colSpan={2} />
                  </tr>
                </tfoot>
              </table>
            )}
          </div>

          <div className="flex flex-wrap items-center gap-3">
            <span className="mr-auto flex items-center gap-1 text-xs text-muted-foreground">
              <Kbd>Enter</Kbd> {t('recebimento.dicaEnter')}
            </span>
            <EscolhaFormatoImpressao rotulo={t('recebimento.imprimirPendencias')} opcoes={['termica', 'a4', 'cupom']} desabilitado={!cliente || !pendencias || imprimindo} aoEscolher={(f) => void imprimirPendencias(f)} />
            <Button variant="outline" onClick={aoFechar} disabled={enviando}>
              {t('recebimento.fechar')}
            </Button>
            <Button onClick={baixar} disabled={enviando} data-testid="baixar">
              {t('recebimento.baixar')}
              <Kbd variant="on-primary">F6</Kbd>
            </Button>
          </div>
        </DialogContent>
      </Dialog>

      <DialogoLiquidacaoTitulo
        titulo={editando === null ? null : (titulos[editando] ?? null)}
        aoCancelar={() => {
          const i = editando
          setEditando(null)
          if (i !== null) focarLinha(i)
        }}
        aoConfirmar={(novo) => {
          const i = editando
          if (i === null) return
          setTitulos((atual) => atual.map((x, j) => (j === i ? novo : x)))
          setEditando(null)
          focarLinha(Math.min(i + 1, titulos.length - 1))
        }}
      />
      <DialogoPagamentoRecebimento
        aberto={pagando}
        total={totais.selecionado}
        cliente={{ id: cliente?.id ?? null, nome: pendencias?.cliente?.nome ?? cliente?.nome ?? null }}
        enviando={enviando}
        aoConcluir={(l, troco) => void pagar(l, troco)}
        aoFechar={() => setPagando(false)}
      />
      <DialogoBaixaConcluida
        aberto={baixaId !== null}
        aoFechar={() => {
          setBaixaId(null)
          aoFechar()
        }}
        aoImprimir={(f) => (baixaId !== null ? imprimirBaixa(baixaId, f) : undefined)}
      />
      {impressaoAoConcluir.dialogo}
    </>
  )
}
