// The one toast area of the application, top right, coloured by kind.
import { Toaster as Sonner, toast } from 'sonner'

export { toast }

export function Toaster() {
  return <Sonner position="top-right" richColors closeButton />
}
