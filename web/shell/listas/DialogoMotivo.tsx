// The reason dialog of inactivations and other recorded actions: a required reason,
// optionally refused by the caller's rule, confirmed with Ctrl+Enter or the button.
import { Loader2 } from 'lucide-react'
import { useEffect, useState, type KeyboardEvent, type ReactNode } from 'react'
import { useTraducao } from '../i18n'
import { Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, Kbd, Label } from '../ui'
import { CampoTextoAssistido } from './CampoTextoAssistido'

export interface DialogoMotivoProps {
  open: boolean
  onClose: () => void
  title: ReactNode
  description?: ReactNode
  confirmLabel?: string
  confirmClassName?: string
  loading?: boolean
  validar?: (texto: string) => string | null | undefined | void
  onConfirm: (motivo: string) => void | Promise<void>
}

export function DialogoMotivo({ open, onClose, title, description, confirmLabel, confirmClassName, loading = false, validar, onConfirm }: DialogoMotivoProps) {
  const { t } = useTraducao()
  const [motivo, setMotivo] = useState('')
  const [erro, setErro] = useState<string | null>(null)
  useEffect(() => {
    if (open) {
      setMotivo('')
      setErro(null)
    }
  }, [open])

  const confirmar = () => {
    if (loading) return
    const texto = motivo.trim()
    if (!texto) return setErro(t('motivo.obrigatorio'))
    const recusa = validar?.(texto)
    if (recusa) return setErro(recusa)
    setErro(null)
    void onConfirm(texto)
  }
  const aoTeclar = (e: KeyboardEvent) => {
    if (e.key === 'Enter' && e.ctrlKey) {
      e.preventDefault()
      e.stopPropagation()
      confirmar()
    }
  }

  return (
    <Dialog open={open} onOpenChange={(a) => !a && !loading && onClose()}>
      <DialogContent className="max-w-xl" onKeyDown={aoTeclar} data-testid="dialogo-motivo">
        <DialogHeader>
          <DialogTitle>{title}</DialogTitle>
          {description ? <DialogDescription asChild><div>{description}</div></DialogDescription> : <DialogDescription className="sr-only">{title}</DialogDescription>}
        </DialogHeader>
        <div className="grid gap-2">
          <Label>{t('motivo.rotulo')}</Label>
          <CampoTextoAssistido
            value={motivo}
            onChange={(v) => {
              setMotivo(v)
              if (erro) setErro(null)
            }}
            placeholder={t('motivo.placeholder')}
            showSubmit={false}
            rows={3}
            expandedRows={5}
            disabled={loading}
            autoFocus
          />
          {erro && (
            <p className="text-sm text-destructive" role="alert">
              {erro}
            </p>
          )}
        </div>
        <DialogFooter>
          <Button variant="outline" onClick={onClose} disabled={loading}>
            {t('common.cancel')}
          </Button>
          <Button variant="destructive" className={confirmClassName} onClick={confirmar} disabled={loading} data-testid="confirmar-motivo">
            {loading && <Loader2 className="animate-spin" />}
            {confirmLabel ?? t('motivo.confirmar')}
            <Kbd variant="on-primary">Ctrl+Enter</Kbd>
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  )
}
