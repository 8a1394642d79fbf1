// What the cash-register state allows. Pure rules over the state, the opening balance
// and the drawer events, so the screens and the services ask the same questions.
import { avatarUrl } from '../../seguranca/localAuth'

export type EstadoCaixa = 'nao-opera' | 'fechado' | 'aberto'

export interface CaixaAberto {
  hibridoId: number
  pdvUuid: string | null
  /** The back office's id; null until the server copy arrives with a data download. */
  id: number | null
  dataAbertura: string | null
  operadorId: number | null
  operadorNome: string | null
  operadorAvatar: string | null
}

export interface SituacaoCaixa {
  estado: EstadoCaixa
  aberto: CaixaAberto | null
}

export type PlanoAbertura =
  | { tipo: 'ja-aberto-no-servidor'; caixaId: number | null; operador: string | null }
  | { tipo: 'herdar'; saldo: string; origem: 'servidor' }
  | { tipo: 'pedir-saldo'; origem: 'servidor' | 'local' }

export type ImpedimentoCaixa = 'semCaixaAberto' | 'naoSincronizado' | 'jaAberto' | 'naoOpera' | 'fecharComVenda'

export function estadoDoCaixa(operaCaixa: boolean, temAberto: boolean): EstadoCaixa {
  if (!operaCaixa) return 'nao-opera'
  return temAberto ? 'aberto' : 'fechado'
}

export const operaCaixa = (estado: EstadoCaixa): boolean => estado !== 'nao-opera'

export const podeVender = (estado: EstadoCaixa): boolean => estado !== 'fechado'

export function seloDoCaixa(estado: EstadoCaixa): 'caixaLivre' | 'terminalLivre' | 'caixaFechado' {
  if (estado === 'aberto') return 'caixaLivre'
  if (estado === 'nao-opera') return 'terminalLivre'
  return 'caixaFechado'
}

/** Movements, receivables, pending sales and the closing need the server's copy of the register. */
export function impedimentoDoMovimento(estado: EstadoCaixa, servidorId: number | null | undefined): ImpedimentoCaixa | null {
  if (estado !== 'aberto') return 'semCaixaAberto'
  if (servidorId === null || servidorId === undefined) return 'naoSincronizado'
  return null
}

export function impedimentoDaAbertura(estado: EstadoCaixa): ImpedimentoCaixa | null {
  if (estado === 'aberto') return 'jaAberto'
  if (estado === 'nao-opera') return 'naoOpera'
  return null
}

export function operadorDoCaixa(aberto: CaixaAberto | null | undefined): { id: number | null; nome: string; avatarUrl: string | null } | null {
  if (!aberto) return null
  const nome = (aberto.operadorNome ?? '').trim()
  return { id: aberto.operadorId, nome: nome || '—', avatarUrl: avatarUrl(aberto.operadorAvatar) }
}

export type SaldoDeAbertura =
  | { ok: true; saldo: string; origem: 'herdado' | 'informado' }
  | { ok: false; erro: 'obrigatorio' | 'negativo' }

/** A balance inherited from the server's last closing wins over a typed one. */
export function saldoDeAbertura(digitado: string | null | undefined, herdado: string | null | undefined): SaldoDeAbertura {
  const h = (herdado ?? '').trim()
  if (h !== '') return { ok: true, saldo: h, origem: 'herdado' }
  const d = (digitado ?? '').trim()
  if (d === '') return { ok: false, erro: 'obrigatorio' }
  if (d.startsWith('-')) return { ok: false, erro: 'negativo' }
  return { ok: true, saldo: d, origem: 'informado' }
}

export type EventoGaveta = 'venda' | 'recebimento' | 'quitacao' | 'suprimento' | 'aberturaCaixa' | 'sangria' | 'fechamentoCaixa'

/** Which finished operations open the drawer: money came in, or the register was opened. */
export const eventosGaveta: Readonly<Record<EventoGaveta, boolean>> = {
  venda: true,
  recebimento: true,
  quitacao: true,
  suprimento: true,
  aberturaCaixa: true,
  sangria: false,
  fechamentoCaixa: false,
}
