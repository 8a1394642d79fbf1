// The product reference prompt alone: "pedir" asks for product 7's reference and every
// answer is appended to `window.__eventos`.
import { StrictMode } from 'react'
import { createRoot } from 'react-dom/client'
import './estilos.css'
import { iniciarTraducoes } from '../../shell/i18n'
import { Toaster, TooltipProvider } from '../../shell/ui'
import { ReferenciaProvider, useReferencia } from '../../venda/checkout/ReferenciaProvider'

declare global {
  interface Window {
    __eventos: unknown[]
  }
}
window.__eventos = []
iniciarTraducoes()

function Pedir() {
  const pedir = useReferencia()
  return (
    <button data-testid="pedir" onClick={() => void pedir({ produto_id: 7, descricao: 'Camiseta', atual: null }).then((r) => window.__eventos.push(r))}>
      pedir
    </button>
  )
}

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <TooltipProvider>
      <ReferenciaProvider>
        <main className="p-6">
          <Pedir />
        </main>
      </ReferenciaProvider>
      <Toaster />
    </TooltipProvider>
  </StrictMode>,
)
