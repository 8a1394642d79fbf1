// A text input that turns what is typed into upper case at once, keeping the caret.
import { forwardRef, type ChangeEvent, type InputHTMLAttributes } from 'react'
import { Input, juntarClasses } from '../../../shell/ui'

export const UppercaseInput = forwardRef<HTMLInputElement, InputHTMLAttributes<HTMLInputElement>>(function UppercaseInput(
  { onChange, className, ...props },
  ref,
) {
  const aoMudar = (e: ChangeEvent<HTMLInputElement>) => {
    const el = e.target
    const { selectionStart: inicio, selectionEnd: fim } = el
    const maiusculo = el.value.toUpperCase()
    if (maiusculo !== el.value) {
      el.value = maiusculo
      if (inicio !== null && fim !== null) el.setSelectionRange(inicio, fim)
    }
    onChange?.(e)
  }
  return <Input ref={ref} {...props} className={juntarClasses('uppercase', className)} onChange={aoMudar} />
})
