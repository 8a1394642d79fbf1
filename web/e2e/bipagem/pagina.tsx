// The scanner line of a sale over the seeded shop: `?host=<address>` points the page's
// channel at a fresh test host; the page loads the shop's seed into it and opens a sale,
// the sale tabs reopen it, and the keys typed outside any field reach the scanner line
// through the sale screen's key table.
import { StrictMode, useEffect, useRef, useState } from 'react'
import { createRoot } from 'react-dom/client'
import './estilos.css'
import { pdvStore } from '../../dados/pdv'
import { obterBanco } from '../../dados/sql'
import { LiberacaoProvider } from '../../seguranca/liberacao'
import { iniciarTraducoes } from '../../shell/i18n'
import { Toaster, TooltipProvider } from '../../shell/ui'
import { teclaDoLeitor, useAbasDeVenda } from '../../venda/abas'
import { useBipagem, useTextoDaLinha } from '../../venda/busca/useBipagem'
import { ReferenciaProvider } from '../../venda/checkout/ReferenciaProvider'
import { vendaService } from '../../venda/ciclo'
import { entrarComoDemo, ligarHostDoCaso, semearTabelas, semente, usarMoedaPadrao } from '../semeadura'

ligarHostDoCaso()
usarMoedaPadrao()
iniciarTraducoes()

async function semear(): Promise<void> {
  await semearTabelas(semente())
  await (await obterBanco()).execute("UPDATE pdv SET active_checkout = 0, layout = 'pdv'")
  await pdvStore.carregar()
  entrarComoDemo(3)
  await vendaService.iniciar({ cliente: null, vendedorId: null, cpfNota: null })
}

function Linha() {
  const abas = useAbasDeVenda(true, true)
  const b = useBipagem({ venda: abas.venda, ativa: abas.ativa, vendasRef: abas.vendasRef, atualizar: abas.atualizar })
  const texto = useTextoDaLinha(b.linha)
  const atual = useRef(b)
  atual.current = b
  useEffect(() => {
    const aoTeclar = (e: KeyboardEvent) => {
      const l = atual.current
      const acao = teclaDoLeitor(e.key, { temVenda: true, podeAbrir: true, linhaVazia: l.lerCodigo() === '' })
      if (!acao) return
      e.preventDefault()
      if (acao === 'digitar') l.digitar(e.key)
      else if (acao === 'apagar') l.apagar()
      else if (acao === 'limparCodigo') l.limpar()
      else if (acao === 'bipar') void l.bipar()
    }
    window.addEventListener('keydown', aoTeclar)
    return () => window.removeEventListener('keydown', aoTeclar)
  }, [])
  // the reopened sale comes after the first render; keys count only from then on
  if (!abas.venda) return <p data-testid="sem-venda" />
  return (
    <div className="space-y-4">
      <div data-testid="linha" data-selecionado={texto.selecionado ? 'sim' : 'nao'} className="h-10 rounded border px-3 py-2 font-mono">
        {texto.codigo}
      </div>
      <ol data-testid="itens">
        {(abas.venda?.itens ?? []).map((l) => (
          <li key={l.sequencia} data-item={`${l.sequencia}:${l.produto_id}:${l.grade_id ?? ''}:${l.quantidade}`}>
            {l.sequencia} {l.descricao} {l.grade ?? ''} × {l.quantidade}
          </li>
        ))}
      </ol>
      <p data-testid="destaque">{b.destaque ? `${b.destaque.item.sequencia}:${b.destaque.item.produto_id}` : ''}</p>
    </div>
  )
}

function Pagina() {
  const [pronto, setPronto] = useState(false)
  useEffect(() => {
    void semear().then(() => setPronto(true))
  }, [])
  // the frame is there at once; the line shows when the seed is in
  if (!pronto) return <main data-testid="semeando" />
  return (
    <TooltipProvider>
      <LiberacaoProvider>
        <ReferenciaProvider>
          <main className="p-6">
            <Linha />
          </main>
        </ReferenciaProvider>
      </LiberacaoProvider>
      <Toaster />
    </TooltipProvider>
  )
}

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <Pagina />
  </StrictMode>,
)
