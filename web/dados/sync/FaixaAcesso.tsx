// The one-line strip under the login notice while the terminal waits for its release:
// what the access poll is doing. It keeps its height while hidden, so the screen does
// not jump every few seconds.
import { AlertTriangle, Check, Loader2 } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { juntarClasses } from '../../shell/ui'
import type { EstadoFaixaAcesso } from './useDownloadAcesso'

export function FaixaAcesso({ estado }: { estado: EstadoFaixaAcesso }) {
  const { t } = useTranslation()
  const { visivel, fase, registros } = estado
  const girando = fase === 'preparando' || fase === 'consultando'
  const alerta = fase === 'semConexao'
  return (
    <div
      data-testid="faixa-acesso"
      data-fase={visivel ? fase : undefined}
      role="status"
      aria-live="polite"
      className={juntarClasses(
        'flex h-8 items-center gap-2 rounded-md px-3 text-sm',
        !visivel && 'invisible',
        alerta ? 'bg-warning/15 text-warning' : 'text-muted-foreground',
      )}
    >
      {visivel ? (
        <>
          {girando ? (
            <Loader2 className="size-4 shrink-0 animate-spin" aria-hidden />
          ) : alerta ? (
            <AlertTriangle className="size-4 shrink-0" aria-hidden />
          ) : (
            <Check className="size-4 shrink-0 text-success" aria-hidden />
          )}
          <span className="truncate">{t('acesso.' + fase, { count: registros })}</span>
        </>
      ) : null}
    </div>
  )
}
