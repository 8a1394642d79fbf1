// The terminal record a new installation starts from, and the defaults chosen for it
// from the company's short lists and the installer's token.
import { normalizarTexto } from '../../shell/textos'

export type RegistroNovoPdv = Record<string, unknown> & {
  empresa_id: number
  documentos: DocumentoPdv[]
  tabelas: TabelaPdv[]
}

export interface DocumentoPdv {
  modelo_documento_id: number
  n_modelo: string
  n_modelo_abreviacao: string
  op_fiscal: boolean
  serie_id: number | null
  serie: string | null
  ativo: boolean
}

export interface TabelaPdv {
  tabela_id: number
  permissao: boolean
}

export interface LinhaCurta {
  id: number
  descricao?: string | null
  ativo?: boolean | null
  [campo: string]: unknown
}

export interface ListasPdv {
  tabela_preco: LinhaCurta[]
  canal_venda: LinhaCurta[]
  produto_armazenamento: LinhaCurta[]
  conta_corrente: LinhaCurta[]
  modelo_documento: LinhaCurta[]
}

export const nomesDasListas = ['tabela_preco', 'canal_venda', 'produto_armazenamento', 'conta_corrente', 'modelo_documento'] as const

export const MODELO_DAV = 3

const nulos = [
  'produtos_armazenamento_id', 'tabela_preco_id', 'canal_venda_id', 'conta_corrente_id', 'conta_digital_id',
  'armazenamento_fiscal_id', 'tabela_acima_de', 'tipo_acima_de', 'coid_entrada_id', 'sorteio_id', 'ultimo_download',
  'ultimo_download_temp', 'ultimo_protocolo', 'ultimo_sinc_imagem',
]
const verdadeiros = ['permitir_vendas', 'permitir_busca_produtos', 'exibir_saldo', 'active_checkout', 'solicitar_cadastro', 'first_sinc']
const falsos = [
  'operar_caixa', 'atacado', 'requisitar_vendedor', 'requisitar_cpf_nota', 'gerar_controle_entrega', 'requisitar_tipo_entrega',
  'enviar_separacao', 'conferencia_pre_venda', 'venda_somente_atraves_de_pre_venda', 'permitir_entrada', 'participa_sorteio',
  'perguntar_presente', 'fecha_facil', 'gaveta_automatica', 'nfc_cartao', 'update_table_sell', 'print_promissoria', 'print_carne',
  'show_all_stock', 'bloquear_historico_empresa_consolidada',
]

export function novoPdvPadrao(empresaId: number): RegistroNovoPdv {
  const r: Record<string, unknown> = { id: 0, schema_info_id: 0, acima_de: 0, modelo_default: 0 }
  for (const c of ['apelido', 'token', 'status', 'datacriacao', 'dataatualizacao', 'schema_name']) r[c] = ''
  r.origem = 'D'
  r.empresa_id = empresaId
  for (const c of nulos) r[c] = null
  r.layout = 'pdv'
  r.modelo_pre_venda = 'nenhum'
  for (const c of verdadeiros) r[c] = true
  for (const c of falsos) r[c] = false
  r.coid_saida_id = 1
  r.modelo_documento_default = MODELO_DAV
  r.documentos = []
  r.tabelas = []
  return r as RegistroNovoPdv
}

/** The document models a terminal of this company may issue, the DAV always among them, first when missing. */
export function documentosDoPdv(modelos: LinhaCurta[], pais: number | null): DocumentoPdv[] {
  const doPais = (m: LinhaCurta) => {
    const p = m.pais_id
    if (p === null || p === undefined || p === '') return true
    return pais !== null && Number(p) === pais
  }
  const docs: DocumentoPdv[] = modelos
    .filter((m) => m.uso_pdv === true && doPais(m))
    .map((m) => ({
      modelo_documento_id: Number(m.id),
      n_modelo: String(m.descricao ?? ''),
      n_modelo_abreviacao: String(m.abreviacao ?? ''),
      op_fiscal: m.op_fiscal === true,
      serie_id: null,
      serie: null,
      ativo: Number(m.id) === MODELO_DAV,
    }))
  if (!docs.some((d) => d.modelo_documento_id === MODELO_DAV))
    docs.unshift({ modelo_documento_id: MODELO_DAV, n_modelo: 'DAV', n_modelo_abreviacao: 'DAV', op_fiscal: false, serie_id: null, serie: null, ativo: true })
  return docs
}

