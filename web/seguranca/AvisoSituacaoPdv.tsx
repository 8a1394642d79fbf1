// The notice of a terminal that may not sell: red when it was cancelled or suspended,
// amber while it waits for its release or carries a status this program does not know.
import { TriangleAlert } from 'lucide-react'
import { useTraducao } from '../shell/i18n'
import { juntarClasses } from '../shell/ui'

const vermelhos = new Set(['C', 'LC', 'ST'])

export function chaveDaSituacao(status: string): string {
  if (status === 'P') return 'login.situacao.P'
  if (status === 'C' || status === 'LC') return 'login.situacao.C'
  if (status === 'ST') return 'login.situacao.ST'
  return 'login.situacao.outro'
}

export function AvisoSituacaoPdv({ status }: { status: string }) {
  const { t } = useTraducao()
  const vermelho = vermelhos.has(status)
  return (
    <div
      role="alert"
      data-testid="aviso-situacao"
      data-status={status}
      className={juntarClasses(
        'flex items-center gap-3 rounded-lg border px-4 py-3 text-sm font-medium',
        vermelho ? 'border-destructive/40 bg-destructive/10 text-destructive' : 'border-warning/50 bg-warning/10 text-warning',
      )}
    >
      <TriangleAlert className="size-5 shrink-0" aria-hidden />
      <span>{t(chaveDaSituacao(status))}</span>
    </div>
  )
}
