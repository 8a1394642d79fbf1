// The cashback statement of a customer: the operator picks the customer, sees the balance and
// the movements newest first, and opens the back office's PDF of the same statement.
import { FileText, Loader2 } from 'lucide-react'
import { useEffect, useRef, useState } from 'react'
import { CampoCliente, type PessoaEscolhida } from '../../cadastros/pessoas/selecao'
import { textoDoErro } from '../../dados/sql'
import { VisualizadorPdf } from '../../impressao/servico'
import { formatarData } from '../../shell/datas'
import { useTraducao } from '../../shell/i18n'
import { Button } from '../../shell/ui/basicos'
import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '../../shell/ui/Dialog'
import { juntarClasses } from '../../shell/ui/juntarClasses'
import { useCurrency } from '../../shell/useCurrency'
import { cashbackService, type MovimentoCashback } from './valesService'

export interface DialogoCashbackProps {
  aberto: boolean
  aoFechar: () => void
}

export function DialogoCashback({ aberto, aoFechar }: DialogoCashbackProps) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const [cliente, setCliente] = useState<PessoaEscolhida | null>(null)
  const [movimentos, setMovimentos] = useState<MovimentoCashback[] | null>(null)
  const [carregando, setCarregando] = useState(false)
  const [erro, setErro] = useState<string | null>(null)
  const [pdf, setPdf] = useState<string | null>(null)
  const [gerandoPdf, setGerandoPdf] = useState(false)
  // a customer changed while the previous statement is still out: only the newest one shows
  const pedido = useRef(0)

  useEffect(() => {
    if (!aberto) return
    pedido.current++
    setCliente(null)
    setMovimentos(null)
    setErro(null)
    setPdf(null)
    setCarregando(false)
  }, [aberto])

  async function escolher(p: PessoaEscolhida | null) {
    const n = ++pedido.current
    setCliente(p)
    setMovimentos(null)
    setErro(null)
    if (!p) return setCarregando(false)
    setCarregando(true)
    try {
      const lista = await cashbackService.extrato(p.id)
      if (n === pedido.current) setMovimentos(lista)
    } catch (e) {
      if (n === pedido.current) setErro(textoDoErro(e, t('vales.cashback.erroConsultar')))
    } finally {
      if (n === pedido.current) setCarregando(false)
    }
  }

  async function abrirPdf() {
    if (!cliente || gerandoPdf) return
    setGerandoPdf(true)
    try {
      setPdf(await cashbackService.pdf(cliente.id))
      setErro(null)
    } catch (e) {
      setErro(textoDoErro(e, t('vales.cashback.erroPdf')))
    } finally {
      setGerandoPdf(false)
    }
  }

  const lista = movimentos ?? []
  const saldo = lista.length ? lista[lista.length - 1].saldo : null
  const nome = cliente?.nome ?? ''

  return (
    <>
      <Dialog open={aberto} onOpenChange={(a) => (a ? undefined : aoFechar())}>
        <DialogContent className="max-w-4xl" data-dialogo="cashback">
          <DialogHeader>
            <DialogTitle>{t('vales.cashback.titulo')}</DialogTitle>
            <DialogDescription>{t('vales.cashback.descricao')}</DialogDescription>
          </DialogHeader>
          <CampoCliente value={cliente} onChange={(p) => void escolher(p)} label={t('vales.cashback.cliente')} autoFocus hideCreate />
          {carregando ? (
            <div className="flex justify-center py-6" data-estado-extrato="carregando">
              <Loader2 className="size-6 animate-spin text-muted-foreground" />
            </div>
          ) : erro ? (
            <p role="alert" className="rounded-md border border-destructive/40 bg-destructive/10 p-3 text-sm text-destructive" data-estado-extrato="erro">
              {erro}
            </p>
          ) : null}
          {!carregando && movimentos === null && !erro ? (
            <p className="py-6 text-center text-sm text-muted-foreground" data-estado-extrato="aguardando">
              {t('vales.cashback.aguardando')}
            </p>
          ) : null}
          {!carregando && movimentos !== null ? (
            <div className="grid min-h-0 gap-3" data-estado-extrato={lista.length ? 'movimentos' : 'vazio'}>
              <div className="flex flex-wrap items-center justify-between gap-3 rounded-md border p-3">
                <div className="min-w-0">
                  <div className="text-xs text-muted-foreground">{t('vales.cashback.saldo')}</div>
                  <div className="flex flex-wrap items-baseline gap-3">
                    <span className="text-sm font-medium">{nome}</span>
                    <span data-campo-extrato="saldo" className={juntarClasses('text-2xl font-semibold tabular-nums', Number(saldo) > 0 && 'text-primary')}>
                      {moeda.formatCurrency(Number(saldo ?? 0))}
                    </span>
                  </div>
                </div>
                <Button variant="outline" onClick={() => void abrirPdf()} disabled={gerandoPdf} data-acao="pdf">
                  {gerandoPdf ? <Loader2 className="animate-spin" /> : <FileText />}
                  {t('vales.cashback.pdf')}
                </Button>
              </div>
              {lista.length ? (
                <div className="max-h-[50vh] overflow-auto rounded-md border">
                  <table className="w-full text-sm">
                    <thead className="sticky top-0 bg-muted text-left text-xs text-muted-foreground">
                      <tr>
                        <th className="px-3 py-2 font-medium">{t('vales.cashback.quando')}</th>
                        <th className="px-3 py-2 font-medium">{t('vales.cashback.movimento')}</th>
                        <th className="px-3 py-2 text-right font-medium">{t('vales.cashback.valor')}</th>
                        <th className="px-3 py-2 text-right font-medium">{t('vales.cashback.saldo')}</th>
                      </tr>
                    </thead>
                    <tbody>
                      {[...lista].reverse().map((m, i) => (
                        <tr key={i} className="border-t" data-movimento={i}>
                          <td className="whitespace-nowrap px-3 py-1.5 tabular-nums">{formatarData((m.datacriacao ?? m.data ?? null) as string | null) || '—'}</td>
                          <td className="px-3 py-1.5">{String(m.descricao ?? '').trim() || t('vales.cashback.movimento')}</td>
                          <td className={juntarClasses('whitespace-nowrap px-3 py-1.5 text-right tabular-nums', Number(m.valor) < 0 && 'text-destructive')}>
                            {moeda.formatCurrency(Number(m.valor ?? 0))}
                          </td>
                          <td className="whitespace-nowrap px-3 py-1.5 text-right tabular-nums">{moeda.formatCurrency(Number(m.saldo ?? 0))}</td>
                        </tr>
                      ))}
                    </tbody>
                  </table>
                </div>
              ) : (
                <p className="py-6 text-center text-sm text-muted-foreground">{t('vales.cashback.semMovimento')}</p>
              )}
            </div>
          ) : null}
        </DialogContent>
      </Dialog>
      {pdf && cliente ? <VisualizadorPdf url={pdf} titulo={`${t('vales.cashback.titulo')} — ${nome}`} aoFechar={() => setPdf(null)} /> : null}
    </>
  )
}
