// Picks a picture from a file or the camera, lets the person crop or rotate it, and
// uploads it. Cropped or rotated pictures are re-encoded at quality 0.92.

import { Camera, ImageUp, Loader2, Trash2, User } from 'lucide-react'
import { useRef, useState, type PointerEvent as EventoPonteiro } from 'react'
import { useTraducao } from '../i18n'
import { Button } from './basicos'
import { CapturaWebcam } from './CapturaWebcam'
import { Dialog, DialogContent, DialogFooter, DialogHeader, DialogTitle } from './Dialog'
import { juntarClasses } from './juntarClasses'
import { limitarRecorte, limitarZoom, recorteNatural, tamanhoGirado, type Retangulo } from './recorte'
import { copiaGuardada, guardarCopia, servicoImagens, type RegistroUpload } from './servicoImagens'
import { toast } from './Toaster'

export interface ImageUploadFieldProps {
  currentUrl?: string | null
  onUploaded: (registro: RegistroUpload) => void
  onRemove?: () => void
  formato?: 'campo' | 'avatar'
}

type Alca = 'n' | 's' | 'e' | 'w' | 'ne' | 'nw' | 'se' | 'sw' | 'mover'
const alcas: Alca[] = ['n', 's', 'e', 'w', 'ne', 'nw', 'se', 'sw']

function nomeDoArquivo(arquivo: File | null, url: string | null | undefined): string {
  if (arquivo?.name) return arquivo.name
  const ultimo = url ? url.split('?')[0].split('/').pop() : ''
  return ultimo || 'image.jpg'
}