const ativa = (l: LinhaCurta) => l.ativo !== false

/** Without accents, upper case, blanks collapsed and trimmed. */
const normalizar = (t: unknown) => normalizarTexto(String(t ?? '')).replace(/\s+/g, ' ').trim()

function nomeEUnidade(descricao: unknown): { nome: string; unidade: string | null } {
  const texto = normalizar(descricao)
  const m = /^(.*?)\s+\(([^()]*)\)$/.exec(texto)
  return m ? { nome: m[1].trim(), unidade: normalizar(m[2]) } : { nome: texto, unidade: null }
}

/** The default row of a list: by preferred name (within the unit when given), else the only active row. */
export function escolhaPadrao(linhas: LinhaCurta[], preferido?: string, unidade = ''): number | null {
  const ativas = linhas.filter(ativa)
  const u = normalizar(unidade)
  if (preferido) {
    const alvo = normalizar(preferido)
    const lidas = ativas.map((l) => ({ l, ...nomeEUnidade(l.descricao) }))
    const daUnidade = u ? lidas.filter((x) => x.unidade === u) : lidas
    const menor = (xs: typeof lidas) => (xs.length ? Math.min(...xs.map((x) => Number(x.l.id))) : null)
    const porNome = menor(daUnidade.filter((x) => x.nome === alvo))
    if (porNome !== null) return porNome
    if (u) {
      const daUnidadeMenor = menor(daUnidade)
      if (daUnidadeMenor !== null) return daUnidadeMenor
    }
  }
  return ativas.length === 1 ? Number(ativas[0].id) : null
}

export interface PadroesDaEmpresa {
  armazenamentoId: number | null
  tabelaPrecoId: number | null
  unidade: string
}

export function escolhasPadraoPdv(registro: RegistroNovoPdv, listas: ListasPdv, padroes: PadroesDaEmpresa): RegistroNovoPdv {
  const r: RegistroNovoPdv = { ...registro }
  const vazio = (c: string) => r[c] === null || r[c] === undefined
  const idAtivo = (linhas: LinhaCurta[], id: number | null) => id !== null && linhas.some((l) => ativa(l) && Number(l.id) === id)
  if (vazio('canal_venda_id')) r.canal_venda_id = escolhaPadrao(listas.canal_venda, 'LOJA FISICA')
  if (vazio('conta_corrente_id')) r.conta_corrente_id = escolhaPadrao(listas.conta_corrente, 'CAIXA', padroes.unidade)
  if (vazio('produtos_armazenamento_id'))
    r.produtos_armazenamento_id = idAtivo(listas.produto_armazenamento, padroes.armazenamentoId)
      ? padroes.armazenamentoId
      : escolhaPadrao(listas.produto_armazenamento)
  if (vazio('tabela_preco_id')) {
    const t = idAtivo(listas.tabela_preco, padroes.tabelaPrecoId) ? padroes.tabelaPrecoId : escolhaPadrao(listas.tabela_preco)
    r.tabela_preco_id = t
    if (t !== null) r.tabelas = [{ tabela_id: t, permissao: true }]
  }
  return r
}

/** How a company is named in the wizard's list. */
export function rotuloEmpresa(e: { empresa?: unknown; razao?: unknown; nomeresumido?: unknown; empresa_id?: unknown }): string {
  const a = String(e.empresa ?? e.razao ?? '').trim().toUpperCase()
  const b = String(e.nomeresumido ?? '').trim().toUpperCase()
  if (a && b && a !== b) return a + ' — ' + b
  return a || b || '#' + String(e.empresa_id ?? '')
}
