// "/venda": a placeholder inside the frame; no tile leads here.
import { ShoppingCart } from 'lucide-react'
import { useTraducao } from '../i18n'
import { AppScreen } from './AppScreen'

export function TelaVenda() {
  const { t } = useTraducao()
  const titulo = t('quadro.vendaTitulo')
  return (
    <AppScreen title={titulo} subtitle={t('quadro.vendaSubtitulo')} icon={<ShoppingCart />}>
      <div className="flex h-full flex-col items-center justify-center gap-2 p-8 text-center">
        <h2 className="text-2xl font-bold">{titulo}</h2>
        <p className="text-muted-foreground">{t('quadro.emConstrucao', { fluxo: titulo.toLocaleLowerCase() })}</p>
      </div>
    </AppScreen>
  )
}
