// The summary the server answers after a close: what it expected against what was
// counted, per form and per currency, the note after the close and the receipt.
import { useRef, useState } from 'react'
import type { ResumoFechamento, ValoresConferencia } from '../../../impressao/cupons'
import { EscolhaFormatoImpressao, type FormatoImpressao } from '../../../impressao/servico'
import { textoDoErro } from '../../../dados/sql'
import { lerValor } from '../../contas'
import { useTraducao } from '../../../shell/i18n'
import { Avatar, Badge, Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, Input, Label, juntarClasses, toast } from '../../../shell/ui'
import { useCurrency } from '../../../shell/useCurrency'
import { fechamentoService } from './fechamentoService'

export interface PropsResumoFechamentoCaixa {
  caixaId: number
  resumo: ResumoFechamento
  temImpressora: boolean
  aoFechar: () => void
  aoConcluir: (caixaId: number) => void
  aoImprimir: (caixaId: number, formato: FormatoImpressao) => void
  aoPdfDoServidor: (caixaId: number) => void
}

const zero = (v: unknown) => {
  const t = lerValor(v)
  return t === null || Number(t) === 0
}
const positivo = (v: unknown) => {
  const t = lerValor(v)
  return t !== null && Number(t) > 0
}

export function ResumoFechamentoCaixa({ caixaId, resumo, temImpressora, aoFechar, aoConcluir, aoImprimir, aoPdfDoServidor }: PropsResumoFechamentoCaixa) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const [nota, setNota] = useState('')
  const [salvando, setSalvando] = useState(false)
  const salvandoRef = useRef(false)
  const temNota = nota.trim() !== ''

  const comparacao = (v: ValoresConferencia) => {
    const dif = moeda.formatCurrency(String(lerValor(v.diferenca) ?? '0').replace(/^-/, ''))
    if (v.tipo === 'ok') return <span className="text-emerald-700">{t('caixa.resumo.confere')}</span>
    if (v.tipo === 'falta') return <span className="font-semibold text-destructive">{t('caixa.resumo.falta', { valor: dif })}</span>
    if (v.tipo === 'sobra') return <span className="font-semibold text-amber-700">{t('caixa.resumo.sobra', { valor: dif })}</span>
    return <span>{v.tipo ?? ''}</span>
  }

  /** A blank note needs nothing; a failed save stops what the operator asked for. */
  const salvarNota = async (): Promise<boolean> => {
    if (!temNota) return true
    salvandoRef.current = true
    setSalvando(true)
    try {
      await fechamentoService.observacao(caixaId, nota.trim())
      return true
    } catch (erro) {
      toast.error(textoDoErro(erro, t('caixa.fechamento.erro')))
      return false
    } finally {
      salvandoRef.current = false
      setSalvando(false)
    }
  }

  const imprimir = async (formato: FormatoImpressao) => {
    if (!(await salvarNota())) return
    if (temNota) aoFechar()
    aoImprimir(caixaId, formato)
  }

  const fechar = async () => {
    if (salvandoRef.current) return
    if (!(await salvarNota())) return
    if (temNota && !temImpressora) {
      aoFechar()
      aoPdfDoServidor(caixaId)
    } else aoConcluir(caixaId)
  }

  const formas = (resumo.formas ?? []).filter((f) => !zero(f.esperado) || !zero(f.informado) || positivo(f.tef))
  const moedas = resumo.moedas ?? []
  const caixa = resumo.caixa ?? {}
  const divergente = (resumo as { divergente?: boolean }).divergente === true
  const avatar = (caixa as { operador_avatar_url?: string | null }).operador_avatar_url ?? null

  return (
    <Dialog open onOpenChange={(v) => !v && void fechar()}>
      <DialogContent
        className="flex max-h-[calc(100vh-2rem)] w-[min(48rem,calc(100vw-2rem))] max-w-none flex-col"
        data-testid="resumo-fechamento"
        onEscapeKeyDown={(e) => salvando && e.preventDefault()}
        onInteractOutside={(e) => salvando && e.preventDefault()}
      >
        <DialogHeader>
          <DialogTitle className="flex flex-wrap items-center gap-2">
            {t('caixa.resumo.titulo')} <span className="text-muted-foreground">#{String(caixa.id ?? caixaId)}</span>
            <Badge variant={divergente ? 'destructive' : 'default'} data-testid="selo-resumo">
              {divergente ? t('caixa.resumo.comDiferenca') : t('caixa.resumo.confere')}
            </Badge>
          </DialogTitle>
          <DialogDescription className="sr-only">{t('caixa.resumo.titulo')}</DialogDescription>
        </DialogHeader>
        <div className="min-h-0 flex-1 overflow-y-auto">
          <table className="w-full text-sm" data-testid="tabela-resumo">
            <thead>
              <tr className="border-b text-left text-muted-foreground">
                <th className="py-1 font-medium">{t('caixa.resumo.forma')}</th>
                <th className="py-1 text-right font-medium">{t('caixa.resumo.esperava')}</th>
                <th className="py-1 text-right font-medium">{t('caixa.resumo.tem')}</th>
                <th className="py-1 text-right font-medium" />
              </tr>
            </thead>
            <tbody>
              <tr className="border-b" data-forma="dinheiro">
                <td className="py-1.5">{t('caixa.resumo.dinheiro')}</td>
                <td className="py-1.5 text-right tabular-nums">{moeda.formatCurrency(lerValor(resumo.dinheiro?.esperado))}</td>
                <td className="py-1.5 text-right tabular-nums">{moeda.formatCurrency(lerValor(resumo.dinheiro?.informado))}</td>
                <td className="py-1.5 text-right">{comparacao(resumo.dinheiro ?? {})}</td>
              </tr>
              {formas.map((f, i) => (
                <tr key={i} className="border-b" data-forma={f.label ?? ''}>
                  <td className="py-1.5">
                    {f.label}
                    {f.pos ? <Badge variant="outline" className="ml-2">POS</Badge> : null}
                    {positivo(f.tef) ? <span className="block text-xs text-muted-foreground">{t('caixa.resumo.tefAParte', { valor: moeda.formatCurrency(lerValor(f.tef)) })}</span> : null}
                  </td>
                  <td className="py-1.5 text-right tabular-nums">{moeda.formatCurrency(lerValor(f.esperado))}</td>
                  <td className="py-1.5 text-right tabular-nums">{moeda.formatCurrency(lerValor(f.informado))}</td>
                  <td className="py-1.5 text-right">{comparacao(f)}</td>
                </tr>
              ))}
            </tbody>
          </table>
          {moedas.length > 1 ? (
            <div className="mt-3">
              <h3 className="mb-1 text-sm font-semibold">{t('caixa.resumo.porMoeda')}</h3>
              <table className="w-full text-sm">
                <tbody>
                  {moedas.map((m, i) => (
                    <tr key={i} className="border-b">
                      <td className="py-1.5">
                        {m.descricao || m.simbolo || String((m as { moeda_id?: unknown }).moeda_id ?? '')}
                        {lerValor(m.valor_moeda) !== null ? (
                          <span className="block text-xs text-muted-foreground">
                            {m.simbolo} {String(lerValor(m.valor_moeda))} × {t('caixa.resumo.cambio')} {lerValor(m.cambio) ?? '—'}
                          </span>
                        ) : null}
                      </td>
                      <td className="py-1.5 text-right tabular-nums">{moeda.formatCurrency(lerValor(m.esperado))}</td>
                      <td className="py-1.5 text-right tabular-nums">{moeda.formatCurrency(lerValor(m.informado))}</td>
                      <td className="py-1.5 text-right">{comparacao(m)}</td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </div>
          ) : null}
          <div className="mt-4 flex flex-col gap-1.5">
            <Label htmlFor="resumo-nota">{t('caixa.resumo.observacao')}</Label>
            <Input id="resumo-nota" value={nota} onChange={(e) => setNota(e.target.value)} placeholder={t('caixa.resumo.observacaoPlaceholder')} disabled={salvando} maxLength={1000} />
          </div>
          <div className="mt-3 flex items-center gap-2 text-sm text-muted-foreground">
            <Avatar src={avatar} name={caixa.n_operador ?? null} size="sm" />
            <span className="font-medium text-foreground">{(caixa.n_operador ?? '').trim() || '—'}</span>
            {caixa.tempo_aberto?.texto ? <span>{t('caixa.resumo.abertoPor', { tempo: caixa.tempo_aberto.texto })}</span> : null}
            {caixa.n_origem ? <span className={juntarClasses('truncate')}>· {caixa.n_origem}</span> : null}
          </div>
        </div>
        <DialogFooter>
          <EscolhaFormatoImpressao rotulo={t('caixa.resumo.imprimir')} aoEscolher={(f) => void imprimir(f)} desabilitado={salvando} />
          <Button onClick={() => void fechar()} disabled={salvando} data-testid="fechar-resumo">
            {temNota ? t('caixa.resumo.salvarEFechar') : t('caixa.resumo.fechar')}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  )
}
