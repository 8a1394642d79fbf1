// The access strip in every phase, in the width of the login form, in the language of
// `?idioma=`: for the look and the fit of its texts.
import { StrictMode } from 'react'
import { createRoot } from 'react-dom/client'
import './estilos.css'
import { iniciarTraducoes, trocarIdioma, type Idioma } from '../../shell/i18n'
import { FaixaAcesso } from '../../dados/sync/FaixaAcesso'
import type { EstadoFaixaAcesso } from '../../dados/sync/useDownloadAcesso'

const idioma = (new URLSearchParams(location.search).get('idioma') ?? 'pt-BR') as Idioma
iniciarTraducoes()
await trocarIdioma(idioma)

const estados: EstadoFaixaAcesso[] = [
  { visivel: true, fase: 'preparando', registros: 0 },
  { visivel: true, fase: 'consultando', registros: 0 },
  { visivel: true, fase: 'executou', registros: 1284 },
  { visivel: true, fase: 'semNovidade', registros: 0 },
  { visivel: true, fase: 'semConexao', registros: 0 },
  { visivel: false, fase: 'preparando', registros: 0 },
]

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <main className="flex min-h-screen items-center justify-center bg-background p-8">
      <div className="w-[420px] space-y-2 rounded-lg border bg-card p-6 shadow-sm">
        <p className="rounded-md border border-warning/40 bg-warning/10 px-3 py-2 text-sm text-warning">Aguardando Liberação</p>
        {estados.map((e, i) => (
          <FaixaAcesso key={i} estado={e} />
        ))}
      </div>
    </main>
  </StrictMode>,
)
