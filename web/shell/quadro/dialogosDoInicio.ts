// Dialogs the home screen opens that other areas own (the gift-voucher statement and the
// cashback statement): each registers its component here. A key whose dialog is not
// registered says so instead of opening nothing.
import type { ComponentType } from 'react'

export type DialogoDoInicio = 'valePresente' | 'cashback'
export type PropsDialogoDoInicio = { aberto: boolean; aoFechar: () => void }

const registrados = new Map<DialogoDoInicio, ComponentType<PropsDialogoDoInicio>>()

export function definirDialogoDoInicio(qual: DialogoDoInicio, componente: ComponentType<PropsDialogoDoInicio> | null): void {
  if (componente) registrados.set(qual, componente)
  else registrados.delete(qual)
}

export function dialogoDoInicio(qual: DialogoDoInicio): ComponentType<PropsDialogoDoInicio> | null {
  return registrados.get(qual) ?? null
}
