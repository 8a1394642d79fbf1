// The seller's dashboard as figures: the periods and their ranges, what the back office's
// answer gives (goals, quotes, the latest documents) over the defaults, and the derived
// percentages and what is missing to the goal.

export const periodos = ['hoje', 'ontem', 'semana', 'mes', 'ultimos30', 'personalizado'] as const
export type Periodo = (typeof periodos)[number]

export const rotuloDoPeriodo: Record<Periodo, string> = {
  hoje: 'Hoje',
  ontem: 'Ontem',
  semana: 'Semana',
  mes: 'Mês',
  ultimos30: 'Últimos 30 dias',
  personalizado: 'Personalizado',
}

const inicioDoDia = (a: number, m: number, d: number) => new Date(a, m, d, 0, 0, 0, 0)
const fimDoDia = (a: number, m: number, d: number) => new Date(a, m, d, 23, 59, 59, 999)

/** The local-time range of a period; "personalizado" has no range input and takes the month. */
export function intervaloDoPeriodo(p: Periodo, agora: Date = new Date()): { inicio: Date; fim: Date } {
  const a = agora.getFullYear()
  const m = agora.getMonth()
  const d = agora.getDate()
  switch (p) {
    case 'hoje':
      return { inicio: inicioDoDia(a, m, d), fim: fimDoDia(a, m, d) }
    case 'ontem':
      return { inicio: inicioDoDia(a, m, d - 1), fim: fimDoDia(a, m, d - 1) }
    case 'semana': {
      // weeks run Monday to Sunday
      const segunda = d - ((agora.getDay() + 6) % 7)
      return { inicio: inicioDoDia(a, m, segunda), fim: fimDoDia(a, m, segunda + 6) }
    }
    case 'ultimos30':
      return { inicio: inicioDoDia(a, m, d - 30), fim: fimDoDia(a, m, d) }
    case 'mes':
    case 'personalizado':
      return { inicio: inicioDoDia(a, m, 1), fim: fimDoDia(a, m + 1, 0) }
  }
}

export interface LinhaDoPainel {
  id: number
  documento: number
  cliente: string
  data_emissao: string
  total_nota: number
  tipo: 'venda' | 'orcamento'
  pagamento?: string | null
  status?: string | null
}

export interface FigurasDoPainel {
  vendaHoje: number
  metaDia: number
  vendaMes: number
  metaMes: number
  ticketMedio: number | null
  qVendas: number | null
  qItens: number | null
  orcTotal: number
  orcPendenteQtd: number | null
  orcPendenteValor: number | null
  orcConvertidos: number
  orcGerados: number
  semana: { dia: string; total: number }[]
  mediaDiaUtil: number | null
  diasUteisRestantes: number | null
  vendas: LinhaDoPainel[]
}

export const figurasPadrao = (): FigurasDoPainel => ({
  vendaHoje: 0,
  metaDia: 0,
  vendaMes: 0,
  metaMes: 0,
  ticketMedio: null,
  qVendas: null,
  qItens: null,
  orcTotal: 0,
  orcPendenteQtd: null,
  orcPendenteValor: null,
  orcConvertidos: 0,
  orcGerados: 0,
  semana: [],
  mediaDiaUtil: null,
  diasUteisRestantes: null,
  vendas: [],
})

const numeroOu = (v: unknown, padrao: number): number => {
  const n = typeof v === 'number' ? v : typeof v === 'string' && v.trim() !== '' ? Number(v) : NaN
  return Number.isFinite(n) ? n : padrao
}
const ehNumero = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v)

/** The figures of an answer of the seller's sales, over the defaults. */
export function figurasDaResposta(dados: unknown): FigurasDoPainel {
  const f = figurasPadrao()
  const d = (dados && typeof dados === 'object' ? dados : {}) as Record<string, unknown>
  const meta = d.meta as Record<string, unknown> | null | undefined
  // A goal block whose month figure is not a number says nothing reliable.
  if (meta && ehNumero(meta.vendaMes)) {
    f.vendaMes = meta.vendaMes
    f.metaMes = numeroOu(meta.metaMes, 0)
    f.metaDia = numeroOu(meta.metaDia, 0)
    f.vendaHoje = numeroOu(meta.vendaDia, 0)
  }
  const orc = d.orcamento as Record<string, unknown> | null | undefined
  if (orc) {
    f.orcConvertidos = numeroOu(orc.q_ganho, 0)
    f.orcGerados = numeroOu(orc.q_gerado, 0)
    f.orcTotal = numeroOu(orc.total_ganho, 0)
  }
  const vendas = Array.isArray(d.vendas) ? (d.vendas as Record<string, unknown>[]) : []
  f.vendas = vendas.slice(0, 50).map((v) => {
    const documento = numeroOu(v.documento, 0)
    return {
      id: ehNumero(v.id) ? v.id : documento,
      documento,
      cliente: String(v.cliente ?? '').trim() || '—',
      data_emissao: String(v.data_emissao ?? ''),
      total_nota: numeroOu(v.total_nota, 0),
      tipo: Number(v.modelo) === 0 && v.modelo !== null && v.modelo !== '' ? 'orcamento' : 'venda',
    }
  })
  return f
}

/** round(a ÷ b × 100), 0 without a positive b. */
export const pct = (a: number, b: number): number => (b > 0 ? Math.round((a / b) * 100) : 0)

export function derivados(f: FigurasDoPainel) {
  const falta = Math.max(0, f.metaMes - f.vendaMes)
  return {
    pctDia: pct(f.vendaHoje, f.metaDia),
    pctMes: pct(f.vendaMes, f.metaMes),
    falta,
    mediaNecessaria: f.diasUteisRestantes !== null && f.diasUteisRestantes > 0 ? falta / f.diasUteisRestantes : null,
    pctOrcamentos: pct(f.orcConvertidos, f.orcGerados),
  }
}

export const rotuloDoPagamento: Record<string, string> = {
  pix: 'Pix',
  cartao_credito: 'Crédito',
  cartao_debito: 'Débito',
  dinheiro: 'Dinheiro',
  boleto: 'Boleto',
}

export const rotuloDoStatus = (s: string | null | undefined): string => (s === null || s === undefined || s === '' ? '—' : s === 'finalizada' ? 'Finalizada' : 'Pendente')

/** Highest amount first. */
export const porValorDecrescente = <T extends { valor_compra: unknown }>(lista: readonly T[]): T[] =>
  [...lista].sort((a, b) => numeroOu(b.valor_compra, 0) - numeroOu(a.valor_compra, 0))

/** The first word of the operator's name, or "vendedor". */
export const primeiroNome = (nome: string | null | undefined): string => (nome ?? '').trim().split(/\s+/)[0] || 'vendedor'
