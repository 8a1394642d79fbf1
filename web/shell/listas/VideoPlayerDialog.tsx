// The training video of a list: the record from the back office, the embedded player
// driven by the outside control script, and the watched stretch reported as progress
// (never backwards, nothing for a concluded video; every 10 s while playing and at once
// on pause, seek, end, closing and leaving the page).
import { Loader2 } from 'lucide-react'
import { useEffect, useRef, useState } from 'react'
import { ajustesVideo } from '../ajustes'
import { formatarDuracao } from '../datas'
import { useTraducao } from '../i18n'
import { logger } from '../logger'
import { Dialog, DialogContent, DialogDescription, DialogTitle, juntarClasses, toast } from '../ui'
import { textoDaFalha } from './regrasLista'
import { videoService, type RegistroVideo } from './servicos'
import { useAtual } from '../useAtual'

interface PlayerControlado {
  on(evento: string, fn: (valor?: { seconds?: number; duration?: number }) => void): void
  setCurrentTime(segundos: number): void
}
declare global {
  interface Window {
    playerjs?: { Player: new (el: HTMLIFrameElement) => PlayerControlado }
  }
}

let scriptCarregado: Promise<void> | null = null

/** Loads the control script once per run; a failed load may be tried again. */
export function carregarScriptPlayer(endereco = ajustesVideo.scriptPlayer): Promise<void> {
  if (window.playerjs) return Promise.resolve()
  scriptCarregado ??= new Promise<void>((ok, falha) => {
    const s = document.createElement('script')
    s.src = endereco
    s.async = true
    s.onload = () => (window.playerjs ? ok() : falha(new Error('script do player sem playerjs')))
    s.onerror = () => falha(new Error('script do player não carregou'))
    document.head.appendChild(s)
  }).catch((e) => {
    scriptCarregado = null
    throw e
  })
  return scriptCarregado
}

export function enderecoDoPlayer(url: string): string {
  const u = new URL(url, location.href)
  if (!u.searchParams.has('playerjs')) u.searchParams.set('playerjs', 'true')
  if (!u.searchParams.has('autoplay')) u.searchParams.set('autoplay', 'false')
  return u.toString()
}

const concluidoPorStatus = (s: string | null | undefined) => !!s && s !== 'nao_concluido'
const podeTocar = (s: string | null | undefined) => ['disponivel', 'concluido'].includes(String(s ?? '').toLowerCase())

