// A customer's own consignment rules (permission, deadline and limit for consignments and
// reservations) as the profile dialog edits them, and the clients list's request body.
// Only what the operator changed is sent; an emptied field goes back to the store's default.
import { faltaNoMotivo } from '../../cadastros/pessoas'
import type { ValoresFiltro } from '../../shell/listas'
import type { FichaCondicional } from '../condicional/tipos'

/** One line of the form: "condicional" or "reserva". */
export interface LinhaDaFicha {
  permite: boolean
  /** Days as typed (digits only); empty = the store's default. */
  prazo: string
  /** Money as the field reports it; null = no limit. */
  limite: number | null
}

export interface FormularioDaFicha {
  condicional: LinhaDaFicha
  reserva: LinhaDaFicha
}

/** What the profile held when read: the comparison base of the changes. */
export interface BaseDaFicha {
  permite_condicional: boolean
  permite_reserva: boolean
  prazo_condicional_dias: string
  prazo_reserva_dias: string
  limite_condicional_valor: number | null
  limite_reserva_valor: number | null
}

export type AlteracoesDaFicha = Partial<{
  permite_condicional: boolean
  permite_reserva: boolean
  prazo_condicional_dias: number | null
  prazo_reserva_dias: number | null
  limite_condicional_valor: number | null
  limite_reserva_valor: number | null
}>

const textoDe = (v: unknown): string => (v === null || v === undefined ? '' : String(v).trim())

function numeroOuNulo(v: unknown): number | null {
  if (v === null || v === undefined || v === '') return null
  const n = typeof v === 'number' ? v : Number(String(v).trim())
  return Number.isFinite(n) ? n : null
}

/** Absent permissions count as allowed; deadlines as text, limits as numbers or null. */
export function baseDaFicha(f: Partial<FichaCondicional> | null | undefined): BaseDaFicha {
  return {
    permite_condicional: f?.permite_condicional !== false,
    permite_reserva: f?.permite_reserva !== false,
    prazo_condicional_dias: textoDe(f?.prazo_condicional_dias),
    prazo_reserva_dias: textoDe(f?.prazo_reserva_dias),
    limite_condicional_valor: numeroOuNulo(f?.limite_condicional_valor),
    limite_reserva_valor: numeroOuNulo(f?.limite_reserva_valor),
  }
}

/**
 * The form's start: the base with a blocked line's deadline and limit emptied; a new
 * profile of a customer that has none starts with reservations blocked.
 */
export function formularioInicial(f: Partial<FichaCondicional> | null | undefined, novo: boolean): FormularioDaFicha {
  const b = baseDaFicha(f)
  const linha = (permite: boolean, prazo: string, limite: number | null): LinhaDaFicha =>
    permite ? { permite, prazo, limite } : { permite, prazo: '', limite: null }
  const form = {
    condicional: linha(b.permite_condicional, b.prazo_condicional_dias, b.limite_condicional_valor),
    reserva: linha(b.permite_reserva, b.prazo_reserva_dias, b.limite_reserva_valor),
  }
  if (novo && f?.existe === false) form.reserva = { permite: false, prazo: '', limite: null }
  return form
}

/** Blocking a line empties its deadline and limit. */
export function mudarPermissao(linha: LinhaDaFicha, permite: boolean): LinhaDaFicha {
  return permite ? { ...linha, permite } : { permite, prazo: '', limite: null }
}

/** A typed deadline: a whole number above 0, else none. */
export function prazoDoTexto(texto: string): number | null {
  const t = texto.trim()
  if (!/^\d+$/.test(t)) return null
  const n = Number(t)
  return n > 0 ? n : null
}

/** A limit: its value, or none when empty or 0. */
export function limiteDaLinha(v: number | null): number | null {
  return v === null || !Number.isFinite(v) || v === 0 ? null : v
}

/**
 * Only the members that differ from what was read. A line that was blocked and stays
 * blocked shows its deadline and limit emptied without the operator touching them:
 * those are no change.
 */
