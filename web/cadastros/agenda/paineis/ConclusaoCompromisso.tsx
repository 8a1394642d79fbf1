// How an appointment went: the outcome and when it was actually carried out.
import { Check, Loader2 } from 'lucide-react'
import { useState } from 'react'
import { textoDoErro } from '../../../dados/sql'
import { CampoTextoAssistido } from '../../../shell/listas'
import { Button, CampoData, Label, toast } from '../../../shell/ui'
import { CampoHora } from '../CampoHora'
import { agendaService } from '../agendaService'

export interface ConclusaoCompromissoProps {
  initialInicio: string
  initialFim: string
  initialDate: string
  tarefaId: number
  onSuccess: () => void
  onCancel: () => void
}

/** An end earlier than the start (both filled); an end equal to the start is accepted. */
export const fimAntesDoInicio = (inicio: string, fim: string): boolean => !!inicio && !!fim && fim < inicio

export function ConclusaoCompromisso({ initialInicio, initialFim, initialDate, tarefaId, onSuccess, onCancel }: ConclusaoCompromissoProps) {
  const [desfecho, setDesfecho] = useState('')
  const [data, setData] = useState(initialDate)
  const [inicio, setInicio] = useState(initialInicio)
  const [fim, setFim] = useState(initialFim)
  const [salvando, setSalvando] = useState(false)
  const [ocupado, setOcupado] = useState(false)
  const invertido = fimAntesDoInicio(inicio, fim)
  const pode = desfecho.trim() !== '' && inicio.length === 5 && fim.length === 5 && !!data && !invertido && !salvando && !ocupado

  async function confirmar() {
    if (!pode) return
    setSalvando(true)
    try {
      await agendaService.concluirCompromisso(tarefaId, { data, horaInicio: inicio, horaFim: fim, conclusao: desfecho.trim() })
      toast.success('Compromisso concluído!')
      onSuccess()
    } catch (e) {
      toast.error(textoDoErro(e, 'Erro ao concluir compromisso'))
    } finally {
      setSalvando(false)
    }
  }

  return (
    <div className="grid gap-3" data-conclusao-compromisso="" onClick={(e) => e.stopPropagation()}>
      <p className="text-sm font-semibold">Concluir compromisso</p>
      <div className="grid gap-1.5">
        <Label>Desfecho *</Label>
        <CampoTextoAssistido value={desfecho} onChange={setDesfecho} placeholder="Descreva o desfecho..." rows={3} expandedRows={5} showSubmit={false} autoFocus onBusyChange={setOcupado} />
      </div>
      <div className="grid grid-cols-3 gap-2">
        <div className="grid gap-1">
          <Label htmlFor={`conclusao-data-${tarefaId}`}>Data conclusão *</Label>
          <CampoData id={`conclusao-data-${tarefaId}`} value={data} onChange={setData} somentePassado={false} />
        </div>
        <div className="grid gap-1">
          <Label htmlFor={`conclusao-inicio-${tarefaId}`}>Hora início *</Label>
          <CampoHora id={`conclusao-inicio-${tarefaId}`} value={inicio} onChange={setInicio} data-conclusao-inicio="" />
        </div>
        <div className="grid gap-1">
          <Label htmlFor={`conclusao-fim-${tarefaId}`}>Hora fim *</Label>
          <CampoHora id={`conclusao-fim-${tarefaId}`} value={fim} onChange={setFim} data-conclusao-fim="" />
        </div>
      </div>
      {invertido && <p className="text-xs text-destructive">Hora fim não pode ser menor que hora início</p>}
      <div className="flex justify-end gap-2">
        <Button type="button" size="sm" variant="outline" onClick={onCancel}>
          Voltar
        </Button>
        <Button type="button" size="sm" disabled={!pode} onClick={() => void confirmar()} data-confirmar-conclusao="">
          {salvando ? <Loader2 className="animate-spin" /> : <Check />}
          {salvando ? 'Concluindo...' : 'Confirmar'}
        </Button>
      </div>
    </div>
  )
}
