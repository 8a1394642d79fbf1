// What a screen whose data lives only on the back office shows in place of its content
// when its first read fails. It offers no retry: each screen says when it reads again.
import { WifiOff } from 'lucide-react'
import { useTraducao } from '../../shell/i18n'

export function AvisoErpOffline({ message }: { message: string }) {
  const { t } = useTraducao()
  return (
    <div className="flex h-full items-center justify-center p-6" data-aviso-erp-offline="">
      <div className="flex max-w-lg flex-col items-center gap-3 rounded-lg border border-destructive/40 bg-destructive/10 px-8 py-6 text-center">
        <WifiOff className="size-10 text-destructive" aria-hidden />
        <p className="text-base font-semibold text-destructive">{t('erpOffline.title')}</p>
        <p className="text-sm text-muted-foreground" data-aviso-mensagem="">
          {message}
        </p>
      </div>
    </div>
  )
}
