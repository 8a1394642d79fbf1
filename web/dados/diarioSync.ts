// The journal of boot and sync steps the login screen shows: at most 200 entries, the
// newest last, repeats of a step merged as ×N. Each change makes a new list.
import { Observaveis } from '../shell/observaveis'
import { textoDoErro } from './sql'

export interface PassoSync {
  chave: string
  tipo: 'passo' | 'ok' | 'erro'
  detalhe?: string
  registros?: number
  progresso?: { baixado: number; total: number }
  vezes?: number
}

export const LIMITE_DO_DIARIO = 200

const observaveis = new Observaveis()
let entradas: readonly PassoSync[] = []

function trocar(nova: PassoSync[]): void {
  entradas = nova.length > LIMITE_DO_DIARIO ? nova.slice(nova.length - LIMITE_DO_DIARIO) : nova
  observaveis.notificar()
}

export const diarioSync = {
  snapshot: (): readonly PassoSync[] => entradas,
  houveErro: (): boolean => entradas.some((e) => e.tipo === 'erro'),
  subscribe: (fn: () => void) => observaveis.subscribe(fn),

  reset(): void {
    trocar([])
  },

  adicionar(entrada: PassoSync): void {
    const ultima = entradas[entradas.length - 1]
    if (
      ultima &&
      ultima.chave === entrada.chave &&
      ultima.tipo === entrada.tipo &&
      ultima.registros === undefined &&
      entrada.registros === undefined
    ) {
      const repetida: PassoSync = {
        ...ultima,
        vezes: (ultima.vezes ?? 1) + 1,
        detalhe: entrada.detalhe !== undefined ? entrada.detalhe : ultima.detalhe,
      }
      trocar([...entradas.slice(0, -1), repetida])
      return
    }
    trocar([...entradas, entrada])
  },

  progresso(chave: string, baixado: number, total: number): void {
    const entrada: PassoSync = { chave, tipo: 'passo', progresso: { baixado, total } }
    const ultima = entradas[entradas.length - 1]
    if (ultima && ultima.tipo === 'passo' && ultima.chave === chave) trocar([...entradas.slice(0, -1), entrada])
    else trocar([...entradas, entrada])
  },

  erro(chave: string, erro?: unknown): void {
    const entrada: PassoSync = { chave, tipo: 'erro' }
    if (erro !== undefined) entrada.detalhe = textoDoErro(erro, String(erro))
    diarioSync.adicionar(entrada)
  },
}
