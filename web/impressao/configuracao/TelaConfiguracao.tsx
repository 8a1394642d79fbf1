// Route "/configuracao": the terminal's local settings in the screen frame.
import { useNavigate } from '@tanstack/react-router'
import { Settings } from 'lucide-react'
import { useTraducao } from '../../shell/i18n'
import { AppScreen } from '../../shell/quadro'
import { PainelConfiguracao } from './PainelConfiguracao'

export function TelaConfiguracao() {
  const { t } = useTraducao()
  const navigate = useNavigate()
  return (
    <AppScreen title={t('config.title')} subtitle={t('config.subtitle')} icon={<Settings />}>
      <PainelConfiguracao aoSair={() => void navigate({ to: '/' })} />
    </AppScreen>
  )
}
