// What the title and settlement details work out from the back office's records before
// showing them: the account type, the active and reversed movements, the situation, the
// due countdown, whether the balance leaves charges out, and a settlement's sums.
// Amounts are summed exactly over the server's decimal texts; nothing is recomputed.
import { diasEntre } from '../../../shell/datas'
import { comparar, maiorQueZero, somar } from '../../../venda/contas'

type Objeto = Record<string, unknown>

export type TipoConta = 'C' | 'D'

/** A field that should be a list and is not counts as an empty one. */
export const listaDe = <T = Objeto>(v: unknown): T[] => (Array.isArray(v) ? (v as T[]) : [])

export interface Movimento extends Objeto {
  baixa_id?: number | string
  baixa_ativa?: boolean
  valor_pago?: unknown
}

export interface Extrato {
  titulo?: {
    tipo_conta?: string
    vencimento?: string | null
    valor?: unknown
    valor_original?: unknown
    status?: string | null
    data_quitacao?: string | null
    correcao?: { aplica?: boolean; indice?: string | null } | null
  } | null
  movimentos?: Movimento[] | null
}

export const tipoDaConta = (e: Extrato | null | undefined): TipoConta => (e?.titulo?.tipo_conta === 'D' ? 'D' : 'C')

export const movimentosAtivos = (e: Extrato | null | undefined): Movimento[] => listaDe<Movimento>(e?.movimentos).filter((m) => m.baixa_ativa !== false)
export const movimentosEstornados = (e: Extrato | null | undefined): Movimento[] => listaDe<Movimento>(e?.movimentos).filter((m) => m.baixa_ativa === false)
export const totalPago = (e: Extrato | null | undefined): string => somar(...movimentosAtivos(e).map((m) => m.valor_pago))

export type SituacaoTitulo = 'cancelado' | 'liquidado' | 'parcial' | 'aberto'

/** The title's situation; settled only once the statement has arrived. */
export function situacaoDoTitulo(e: Extrato | null | undefined): SituacaoTitulo {
  const status = String(e?.titulo?.status ?? '').toLowerCase()
  if (status.includes('cancel') || status.includes('inativ')) return 'cancelado'
  const ativos = movimentosAtivos(e).length
  const saldo = e?.titulo?.valor
  if (e && (/liquid|pago|receb/.test(status) || (!maiorQueZero(saldo) && ativos > 0))) return 'liquidado'
  if (ativos > 0 && maiorQueZero(saldo)) return 'parcial'
  return 'aberto'
}

/** The statement's due day (its first ten characters) is before today. */
export const vencido = (e: Extrato | null | undefined, hoje: string): boolean => {
  const v = String(e?.titulo?.vencimento ?? '').slice(0, 10)
  return v !== '' && v < hoje
}

/** The balance leaves correction and interest out until the next payment. */
export const saldoSemEncargos = (e: Extrato | null | undefined, hoje: string): boolean =>
  maiorQueZero(e?.titulo?.valor) && (e?.titulo?.correcao?.aplica === true || vencido(e, hoje))

export type Contagem = { tipo: 'dias'; n: number } | { tipo: 'hoje' } | { tipo: 'vencido'; n: number }

/** Days to the due date; none without a date or for a settled or cancelled title. */
export function contagemDoVencimento(vencimento: string | null | undefined, situacao: SituacaoTitulo, hoje: string): Contagem | null {
  if (!vencimento || situacao === 'liquidado' || situacao === 'cancelado') return null
  const n = diasEntre(hoje, String(vencimento).slice(0, 10))
  if (n === null) return null
  if (n > 0) return { tipo: 'dias', n }
  if (n === 0) return { tipo: 'hoje' }
  return { tipo: 'vencido', n: -n }
}

// ——— settlements

export interface TituloLiquidado extends Objeto {
  financeiro_id?: number | string | null
  valor_pagar?: unknown
  valor?: unknown
  valor_juros?: unknown
  valor_multa?: unknown
  valor_correcao?: unknown
  valor_desconto?: unknown
  valor_pago?: unknown
  valor_pendente?: unknown
}

export interface TotaisDaBaixa {
  pagar: string
  juros: string
  multa: string
  correcao: string
  desconto: string
  pago: string
  pendente: string
  encargos: string
}

export function totaisDaBaixa(itens: readonly TituloLiquidado[]): TotaisDaBaixa {
  const s = (f: (i: TituloLiquidado) => unknown) => somar(...itens.map(f))
  const juros = s((i) => i.valor_juros)
  const multa = s((i) => i.valor_multa)
  const correcao = s((i) => i.valor_correcao)
  return {
    pagar: s((i) => i.valor_pagar ?? i.valor),
    juros,
    multa,
    correcao,
    desconto: s((i) => i.valor_desconto),
    pago: s((i) => i.valor_pago),
    pendente: s((i) => i.valor_pendente),
    encargos: somar(juros, multa, correcao),
  }
}

/** A settled title opens its own details, except the title the settlement was opened from. */
export function abreTitulo(item: TituloLiquidado, origem: number | null | undefined): boolean {
  const id = item.financeiro_id
  if (id === null || id === undefined || id === '' || Number(id) === 0) return false
  return origem === null || origem === undefined || Number(id) !== Number(origem)
}

/** Dates compared by their day: a compensation on the settlement's own day says nothing new. */
export const outroDia = (a: string | null | undefined, b: string | null | undefined): boolean => !!a && String(a).slice(0, 10) !== String(b ?? '').slice(0, 10)

export interface PessoaDaBaixa {
  endereco?: string | null
  numero?: string | null
  complemento?: string | null
  bairro?: string | null
  cidade?: string | null
  uf?: string | null
}

/** "Street, number - complement - district, city/UF", each part only when present. */
export function enderecoDaPessoa(p: PessoaDaBaixa | null | undefined): string {
  if (!p) return ''
  const limpo = (v: unknown) => String(v ?? '').trim()
  const rua = limpo(p.endereco)
  if (!rua) return ''
  let saida = `${rua}, ${limpo(p.numero) || 's/n'}`
  if (limpo(p.complemento)) saida += ` - ${limpo(p.complemento)}`
  const bairro = limpo(p.bairro)
  const cidade = limpo(p.cidade)
  const uf = limpo(p.uf)
  const local = [bairro, [cidade, uf].filter(Boolean).join('/')].filter(Boolean).join(', ')
  if (local) saida += ` - ${local}`
  return saida
}

export const positivo = (v: unknown): boolean => comparar(v, '0') > 0
