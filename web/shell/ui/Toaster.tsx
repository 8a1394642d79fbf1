// The one toast area of the application, top right below the frame's header (so the bell
// and the user menu stay within reach), coloured by kind. A success dismisses the error
// toasts still showing: the retry that worked answers the failure before it.
import { Toaster as Sonner, toast as sonner } from 'sonner'

/** Clear of the frame's 64-pixel header and of the login panel's brand line. */
export const margemDosAvisos = { top: 76, right: 16 } as const

const erros = new Set<string | number>()

const error: typeof sonner.error = (mensagem, dados) => {
  const id = sonner.error(mensagem, dados)
  erros.add(id)
  return id
}

const success: typeof sonner.success = (mensagem, dados) => {
  for (const id of erros) sonner.dismiss(id)
  erros.clear()
  return sonner.success(mensagem, dados)
}

export const toast: typeof sonner = Object.assign((...args: Parameters<typeof sonner>) => sonner(...args), sonner, { error, success })

export function Toaster() {
  return <Sonner position="top-right" offset={margemDosAvisos} richColors closeButton />
}
