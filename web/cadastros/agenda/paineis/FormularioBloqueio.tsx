// The block panel: the selected free slots closed to appointments, with a reason.
import { Loader2, Lock, XCircle } from 'lucide-react'
import { useRef, useState } from 'react'
import { textoDoErro } from '../../../dados/sql'
import { dataHoraComFuso, formatarData, somarDias } from '../../../shell/datas'
import { CampoTextoAssistido } from '../../../shell/listas'
import { Button, Label, juntarClasses, toast, useTeclaConcluir } from '../../../shell/ui'
import { agendaService } from '../agendaService'
import { useRolarParaVista } from './useRolarParaVista'

export interface FormularioBloqueioProps {
  visible: boolean
  initialDate: Date
  initialTime?: string
  initialEndTime?: string
  onClose: () => void
  onCreated: () => void
}

/** A block whose last slot ends at "00:00" runs to midnight, the start of the next day. */
export function diaDoFim(dia: Date, horaFim: string): Date {
  return horaFim === '00:00' ? somarDias(dia, 1) : dia
}

/** The block's start and end as the back office takes them, or null when the end is not after the start. */
export function periodoDoBloqueio(dia: Date, horaInicio: string, horaFim: string): { inicio: string; fim: string } | null {
  const inicio = dataHoraComFuso(dia, horaInicio)
  const fim = dataHoraComFuso(diaDoFim(dia, horaFim), horaFim)
  if (!inicio || !fim || new Date(fim).getTime() <= new Date(inicio).getTime()) return null
  return { inicio, fim }
}

export function FormularioBloqueio({ visible, initialDate, initialTime, initialEndTime, onClose, onCreated }: FormularioBloqueioProps) {
  const [diaInicio] = useState(initialDate)
  const [horaInicio] = useState(initialTime || '09:00')
  const [horaFim] = useState(initialEndTime || '10:00')
  const [motivo, setMotivo] = useState('')
  const [salvando, setSalvando] = useState(false)
  const [textoOcupado, setTextoOcupado] = useState(false)
  const painel = useRef<HTMLDivElement>(null)
  useRolarParaVista(painel, visible)

  const semMotivo = motivo.trim() === ''
  const pode = !salvando && !semMotivo && !textoOcupado

  async function confirmar() {
    if (!pode) return
    const periodo = periodoDoBloqueio(diaInicio, horaInicio, horaFim)
    if (!periodo) {
      toast.error('A data/hora final deve ser posterior à inicial')
      return
    }
    setSalvando(true)
    try {
      await agendaService.criarBloqueio({ ...periodo, motivo: motivo.trim() })
      toast.success('Agenda bloqueada com sucesso!')
      onCreated()
      onClose()
    } catch (e) {
      toast.error(textoDoErro(e, 'Erro ao bloquear agenda'))
    } finally {
      setSalvando(false)
    }
  }
  useTeclaConcluir(() => void confirmar(), { ativo: visible })

  if (!visible) return null
  return (
    <div ref={painel} className="mx-auto w-full max-w-2xl p-4" data-painel-bloqueio="">
      <div className="rounded-lg border border-destructive/50 bg-card shadow-sm">
        <div className="flex items-center justify-between gap-2 border-b border-destructive/30 px-4 py-3">
          <h2 className="flex items-center gap-2 text-base font-semibold">
            <Lock className="size-5 text-destructive" aria-hidden />
            Bloquear Agenda
          </h2>
          <Button type="button" variant="ghost" size="icon" onClick={onClose} title="Fechar" data-fechar-painel="">
            <XCircle />
          </Button>
        </div>
        <div className="grid gap-4 px-4 py-4">
          <div className="grid grid-cols-2 gap-4">
            <div className="grid gap-1">
              <Label>Data/Hora Início</Label>
              <p className="text-sm" data-inicio-bloqueio="">
                {formatarData(diaInicio)} {horaInicio}
              </p>
            </div>
            <div className="grid gap-1">
              <Label>Data/Hora Fim</Label>
              <p className="text-sm" data-fim-bloqueio="">
                {formatarData(diaDoFim(diaInicio, horaFim))} {horaFim}
              </p>
            </div>
          </div>
          <div className="grid gap-1.5">
            <Label className={juntarClasses(semMotivo && 'text-destructive')}>Motivo *</Label>
            <CampoTextoAssistido
              value={motivo}
              onChange={setMotivo}
              placeholder="Informe o motivo do bloqueio..."
              rows={2}
              expandedRows={4}
              showSubmit={false}
              autoFocus
              onBusyChange={setTextoOcupado}
            />
          </div>
        </div>
        <div className="flex justify-end gap-2 border-t px-4 py-3">
          <Button type="button" variant="outline" onClick={onClose} disabled={salvando}>
            Cancelar
          </Button>
          <Button type="button" variant="destructive" disabled={!pode} onClick={() => void confirmar()} data-confirmar-bloqueio="">
            {salvando ? <Loader2 className="animate-spin" /> : <Lock />}
            Bloquear
          </Button>
        </div>
      </div>
    </div>
  )
}
