import { useRef } from 'react'

/**
 * The value of the latest render, for handlers of a part that a memo kept from an earlier
 * one: what the part draws is compared, what it acts on is read when it acts.
 */
export function useAtual<T>(valor: T): { readonly current: T } {
  const ref = useRef(valor)
  ref.current = valor
  return ref
}
