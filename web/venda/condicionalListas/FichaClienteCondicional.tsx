// A customer's own consignment rules: allowed or blocked, the value limit and the
// deadline for consignments and reservations, saved with a reason. Only what changed
// goes to the back office.
import { useEffect, useMemo, useRef, useState } from 'react'
import { faltaNoMotivo } from '../../cadastros/pessoas'
import { CampoCliente, type PessoaEscolhida } from '../../cadastros/pessoas/selecao'
import { textoDoErro } from '../../dados/sql'
import { useTraducao } from '../../shell/i18n'
import {
  Button,
  classesCampo,
  CurrencyInputTotal,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogFooter,
  DialogHeader,
  DialogTitle,
  Input,
  Label,
  Switch,
  juntarClasses,
  toast,
  useEnterComoTab,
} from '../../shell/ui'
import {
  alteracoesDaFicha,
  baseDaFicha,
  faltaLimite,
  formularioInicial,
  mudarPermissao,
  recusaDaFicha,
  type BaseDaFicha,
  type FormularioDaFicha,
  type LinhaDaFicha,
} from './fichaCondicional'
import { limiteCondicionalService } from '../condicional/condicionalService'

export interface FichaClienteCondicionalProps {
  aberta: boolean
  /** The customer of an existing profile; null for a new one (chosen in the dialog). */
  cliente: { id: number; nome: string } | null
  aoFechar(): void
  aoSalvar(): void
}

const k = (chave: string) => 'condicionalListas.ficha.' + chave

