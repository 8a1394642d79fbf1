// The exchange rates of the company's base currency, one field per currency; saved on
// the back office, which sends them back with the next data download.
import { Loader2 } from 'lucide-react'
import { useEffect, useRef, useState, type KeyboardEvent } from 'react'
import type { TabelaCambio } from '../../../dados/cambio'
import { textoDoErro } from '../../../dados/sql'
import { useTraducao } from '../../../shell/i18n'
import { Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, Kbd, QuantityInput, focarProximo, toast, useTeclaConcluir } from '../../../shell/ui'
import { cambioService } from './cambioService'

export interface PropsDialogoCambio {
  aberto: boolean
  fechar: () => void
}

export function DialogoCambio({ aberto, fechar }: PropsDialogoCambio) {
  const { t } = useTraducao()
  const [tabela, setTabela] = useState<TabelaCambio | null>(null)
  const [carregando, setCarregando] = useState(false)
  const [taxas, setTaxas] = useState<Record<number, number | null>>({})
  const [salvando, setSalvando] = useState(false)
  const salvandoRef = useRef(false)
  const conteudo = useRef<HTMLDivElement>(null)
  const primeiro = useRef<HTMLInputElement>(null)

  useEffect(() => {
    if (!aberto) return
    let vivo = true
    setTabela(null)
    setCarregando(true)
    cambioService
      .obter()
      .then((tb) => {
        if (!vivo) return
        setTabela(tb)
        setTaxas(Object.fromEntries(tb.transacoes.map((x) => [x.moeda_id, x.cambio])))
      })
      .catch((erro) => vivo && toast.error(textoDoErro(erro, t('caixa.cambio.erroSalvar'))))
      .finally(() => vivo && setCarregando(false))
    return () => {
      vivo = false
    }
  }, [aberto, t])

  // The rates arrive after the dialog took its first focus: the first one takes it then.
  useEffect(() => {
    if (!aberto || carregando || !tabela) return
    const quadro = requestAnimationFrame(() => primeiro.current?.focus())
    return () => cancelAnimationFrame(quadro)
  }, [aberto, carregando, tabela])

  const salvar = async () => {
    if (!tabela || salvandoRef.current) return
    salvandoRef.current = true
    setSalvando(true)
    try {
      await cambioService.salvar(
        tabela.moeda_base_id,
        tabela.transacoes.map((x) => ({ moeda_id: x.moeda_id, cambio: taxas[x.moeda_id] ?? 0 })),
      )
      toast.success(t('caixa.cambio.salvo'))
      fechar()
    } catch {
      toast.error(t('caixa.cambio.erroSalvar'))
    } finally {
      salvandoRef.current = false
      setSalvando(false)
    }
  }

  useTeclaConcluir(() => void salvar(), { ativo: aberto && tabela !== null && !salvando, escopo: conteudo })

  const transacoes = tabela?.transacoes ?? []
  const aoTeclar = (e: KeyboardEvent<HTMLInputElement>, ultimo: boolean) => {
    if (e.key !== 'Enter' || e.shiftKey || e.ctrlKey || e.altKey || e.metaKey) return
    e.preventDefault()
    const linhas = e.currentTarget.closest('[data-linhas-cambio]')
    if (ultimo) void salvar()
    else if (linhas) focarProximo(linhas, e.currentTarget)
  }

  return (
    <Dialog open={aberto} onOpenChange={(v) => !v && !salvando && fechar()}>
      <DialogContent ref={conteudo} className="w-[min(34rem,calc(100vw-2rem))]" data-testid="dialogo-cambio">
        <DialogHeader>
          <DialogTitle>{t('caixa.cambio.titulo')}</DialogTitle>
          <DialogDescription>{tabela ? `${t('caixa.cambio.moedaBase')}: ${tabela.n_moeda_base}` : carregando ? t('caixa.cambio.carregando') : t('caixa.cambio.nenhuma')}</DialogDescription>
        </DialogHeader>
        {carregando ? (
          <div className="flex justify-center py-6 text-muted-foreground">
            <Loader2 className="size-6 animate-spin" />
          </div>
        ) : transacoes.length === 0 ? (
          <p className="py-4 text-center text-sm text-muted-foreground" data-testid="cambio-vazio">
            {t('caixa.cambio.nenhuma')}
          </p>
        ) : (
          <div className="flex flex-col gap-2" data-linhas-cambio="">
            {transacoes.map((x, i) => (
              <div key={x.moeda_id} className="grid grid-cols-[1fr_4rem_2rem_8rem] items-center gap-2 text-sm">
                <span className="truncate">{x.descricao}</span>
                <span className="text-muted-foreground">{x.simbolo}</span>
                <span className="text-center text-lg">{x.operacao === '/' ? '÷' : '×'}</span>
                <QuantityInput
                  aria-label={x.descricao}
                  value={taxas[x.moeda_id] ?? null}
                  onChange={(v) => setTaxas((a) => ({ ...a, [x.moeda_id]: v }))}
                  onKeyDown={(e) => aoTeclar(e, i === transacoes.length - 1)}
                  disabled={salvando}
                  ref={i === 0 ? primeiro : undefined}
                />
              </div>
            ))}
          </div>
        )}
        <DialogFooter>
          <Button onClick={() => void salvar()} disabled={!tabela || salvando}>
            {t('caixa.cambio.salvar')}
            <Kbd variant="on-primary">F6</Kbd>
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  )
}
