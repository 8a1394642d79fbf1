// The value field of the payment panels. It opens holding a suggested amount that the
// first typed digit replaces, however fast it comes after the field took the focus
// (the kit selects the text a frame later, which keys typed at once would miss).
import { forwardRef, type KeyboardEvent } from 'react'
import { CurrencyInputTotal, PercentInput, type PropsEntradaNumerica } from '../../../shell/ui'

const ehCaractereDeValor = (e: KeyboardEvent<HTMLInputElement>) => !e.ctrlKey && !e.altKey && !e.metaKey && /^[\d,.]$/.test(e.key)

function substituirNaPrimeiraTecla(props: PropsEntradaNumerica): PropsEntradaNumerica {
  return {
    ...props,
    onFocus: (e) => {
      e.currentTarget.dataset.intocado = '1'
      props.onFocus?.(e)
    },
    onKeyDown: (e) => {
      const el = e.currentTarget
      if (el.dataset.intocado === '1') {
        delete el.dataset.intocado
        if (ehCaractereDeValor(e)) el.select()
      }
      props.onKeyDown?.(e)
    },
  }
}

export const CampoValor = forwardRef<HTMLInputElement, PropsEntradaNumerica>(function CampoValor(props, ref) {
  return <CurrencyInputTotal ref={ref} {...substituirNaPrimeiraTecla(props)} />
})

export const CampoPercentual = forwardRef<HTMLInputElement, PropsEntradaNumerica>(function CampoPercentual(props, ref) {
  return <PercentInput ref={ref} {...substituirNaPrimeiraTecla(props)} />
})
