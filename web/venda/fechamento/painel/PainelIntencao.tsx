// How the customer agreed to pay, when nothing is received here (no open cash register,
// or a quote): a form chosen by number or arrows, a value, and for credit card and
// cheque the number of instalments within the cap.
import { useEffect, useRef, useState, type KeyboardEvent } from 'react'
import { useTraducao } from '../../../shell/i18n'
import { Button, Input, Kbd, Label, juntarClasses } from '../../../shell/ui'
import { dois } from '../centavos'
import type { OpcaoPrazo } from '../crediario'
import type { FormaCombinada } from '../pagamentos'
import { parcelasDoCombinado, tetoDoCombinado } from './contasDoPainel'
import { CampoValor } from './CampoValor'
import { Moldura } from './moldura'

export interface PropsPainelIntencao {
  sugerido: string
  parcelasCartao: readonly OpcaoPrazo[]
  tetoDoCheque: number | null
  formas: readonly FormaCombinada[]
  orcamento: boolean
  aoLancar: (r: { valor: string; forma: FormaCombinada; parcelas: number }) => void
}

export function PainelIntencao({ sugerido, parcelasCartao, tetoDoCheque, formas, orcamento, aoLancar }: PropsPainelIntencao) {
  const { t } = useTraducao()
  const [forma, setForma] = useState<FormaCombinada>(formas[0] ?? 'dinheiro')
  const [valor, setValor] = useState(sugerido)
  const [vezes, setVezes] = useState('1')
  const grupo = useRef<HTMLDivElement>(null)
  const campoValor = useRef<HTMLInputElement>(null)
  const campoVezes = useRef<HTMLInputElement>(null)
  const comVezes = forma === 'credito' || forma === 'cheque'

  useEffect(() => {
    grupo.current?.querySelector<HTMLElement>('[aria-checked="true"]')?.focus()
  }, [])

  const irParaValor = () =>
    requestAnimationFrame(() => {
      campoValor.current?.focus()
      campoValor.current?.select()
    })

  const registrar = () => {
    if (!(Number(valor) > 0)) return
    aoLancar({ valor: dois(valor), forma, parcelas: parcelasDoCombinado(vezes, tetoDoCombinado(forma, parcelasCartao, tetoDoCheque)) })
  }

  const aoTeclarGrupo = (e: KeyboardEvent<HTMLDivElement>) => {
    const i = formas.indexOf(forma)
    const mover = (d: number) => {
      e.preventDefault()
      const proxima = formas[(i + d + formas.length) % formas.length]
      setForma(proxima)
      grupo.current?.querySelector<HTMLElement>(`[data-forma="${proxima}"]`)?.focus()
    }
    if (e.key === 'ArrowDown' || e.key === 'ArrowRight') mover(1)
    else if (e.key === 'ArrowUp' || e.key === 'ArrowLeft') mover(-1)
    else if (e.key === 'Enter') {
      e.preventDefault()
      irParaValor()
    } else if (/^[1-9]$/.test(e.key) && Number(e.key) <= formas.length) {
      e.preventDefault()
      setForma(formas[Number(e.key) - 1])
      irParaValor()
    }
  }

  return (
    <Moldura titulo={t('fechamento.forma.intencao')} testid="painel-intencao">
      <div className="grid gap-4">
        <p className="text-sm text-muted-foreground">{orcamento ? t('fechamento.intencao.explicacaoOrcamento') : t('fechamento.intencao.explicacao')}</p>
        <div ref={grupo} role="radiogroup" className="grid grid-cols-2 gap-2 xl:grid-cols-4" onKeyDown={aoTeclarGrupo} data-testid="formas-combinado">
          {formas.map((f, i) => (
            <button
              key={f}
              type="button"
              role="radio"
              data-forma={f}
              aria-checked={f === forma}
              tabIndex={f === forma ? 0 : -1}
              onClick={() => {
                setForma(f)
                irParaValor()
              }}
              className={juntarClasses(
                'flex h-10 items-center gap-2 rounded-md border px-3 text-left text-sm focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring',
                f === forma ? 'border-primary bg-primary/10 font-medium' : 'hover:bg-accent',
              )}
            >
              <Kbd>{i + 1}</Kbd>
              <span className="truncate">{t(`fechamento.intencao.forma.${f}`)}</span>
            </button>
          ))}
        </div>
        <div className="grid grid-cols-2 gap-3">
          <div className="grid gap-1.5">
            <Label htmlFor="intencao-valor">{t('fechamento.valor')}</Label>
            <CampoValor
              id="intencao-valor"
              ref={campoValor}
              value={valor}
              onChange={(n) => setValor(n === null ? '' : String(n))}
              onKeyDown={(e) => {
                if (e.key !== 'Enter') return
                e.preventDefault()
                if (comVezes) {
                  campoVezes.current?.focus()
                  campoVezes.current?.select()
                } else registrar()
              }}
            />
          </div>
          {comVezes ? (
            <div className="grid gap-1.5">
              <Label htmlFor="intencao-vezes">{t('fechamento.intencao.vezes')}</Label>
              <Input
                id="intencao-vezes"
                ref={campoVezes}
                inputMode="numeric"
                value={vezes}
                onChange={(e) => setVezes(e.target.value.replace(/\D/g, '').slice(0, 3))}
                onKeyDown={(e) => {
                  if (e.key === 'Enter') {
                    e.preventDefault()
                    registrar()
                  }
                }}
              />
            </div>
          ) : null}
        </div>
        <div className="flex justify-end">
          <Button onClick={registrar} disabled={!(Number(valor) > 0)}>
            {t('fechamento.registrar')}
            <Kbd variant="on-primary">Enter</Kbd>
          </Button>
        </div>
      </div>
    </Moldura>
  )
}
