// The appointment panel: a new appointment on the selected free slots, or an existing
// one edited (its customer and responsible person stay as they were).
import { CalendarPlus, Loader2, XCircle } from 'lucide-react'
import { useEffect, useRef, useState } from 'react'
import { textoDoErro } from '../../../dados/sql'
import { formatarData } from '../../../shell/datas'
import { CampoTextoAssistido } from '../../../shell/listas'
import { Button, Label, Select, SelectContent, SelectItem, SelectTrigger, SelectValue, juntarClasses, toast, useEnterComoTab, useTeclaConcluir } from '../../../shell/ui'
import { CampoCliente, type PessoaEscolhida } from '../../pessoas/selecao'
import { agendaService, pipelineService, type TipoTarefa, type UsuarioPipeline, type ValoresCompromisso } from '../agendaService'
import { iconeDoTipo } from './icones'
import { useRolarParaVista } from './useRolarParaVista'

export interface FormularioCompromissoProps {
  visible: boolean
  initialDate: Date
  initialTime?: string
  initialEndTime?: string
  editTaskId?: number
  pessoaNome?: string
  editAssunto?: string | null
  onClose: () => void
  onCreated: () => void
}

/**
 * The responsible person: the appointment's own when it has one, else the list's default
 * entry; a choice already made stays.
 */
export function responsavelInicial(atual: string, doCompromisso: unknown, usuarios: UsuarioPipeline[]): string {
  if (doCompromisso !== undefined && doCompromisso !== null && Number(doCompromisso) > 0) return String(doCompromisso)
  if (atual) return atual
  const padrao = usuarios.find((u) => u.default === true)
  return padrao ? String(padrao.id) : ''
}

