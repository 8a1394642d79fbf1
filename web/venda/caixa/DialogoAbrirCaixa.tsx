// The cash-register opening: asks the back office how to open (inherit the last
// closing balance, type one, or nothing to open because the server has one open),
// then opens with one confirmation (button or F6).
import { Loader2 } from 'lucide-react'
import { useEffect, useRef, useState } from 'react'
import { textoDoErro } from '../../dados/sql'
import { arredondarDecimal } from '../../shell/decimais'
import { useTraducao } from '../../shell/i18n'
import {
  Button,
  CurrencyInputTotal,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogFooter,
  DialogHeader,
  DialogTitle,
  Kbd,
  Label,
  ReadOnlyField,
  marcaFocoInicial,
  toast,
  useTeclaConcluir,
} from '../../shell/ui'
import { useCurrency } from '../../shell/useCurrency'
import { caixaService } from './caixaService'
import type { CaixaAberto, PlanoAbertura } from './estadoCaixa'
import { gavetaService } from './gavetaService'
import { sincronizarDados } from './sincronizarDados'

export interface PropsDialogoAbrirCaixa {
  aberto: boolean
  fechar: () => void
  aoAbrir?: (caixa: CaixaAberto) => void
}

export function DialogoAbrirCaixa({ aberto, fechar, aoAbrir }: PropsDialogoAbrirCaixa) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const [plano, setPlano] = useState<PlanoAbertura | null>(null)
  const [valor, setValor] = useState<number | null>(null)
  const [rodando, setRodando] = useState(false)
  const [sincronizando, setSincronizando] = useState(false)
  const rodandoRef = useRef(false)
  const conteudo = useRef<HTMLDivElement>(null)

  useEffect(() => {
    if (!aberto) return
    let vivo = true
    setPlano(null)
    setValor(null)
    setSincronizando(false)
    void caixaService.planoParaAbrir().then((p) => {
      if (vivo) setPlano(p)
    })
    return () => {
      vivo = false
    }
  }, [aberto])

  // The plan arrives after the dialog took its first focus: the element the plan marks
  // (the balance field, the confirm button or the sync button) takes it then.
  useEffect(() => {
    if (!aberto || plano === null) return
    const quadro = requestAnimationFrame(() => {
      const alvo = conteudo.current?.querySelector<HTMLElement>(`[${marcaFocoInicial}]`)
      if (!alvo || document.activeElement === alvo) return
      alvo.focus()
      if (alvo instanceof HTMLInputElement) alvo.select()
    })
    return () => cancelAnimationFrame(quadro)
  }, [aberto, plano])

  const podeConfirmar = aberto && plano !== null && plano.tipo !== 'ja-aberto-no-servidor' && !rodando

  const confirmar = async () => {
    if (!plano || plano.tipo === 'ja-aberto-no-servidor' || rodandoRef.current) return
    rodandoRef.current = true
    setRodando(true)
    try {
      const caixa =
        plano.tipo === 'herdar'
          ? await caixaService.abrir(null, plano.saldo)
          : await caixaService.abrir(valor === null ? null : arredondarDecimal(valor, moeda.decimais), null)
      toast.success(t('cashier.abrir.aberto'))
      void gavetaService.aoConcluir('aberturaCaixa')
      fechar()
      aoAbrir?.(caixa)
    } catch (erro) {
      toast.error(textoDoErro(erro, t('cashier.abrir.erro')))
    } finally {
      rodandoRef.current = false
      setRodando(false)
    }
  }

  useTeclaConcluir(() => void confirmar(), { ativo: podeConfirmar, escopo: conteudo })

  const sincronizar = () => {
    setSincronizando(true)
    toast.info(t('cashier.abrir.sincronizando'))
    void sincronizarDados()
    fechar()
  }

  return (
    <Dialog open={aberto} onOpenChange={(v) => !v && fechar()}>
      <DialogContent ref={conteudo} className="w-[min(32rem,calc(100vw-2rem))]" data-testid="dialogo-abrir-caixa">
        <DialogHeader>
          <DialogTitle>{t('cashier.abrir.titulo')}</DialogTitle>
          <DialogDescription>
            {plano === null
              ? t('cashier.abrir.consultando')
              : plano.tipo === 'ja-aberto-no-servidor'
                ? t('cashier.abrir.jaAbertoDescricao', { operador: plano.operador?.trim() || '—' })
                : plano.tipo === 'herdar'
                  ? t('cashier.abrir.herdarDescricao')
                  : t('cashier.abrir.pedirDescricao')}
          </DialogDescription>
        </DialogHeader>

        {plano === null ? (
          <div className="flex items-center justify-center py-6 text-muted-foreground" data-testid="caixa-consultando">
            <Loader2 className="size-6 animate-spin" />
          </div>
        ) : plano.tipo === 'ja-aberto-no-servidor' ? (
          <div className="rounded-md border border-amber-300 bg-amber-50 p-3 text-sm text-amber-900" role="alert">
            {t('cashier.abrir.jaAbertoAviso', { id: plano.caixaId ?? '—' })}
          </div>
        ) : plano.tipo === 'herdar' ? (
          <div className="flex flex-col gap-1.5">
            <ReadOnlyField label={t('cashier.abrir.saldoHerdado')} value={moeda.formatCurrency(plano.saldo)} />
            <p className="text-xs text-muted-foreground">{t('cashier.abrir.saldoHerdadoDica')}</p>
          </div>
        ) : (
          <div className="flex flex-col gap-1.5">
            <Label htmlFor="saldo-abertura">{t('cashier.abrir.saldoInformado')}</Label>
            <CurrencyInputTotal
              id="saldo-abertura"
              {...{ [marcaFocoInicial]: '' }}
              value={valor}
              onChange={setValor}
              onKeyDown={(e) => {
                if (e.key === 'Enter') {
                  e.preventDefault()
                  // The field reports its value on every keystroke; the last one is already in.
                  void confirmar()
                }
              }}
            />
            {plano.origem === 'local' ? <p className="text-xs text-muted-foreground">{t('cashier.abrir.semConexao')}</p> : null}
          </div>
        )}

        <DialogFooter>
          {plano?.tipo === 'ja-aberto-no-servidor' ? (
            <Button onClick={sincronizar} disabled={sincronizando} {...{ [marcaFocoInicial]: '' }}>
              {t('cashier.abrir.sincronizar')}
            </Button>
          ) : (
            <Button
              onClick={() => void confirmar()}
              disabled={!podeConfirmar}
              data-testid="confirmar-abrir-caixa"
              {...(plano?.tipo === 'herdar' ? { [marcaFocoInicial]: '' } : {})}
            >
              {rodando ? t('cashier.abrir.abrindo') : t('cashier.abrir.confirmar')}
              <Kbd variant="on-primary">F6</Kbd>
            </Button>
          )}
        </DialogFooter>
      </DialogContent>
    </Dialog>
  )
}
