// The statement of a gift card: the operator swipes or types the code, sees the balance
// and the movements newest first, and prints or opens the statement. After each look-up
// the field is empty and focused again, ready for the next card.
import { Loader2, Search } from 'lucide-react'
import { useEffect, useRef, useState, type KeyboardEvent } from 'react'
import { textoDoErro } from '../../dados/sql'
import { EscolhaFormatoImpressao, type FormatoImpressao, VisualizadorPdf } from '../../impressao/servico'
import { formatarDataHora } from '../../shell/datas'
import { useTraducao } from '../../shell/i18n'
import { Button, Input } from '../../shell/ui/basicos'
import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '../../shell/ui/Dialog'
import { juntarClasses } from '../../shell/ui/juntarClasses'
import { toast } from '../../shell/ui/Toaster'
import { useCurrency } from '../../shell/useCurrency'
import type { MovimentoValePresente } from './regrasVale'
import { useImpressaoExtratoValePresente } from './useImpressaoDosVales'
import { valePresenteService } from './valesService'

export interface DialogoValePresenteProps {
  aberto: boolean
  aoFechar: () => void
}

interface Consulta {
  codigo: string
  movimentos: MovimentoValePresente[]
}

export function DialogoValePresente({ aberto, aoFechar }: DialogoValePresenteProps) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const { imprimirExtrato } = useImpressaoExtratoValePresente()
  const campo = useRef<HTMLInputElement>(null)
  const [codigo, setCodigo] = useState('')
  const [consultando, setConsultando] = useState(false)
  const [consulta, setConsulta] = useState<Consulta | null>(null)
  const [erro, setErro] = useState<string | null>(null)
  const [pdf, setPdf] = useState<string | null>(null)

  useEffect(() => {
    if (!aberto) return
    setCodigo('')
    setConsulta(null)
    setErro(null)
  }, [aberto])

  const focar = () => setTimeout(() => campo.current?.focus(), 0)

  async function consultar() {
    const c = codigo.trim()
    if (!c || consultando) return
    setConsultando(true)
    try {
      setConsulta({ codigo: c, movimentos: await valePresenteService.extrato(c) })
      setErro(null)
    } catch (e) {
      setConsulta(null)
      setErro(textoDoErro(e, t('vales.presente.erroConsultar')))
    } finally {
      setConsultando(false)
      setCodigo('')
      focar()
    }
  }

  const aoTeclar = (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key !== 'Enter') return
    e.preventDefault()
    e.stopPropagation()
    void consultar()
  }

  async function imprimir(formato: FormatoImpressao) {
    if (!consulta) return
    if (formato === 'termica') return void (await imprimirExtrato(consulta.codigo, consulta.movimentos))
    try {
      setPdf(await valePresenteService.pdf(consulta.codigo))
    } catch (e) {
      toast.error(textoDoErro(e, t('vales.presente.erroPdf')))
    }
  }

  const movimentos = consulta?.movimentos ?? []
  const saldo = movimentos.length ? movimentos[movimentos.length - 1].saldo : null
  const traco = (v: unknown) => (v === null || v === undefined || String(v).trim() === '' ? '—' : String(v))

  return (
    <>
      <Dialog open={aberto} onOpenChange={(a) => (a ? undefined : aoFechar())}>
        <DialogContent className="max-w-4xl" data-dialogo="vale-presente">
          <DialogHeader>
            <DialogTitle>{t('vales.presente.titulo')}</DialogTitle>
            <DialogDescription>{t('vales.presente.descricao')}</DialogDescription>
          </DialogHeader>
          <div className="flex gap-2">
            <Input
              ref={campo}
              data-foco-inicial=""
              data-campo="codigoValePresente"
              className="uppercase"
              placeholder={t('vales.presente.placeholder')}
              value={codigo}
              onChange={(e) => setCodigo(e.target.value)}
              onKeyDown={aoTeclar}
            />
            <Button onClick={() => void consultar()} disabled={consultando} data-acao="consultar">
              {consultando ? <Loader2 className="animate-spin" /> : <Search />}
              {t('vales.presente.consultar')}
            </Button>
          </div>
          {erro ? (
            <p role="alert" className="text-sm text-destructive" data-estado-extrato="erro">
              {erro}
            </p>
          ) : !consulta ? (
            <p className="py-6 text-center text-sm text-muted-foreground" data-estado-extrato="aguardando">
              {t('vales.presente.aguardando')}
            </p>
          ) : !movimentos.length ? (
            <p className="py-6 text-center text-sm text-muted-foreground" data-estado-extrato="vazio">
              {t('vales.presente.semMovimento')}
            </p>
          ) : (
            <div className="grid min-h-0 gap-3" data-estado-extrato="movimentos">
              <div className="flex flex-wrap items-center justify-between gap-3 rounded-md border p-3">
                <div className="min-w-0">
                  <div className="text-xs text-muted-foreground">{t('vales.presente.saldo')}</div>
                  <div className="flex flex-wrap items-baseline gap-3">
                    <span className="break-all font-mono text-sm">{consulta.codigo}</span>
                    <span
                      data-campo-extrato="saldo"
                      className={juntarClasses('text-2xl font-semibold tabular-nums', Number(saldo) > 0 && 'text-primary')}
                    >
                      {moeda.formatCurrency(saldo ?? 0)}
                    </span>
                  </div>
                </div>
                <EscolhaFormatoImpressao opcoes={['a4', 'termica']} aoEscolher={(f) => void imprimir(f)} />
              </div>
              <div className="max-h-[50vh] overflow-auto rounded-md border">
                <table className="w-full text-sm">
                  <thead className="sticky top-0 bg-muted text-left text-xs text-muted-foreground">
                    <tr>
                      <th className="px-3 py-2 font-medium">{t('vales.presente.quando')}</th>
                      <th className="px-3 py-2 font-medium">{t('vales.presente.operacao')}</th>
                      <th className="px-3 py-2 font-medium">{t('vales.presente.cliente')}</th>
                      <th className="px-3 py-2 font-medium">{t('vales.presente.loja')}</th>
                      <th className="px-3 py-2 font-medium">{t('vales.presente.documento')}</th>
                      <th className="px-3 py-2 text-right font-medium">{t('vales.presente.valor')}</th>
                      <th className="px-3 py-2 text-right font-medium">{t('vales.presente.saldo')}</th>
                    </tr>
                  </thead>
                  <tbody>
                    {[...movimentos].reverse().map((m, i) => (
                      <tr key={i} className="border-t" data-movimento={i}>
                        <td className="whitespace-nowrap px-3 py-1.5 tabular-nums">{formatarDataHora(m.datacriacao ?? null) || '—'}</td>
                        <td className="px-3 py-1.5">{m.operacao?.trim() || t('vales.presente.movimento')}</td>
                        <td className="px-3 py-1.5">{traco(m.cliente)}</td>
                        <td className="px-3 py-1.5">{traco(m.n_unidade)}</td>
                        <td className="px-3 py-1.5">{traco(m.documento)}</td>
                        <td className={juntarClasses('whitespace-nowrap px-3 py-1.5 text-right tabular-nums', Number(m.valor) < 0 && 'text-destructive')}>
                          {moeda.formatCurrency(m.valor ?? 0)}
                        </td>
                        <td className="whitespace-nowrap px-3 py-1.5 text-right tabular-nums">{moeda.formatCurrency(m.saldo ?? 0)}</td>
                      </tr>
                    ))}
                  </tbody>
                </table>
              </div>
            </div>
          )}
        </DialogContent>
      </Dialog>
      {pdf && consulta ? (
        <VisualizadorPdf url={pdf} titulo={`${t('vales.presente.titulo')} — ${consulta.codigo}`} aoFechar={() => setPdf(null)} />
      ) : null}
    </>
  )
}
