// The router's own pages: a screen not built yet, a path outside the table, a screen
// that threw while loading or rendering.
import { Link, useRouter, type ErrorComponentProps } from '@tanstack/react-router'
import { useEffect } from 'react'
import { Construction, TriangleAlert } from 'lucide-react'
import { useTraducao } from '../i18n'
import { logger } from '../logger'
import { Button, variantesBotao } from '../ui'

function Moldura({ children, dentroDoQuadro = false }: { children: React.ReactNode; dentroDoQuadro?: boolean }) {
  const Tag = dentroDoQuadro ? 'div' : 'main'
  return (
    <Tag className={(dentroDoQuadro ? 'h-full ' : 'min-h-screen ') + 'flex flex-col items-center justify-center gap-4 bg-background p-8 text-center text-foreground'}>
      {children}
    </Tag>
  )
}

function LinkInicio() {
  const { t } = useTraducao()
  return (
    <Link to="/" className={variantesBotao({ variant: 'outline' })} data-testid="voltar-inicio">
      {t('paginas.voltarInicio')}
    </Link>
  )
}

/** What a route shows until its screen is built: the screen's name and nothing else. */
export function TelaProvisoria({ nome, dentroDoQuadro = false }: { nome: string; dentroDoQuadro?: boolean }) {
  const { t } = useTraducao()
  return (
    <Moldura dentroDoQuadro={dentroDoQuadro}>
      <Construction className="size-10 text-muted-foreground" aria-hidden />
      <h1 className="text-2xl font-semibold" data-testid="tela-provisoria">
        {nome}
      </h1>
      <p className="text-muted-foreground">{t('paginas.emConstrucao')}</p>
      <LinkInicio />
    </Moldura>
  )
}

export function PaginaNaoEncontrada() {
  const { t } = useTraducao()
  return (
    <Moldura>
      <p className="text-7xl font-bold text-primary" aria-hidden>
        404
      </p>
      <h1 className="text-2xl font-semibold" data-testid="pagina-404">
        {t('paginas.naoEncontradaTitulo')}
      </h1>
      <p className="max-w-md text-muted-foreground">{t('paginas.naoEncontradaTexto')}</p>
      <LinkInicio />
    </Moldura>
  )
}

function textoDaFalha(erro: unknown): string {
  if (erro instanceof Error) return erro.message + '\n' + (erro.stack ?? '')
  return String(erro) + '\n'
}

export function PaginaComFalha({ error, reset }: ErrorComponentProps) {
  const { t } = useTraducao()
  const router = useRouter()
  useEffect(() => {
    console.error(error)
    void logger.general('ErrorBoundary', textoDaFalha(error))
  }, [error])
  const tentar = () => {
    void router.invalidate()
    reset()
  }
  return (
    <Moldura>
      <TriangleAlert className="size-10 text-destructive" aria-hidden />
      <h1 className="text-2xl font-semibold" data-testid="pagina-falhou">
        {t('paginas.falhouTitulo')}
      </h1>
      <p className="max-w-md text-muted-foreground">{t('paginas.falhouTexto')}</p>
      <div className="flex gap-3">
        <Button onClick={tentar} data-testid="tentar-novamente">
          {t('paginas.tentarNovamente')}
        </Button>
        <LinkInicio />
      </div>
    </Moldura>
  )
}
