// The product search dialog over a real local catalogue: `?host=<address>` points the
// page's channel at a test host whose database the case filled; each choice is appended
// to `window.__eventos`.
import { useEffect, useState } from 'react'
import './estilos.css'
import { pdvStore } from '../../dados/pdv'
import { iniciarTraducoes } from '../../shell/i18n'
import { Toaster, TooltipProvider } from '../../shell/ui'
import { PesquisaProduto } from '../../venda/busca/PesquisaProduto'
import { ligarHostDoCaso, usarMoedaPadrao } from '../semeadura'
import { montar } from '../cena'

declare global {
  interface Window {
    __eventos: unknown[]
  }
}
window.__eventos = []
ligarHostDoCaso()
usarMoedaPadrao()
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

montar(<Pagina />)