export function FormularioCompromisso({
  visible,
  initialDate,
  initialTime,
  initialEndTime,
  editTaskId,
  pessoaNome,
  editAssunto,
  onClose,
  onCreated,
}: FormularioCompromissoProps) {
  const editando = editTaskId !== undefined
  const [data] = useState<Date | null>(initialDate)
  const [horaInicio] = useState(initialTime || '09:00')
  const [horaFim] = useState(initialEndTime ?? '')
  const [tipo, setTipo] = useState('')
  const [responsavel, setResponsavel] = useState('')
  const [assunto, setAssunto] = useState(editAssunto ?? '')
  const [cliente, setCliente] = useState<PessoaEscolhida | null>(null)
  const [tipos, setTipos] = useState<TipoTarefa[]>([])
  const [usuarios, setUsuarios] = useState<UsuarioPipeline[]>([])
  const [salvando, setSalvando] = useState(false)
  const [seletorAberto, setSeletorAberto] = useState(false)
  const [textoOcupado, setTextoOcupado] = useState(false)
  const painel = useRef<HTMLDivElement>(null)
  const enterComoTab = useEnterComoTab()

  useRolarParaVista(painel, visible && !seletorAberto)

  useEffect(() => {
    if (!visible) return
    let vivo = true
    pipelineService
      .getCompromissoShortLists()
      .then((o) => {
        if (!vivo) return
        setTipos(o.tipo_tarefa.filter((t) => t.ativo === true))
        setUsuarios(o.usuario_pipeline)
        if (!editando) setResponsavel((r) => responsavelInicial(r, undefined, o.usuario_pipeline))
        else setResponsavel((r) => r || responsavelInicial('', undefined, o.usuario_pipeline))
      })
      .catch(() => vivo && toast.error('Erro ao carregar opções'))
    return () => {
      vivo = false
    }
  }, [visible, editando])

  useEffect(() => {
    if (!visible || editTaskId === undefined) return
    let vivo = true
    agendaService
      .obterCompromisso(editTaskId)
      .then((c) => {
        if (!vivo) return
        if (c.tipo_id !== undefined && c.tipo_id !== null) setTipo(String(c.tipo_id))
        if (typeof c.observacao === 'string') setAssunto(c.observacao)
        if (c.pessoa_id) setCliente({ id: Number(c.pessoa_id), nome: pessoaNome ?? '', fantasia: null })
        // the appointment keeps whoever was responsible for it
        if (Number(c.responsavel_id) > 0) setResponsavel(String(c.responsavel_id))
      })
      .catch(() => vivo && toast.error('Erro ao carregar dados do compromisso'))
    return () => {
      vivo = false
    }
  }, [visible, editTaskId, pessoaNome])

  const pode = !salvando && !textoOcupado && !!data && !!tipo && !!responsavel && !!cliente
  async function confirmar() {
    if (!pode || !data || !cliente) return
    const valores: ValoresCompromisso = {
      tipoId: Number(tipo),
      responsavelId: Number(responsavel),
      data,
      horaInicio,
      horaFim: horaFim || undefined,
      observacao: assunto || undefined,
      pessoaId: cliente.id,
    }
    setSalvando(true)
    try {
      if (editando) {
        await agendaService.editar(editTaskId, valores)
        toast.success('Compromisso atualizado!')
      } else {
        await agendaService.agendar(valores)
        toast.success('Compromisso criado!')
      }
      onCreated()
      onClose()
    } catch (e) {
      toast.error(textoDoErro(e, editando ? 'Erro ao atualizar compromisso' : 'Erro ao criar compromisso'))
    } finally {
      setSalvando(false)
    }
  }
  useTeclaConcluir(() => void confirmar(), { ativo: visible && !seletorAberto })

  if (!visible) return null
  const semTipo = !tipo
  return (
    <div ref={painel} className="mx-auto w-full max-w-2xl p-4" data-painel-compromisso="" onKeyDown={enterComoTab}>
      <div className="rounded-lg border border-orange-400/60 bg-card shadow-sm">
        <div className="flex items-center justify-between gap-2 border-b border-orange-400/40 px-4 py-3">
          <h2 className="flex items-center gap-2 text-base font-semibold">
            <CalendarPlus className="size-5 text-orange-500" aria-hidden />
            {editando ? 'Editar Compromisso' : 'Novo Compromisso'}
          </h2>
          <Button type="button" variant="ghost" size="icon" onClick={onClose} title="Fechar" data-fechar-painel="">
            <XCircle />
          </Button>
        </div>
        <div className="grid gap-4 px-4 py-4">
          <p className="text-sm font-medium text-muted-foreground" data-horario-painel="">
            {data ? formatarData(data) : ''} • {horaInicio}
            {horaFim ? ` - ${horaFim}` : ''}
          </p>
          <CampoCliente
            value={cliente}
            onChange={setCliente}
            required
            disabled={editando}
            autoFocus={!editando}
            onPickerVisibleChange={setSeletorAberto}
          />
          <div className="grid gap-1.5">
            <Label className={juntarClasses(semTipo && 'text-destructive')}>Tipo *</Label>
            <Select value={tipo} onValueChange={setTipo}>
              <SelectTrigger className={juntarClasses(semTipo && 'border-destructive')} data-campo-tipo="">
                <SelectValue placeholder="Selecionar tipo" />
              </SelectTrigger>
              <SelectContent>
                {tipos.map((t) => {
                  const Icone = iconeDoTipo(t.icone)
                  return (
                    <SelectItem key={t.id} value={String(t.id)}>
                      <span className="flex items-center gap-2">
                        <Icone className="size-4" aria-hidden />
                        {t.descricao}
                      </span>
                    </SelectItem>
                  )
                })}
              </SelectContent>
            </Select>
          </div>
          <div className="grid gap-1.5">
            <Label>Responsável *</Label>
            <Select value={responsavel} onValueChange={setResponsavel} disabled={editando}>
              <SelectTrigger data-campo-responsavel="">
                <SelectValue placeholder="Selecionar responsável" />
              </SelectTrigger>
              <SelectContent>
                {usuarios.map((u) => (
                  <SelectItem key={u.id} value={String(u.id)}>
                    {u.descricao}
                  </SelectItem>
                ))}
              </SelectContent>
            </Select>
          </div>
          <div className="grid gap-1.5">
            <Label>Assunto</Label>
            <CampoTextoAssistido
              value={assunto}
              onChange={setAssunto}
              placeholder="Descreva o assunto do compromisso..."
              rows={2}
              expandedRows={4}
              showSubmit={false}
              onBusyChange={setTextoOcupado}
            />
          </div>
        </div>
        <div className="flex justify-end gap-2 border-t px-4 py-3">
          <Button type="button" variant="outline" onClick={onClose}>
            Cancelar
          </Button>
          <Button type="button" disabled={!pode} onClick={() => void confirmar()} data-confirmar-compromisso="">
            {salvando && <Loader2 className="animate-spin" />}
            {editando ? 'Salvar' : 'Confirmar'}
          </Button>
        </div>
      </div>
    </div>
  )
}
