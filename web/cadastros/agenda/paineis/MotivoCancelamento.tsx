// The reason for cancelling an appointment, asked inside its card.
import { Loader2, Trash2 } from 'lucide-react'
import { useState } from 'react'
import { CampoTextoAssistido } from '../../../shell/listas'
import { Button } from '../../../shell/ui'

export interface MotivoCancelamentoProps {
  onConfirm: (motivo: string) => void
  onCancel: () => void
  loading: boolean
}

export function MotivoCancelamento({ onConfirm, onCancel, loading }: MotivoCancelamentoProps) {
  const [motivo, setMotivo] = useState('')
  const [ocupado, setOcupado] = useState(false)
  const pode = motivo.trim() !== '' && !loading && !ocupado
  return (
    <div className="grid gap-2" data-motivo-cancelamento="" onClick={(e) => e.stopPropagation()}>
      <p className="text-xs font-medium">Motivo do cancelamento *</p>
      <CampoTextoAssistido value={motivo} onChange={setMotivo} placeholder="Informe o motivo..." showSubmit={false} autoFocus onBusyChange={setOcupado} />
      <div className="flex justify-end gap-2">
        <Button type="button" size="sm" variant="outline" onClick={onCancel}>
          Voltar
        </Button>
        <Button type="button" size="sm" variant="destructive" disabled={!pode} onClick={() => onConfirm(motivo.trim())} data-confirmar-cancelamento="">
          {loading ? <Loader2 className="animate-spin" /> : <Trash2 />}
          {loading ? 'Cancelando...' : 'Confirmar'}
        </Button>
      </div>
    </div>
  )
}
