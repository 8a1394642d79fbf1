// The customer history and the title and settlement details over the real command table
// and the simulator: the cases bridge the page's host channel to a test host and give the
// simulator's address; the page seeds the terminal and company, signs in to the back
// office and opens the history of `?pessoa=` (or the title of `?titulo=`). The host's
// actions (close, swap, quote conversion) are written to `window.__eventos`.
import { useState } from 'react'
import './estilos.css'
import { HistoricoCliente } from '../../cadastros/pessoas/historico'
import { TituloDetalheModal } from '../../cadastros/pessoas/titulos'
import { empresaStore } from '../../dados/empresa'
import { ajustes } from '../../shell/ajustes'
import { iniciarTraducoes, trocarIdioma, type Idioma } from '../../shell/i18n'
import { Button } from '../../shell/ui'
import { instalacaoDoDemo, ligarHostDoCaso, mostrarDepoisDe, semearTabelas, terminalDoDemo } from '../semeadura'
import { montarCena } from '../cena'

declare global {
  interface Window {
    __eventos: unknown[]
    __idioma: (idioma: Idioma) => Promise<void>
  }
}
window.__eventos = []
// the language switch the settings screen makes, for a case to make while the history is open
window.__idioma = trocarIdioma

ligarHostDoCaso()

const q = new URLSearchParams(location.search)
ajustes.baseApi = q.get('sim') ?? ''
iniciarTraducoes()
// the signed-in operator's company; the page has no session of its own
empresaStore.empresasDoGrupo = () => [1]

const linhas = terminalDoDemo()

async function semear(): Promise<void> {
  await semearTabelas(linhas)
  await instalacaoDoDemo()
}

function Cena() {
  const pessoa = Number(q.get('pessoa') ?? 2)
  const [aberto, setAberto] = useState(q.has('pessoa'))
  const [titulo, setTitulo] = useState<number | null>(q.get('titulo') ? Number(q.get('titulo')) : null)
  const anotar = (e: unknown) => window.__eventos.push(e)
  return (
    <main className="grid max-w-xs gap-3 p-6">
      <Button data-testid="abrir-historico" onClick={() => setAberto(true)}>
        histórico
      </Button>
      {aberto ? (
        <HistoricoCliente
          pessoaId={pessoa}
          pessoaNome={q.get('nome') ?? 'JOAO PEREIRA LIMA'}
          onClose={() => {
            anotar('fechou')
            setAberto(false)
          }}
          onTrocar={q.has('trocar') ? () => anotar('trocar') : undefined}
          onConverterOrcamento={q.has('converter') ? (id, doc) => anotar({ converter: id, doc }) : undefined}
        />
      ) : null}
      <TituloDetalheModal open={titulo !== null} onOpenChange={(a) => !a && setTitulo(null)} financeId={titulo} defaultPersonName="FORNECEDOR" />
    </main>
  )
}

mostrarDepoisDe(semear, () => montarCena(<Cena />))