export function VideoPlayerDialog({ videoId, onClose, servico = videoService }: { videoId: string | number; onClose: () => void; servico?: Pick<typeof videoService, 'player' | 'progresso'> }) {
  const { t } = useTraducao()
  const [video, setVideo] = useState<RegistroVideo | null>(null)
  const [falhou, setFalhou] = useState(false)
  const [concluido, setConcluido] = useState(false)
  const quadro = useRef<HTMLIFrameElement>(null)
  const atual = useRef(0)
  const reportado = useRef(0)
  const concluidoRef = useRef(false)
  const intervalo = useRef<ReturnType<typeof setInterval> | null>(null)
  const aoFechar = useAtual(onClose)

  useEffect(() => {
    let vale = true
    servico
      .player(videoId)
      .then((v) => {
        if (!vale) return
        const feito = !!v.concluido || concluidoPorStatus(v.status_conclusao)
        concluidoRef.current = feito
        setConcluido(feito)
        atual.current = reportado.current = Math.floor(Number(v.tempo_atual) || 0)
        setVideo(v)
      })
      .catch((e) => {
        if (!vale) return
        toast.error(textoDaFalha(e, t('video.erroCarregar')))
        aoFechar.current()
      })
    return () => {
      vale = false
    }
    // eslint-disable-next-line react-hooks/exhaustive-deps -- one load per video
  }, [videoId, t])

  const tempoVideo = video ? Math.floor(Number(video.tempo_video ?? video.duracao) || 0) : 0
  const reportar = () => {
    if (!video || concluidoRef.current) return
    const fim = Math.floor(atual.current)
    const inicio = reportado.current
    if (fim - inicio < 1) return
    reportado.current = fim
    servico
      .progresso(videoId, { inicio, fim, tempo_video: tempoVideo })
      .then((r) => {
        if (concluidoPorStatus(r.status_conclusao)) {
          concluidoRef.current = true
          setConcluido(true)
        }
      })
      .catch((e) => void logger.general('video/progresso', e))
  }
  const reportarRef = useAtual(reportar)

  const tocavel = !!video && podeTocar(video.status) && !!video.url_player
  useEffect(() => {
    if (!tocavel || !quadro.current) return
    let pronto = false
    const limite = setTimeout(() => !pronto && setFalhou(true), 12000)
    const pararIntervalo = () => {
      if (intervalo.current) clearInterval(intervalo.current)
      intervalo.current = null
    }
    carregarScriptPlayer()
      .then(() => {
        const player = new window.playerjs!.Player(quadro.current!)
        player.on('ready', () => {
          pronto = true
          clearTimeout(limite)
          if (!concluidoRef.current && atual.current > 0) player.setCurrentTime(atual.current)
        })
        player.on('error', () => setFalhou(true))
        player.on('timeupdate', (v) => {
          if (typeof v?.seconds === 'number') atual.current = v.seconds
        })
        player.on('play', () => {
          pararIntervalo()
          intervalo.current = setInterval(() => reportarRef.current(), 10000)
        })
        player.on('pause', () => {
          pararIntervalo()
          reportarRef.current()
        })
        player.on('seeked', () => reportarRef.current())
        player.on('ended', () => {
          pararIntervalo()
          reportarRef.current()
        })
      })
      .catch((e) => {
        void logger.general('video/script', e)
        setFalhou(true)
      })
    const aoSair = () => reportarRef.current()
    window.addEventListener('beforeunload', aoSair)
    return () => {
      clearTimeout(limite)
      pararIntervalo()
      window.removeEventListener('beforeunload', aoSair)
      // eslint-disable-next-line react-hooks/exhaustive-deps -- the latest reporter, on purpose: it sends the progress as it stands when the player closes
      reportarRef.current()
    }
  }, [tocavel, reportarRef])

  const selo = concluido
    ? video?.status_conclusao === 'concluido_ressalva'
      ? t('video.concluidoRessalva')
      : t('video.concluido')
    : t('video.naoConcluido')

  return (
    <Dialog open onOpenChange={(a) => !a && onClose()}>
      <DialogContent className="flex h-[calc(100vh-2rem)] w-[calc(100vw-2rem)] max-w-none flex-col gap-3 p-4" data-testid="dialogo-video">
        {!video ? (
          <>
            <DialogTitle className="sr-only">{t('lista.tutorial')}</DialogTitle>
            <DialogDescription className="sr-only">{t('common.loading')}</DialogDescription>
            <div className="flex flex-1 items-center justify-center">
              <Loader2 className="size-8 animate-spin text-muted-foreground" />
            </div>
          </>
        ) : (
          <>
            <div className="flex flex-wrap items-center gap-2 pr-8">
              <DialogTitle className="text-base">{video.descricao ?? t('lista.tutorial')}</DialogTitle>
              <DialogDescription className="text-sm">
                {[video.observacao, formatarDuracao(Number(video.tempo_atual) || 0), formatarDuracao(Number(video.duracao) || 0)].filter(Boolean).join(' / ')}
              </DialogDescription>
              <span
                data-testid="selo-video"
                className={juntarClasses('rounded-full border px-2 py-0.5 text-xs font-semibold', concluido ? 'border-emerald-200 bg-emerald-100 text-emerald-800' : 'border-amber-200 bg-amber-100 text-amber-800')}
              >
                {selo}
              </span>
            </div>
            <div className="relative min-h-0 flex-1 overflow-hidden rounded-md bg-black">
              {!tocavel ? (
                <div className="flex h-full flex-col items-center justify-center gap-1 text-center text-white">
                  <p className="font-semibold">{t('video.indisponivel')}</p>
                  <p className="text-sm opacity-80">
                    {t('video.statusAtual')}
                    {video.status || t('video.desconhecido')}
                  </p>
                </div>
              ) : falhou ? (
                <div className="flex h-full flex-col items-center justify-center gap-1 text-center text-white">
                  <p className="font-semibold">{t('video.falhaTitulo')}</p>
                  <p className="text-sm opacity-80">{t('video.falhaTexto')}</p>
                </div>
              ) : (
                <iframe ref={quadro} src={enderecoDoPlayer(video.url_player!)} title={video.descricao ?? 'video'} className="size-full border-0" allow="autoplay; fullscreen" />
              )}
            </div>
          </>
        )}
      </DialogContent>
    </Dialog>
  )
}