export function ImageUploadField({ currentUrl, onUploaded, onRemove, formato = 'campo' }: ImageUploadFieldProps) {
  const { t } = useTraducao()
  const entrada = useRef<HTMLInputElement>(null)
  const img = useRef<HTMLImageElement>(null)
  const [camera, setCamera] = useState(false)
  const [editor, setEditor] = useState<{ src: string; arquivo: File | null; temporario: boolean } | null>(null)
  const [giro, setGiro] = useState(0)
  const [zoom, setZoom] = useState(1)
  const [recorte, setRecorte] = useState<Retangulo | null>(null)
  const [enviando, setEnviando] = useState(false)
  const arrasto = useRef<{ alca: Alca; x: number; y: number; r: Retangulo } | null>(null)

  const abrirEditor = (src: string, arquivo: File | null, temporario: boolean) => {
    setGiro(0)
    setZoom(1)
    setRecorte(null)
    setEditor({ src, arquivo, temporario })
  }

  const escolherArquivo = (f: File | null | undefined) => {
    if (!f) return
    if (!f.type.startsWith('image/')) {
      toast.error(t('common.invalidFileType'))
      return
    }
    abrirEditor(URL.createObjectURL(f), f, true)
  }

  const visualizar = async () => {
    if (!currentUrl) return
    let b = copiaGuardada(currentUrl)
    if (!b) {
      try {
        b = await servicoImagens().baixar(currentUrl)
        guardarCopia(currentUrl, b)
      } catch {
        abrirEditor(currentUrl, null, false)
        return
      }
    }
    abrirEditor(URL.createObjectURL(b), null, true)
  }

  const fechar = () => {
    if (editor?.temporario) URL.revokeObjectURL(editor.src)
    setEditor(null)
  }

  const gerar = async (): Promise<File | null> => {
    const el = img.current
    if (!editor || !el) return null
    if (!recorte && giro % 360 === 0) return editor.arquivo
    const tipo = editor.arquivo?.type || 'image/jpeg'
    const natural = { largura: el.naturalWidth, altura: el.naturalHeight }
    const tela = document.createElement('canvas')
    const ctx = tela.getContext('2d')!
    if (recorte && giro % 360 === 0) {
      const r = recorteNatural(recorte, { largura: el.clientWidth, altura: el.clientHeight }, natural)
      tela.width = r.largura
      tela.height = r.altura
      ctx.drawImage(el, r.x, r.y, r.largura, r.altura, 0, 0, r.largura, r.altura)
    } else {
      // rotated (with or without a frame): the whole picture, rotated
      const g = tamanhoGirado(natural.largura, natural.altura, giro)
      tela.width = g.largura
      tela.height = g.altura
      ctx.translate(g.largura / 2, g.altura / 2)
      ctx.rotate((giro * Math.PI) / 180)
      ctx.drawImage(el, -natural.largura / 2, -natural.altura / 2)
    }
    const blob = await new Promise<Blob | null>((ok) => tela.toBlob(ok, tipo, 0.92))
    return blob ? new File([blob], nomeDoArquivo(editor.arquivo, currentUrl), { type: blob.type || tipo }) : null
  }

  const enviar = async () => {
    setEnviando(true)
    try {
      const arquivo = await gerar()
      if (arquivo) {
        const registro = await servicoImagens().enviarImagem(arquivo)
        onUploaded(registro)
        guardarCopia(registro.url, arquivo)
        guardarCopia(registro.previewUrl, arquivo)
        guardarCopia(currentUrl, arquivo)
        toast.success(t('common.uploadSuccess'))
      }
    } catch (e) {
      toast.error((e as Error)?.message || t('common.error'))
    } finally {
      setEnviando(false)
      fechar()
    }
  }

  const iniciarArrasto = (alca: Alca) => (e: EventoPonteiro<HTMLDivElement>) => {
    if (!recorte) return
    e.stopPropagation()
    ;(e.currentTarget as HTMLElement).setPointerCapture(e.pointerId)
    arrasto.current = { alca, x: e.clientX, y: e.clientY, r: recorte }
  }
  const arrastar = (e: EventoPonteiro<HTMLDivElement>) => {
    const a = arrasto.current
    const el = img.current
    if (!a || !el) return
    const dx = e.clientX - a.x
    const dy = e.clientY - a.y
    let { x, y, largura, altura } = a.r
    if (a.alca === 'mover') {
      x += dx
      y += dy
    } else {
      if (a.alca.includes('e')) largura += dx
      if (a.alca.includes('s')) altura += dy
      if (a.alca.includes('w')) {
        x += dx
        largura -= dx
      }
      if (a.alca.includes('n')) {
        y += dy
        altura -= dy
      }
    }
    setRecorte(limitarRecorte({ x, y, largura, altura }, { largura: el.clientWidth, altura: el.clientHeight }))
  }

  const avatar = formato === 'avatar'
  return (
    <div className={juntarClasses('flex gap-3', avatar ? 'flex-col items-center' : 'items-center')}>
      <div className={juntarClasses('flex items-center justify-center overflow-hidden rounded-md border bg-muted', avatar ? 'size-36 rounded-full' : 'size-24')}>
        {currentUrl ? <img src={currentUrl} alt="" className="size-full object-cover" /> : avatar ? <User className="size-12 text-muted-foreground" /> : <span className="text-xs text-muted-foreground">{t('webcam.semImagem')}</span>}
      </div>
      <div className="flex flex-wrap gap-2">
        <input ref={entrada} type="file" accept="image/*" hidden onChange={(e) => { escolherArquivo(e.target.files?.[0]); e.target.value = '' }} />
        <Button variant="outline" size="sm" disabled={enviando} onClick={() => entrada.current?.click()}>
          <ImageUp />
          {avatar ? t('common.uploadShort') : t('common.uploadImage')}
        </Button>
        <Button variant="outline" size="sm" disabled={enviando} onClick={() => setCamera(true)}>
          <Camera />
          {avatar ? t('common.photoShort') : t('common.takePhoto')}
        </Button>
        {currentUrl ? <Button variant="ghost" size="sm" disabled={enviando} onClick={() => void visualizar()}>{t('common.view')}</Button> : null}
        {currentUrl && onRemove ? (
          <Button variant="ghost" size="sm" disabled={enviando} onClick={onRemove}>
            <Trash2 />
            {t('common.remove')}
          </Button>
        ) : null}
      </div>
      <CapturaWebcam aberto={camera} aoFechar={() => setCamera(false)} aoCapturar={(f) => { setCamera(false); escolherArquivo(f) }} />
      <Dialog open={editor !== null} onOpenChange={(a) => !a && !enviando && fechar()}>
        <DialogContent className="max-w-3xl">
          <DialogHeader>
            <DialogTitle>{t('common.editImage')}</DialogTitle>
          </DialogHeader>
          <div className="flex h-[450px] items-center justify-center overflow-hidden bg-muted" onWheel={(e) => setZoom((z) => limitarZoom(z + (e.deltaY < 0 ? 0.1 : -0.1)))}>
            {editor ? (
              <div className="relative" style={{ transform: `rotate(${giro}deg) scale(${zoom})` }} onPointerMove={arrastar} onPointerUp={() => (arrasto.current = null)}>
                <img ref={img} src={editor.src} alt="" className="block h-[450px] max-w-none select-none" draggable={false} crossOrigin="anonymous" />
                {recorte ? (
                  <div className="absolute cursor-move border-2 border-white shadow-[0_0_0_9999px_rgba(0,0,0,.45)]" style={{ left: recorte.x, top: recorte.y, width: recorte.largura, height: recorte.altura }} onPointerDown={iniciarArrasto('mover')}>
                    <div className="pointer-events-none absolute inset-0 grid grid-cols-3 grid-rows-3">
                      {Array.from({ length: 9 }, (_, i) => <div key={i} className="border border-white/40" />)}
                    </div>
                    {alcas.map((a) => (
                      <div
                        key={a}
                        onPointerDown={iniciarArrasto(a)}
                        className="absolute size-3 -translate-x-1/2 -translate-y-1/2 rounded-sm bg-white"
                        style={{ left: a.includes('w') ? 0 : a.includes('e') ? '100%' : '50%', top: a.includes('n') ? 0 : a.includes('s') ? '100%' : '50%' }}
                      />
                    ))}
                  </div>
                ) : null}
              </div>
            ) : null}
          </div>
          <DialogFooter>
            <Button variant="outline" disabled={enviando} onClick={() => setGiro((g) => g + 90)}>{t('common.rotate')}</Button>
            {recorte ? (
              <Button variant="outline" disabled={enviando} onClick={() => setRecorte(null)}>{t('common.cancelCrop')}</Button>
            ) : (
              <Button variant="outline" disabled={enviando} onClick={() => { const el = img.current; if (el) setRecorte({ x: 0, y: 0, largura: el.clientWidth, altura: el.clientHeight }) }}>{t('common.crop')}</Button>
            )}
            <Button variant="outline" disabled={enviando} onClick={fechar}>{t('common.cancel')}</Button>
            <Button disabled={enviando} onClick={() => void enviar()}>
              {enviando ? <Loader2 className="animate-spin" /> : null}
              {t('common.confirmUpload')}
            </Button>
          </DialogFooter>
        </DialogContent>
      </Dialog>
    </div>
  )
}
