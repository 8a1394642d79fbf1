// The shapes the back office answers for consignments ("condicionais", type 1) and
// reservations (type 2), and the few rules every consignment screen applies to them.

export type Decimal = string | number

/** A piece line of a consignment, with its pending, returned and billed quantities. */
export interface PecaCondicional {
  id: number
  condicional_id: number
  produto_id: number
  descricao: string | null
  n_marca?: string | null
  referencia?: string | null
  grade_id: number | null
  grade_1?: string | null
  grade_2?: string | null
  unidade_medida?: string | null
  gtin?: string | null
  gtin_grade?: string | null
  codigo_grade?: string | null
  /** Pending quantity. */
  quantidade: Decimal
  devolvido?: Decimal | null
  faturado?: Decimal | null
  valor_unitario: Decimal
  /** Unit price after the unit discount. */
  valor_final?: Decimal | null
  sub_desconto?: Decimal | null
  /** The unit discount, as the customer's pending-piece list carries it. */
  desconto_unitario?: string | null
  url_view?: string | null
  data_emissao?: string | null
  tipo_operacao?: number | null
  [outro: string]: unknown
}

export interface ClienteDoRelatorio {
  nome?: string | null
  cpf_cnpj?: string | null
  fone?: string | null
  celular?: string | null
  endereco?: string | null
  numero?: string | null
  bairro?: string | null
  cidade?: string | null
  uf?: string | null
  [outro: string]: unknown
}

/** A consignment as the detail (or, with `cliente` and `empresa`, the report) answers it. */
export interface RegistroCondicional {
  id: number
  status: string
  tipo_operacao: number
  data_emissao?: string | null
  data_conclusao?: string | null
  data_limite_conclusao?: string | null
  dias_conclusao?: number | null
  dias_em_atraso?: number | null
  em_atraso?: unknown
  score_condicional?: Decimal | null
  n_empresa?: string | null
  vendedor_id?: number | null
  n_vendedor?: string | null
  cliente_id?: number | null
  n_cliente?: string | null
  cpf_cnpj?: string | null
  fone?: string | null
  cliente?: ClienteDoRelatorio | null
  total_pendente?: Decimal | null
  total_devolvido?: Decimal | null
  total_vendido?: Decimal | null
  total_condicional?: Decimal | null
  aproveitamento?: Decimal | null
  permitir_editar_preco_condicional?: unknown
  itens?: PecaCondicional[]
  devolvido?: PecaCondicional[]
  faturado?: PecaCondicional[]
  empresa?: Record<string, unknown> | null
  [outro: string]: unknown
}

/** A row of the consignment list. */
export interface LinhaCondicional {
  id: number
  data_emissao?: string | null
  data_conclusao?: string | null
  n_operacao?: string | null
  tipo_operacao?: number | null
  dias_em_atraso?: number | null
  em_atraso?: unknown
  data_limite_conclusao?: string | null
  cliente_id?: number | null
  cli_nome?: string | null
  vend_nome?: string | null
  status: string
  total_condicional?: Decimal | null
  total_pendente?: Decimal | null
  total_devolvido?: Decimal | null
  total_vendido?: Decimal | null
  aproveitamento?: Decimal | null
  score_condicional?: Decimal | null
  nomeresumido?: string | null
  n_canal_venda?: string | null
  n_operador?: string | null
  pecas?: Decimal | null
  dataatualizacao?: string | null
  remessa_modelo?: string | null
  remessa_data?: string | null
  remessa_documento?: string | null
  remessa_venda_id?: number | null
  remessa_total?: Decimal | null
  remessa_status?: string | null
  [outro: string]: unknown
}

/** A product found to be sent, as the consignment's item lookup answers it. */
export interface ProdutoDaCondicional {
  id: number
  grade_id: number | null
  descricao: string
  n_marca?: string | null
  grade_1?: string | null
  grade_2?: string | null
  valor_venda: Decimal
  saldo?: Decimal | null
  quantidade?: Decimal | null
  url_view?: string | null
  jaEnviado?: boolean
  [outro: string]: unknown
}

export interface NotaCondicional {
  id: number
  usuario?: string | null
  usuario_id?: number | null
  datacriacao?: string | null
  mensagem: string
}

export interface Opcao {
  id: number
  descricao: string
}

/** A customer's own consignment rules. */
export interface FichaCondicional {
  permite_condicional: boolean
  permite_reserva: boolean
  prazo_condicional_dias: number | string | null
  prazo_reserva_dias: number | string | null
  limite_condicional_valor: Decimal | null
  limite_reserva_valor: Decimal | null
  existe: boolean
  [outro: string]: unknown
}

export interface LinhaClienteCondicional {
  pessoa_id: number
  nome: string | null
  datacriacao?: string | null
  dataatualizacao?: string | null
  permite_condicional: boolean
  permite_reserva: boolean
  score_atual?: number | null
  classificacao?: string | null
  limite_condicional_valor?: Decimal | null
  limite_reserva_valor?: Decimal | null
  prazo_condicional_dias?: number | null
  prazo_reserva_dias?: number | null
  status?: string | null
  [outro: string]: unknown
}

export const TIPO_CONDICIONAL = 1
export const TIPO_RESERVA = 2

/** The statuses that end a consignment. */
export const statusConcluidos = ['faturado', 'devolvido', 'cancelado'] as const

export function concluida(status: unknown): boolean {
  return (statusConcluidos as readonly string[]).includes(String(status ?? '').trim().toLowerCase())
}

/** Only the value true marks a consignment overdue. */
export function emAtraso(r: { em_atraso?: unknown }): boolean {
  return r.em_atraso === true
}

/**
 * The label of a consignment's conclusion date: by its status, or by the statuses chosen in
 * a list filter when exactly one of them ends a consignment.
 */
export function rotuloConclusao(status: string | readonly string[] | null | undefined): 'faturamento' | 'devolucao' | 'cancelamento' | 'conclusao' {
  const lista = (Array.isArray(status) ? status : status === null || status === undefined ? [] : [status]).map((s) => String(s).trim().toLowerCase())
  const concluidos = lista.filter((s) => concluida(s))
  if (new Set(concluidos).size !== 1) return 'conclusao'
  return concluidos[0] === 'faturado' ? 'faturamento' : concluidos[0] === 'devolvido' ? 'devolucao' : 'cancelamento'
}
