// The badges of a return's sale: how old it is and where it stands against the term.
import { formatarData } from '../../shell/datas'
import { useTraducao } from '../../shell/i18n'
import { juntarClasses } from '../../shell/ui'
import type { PrazoDevolucao } from './regrasDevolucao'

const classe = 'inline-flex items-center rounded-full border px-2 py-0.5 text-xs font-medium'

export function SeloIdade({ dias }: { dias: number }) {
  const { t } = useTraducao()
  const texto = dias <= 0 ? t('devolucao.idade.hoje') : dias === 1 ? t('devolucao.idade.umDia') : t('devolucao.idade.dias', { n: dias })
  return (
    <span className={juntarClasses(classe, 'border-border bg-muted text-muted-foreground')} data-selo="idade">
      {texto}
    </span>
  )
}

/** On the new-return screen, against today; on a return's detail, against the day it was made. */
export function SeloPrazo({ prazo, feita = false }: { prazo: PrazoDevolucao; feita?: boolean }) {
  const { t } = useTraducao()
  const data = formatarData(prazo.limite)
  const atraso = -prazo.restantes
  const texto = feita
    ? prazo.vencido
      ? t('devolucao.prazoSelo.feitaFora', { n: atraso, data })
      : t('devolucao.prazoSelo.feitaNoPrazo', { data })
    : prazo.vencido
      ? t('devolucao.prazoSelo.vencido', { n: atraso, data })
      : t('devolucao.prazoSelo.noPrazo', { data })
  return (
    <span
      className={juntarClasses(classe, prazo.vencido ? 'border-red-200 bg-red-100 text-red-800' : 'border-emerald-200 bg-emerald-100 text-emerald-800')}
      data-selo="prazo"
      data-vencido={prazo.vencido ? '' : undefined}
    >
      {texto}
    </span>
  )
}
