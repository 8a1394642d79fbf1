// The product search dialog over a real local catalogue: `?host=<address>` points the
// page's channel at a test host whose database the case filled; each choice is appended
// to `window.__eventos`.
import { StrictMode, useEffect, useState } from 'react'
import { createRoot } from 'react-dom/client'
import './estilos.css'
import { pdvStore } from '../../dados/pdv'
import { definirFonteMoeda, formatoMoedaPadrao } from '../../shell/fontesEmpresa'
import { iniciarTraducoes } from '../../shell/i18n'
import { Toaster, TooltipProvider } from '../../shell/ui'
import { PesquisaProduto } from '../../venda/busca/PesquisaProduto'

declare global {
  interface Window {
    __eventos: unknown[]
    __lumeno?: { invoke(nome: string, args?: unknown): Promise<unknown> }
  }
}
window.__eventos = []
const host = new URLSearchParams(location.search).get('host')
if (host)
  window.__lumeno = {
    async invoke(nome, args) {
      const r = await fetch(host + '/invocar', { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ cmd: nome, args: args ?? {} }) })
      const j = (await r.json()) as { ok: boolean; valor: unknown }
      if (!j.ok) throw j.valor
      return j.valor
    },
  }
definirFonteMoeda({ atual: () => formatoMoedaPadrao, subscribe: () => () => {}, garantirCarregado: () => {} })
iniciarTraducoes()

function Pagina() {
  const [pronto, setPronto] = useState(false)
  const [aberta, setAberta] = useState(true)
  useEffect(() => {
    void pdvStore.carregar().finally(() => setPronto(true))
  }, [])
  if (!pronto) return <main />
  return (
    <TooltipProvider>
      <main className="p-6">
        <button data-testid="abrir" onClick={() => setAberta(true)}>
          abrir
        </button>
        <PesquisaProduto open={aberta} onClose={() => setAberta(false)} onSelect={(l) => window.__eventos.push([l.id, l.gradeamento_id])} armazenamentoId={1} tabelaPrecoId={1} initialDescricao="camiseta" />
      </main>
      <Toaster />
    </TooltipProvider>
  )
}

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <Pagina />
  </StrictMode>,
)
