// The tutorial-video dialog over the simulator's player page and control script; the
// video record and the progress answers are the page's own, so the cases set them.
import { StrictMode, useState } from 'react'
import { createRoot } from 'react-dom/client'
import './estilos.css'
import { ajustesVideo } from '../../shell/ajustes'
import { iniciarTraducoes } from '../../shell/i18n'
import { VideoPlayerDialog, type ProgressoVideo } from '../../shell/listas'
import { Button, Toaster, TooltipProvider } from '../../shell/ui'

declare global {
  interface Window {
    __eventos: unknown[]
  }
}
window.__eventos = []
const q = new URLSearchParams(location.search)
const sim = q.get('sim') ?? ''
ajustesVideo.scriptPlayer = sim + '/ead/player.js'
iniciarTraducoes()

const concluido = q.get('concluido') === '1'
const servico = {
  async player() {
    return {
      url_player: `${sim}/ead/player/20?duracao=60`,
      status: q.get('status') ?? (concluido ? 'concluido' : 'disponivel'),
      descricao: 'Como usar as listas',
      observacao: 'Filtros',
      tempo_atual: Number(q.get('tempo') ?? '0'),
      duracao: 60,
      tempo_video: 60,
      concluido,
      status_conclusao: concluido ? 'concluido' : 'nao_concluido',
    }
  },
  async progresso(_id: string | number, p: ProgressoVideo) {
    window.__eventos.push(p)
    return { status_conclusao: p.fim >= Number(q.get('concluiEm') ?? '999') ? 'concluido' : 'nao_concluido' }
  },
}

function Pagina() {
  const [aberto, setAberto] = useState(true)
  return (
    <main className="p-4">
      <Button data-testid="abrir" onClick={() => setAberto(true)}>
        abrir
      </Button>
      {aberto && <VideoPlayerDialog videoId={20} servico={servico} onClose={() => setAberto(false)} />}
    </main>
  )
}

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <TooltipProvider>
      <Pagina />
      <Toaster />
    </TooltipProvider>
  </StrictMode>,
)
