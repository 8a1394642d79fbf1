// A full-window preview of a PDF built or downloaded by the application, shown by the
// web view's own PDF viewer in a frame. The layer stands above every dialog: those below
// ignore Esc and clicks while it is open, and Esc here closes only the preview.

import { X } from 'lucide-react'
import { Dialog as DialogPrimitivo } from 'radix-ui'
import { useEffect, useLayoutEffect, useRef, type ReactNode } from 'react'
import { useTraducao } from '../../shell/i18n'
import { Button } from '../../shell/ui/basicos'
import { marcaCamadaAcima, marcaFocoInicial } from '../../shell/ui/foco'
import { useAtual } from '../../shell/useAtual'

export interface VisualizadorPdfProps {
  /** A blob URL of the PDF; revoked when the preview closes or gets another one. */
  url: string
  titulo: ReactNode
  aoFechar: () => void
  acoes?: ReactNode
}

// The web view's own PDF viewer, in a frame fitted to the width.
function QuadroPdf({ url, titulo }: { url: string; titulo?: string }) {
  return (
    <div className="min-h-0 flex-1 bg-muted">
      <iframe src={`${url}#view=FitH`} title={titulo} className="block size-full border-0" />
    </div>
  )
}

export function VisualizadorPdf({ url, titulo, aoFechar, acoes }: VisualizadorPdfProps) {
  const { t } = useTraducao()
  const fechar = useRef<HTMLButtonElement>(null)
  const aoFecharRef = useAtual(aoFechar)

  // The URL belongs to the preview: a new one replaces it, closing releases it. The
  // release waits a turn, so an effect run twice on mounting keeps the URL it still shows.
  const montado = useRef(false)
  const urlAtual = useRef(url)
  useEffect(() => {
    montado.current = true
    urlAtual.current = url
    return () => {
      montado.current = false
      setTimeout(() => {
        if (!montado.current || urlAtual.current !== url) URL.revokeObjectURL(url)
      }, 0)
    }
  }, [url])

  // Esc is taken on the window before any other handler, so it never reaches a dialog below.
  useLayoutEffect(() => {
    const aoTeclar = (e: KeyboardEvent) => {
      if (e.key !== 'Escape' || e.defaultPrevented) return
      e.preventDefault()
      e.stopPropagation()
      aoFecharRef.current()
    }
    window.addEventListener('keydown', aoTeclar, true)
    return () => window.removeEventListener('keydown', aoTeclar, true)
  }, [aoFecharRef])

  const camada = { [marcaCamadaAcima]: '' }
  return (
    <DialogPrimitivo.Root open onOpenChange={(aberto) => (aberto ? undefined : aoFecharRef.current())}>
      <DialogPrimitivo.Portal>
        <DialogPrimitivo.Content
          {...camada}
          data-visualizador-pdf=""
          className="fixed inset-0 z-[60] flex flex-col bg-background outline-none"
          onEscapeKeyDown={(e) => e.preventDefault()}
          onOpenAutoFocus={(e) => {
            e.preventDefault()
            const conteudo = e.currentTarget as HTMLElement
            const marcado = Array.from(conteudo.querySelectorAll<HTMLElement>(`[${marcaFocoInicial}]`)).find(
              (el) => !(el as HTMLButtonElement).disabled,
            )
            ;(marcado ?? fechar.current)?.focus()
          }}
        >
          <header className="flex shrink-0 items-center gap-3 border-b px-4 py-2">
            <DialogPrimitivo.Title className="min-w-0 flex-1 truncate text-base font-semibold">{titulo}</DialogPrimitivo.Title>
            <DialogPrimitivo.Description className="sr-only">{titulo}</DialogPrimitivo.Description>
            <div className="flex shrink-0 items-center gap-2">{acoes}</div>
            <Button ref={fechar} variant="ghost" size="icon" title={t('common.close')} aria-label={t('common.close')} onClick={() => aoFecharRef.current()}>
              <X />
            </Button>
          </header>
          <QuadroPdf url={url} titulo={typeof titulo === 'string' ? titulo : undefined} />
        </DialogPrimitivo.Content>
      </DialogPrimitivo.Portal>
    </DialogPrimitivo.Root>
  )
}
