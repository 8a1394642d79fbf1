// The item choice dialog for the browser tests: `?vazio=1` opens it with no items; every
// choice is appended to `window.__eventos`.
import { StrictMode, useState } from 'react'
import { createRoot } from 'react-dom/client'
import './estilos.css'
import { definirFonteMoeda, formatoMoedaPadrao } from '../../shell/fontesEmpresa'
import { iniciarTraducoes } from '../../shell/i18n'
import { Button } from '../../shell/ui'
import { EscolhaDeItem, type ItemParaEscolha } from '../../venda/busca/EscolhaDeItem'

declare global {
  interface Window {
    __eventos: unknown[]
  }
}
window.__eventos = []
definirFonteMoeda({ atual: () => formatoMoedaPadrao, subscribe: () => () => {}, garantirCarregado: () => {} })
iniciarTraducoes()

const vazio = new URLSearchParams(location.search).has('vazio')
const base = { produto_id: 1, descricao: 'Camiseta básica', n_marca: 'Zelvor', referencia: 'CB-01', valor_venda: 39.9 }
const itens: ItemParaEscolha[] = vazio
  ? []
  : [
      { ...base, id: 11, grade_id: 11, grade_1: 'G', grade_2: 'Azul', gtin: '789001', saldo: 4 },
      { ...base, id: 12, grade_id: 12, grade_1: 'P', grade_2: 'Azul', gtin: '789002', saldo: 0 },
      { ...base, id: 13, grade_id: 13, grade_1: '38', grade_2: 'Preto', gtin: '789003', saldo: 2 },
      { ...base, id: 14, grade_id: 14, grade_1: 'M', grade_2: 'Azul', gtin: '789004', saldo: 1.5 },
      { ...base, id: 15, grade_id: 15, grade_1: 'único', grade_2: null, gtin: null, saldo: null },
    ]

function Pagina() {
  const [aberta, setAberta] = useState(true)
  return (
    <main className="p-6">
      <Button data-testid="abrir" onClick={() => setAberta(true)}>
        abrir
      </Button>
      <EscolhaDeItem open={aberta} onClose={() => setAberta(false)} itens={itens} onSelect={(i) => window.__eventos.push(i.id)} />
    </main>
  )
}

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <Pagina />
  </StrictMode>,
)
