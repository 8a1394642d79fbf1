// One card of the chosen day: a free slot to select, or an appointment or block (several
// neighbouring slots of it as one card) that opens to show its details and actions.
import { Ban, Check, ChevronDown, Loader2, MoreVertical } from 'lucide-react'
import type { KeyboardEvent } from 'react'
import { horaCurta } from '../../shell/datas'
import { Button, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, juntarClasses } from '../../shell/ui'
import { estaConcluido, type Slot } from './agendaService'
import { ConclusaoCompromisso } from './paineis/ConclusaoCompromisso'
import { EdicaoMotivoBloqueio } from './paineis/EdicaoMotivoBloqueio'
import { iconeDoTipo } from './paineis/icones'
import { MotivoCancelamento } from './paineis/MotivoCancelamento'

export interface EstadoCartao {
  expandido: string | null
  editandoBloqueio: number | null
  confirmandoExclusao: number | null
  cancelandoTarefa: number | null
  concluindoTarefa: number | null
  salvandoBloqueio: boolean
  excluindoBloqueio: number | null
  cancelandoEmAndamento: boolean
  /** Whether the chosen day is today or later. */
  hoje: boolean
}

export interface AcoesCartao {
  alternarExpandido: (chave: string) => void
  tocar: (slot: Slot, idx: number) => void
  editarTarefa: (slot: Slot) => void
  aoConcluir: () => void
  editarBloqueio: (id: number | null) => void
  confirmarExclusao: (id: number | null) => void
  cancelarTarefa: (id: number | null) => void
  concluirTarefa: (id: number | null) => void
  salvarBloqueio: (id: number, motivo: string) => void
  excluirBloqueio: (id: number) => void
  cancelarComMotivo: (id: number, motivo: string) => void
}

export interface RegrasCartao {
  cor: (slot: Slot, dayKey: string) => string
  atrasado: (slot: Slot, dayKey: string) => boolean
  selecionado: (idx: number) => boolean
}

export interface CartaoSlotProps {
  slot: Slot
  idx: number
  slotKey: string
  dayKey: string
  compact: boolean
  estado: EstadoCartao
  acoes: AcoesCartao
  regras: RegrasCartao
}

export const expansivel = (s: Slot): boolean => (s.tipo === 'ocupado' && !!s.tarefa) || s.tipo === 'bloqueado'

function Linha({ rotulo, children }: { rotulo: string; children: React.ReactNode }) {
  return (
    <div className="grid grid-cols-[8.5rem_1fr] gap-2 text-xs">
      <span className="text-muted-foreground">{rotulo}</span>
      <span className="min-w-0 break-words">{children}</span>
    </div>
  )
}

