import { useRef } from 'react'

/** What `useAtual` gives: the latest render's value, read when acted on. */
export type Atual<T> = { readonly current: T }

/**
 * The value of the latest render, for handlers of a part that a memo kept from an earlier
 * one: what the part draws is compared, what it acts on is read when it acts.
 */
export function useAtual<T>(valor: T): Atual<T> {
  const ref = useRef(valor)
  ref.current = valor
  return ref
}
