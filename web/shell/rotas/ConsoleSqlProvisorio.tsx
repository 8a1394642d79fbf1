// Stands where the SQL console opens until the console screen is built.
import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '../ui'
import { useTraducao } from '../i18n'
import { PortaoSuporte } from '../../seguranca/PortaoSuporte'

export default function ConsoleSqlProvisorio({ aoFechar }: { aoFechar: () => void }) {
  const { t } = useTraducao()
  return (
    <Dialog open onOpenChange={(aberto) => !aberto && aoFechar()}>
      <DialogContent data-testid="console-sql">
        <PortaoSuporte>
          <DialogHeader>
            <DialogTitle>Console SQL</DialogTitle>
            <DialogDescription>{t('paginas.emConstrucao')}</DialogDescription>
          </DialogHeader>
        </PortaoSuporte>
      </DialogContent>
    </Dialog>
  )
}
