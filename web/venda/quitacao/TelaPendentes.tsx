// /pendentes: the cash sales waiting to be received, settled into this terminal's open
// register; without an open register known to the server there is nothing to settle.
import { HandCoins } from 'lucide-react'
import { useTraducao } from '../../shell/i18n'
import { AppScreen } from '../../shell/quadro'
import { useSituacaoCaixa } from '../caixa/caixaStore'
import { ListaPendentes } from './ListaPendentes'

export function TelaPendentes() {
  const { t } = useTraducao()
  const situacao = useSituacaoCaixa(true)
  const caixaId = situacao?.estado === 'aberto' ? (situacao.aberto?.id ?? null) : null
  return (
    <AppScreen title={t('quitacao.tela.titulo')} subtitle={t('quitacao.tela.subtitulo')} icon={<HandCoins className="size-5" />}>
      {caixaId === null ? (
        <p className="p-6 text-sm text-muted-foreground" data-testid="sem-caixa">
          {t('quitacao.tela.semCaixa')}
        </p>
      ) : (
        <div className="h-full min-h-0 p-3">
          <ListaPendentes caixaId={caixaId} />
        </div>
      )}
    </AppScreen>
  )
}
