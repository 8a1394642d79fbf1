// The numeric inputs of every screen. Not focused, they show the value in the Brazilian
// style; focused, the plain value to edit. They report a number (or null) at every
// keystroke and once more on leaving, always fixed to their maximum places.

import { forwardRef, useEffect, useRef, useState, type ChangeEvent, type FocusEvent, type InputHTMLAttributes } from 'react'
import { casasMaximasQuantidade, casasMaximasUnitario, type ValorDecimal } from '../decimais'
import { useCurrency } from '../useCurrency'
import { classesCampo } from './basicos'
import { juntarClasses } from './juntarClasses'
import { limparDigitado, textoExibido, textoParaEdicao, valorComoNumero, valorDoDigitado, type RegraDeCasas } from './textoNumerico'
import { useAtual } from '../useAtual'

type PropsDoInput = Omit<InputHTMLAttributes<HTMLInputElement>, 'value' | 'onChange' | 'type' | 'defaultValue'>

export interface PropsEntradaNumerica extends PropsDoInput {
  value: ValorDecimal
  onChange: (valor: number | null) => void
  symbolOverride?: string
}

interface PropsBase extends PropsEntradaNumerica {
  regra: RegraDeCasas
  simbolo?: string
  sufixo?: string
}

const EntradaNumerica = forwardRef<HTMLInputElement, PropsBase>(function EntradaNumerica(
  { value, onChange, onFocus, onBlur, regra, simbolo, sufixo, className, symbolOverride: _ignorado, ...resto },
  ref,
) {
  const [focado, setFocado] = useState(false)
  const [texto, setTexto] = useState('')
  const ultimoInformado = useRef<number | null>(null)
  const onChangeRef = useAtual(onChange)

  // A value changed from outside while the field is being edited replaces the text,
  // unless it is only the echo of what the field itself reported.
  useEffect(() => {
    if (!focado) return
    const externo = valorComoNumero(value, regra.maximo)
    if (externo !== ultimoInformado.current) {
      ultimoInformado.current = externo
      setTexto(textoParaEdicao(value, regra.maximo))
    }
    // eslint-disable-next-line react-hooks/exhaustive-deps -- only outside changes matter here
  }, [value])

  const informar = (t: string) => {
    const n = valorDoDigitado(t, regra.maximo)
    ultimoInformado.current = n
    onChangeRef.current(n)
  }

  const aoFocar = (e: FocusEvent<HTMLInputElement>) => {
    const t = textoParaEdicao(value, regra.maximo)
    ultimoInformado.current = valorComoNumero(value, regra.maximo)
    setTexto(t)
    setFocado(true)
    const alvo = e.currentTarget
    // Select after React has put the editing text in place, unless something was typed
    // meanwhile (a scanner or a fast typist): selecting then would eat those keys.
    requestAnimationFrame(() => {
      if (document.activeElement === alvo && alvo.value === t) alvo.select()
    })
    onFocus?.(e)
  }

  const aoMudar = (e: ChangeEvent<HTMLInputElement>) => {
    const t = limparDigitado(e.target.value, regra.maximo)
    setTexto(t)
    informar(t)
  }

  const aoSair = (e: FocusEvent<HTMLInputElement>) => {
    informar(texto)
    setFocado(false)
    onBlur?.(e)
  }

  const mostrado = focado ? texto : textoExibido(value, regra)

  return (
    <div className={juntarClasses('relative flex w-full items-center', className)}>
      {simbolo ? <span className="pointer-events-none absolute left-3 text-sm text-muted-foreground">{simbolo}</span> : null}
      <input
        ref={ref}
        type="text"
        inputMode="decimal"
        autoComplete="off"
        autoCorrect="off"
        spellCheck={false}
        {...resto}
        value={mostrado}
        onFocus={aoFocar}
        onChange={aoMudar}
        onBlur={aoSair}
        className={juntarClasses(classesCampo, simbolo && 'pl-10', sufixo && 'pr-7', !focado && 'text-right')}
      />
      {sufixo ? <span className="pointer-events-none absolute right-3 text-sm text-muted-foreground">{sufixo}</span> : null}
    </div>
  )
})

export const CurrencyInputTotal = forwardRef<HTMLInputElement, PropsEntradaNumerica>(function CurrencyInputTotal(props, ref) {
  const { decimais, simbolo } = useCurrency()
  return <EntradaNumerica ref={ref} {...props} regra={{ minimo: decimais, maximo: decimais, fixo: true }} simbolo={props.symbolOverride ?? simbolo} />
})

export const CurrencyInputUnit = forwardRef<HTMLInputElement, PropsEntradaNumerica>(function CurrencyInputUnit(props, ref) {
  const { decimaisUnitario, simbolo } = useCurrency()
  return (
    <EntradaNumerica
      ref={ref}
      {...props}
      regra={{ minimo: decimaisUnitario, maximo: casasMaximasUnitario, fixo: false }}
      simbolo={props.symbolOverride ?? simbolo}
    />
  )
})

export const QuantityInput = forwardRef<HTMLInputElement, PropsEntradaNumerica>(function QuantityInput(props, ref) {
  return <EntradaNumerica ref={ref} {...props} regra={{ minimo: 0, maximo: casasMaximasQuantidade, fixo: false }} simbolo={props.symbolOverride} />
})

export const PercentInput = forwardRef<HTMLInputElement, PropsEntradaNumerica>(function PercentInput(props, ref) {
  return <EntradaNumerica ref={ref} {...props} regra={{ minimo: 2, maximo: 2, fixo: true }} simbolo={props.symbolOverride} sufixo="%" />
})

export const CotacaoInput = forwardRef<HTMLInputElement, PropsEntradaNumerica>(function CotacaoInput(props, ref) {
  return <EntradaNumerica ref={ref} {...props} regra={{ minimo: 0, maximo: casasMaximasUnitario, fixo: false }} simbolo={props.symbolOverride} />
})
