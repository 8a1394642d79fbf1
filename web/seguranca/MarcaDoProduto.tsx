// The product's name where the brand mark stands on the login screen.
import { useTraducao } from '../shell/i18n'
import { juntarClasses } from '../shell/ui'

export function MarcaDoProduto({ tom }: { tom: 'claro' | 'escuro' }) {
  const { t } = useTraducao()
  return (
    <span className={juntarClasses('font-black tracking-tight', tom === 'claro' ? 'text-primary-foreground' : 'text-primary')}>
      {t('app.name')}
    </span>
  )
}
