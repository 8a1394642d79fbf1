// The camera dialog of customer photos. The picture goes on to the cropper before upload.

import { useCallback, useEffect, useRef, useState } from 'react'
import { useTraducao } from '../i18n'
import { Button, Kbd } from './basicos'
import { cameraGuardada, codigoErroCamera, guardarCamera, nomeDaFotoDaWebcam, nomesDasCameras, tentarQualquerCamera, type ErroCamera } from './camera'
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from './Dialog'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from './primitivos'

export function useWebcam(ativo: boolean) {
  const { t } = useTraducao()
  const video = useRef<HTMLVideoElement>(null)
  const fluxo = useRef<MediaStream | null>(null)
  const [pronto, setPronto] = useState(false)
  const [erro, setErro] = useState<ErroCamera | null>(null)
  const [cameras, setCameras] = useState<{ id: string; nome: string }[]>([])
  const [emUso, setEmUso] = useState<string | null>(null)

  // Each start and stop moves the generation on: a camera that answers after its dialog
  // closed (or after another camera was asked) is stopped at once, never left lit.
  const geracao = useRef(0)
  const parar = useCallback(() => {
    geracao.current++
    fluxo.current?.getTracks().forEach((f) => f.stop())
    fluxo.current = null
    setPronto(false)
  }, [])

  const iniciar = useCallback(
    async (id: string | null) => {
      parar()
      const n = geracao.current
      const vigente = () => n === geracao.current
      setErro(null)
      const midia = navigator.mediaDevices
      if (!midia?.getUserMedia) {
        setErro('semCamera')
        return
      }
      const pedir = (dispositivo: string | null) =>
        midia.getUserMedia({ audio: false, video: { width: { ideal: 1280 }, height: { ideal: 960 }, ...(dispositivo ? { deviceId: { exact: dispositivo } } : {}) } })
      let s: MediaStream
      try {
        s = await pedir(id)
      } catch (e) {
        if (vigente() && id && tentarQualquerCamera(e)) {
          try {
            s = await pedir(null)
          } catch (e2) {
            if (vigente()) setErro(codigoErroCamera(e2))
            return
          }
        } else {
          if (vigente()) setErro(codigoErroCamera(e))
          return
        }
      }
      if (!vigente()) {
        s.getTracks().forEach((f) => f.stop())
        return
      }
      fluxo.current = s
      if (video.current) {
        video.current.srcObject = s
        await video.current.play().catch(() => {})
      }
      const lista = await midia.enumerateDevices().catch(() => [])
      if (!vigente()) return
      setCameras(nomesDasCameras(lista, (n) => t('webcam.cameraSemNome', { numero: n })))
      setEmUso(s.getVideoTracks()[0]?.getSettings().deviceId ?? id)
      setPronto(true)
    },
    [parar, t],
  )

  useEffect(() => {
    if (!ativo) return
    void iniciar(cameraGuardada())
    return parar
  }, [ativo, iniciar, parar])

  const escolher = (id: string) => {
    guardarCamera(id)
    void iniciar(id)
  }

  /** The current frame at the video's own size, as a JPEG file at quality 0.92. */
  const capturar = async (): Promise<File | null> => {
    const v = video.current
    if (!v || !pronto || !v.videoWidth) return null
    const tela = document.createElement('canvas')
    tela.width = v.videoWidth
    tela.height = v.videoHeight
    tela.getContext('2d')?.drawImage(v, 0, 0)
    const blob = await new Promise<Blob | null>((ok) => tela.toBlob(ok, 'image/jpeg', 0.92))
    return blob ? new File([blob], nomeDaFotoDaWebcam(), { type: 'image/jpeg' }) : null
  }

  return { video, pronto, erro, cameras, emUso, escolher, capturar, tentarDeNovo: () => void iniciar(emUso ?? cameraGuardada()) }
}

export function CapturaWebcam({ aberto, aoFechar, aoCapturar }: { aberto: boolean; aoFechar: () => void; aoCapturar: (arquivo: File) => void }) {
  const { t } = useTraducao()
  const cam = useWebcam(aberto)
  const capturar = async () => {
    const f = await cam.capturar()
    if (f) aoCapturar(f)
  }
  return (
    <Dialog open={aberto} onOpenChange={(a) => !a && aoFechar()}>
      <DialogContent
        className="max-w-2xl"
        onKeyDown={(e) => {
          const alvo = e.target as HTMLElement
          if (e.key === 'Enter' && !alvo.closest('[role="combobox"],[role="listbox"]') && cam.pronto) {
            e.preventDefault()
            void capturar()
          }
        }}
      >
        <DialogHeader>
          <DialogTitle>{t('webcam.titulo')}</DialogTitle>
          <DialogDescription>{t('webcam.descricao')}</DialogDescription>
        </DialogHeader>
        {cam.cameras.length > 1 ? (
          <Select value={cam.emUso ?? undefined} onValueChange={cam.escolher}>
            <SelectTrigger aria-label={t('webcam.escolherCamera')}>
              <SelectValue placeholder={t('webcam.escolherCamera')} />
            </SelectTrigger>
            <SelectContent>
              {cam.cameras.map((c) => (
                <SelectItem key={c.id} value={c.id}>{c.nome}</SelectItem>
              ))}
            </SelectContent>
          </Select>
        ) : null}
        <div className="relative flex aspect-[4/3] items-center justify-center overflow-hidden rounded-md bg-black">
          <video ref={cam.video} className="size-full object-contain" playsInline muted />
          {cam.erro ? (
            <div className="absolute inset-0 flex flex-col items-center justify-center gap-3 bg-background p-6 text-center text-sm">
              <p>{t(`webcam.erro.${cam.erro}`)}</p>
              <Button variant="outline" onClick={cam.tentarDeNovo}>{t('webcam.tentarNovamente')}</Button>
            </div>
          ) : !cam.pronto ? (
            <span className="absolute text-sm text-white">{t('webcam.abrindo')}</span>
          ) : null}
        </div>
        <DialogFooter>
          <Button variant="outline" onClick={aoFechar}>{t('common.cancel')}</Button>
          <Button disabled={!cam.pronto} onClick={() => void capturar()}>
            {t('webcam.capturar')}
            <Kbd variant="on-primary">{t('webcam.teclaCapturar')}</Kbd>
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  )
}