export function FichaClienteCondicional({ aberta, cliente, aoFechar, aoSalvar }: FichaClienteCondicionalProps) {
  const { t } = useTraducao()
  const novo = cliente === null
  const [escolhido, setEscolhido] = useState<PessoaEscolhida | null>(null)
  const clienteId = cliente?.id ?? escolhido?.id ?? null
  const [carregando, setCarregando] = useState(false)
  const [base, setBase] = useState<BaseDaFicha | null>(null)
  const [form, setForm] = useState<FormularioDaFicha | null>(null)
  const [motivo, setMotivo] = useState('')
  const [salvando, setSalvando] = useState(false)
  const enterComoTab = useEnterComoTab()
  const pedido = useRef(0)

  useEffect(() => {
    if (!aberta) return
    setEscolhido(null)
    setBase(null)
    setForm(null)
    setMotivo('')
  }, [aberta])

  useEffect(() => {
    if (!aberta || clienteId === null) return
    const n = ++pedido.current
    setCarregando(true)
    limiteCondicionalService
      .obter(clienteId)
      .then((f) => {
        if (n !== pedido.current) return
        setBase(baseDaFicha(f))
        setForm(formularioInicial(f, novo))
      })
      .catch((e) => n === pedido.current && toast.error(textoDoErro(e, t('common.error'))))
      .finally(() => n === pedido.current && setCarregando(false))
  }, [aberta, clienteId, novo, t])

  const alteracoes = useMemo(() => (base && form ? alteracoesDaFicha(base, form) : {}), [base, form])
  const falta = motivo.trim() === '' ? null : faltaNoMotivo(motivo)
  const motivoAceito = faltaNoMotivo(motivo) === null
  const podeSalvar = !!clienteId && !!form && Object.keys(alteracoes).length > 0 && motivoAceito && !salvando

  const salvar = async () => {
    if (!form) return
    const recusa = recusaDaFicha({ clienteId, alteracoes, form, motivo })
    if (recusa) return void toast.warning(t(k('recusa.' + recusa)))
    setSalvando(true)
    try {
      await limiteCondicionalService.definir(clienteId!, { ...alteracoes, motivo: motivo.trim() })
      toast.success(t(k('gravada')))
      aoSalvar()
    } catch (e) {
      toast.error(textoDoErro(e, t('common.error')))
    } finally {
      setSalvando(false)
    }
  }

  const mudarLinha = (qual: 'condicional' | 'reserva', linha: LinhaDaFicha) => setForm((f) => (f ? { ...f, [qual]: linha } : f))
  const semLimite = !!form && (faltaLimite(form.condicional) || faltaLimite(form.reserva))

  return (
    <Dialog open={aberta} onOpenChange={(v) => !v && !salvando && aoFechar()}>
      <DialogContent className="max-w-2xl" data-testid="ficha-cliente-condicional" onKeyDown={enterComoTab}>
        <DialogHeader>
          <DialogTitle>{t(k(novo ? 'tituloNovo' : 'titulo'))}</DialogTitle>
          <DialogDescription>{t(k(novo ? 'textoNovo' : 'texto'))}</DialogDescription>
        </DialogHeader>
        <div className="grid gap-4">
          {novo ? (
            <CampoCliente value={escolhido} onChange={setEscolhido} label={t(k('cliente'))} placeholder={t(k('buscarCliente'))} autoFocus hideCreate />
          ) : (
            <div className="grid gap-1">
              <Label>{t(k('cliente'))}</Label>
              <div className="rounded-md border bg-muted/40 px-3 py-2 text-sm font-medium" data-ficha-cliente={cliente.id}>
                #{cliente.id} {cliente.nome}
              </div>
            </div>
          )}
          {carregando ? <p className="text-sm text-muted-foreground">{t('common.loading')}</p> : null}
          {form ? (
            <div className="grid gap-2" data-ficha-form="">
              <div className="grid grid-cols-[7rem_10rem_1fr_1fr] items-end gap-3 text-xs font-medium text-muted-foreground">
                <span />
                <span>{t(k('status'))}</span>
                <span>
                  {t(k('limite'))}
                  <span className={semLimite ? 'text-destructive' : ''}> *</span>
                </span>
                <span>{t(k('prazo'))}</span>
              </div>
              {(['condicional', 'reserva'] as const).map((qual) => {
                const l = form[qual]
                return (
                  <div key={qual} className="grid grid-cols-[7rem_10rem_1fr_1fr] items-center gap-3" data-ficha-linha={qual}>
                    <span className="text-sm font-semibold">{t(k(qual))}</span>
                    <label className="flex items-center gap-2 text-sm">
                      <Switch checked={l.permite} onCheckedChange={(v) => mudarLinha(qual, mudarPermissao(l, v))} data-ficha-permite={qual} />
                      <span className={l.permite ? 'text-success' : 'text-destructive'}>{t(k(l.permite ? 'permitida' : 'bloqueada'))}</span>
                    </label>
                    <div className={juntarClasses('rounded-md', faltaLimite(l) && 'ring-2 ring-destructive')} data-ficha-limite={qual}>
                      <CurrencyInputTotal value={l.limite} disabled={!l.permite} onChange={(v) => mudarLinha(qual, { ...l, limite: v })} />
                    </div>
                    <div className="flex items-center gap-2">
                      <Input
                        inputMode="numeric"
                        value={l.prazo}
                        disabled={!l.permite}
                        onChange={(e) => mudarLinha(qual, { ...l, prazo: e.target.value.replace(/\D/g, '') })}
                        data-ficha-prazo={qual}
                      />
                      <span className="text-sm text-muted-foreground">{t(k('dias'))}</span>
                    </div>
                  </div>
                )
              })}
              <p className="text-xs text-muted-foreground">
                {t(k('dicaLimite'))} · {t(k('dicaPrazo'))}
              </p>
            </div>
          ) : null}
          <div className="grid gap-1">
            <Label htmlFor="ficha-motivo">{t(k('motivo'))}</Label>
            <textarea
              id="ficha-motivo"
              className={juntarClasses(classesCampo, 'h-20 resize-none py-2')}
              placeholder={t(k('motivoPlaceholder'))}
              value={motivo}
              onChange={(e) => setMotivo(e.target.value)}
              onKeyDown={(e) => e.stopPropagation()}
              data-ficha-motivo=""
            />
            {falta ? (
              <p className="text-xs text-warning" data-ficha-falta="">
                {t(k('faltam'), { caracteres: falta.caracteres, palavras: falta.palavras })}
              </p>
            ) : null}
          </div>
        </div>
        <DialogFooter>
          <Button variant="outline" disabled={salvando} onClick={aoFechar}>
            {t('common.close')}
          </Button>
          <Button disabled={!podeSalvar} onClick={() => void salvar()} data-ficha-salvar="">
            {t('common.save')}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  )
}
