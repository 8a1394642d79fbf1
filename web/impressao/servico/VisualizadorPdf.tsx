// A full-window preview of a PDF built or downloaded by the application. The web view
// has no PDF viewer of its own, so the pages are drawn with the bundled pdf.js, fitted
// to the width. The layer stands above every dialog: those below ignore Esc and clicks
// while it is open, and Esc here closes only the preview.

import { Loader2, X } from 'lucide-react'
import { Dialog as DialogPrimitivo } from 'radix-ui'
import { useEffect, useLayoutEffect, useRef, useState, type ReactNode } from 'react'
import { useTraducao } from '../../shell/i18n'
import { Button } from '../../shell/ui/basicos'
import { marcaCamadaAcima, marcaFocoInicial } from '../../shell/ui/foco'
import { logger } from '../../shell/logger'
import { textoDoErro } from '../../dados/sql'
import { useAtual } from '../../shell/useAtual'

export interface VisualizadorPdfProps {
  /** A blob URL of the PDF; revoked when the preview closes or gets another one. */
  url: string
  titulo: ReactNode
  aoFechar: () => void
  acoes?: ReactNode
}

type Pdfjs = typeof import('pdfjs-dist')

let pdfjs: Promise<Pdfjs> | null = null

// pdf.js and its worker are part of the application's assets, loaded on the first preview.
function carregarPdfjs(): Promise<Pdfjs> {
  pdfjs ??= Promise.all([import('pdfjs-dist'), import('pdfjs-dist/build/pdf.worker.min.mjs?url')]).then(
    ([modulo, trabalhador]) => {
      modulo.GlobalWorkerOptions.workerSrc = trabalhador.default
      return modulo
    },
  )
  return pdfjs
}

type EstadoPaginas = { tipo: 'abrindo' } | { tipo: 'pronto'; paginas: number } | { tipo: 'falhou' }

function PaginasPdf({ url }: { url: string }) {
  const { t } = useTraducao()
  const caixa = useRef<HTMLDivElement>(null)
  const [estado, setEstado] = useState<EstadoPaginas>({ tipo: 'abrindo' })
  const [largura, setLargura] = useState(0)

  useEffect(() => {
    const el = caixa.current
    if (!el) return
    const medir = () => setLargura(Math.floor(el.clientWidth))
    medir()
    const observador = new ResizeObserver(medir)
    observador.observe(el)
    return () => observador.disconnect()
  }, [])

  useEffect(() => {
    const el = caixa.current
    if (!el || largura <= 0) return
    let cancelado = false
    let documento: import('pdfjs-dist').PDFDocumentProxy | null = null
    setEstado((e) => (e.tipo === 'pronto' ? e : { tipo: 'abrindo' }))
    void (async () => {
      try {
        const lib = await carregarPdfjs()
        documento = await lib.getDocument({ url }).promise
        if (cancelado) return
        const telas: HTMLCanvasElement[] = []
        const util = Math.max(100, largura - 32)
        const densidade = Math.max(1, globalThis.devicePixelRatio || 1)
        for (let n = 1; n <= documento.numPages; n++) {
          const pagina = await documento.getPage(n)
          if (cancelado) return
          const base = pagina.getViewport({ scale: 1 })
          const vista = pagina.getViewport({ scale: (util / base.width) * densidade })
          const tela = document.createElement('canvas')
          tela.width = Math.floor(vista.width)
          tela.height = Math.floor(vista.height)
          tela.style.width = `${Math.floor(vista.width / densidade)}px`
          tela.style.height = `${Math.floor(vista.height / densidade)}px`
          tela.className = 'mx-auto block bg-white shadow-md'
          tela.setAttribute('data-pagina-pdf', String(n))
          tela.setAttribute('aria-label', t('impressao.previaPagina', { pagina: n, total: documento.numPages }))
          await pagina.render({ canvas: tela, viewport: vista }).promise
          if (cancelado) return
          telas.push(tela)
        }
        const destino = el.querySelector('[data-paginas]')
        destino?.replaceChildren(...telas)
        setEstado({ tipo: 'pronto', paginas: telas.length })
      } catch (e) {
        if (cancelado) return
        void logger.general('impressao.previa', textoDoErro(e))
        setEstado({ tipo: 'falhou' })
      }
    })()
    return () => {
      cancelado = true
      void documento?.destroy()
    }
  }, [url, largura, t])

  return (
    <div ref={caixa} className="min-h-0 flex-1 overflow-auto bg-muted p-4" data-pdf-estado={estado.tipo}>
      {estado.tipo === 'abrindo' ? (
        <p className="flex items-center justify-center gap-2 py-8 text-sm text-muted-foreground">
          <Loader2 className="size-4 animate-spin" />
          {t('impressao.previaAbrindo')}
        </p>
      ) : null}
      {estado.tipo === 'falhou' ? <p className="py-8 text-center text-sm text-destructive">{t('impressao.previaFalhou')}</p> : null}
      <div data-paginas className="flex flex-col gap-4" />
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
          <PaginasPdf url={url} />
        </DialogPrimitivo.Content>
      </DialogPrimitivo.Portal>
    </DialogPrimitivo.Root>
  )
}