export function alteracoesDaFicha(base: BaseDaFicha, form: FormularioDaFicha): AlteracoesDaFicha {
  const mudou: AlteracoesDaFicha = {}
  const linha = (l: LinhaDaFicha, permiteAntes: boolean, prazoAntes: string, limiteAntes: number | null) => {
    const seguiuBloqueada = !l.permite && !permiteAntes
    const prazo = prazoDoTexto(l.prazo)
    const limite = limiteDaLinha(l.limite)
    return {
      permite: l.permite !== permiteAntes ? l.permite : undefined,
      prazo: !seguiuBloqueada && prazo !== prazoDoTexto(prazoAntes) ? { v: prazo } : undefined,
      limite: !seguiuBloqueada && limite !== limiteDaLinha(limiteAntes) ? { v: limite } : undefined,
    }
  }
  const c = linha(form.condicional, base.permite_condicional, base.prazo_condicional_dias, base.limite_condicional_valor)
  const r = linha(form.reserva, base.permite_reserva, base.prazo_reserva_dias, base.limite_reserva_valor)
  if (c.permite !== undefined) mudou.permite_condicional = c.permite
  if (r.permite !== undefined) mudou.permite_reserva = r.permite
  if (c.prazo) mudou.prazo_condicional_dias = c.prazo.v
  if (r.prazo) mudou.prazo_reserva_dias = r.prazo.v
  if (c.limite) mudou.limite_condicional_valor = c.limite.v
  if (r.limite) mudou.limite_reserva_valor = r.limite.v
  return mudou
}

/** An allowed line needs a limit above 0. */
export const faltaLimite = (l: LinhaDaFicha): boolean => l.permite && !((limiteDaLinha(l.limite) ?? 0) > 0)

export type RecusaDaFicha = 'escolhaCliente' | 'nadaAlterado' | 'limiteCondicional' | 'limiteReserva' | 'motivo'

/** The first reason the profile cannot be saved, in the order the operator is told. */
export function recusaDaFicha(p: { clienteId: number | null; alteracoes: AlteracoesDaFicha; form: FormularioDaFicha; motivo: string }): RecusaDaFicha | null {
  if (!p.clienteId) return 'escolhaCliente'
  if (Object.keys(p.alteracoes).length === 0) return 'nadaAlterado'
  if (faltaLimite(p.form.condicional)) return 'limiteCondicional'
  if (faltaLimite(p.form.reserva)) return 'limiteReserva'
  if (faltaNoMotivo(p.motivo) !== null) return 'motivo'
  return null
}

export interface FaixaDeScore {
  value: string
  de: number
  ate: number
}

/** The score ranges of the clients list's filter; labels come from the translations. */
export const faixasScore: readonly FaixaDeScore[] = [
  { value: '0-100', de: 0, ate: 100 },
  { value: '101-200', de: 101, ate: 200 },
  { value: '201-400', de: 201, ate: 400 },
  { value: '401-500', de: 401, ate: 500 },
  { value: '501-700', de: 501, ate: 700 },
  { value: '701-900', de: 701, ate: 900 },
  { value: '901-1000', de: 901, ate: 1000 },
]

export const filtrosIniciaisClientes: ValoresFiltro = { cliente_id: '', nome: '', permite_condicional: 'todos', permite_reserva: 'todos', faixa: 'todos' }

export interface CorpoListaClientes {
  limite: number
  pagina: number
  cliente_id?: number
  nome?: string
  permite_condicional?: boolean
  permite_reserva?: boolean
  score_de?: number
  score_ate?: number
}

export function corpoDaListaClientes(v: ValoresFiltro): CorpoListaClientes {
  const corpo: CorpoListaClientes = { limite: 200, pagina: 1 }
  const id = (v.cliente_id ?? '').trim()
  if (/^\d+$/.test(id)) corpo.cliente_id = Number(id)
  const nome = (v.nome ?? '').trim()
  if (nome) corpo.nome = nome
  for (const k of ['permite_condicional', 'permite_reserva'] as const) if (v[k] === 'true' || v[k] === 'false') corpo[k] = v[k] === 'true'
  const faixa = faixasScore.find((f) => f.value === v.faixa)
  if (faixa) {
    corpo.score_de = faixa.de
    corpo.score_ate = faixa.ate
  }
  return corpo
}
