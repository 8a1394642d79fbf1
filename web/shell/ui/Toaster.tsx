// The one toast area of the application, coloured by kind, at the bottom right above the
// footers. The top right holds what a toast must not hide: the frame's bell and user menu,
// the home's synchronisation box with its Online/Off-line badge right below the header,
// and the product's name over the login form; the bottom right holds only the footers'
// version line, which the offset clears. A success dismisses the error toasts still
// showing: the retry that worked answers the failure before it.
import { Toaster as Sonner, toast as sonner } from 'sonner'

/** Clear of the home's 28-pixel footer and of the login's footer line (24 pixels up, 16 high). */
export const margemDosAvisos = { bottom: 56, right: 16 } as const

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
  return <Sonner position="bottom-right" offset={margemDosAvisos} richColors closeButton />
}
