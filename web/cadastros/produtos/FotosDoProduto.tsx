// The product's pictures on the price check: the current one (a click enlarges it over
// the whole window), previous and next with a counter and thumbnails when there are two
// or more. A picture that fails to load is dropped; with none left the placeholder shows.
import { ChevronLeft, ChevronRight, ImageOff, X } from 'lucide-react'
import type { KeyboardEvent } from 'react'
import { useTraducao } from '../../shell/i18n'
import { Button, Dialog, DialogContent, DialogDescription, DialogTitle, juntarClasses } from '../../shell/ui'
import { fotosVisiveis, indiceEmVista, passoCircular, type FotoDaConsulta } from './navegacaoConsulta'

export interface FotosDoProdutoProps {
  imagens: readonly FotoDaConsulta[]
  falhas: ReadonlySet<string>
  aoFalhar(url: string): void
  indice: number
  aoEscolher(indice: number): void
  ampliada: boolean
  aoAmpliar(sim: boolean): void
  descricao: string
}

export function FotosDoProduto({ imagens, falhas, aoFalhar, indice, aoEscolher, ampliada, aoAmpliar, descricao }: FotosDoProdutoProps) {
  const { t } = useTraducao()
  const fotos = fotosVisiveis(imagens, falhas)
  const total = fotos.length
  const i = indiceEmVista(indice, total)
  const atual = fotos[i]
  const contador = total >= 2 ? `${i + 1} / ${total}` : null
  const passo = (p: 1 | -1) => aoEscolher(passoCircular(i, total, p))

  if (!atual)
    return (
      <div className="flex aspect-square w-full flex-col items-center justify-center gap-2 rounded-lg border bg-muted/40 text-muted-foreground" data-testid="foto-vazia">
        <ImageOff className="size-10" />
        <span className="text-sm">{t('consultarPreco.semImagem')}</span>
      </div>
    )

  const noAmpliado = (e: KeyboardEvent) => {
    if (e.key !== 'ArrowRight' && e.key !== 'ArrowLeft') return
    e.preventDefault()
    passo(e.key === 'ArrowRight' ? 1 : -1)
  }

  return (
    <div className="flex flex-col gap-2" data-testid="fotos">
      <div className="relative">
        <button
          type="button"
          className="flex aspect-square w-full items-center justify-center overflow-hidden rounded-lg border bg-white"
          aria-label={t('consultarPreco.ampliar')}
          title={t('consultarPreco.ampliar')}
          onClick={() => aoAmpliar(true)}
          data-testid="foto-atual"
        >
          <img key={atual.url} src={atual.url} alt={descricao} className="size-full object-contain" onError={() => aoFalhar(atual.url)} data-url={atual.url} />
        </button>
        {total >= 2 ? (
          <>
            <Button variant="secondary" size="icon" className="absolute left-2 top-1/2 -translate-y-1/2 opacity-90" aria-label={t('consultarPreco.fotoAnterior')} onClick={() => passo(-1)} data-testid="foto-anterior">
              <ChevronLeft />
            </Button>
            <Button variant="secondary" size="icon" className="absolute right-2 top-1/2 -translate-y-1/2 opacity-90" aria-label={t('consultarPreco.proximaFoto')} onClick={() => passo(1)} data-testid="foto-proxima">
              <ChevronRight />
            </Button>
            <span className="absolute bottom-2 right-2 rounded bg-black/60 px-2 py-0.5 text-xs text-white" data-testid="foto-contador">
              {contador}
            </span>
          </>
        ) : null}
      </div>
      {total >= 2 ? (
        <div className="flex gap-2 overflow-x-auto pb-1" data-testid="miniaturas">
          {fotos.map((f, n) => (
            <button
              key={f.url}
              type="button"
              className={juntarClasses('size-14 shrink-0 overflow-hidden rounded border bg-white', n === i ? 'ring-2 ring-primary' : 'opacity-70 hover:opacity-100')}
              onClick={() => aoEscolher(n)}
              aria-label={`${n + 1} / ${total}`}
            >
              <img src={f.url} alt="" className="size-full object-contain" onError={() => aoFalhar(f.url)} />
            </button>
          ))}
        </div>
      ) : null}
      <Dialog open={ampliada} onOpenChange={aoAmpliar}>
        <DialogContent
          semFechar
          className="flex h-[calc(100vh-2rem)] w-[calc(100vw-2rem)] max-w-none flex-col items-center justify-center bg-black/90 p-4"
          onKeyDown={noAmpliado}
          onClick={(e) => e.target === e.currentTarget && aoAmpliar(false)}
          data-testid="foto-ampliada"
        >
          <DialogTitle className="sr-only">{descricao}</DialogTitle>
          <DialogDescription className="sr-only">{contador ?? descricao}</DialogDescription>
          <img src={atual.url} alt={descricao} className="max-h-full max-w-full object-contain" onError={() => aoFalhar(atual.url)} />
          <Button variant="secondary" size="icon" className="absolute right-4 top-4" aria-label={t('consultarPreco.fechar')} onClick={() => aoAmpliar(false)} data-foco-inicial="">
            <X />
          </Button>
          {total >= 2 ? (
            <>
              <Button variant="secondary" size="icon" className="absolute left-4 top-1/2 -translate-y-1/2" aria-label={t('consultarPreco.fotoAnterior')} onClick={() => passo(-1)}>
                <ChevronLeft />
              </Button>
              <Button variant="secondary" size="icon" className="absolute right-4 top-1/2 -translate-y-1/2" aria-label={t('consultarPreco.proximaFoto')} onClick={() => passo(1)}>
                <ChevronRight />
              </Button>
              <span className="absolute bottom-4 rounded bg-black/60 px-3 py-1 text-sm text-white" data-testid="ampliada-contador">
                {contador}
              </span>
            </>
          ) : null}
        </DialogContent>
      </Dialog>
    </div>
  )
}
