// Route "/configuracao": the terminal's local settings in the screen frame.
import { useNavigate, useRouter } from '@tanstack/react-router'
import { ArrowLeft, Settings } from 'lucide-react'
import { useTraducao } from '../../shell/i18n'
import { ExigeSessao } from '../../shell/rotas/sessaoProvisoria'
import { Button } from '../../shell/ui/basicos'
import { PainelConfiguracao } from './PainelConfiguracao'

export function TelaConfiguracao() {
  const { t } = useTraducao()
  const navigate = useNavigate()
  const router = useRouter()
  const voltar = () => (window.history.length > 1 ? router.history.back() : void navigate({ to: '/' }))
  return (
    <ExigeSessao>
      <main className="flex h-screen flex-col bg-background text-foreground">
        <header className="flex shrink-0 items-center gap-3 border-b px-4 py-2">
          <Button variant="ghost" size="icon" aria-label={t('common.close')} title={t('common.close')} onClick={voltar}>
            <ArrowLeft />
          </Button>
          <Settings className="size-5 text-muted-foreground" aria-hidden />
          <div className="min-w-0">
            <h1 className="truncate text-lg font-semibold" data-testid="titulo-tela">
              {t('config.title')}
            </h1>
            <p className="truncate text-xs text-muted-foreground">{t('config.subtitle')}</p>
          </div>
        </header>
        <PainelConfiguracao aoSair={() => void navigate({ to: '/' })} />
      </main>
    </ExigeSessao>
  )
}