export function CartaoSlot({ slot, idx, slotKey, dayKey, compact, estado, acoes, regras }: CartaoSlotProps) {
  const aberto = estado.expandido === slotKey
  const podeAbrir = expansivel(slot)
  const selecionado = slot.tipo === 'livre' && regras.selecionado(idx)
  const tarefa = slot.tarefa
  const bloqueio = slot.bloqueio
  const concluido = !!tarefa && estaConcluido(tarefa.status)
  const atrasou = regras.atrasado(slot, dayKey)
  const Icone = iconeDoTipo(tarefa?.icone)

  function clicar() {
    if (slot.tipo === 'livre') {
      if (estado.hoje) acoes.tocar(slot, idx)
    } else if (podeAbrir) acoes.alternarExpandido(slotKey)
  }
  function tecla(e: KeyboardEvent<HTMLDivElement>) {
    if (e.target !== e.currentTarget || (e.key !== 'Enter' && e.key !== ' ')) return
    e.preventDefault()
    clicar()
  }
  const clicavel = (slot.tipo === 'livre' && estado.hoje) || podeAbrir

  let resumo: React.ReactNode
  if (slot.tipo === 'livre') resumo = <span className="font-medium">{selecionado ? '✓ Selecionado' : 'Livre'}</span>
  else if (slot.tipo === 'bloqueado' && bloqueio)
    resumo = (
      <span className="flex min-w-0 items-center gap-1.5">
        <Ban className="size-3.5 shrink-0" aria-hidden />
        <span className="font-medium">Bloqueado</span>
        <span className="truncate text-muted-foreground">{bloqueio.motivo}</span>
      </span>
    )
  else if (tarefa)
    resumo = (
      <span className="flex min-w-0 items-center gap-1.5">
        <Icone className="size-3.5 shrink-0" aria-hidden />
        <span className="shrink-0 font-medium">{tarefa.tipo}</span>
        {concluido && <Check className="size-3.5 shrink-0 opacity-50" aria-label="concluído" />}
        <span className="truncate">{tarefa.cliente}</span>
        {tarefa.observacao && <span className="truncate text-muted-foreground">{tarefa.observacao}</span>}
      </span>
    )
  else resumo = <span className="font-medium">Ocupado</span>

  const textoStatus = concluido ? 'Concluída' : atrasou ? 'Atrasada' : tarefa?.status === 'aberta' ? 'Aberta' : (tarefa?.status ?? '')

  return (
    <div
      role={clicavel ? 'button' : undefined}
      tabIndex={clicavel ? 0 : undefined}
      onClick={clicar}
      onKeyDown={tecla}
      className={juntarClasses(
        'rounded-md border text-sm transition-colors',
        compact ? 'px-3 py-2' : 'px-4 py-3',
        regras.cor(slot, dayKey),
        selecionado && 'border-primary bg-primary/25 ring-2 ring-primary',
        clicavel && 'cursor-pointer focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring',
      )}
      data-slot={slotKey}
      data-tipo={slot.tipo}
      data-selecionado={selecionado ? '' : undefined}
      data-atrasado={atrasou ? '' : undefined}
      data-expandido={aberto ? '' : undefined}
    >
      <div className="flex min-w-0 items-center gap-2">
        <span className="shrink-0 font-mono text-xs tabular-nums" data-horario="">
          {slot.inicio}-{slot.fim}
        </span>
        <div className="min-w-0 flex-1">{resumo}</div>
        {podeAbrir && <ChevronDown className={juntarClasses('size-4 shrink-0 transition-transform', aberto && 'rotate-180')} aria-hidden />}
      </div>

      {aberto && (
        <div className="mt-2 grid gap-1.5 border-t pt-2" onClick={(e) => e.stopPropagation()} data-detalhe="">
          {slot.tipo === 'bloqueado' && bloqueio ? (
            <>
              <Linha rotulo="Horário">
                {slot.inicio} — {slot.fim}
              </Linha>
              {estado.editandoBloqueio === bloqueio.id ? (
                <EdicaoMotivoBloqueio
                  initialMotivo={bloqueio.motivo ?? ''}
                  loading={estado.salvandoBloqueio}
                  onSave={(m) => acoes.salvarBloqueio(bloqueio.id, m)}
                  onCancel={() => acoes.editarBloqueio(null)}
                />
              ) : (
                <Linha rotulo="Motivo">{bloqueio.motivo}</Linha>
              )}
              <Linha rotulo="Status">{bloqueio.status}</Linha>
              {estado.hoje && estado.editandoBloqueio !== bloqueio.id && (
                estado.confirmandoExclusao === bloqueio.id ? (
                  <div className="grid gap-2 rounded-md bg-destructive/10 p-2" data-confirmar-exclusao="">
                    <p className="text-xs">Tem certeza que deseja remover este bloqueio?</p>
                    <div className="flex justify-end gap-2">
                      <Button type="button" size="sm" variant="outline" onClick={() => acoes.confirmarExclusao(null)}>
                        Cancelar
                      </Button>
                      <Button type="button" size="sm" variant="destructive" onClick={() => acoes.excluirBloqueio(bloqueio.id)} data-remover-confirmado="">
                        Confirmar
                      </Button>
                    </div>
                  </div>
                ) : (
                  <div className="flex justify-end gap-2">
                    <Button type="button" size="sm" variant="outline" onClick={() => acoes.editarBloqueio(bloqueio.id)} data-editar-motivo="">
                      Editar motivo
                    </Button>
                    <Button type="button" size="sm" variant="destructive" disabled={estado.excluindoBloqueio === bloqueio.id} onClick={() => acoes.confirmarExclusao(bloqueio.id)} data-remover-bloqueio="">
                      {estado.excluindoBloqueio === bloqueio.id && <Loader2 className="animate-spin" />}
                      Remover
                    </Button>
                  </div>
                )
              )}
            </>
          ) : tarefa ? (
            <>
              <Linha rotulo="Cliente">{tarefa.cliente}</Linha>
              <Linha rotulo="Horário">
                {slot.inicio} — {slot.fim}
              </Linha>
              <Linha rotulo="Tipo">
                <span className="inline-flex items-center gap-1">
                  <Icone className="size-3.5" aria-hidden />
                  {tarefa.tipo}
                </span>
              </Linha>
              <Linha rotulo="Status">
                <span className={juntarClasses(atrasou && !concluido && 'font-medium text-destructive')} data-status="">
                  {textoStatus}
                </span>
              </Linha>
              {tarefa.observacao && <Linha rotulo="Assunto">{tarefa.observacao}</Linha>}
              {tarefa.conclusao && <Linha rotulo="Conclusão">{tarefa.conclusao}</Linha>}
              {concluido && (tarefa.horario_execucao_inicial || tarefa.horario_execucao_final) && (
                <Linha rotulo="Horário execução">
                  {horaCurta(tarefa.horario_execucao_inicial)} — {horaCurta(tarefa.horario_execucao_final)}
                </Linha>
              )}
              {concluido && tarefa.tempo_execucao !== null && tarefa.tempo_execucao !== undefined && tarefa.tempo_execucao !== '' && (
                <Linha rotulo="Tempo de execução">{String(tarefa.tempo_execucao)}</Linha>
              )}
              {!concluido && (
                <div className="mt-1" data-acoes-tarefa="">
                  {estado.cancelandoTarefa === tarefa.id ? (
                    <MotivoCancelamento
                      loading={estado.cancelandoEmAndamento}
                      onConfirm={(m) => acoes.cancelarComMotivo(tarefa.id, m)}
                      onCancel={() => acoes.cancelarTarefa(null)}
                    />
                  ) : estado.concluindoTarefa === tarefa.id ? (
                    <ConclusaoCompromisso
                      tarefaId={tarefa.id}
                      initialInicio={slot.inicio}
                      initialFim={slot.fim}
                      initialDate={dayKey}
                      onSuccess={acoes.aoConcluir}
                      onCancel={() => acoes.concluirTarefa(null)}
                    />
                  ) : (
                    <div className="flex justify-end gap-2">
                      <Button type="button" size="sm" onClick={() => acoes.concluirTarefa(tarefa.id)} data-concluir="">
                        <Check /> Concluir
                      </Button>
                      {estado.hoje && (
                        <DropdownMenu>
                          <DropdownMenuTrigger asChild>
                            <Button type="button" size="sm" variant="outline" title="Mais ações" data-menu-tarefa="">
                              <MoreVertical />
                            </Button>
                          </DropdownMenuTrigger>
                          <DropdownMenuContent align="end">
                            <DropdownMenuItem onSelect={() => acoes.editarTarefa(slot)} data-editar-tarefa="">
                              Editar
                            </DropdownMenuItem>
                            <DropdownMenuItem onSelect={() => acoes.cancelarTarefa(tarefa.id)} data-cancelar-tarefa="">
                              Cancelar
                            </DropdownMenuItem>
                          </DropdownMenuContent>
                        </DropdownMenu>
                      )}
                    </div>
                  )}
                </div>
              )}
            </>
          ) : null}
        </div>
      )}
    </div>
  )
}
