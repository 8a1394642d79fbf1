// The rules of a terminal's record as the settings screen and the installation wizard
// edit it: the defaults applied on load, the choices that pull other fields along, the
// groups of behaviour flags, the checks before saving and the record as it is sent.

export type RegistroPdv = Record<string, unknown> & {
  documentos?: DocumentoDoPdv[]
  tabelas?: TabelaDoPdv[]
}

export interface DocumentoDoPdv {
  modelo_documento_id: number
  ativo: boolean
  n_modelo?: string | null
  n_modelo_abreviacao?: string | null
  op_fiscal?: boolean | null
  serie?: string | null
  serie_id?: number | null
}

export interface TabelaDoPdv {
  tabela_id: number
  permissao: boolean
}

export interface LinhaDeLista {
  id: number
  descricao?: string | null
  ativo?: boolean | null
  [campo: string]: unknown
}

export const nomesDasListasPdv = ['tabela_preco', 'canal_venda', 'produto_armazenamento', 'conta_corrente', 'modelo_documento'] as const
export type ListasDoPdv = Record<(typeof nomesDasListasPdv)[number], LinhaDeLista[]>

/** The outgoing fiscal operation a terminal uses unless told otherwise. */
export const COID_SAIDA_PADRAO = 1
/** The DAV, the document every terminal issues. */
export const MODELO_DAV = 3

/** The behaviour and delivery switches, in the order shown. */
export const flagsDoPdv = [
  'permitir_busca_produtos', 'exibir_saldo', 'requisitar_vendedor', 'requisitar_cpf_nota', 'update_table_sell', 'active_checkout',
  'gaveta_automatica', 'solicitar_cadastro', 'print_promissoria', 'print_carne', 'gerar_controle_entrega', 'conferencia_pre_venda',
  'requisitar_tipo_entrega', 'venda_somente_atraves_de_pre_venda', 'enviar_separacao', 'participa_sorteio',
  'bloquear_historico_empresa_consolidada', 'perguntar_presente',
] as const
export type FlagDoPdv = (typeof flagsDoPdv)[number]

/** Switches a pre-sale model takes over: they go off, and out of sight, when one is used. */
export const flagsPreVenda = [
  'active_checkout', 'permitir_vendas', 'enviar_separacao', 'gerar_controle_entrega', 'requisitar_tipo_entrega',
  'venda_somente_atraves_de_pre_venda', 'participa_sorteio', 'gaveta_automatica', 'solicitar_cadastro', 'perguntar_presente',
  'print_promissoria', 'print_carne',
] as const

export const flagsExpedicao: readonly FlagDoPdv[] = ['gerar_controle_entrega', 'requisitar_tipo_entrega', 'enviar_separacao']
/** Delivery switches that mean nothing without a delivery control. */
export const dependemDoControleDeEntrega: readonly FlagDoPdv[] = ['requisitar_tipo_entrega', 'enviar_separacao']

export const camposObrigatoriosPdv = ['tabela_preco_id', 'produtos_armazenamento_id', 'canal_venda_id', 'conta_corrente_id'] as const

const vazio = (v: unknown) => v === null || v === undefined || v === ''
const positivo = (v: unknown) => !vazio(v) && Number(v) > 0
export const ativas = (linhas: LinhaDeLista[] | undefined) => (linhas ?? []).filter((l) => l.ativo !== false)

/** "pdv": the model chosen (or none); any other layout has no pre-sale model. */
export function modeloPreVendaEfetivo(r: RegistroPdv): string | null {
  if ((r.layout ?? 'pdv') !== 'pdv') return null
  const m = typeof r.modelo_pre_venda === 'string' ? r.modelo_pre_venda.trim() : ''
  return m || 'nenhum'
}

/** The default document: the chosen one when it is among the documents and issued, else the DAV. */
export function modeloPadraoEfetivo(r: RegistroPdv): number {
  const escolhido = Number(r.modelo_documento_default)
  const doc = (r.documentos ?? []).find((d) => Number(d.modelo_documento_id) === escolhido)
  return doc && (escolhido === MODELO_DAV || doc.ativo === true) ? escolhido : MODELO_DAV
}

/** The switches of each section; a pre-sale model hides those it takes over. */
export function gruposDeFlags(r: RegistroPdv): { comportamento: FlagDoPdv[]; expedicao: FlagDoPdv[] } {
  const escondidas = modeloPreVendaEfetivo(r) !== 'nenhum' ? new Set<string>(flagsPreVenda) : new Set<string>()
  const visiveis = flagsDoPdv.filter((f) => !escondidas.has(f))
  return { comportamento: visiveis.filter((f) => !flagsExpedicao.includes(f)), expedicao: visiveis.filter((f) => flagsExpedicao.includes(f)) }
}

/** The record as loaded from the back office, with the defaults a missing member takes. */
export function comPadroesDeCarga(r: RegistroPdv, listas: Partial<ListasDoPdv>): RegistroPdv {
  const o: RegistroPdv = { ...r }
  if (vazio(o.layout)) o.layout = 'pdv'
  if (vazio(o.canal_venda_id)) o.canal_venda_id = 1
  if (vazio(o.conta_corrente_id) && (listas.conta_corrente ?? []).some((c) => Number(c.id) === 1)) o.conta_corrente_id = 1
  const armazens = ativas(listas.produto_armazenamento)
  if (vazio(o.produtos_armazenamento_id) && armazens.length === 1) o.produtos_armazenamento_id = armazens[0].id
  o.documentos = (o.documentos ?? []).map((d) => (Number(d.modelo_documento_id) === MODELO_DAV ? { ...d, ativo: true } : d))
  if (vazio(o.modelo_documento_default)) o.modelo_documento_default = MODELO_DAV
  if (vazio(o.active_checkout) && o.layout === 'pdv') o.active_checkout = true
  if (vazio(o.fecha_facil)) o.fecha_facil = true
  if (vazio(o.coid_saida_id)) o.coid_saida_id = COID_SAIDA_PADRAO
  return o
}

export function escolherLayout(r: RegistroPdv, layout: 'pdv' | 'balcao'): RegistroPdv {
  return { ...r, layout, modelo_pre_venda: layout === 'pdv' ? (vazio(r.modelo_pre_venda) ? 'nenhum' : r.modelo_pre_venda) : null }
}

export function escolherModeloPreVenda(r: RegistroPdv, modelo: 'nenhum' | 'padrao' | 'restaurante'): RegistroPdv {
  const o: RegistroPdv = { ...r, modelo_pre_venda: modelo }
  if (modelo !== 'nenhum') for (const f of flagsPreVenda) o[f] = false
  return o
}

export function mudarFlag(r: RegistroPdv, flag: FlagDoPdv, valor: boolean): RegistroPdv {
  const o: RegistroPdv = { ...r, [flag]: valor }
  if (flag === 'gerar_controle_entrega' && !valor) for (const f of dependemDoControleDeEntrega) o[f] = false
  return o
}

/** The allowed price tables: the chosen ones allowed, the others kept but refused; the default follows. */
export function escolherTabelas(r: RegistroPdv, ids: number[]): RegistroPdv {
  const quer = new Set(ids)
  const antes = r.tabelas ?? []
  const tabelas = antes.map((t) => ({ ...t, permissao: quer.has(Number(t.tabela_id)) }))
  for (const id of ids) if (!antes.some((t) => Number(t.tabela_id) === id)) tabelas.push({ tabela_id: id, permissao: true })
  const o: RegistroPdv = { ...r, tabelas }
  if (!quer.has(Number(r.tabela_preco_id))) o.tabela_preco_id = null
  if (ids.length === 1) o.tabela_preco_id = ids[0]
  return o
}

export const tabelasPermitidas = (r: RegistroPdv) => (r.tabelas ?? []).filter((t) => t.permissao === true).map((t) => Number(t.tabela_id))

export function escolherCondicaoAtacarejo(r: RegistroPdv, tipo: 'Q' | 'P' | null): RegistroPdv {
  return tipo ? { ...r, tipo_acima_de: tipo } : { ...r, tipo_acima_de: null, acima_de: 0, tabela_acima_de: null }
}

export function escolherDocumentoPadrao(r: RegistroPdv, id: number): RegistroPdv {
  return { ...r, modelo_documento_default: id }
}

export function mudarDocumentoAtivo(r: RegistroPdv, id: number, ativo: boolean): RegistroPdv {
  return {
    ...r,
    documentos: (r.documentos ?? []).map((d) => (Number(d.modelo_documento_id) === id ? { ...d, ativo: id === MODELO_DAV || ativo } : d)),
  }
}

/** The required members that are empty or zero, in the order their labels are listed. */
export function obrigatoriosFaltando(r: RegistroPdv): (typeof camposObrigatoriosPdv)[number][] {
  return camposObrigatoriosPdv.filter((c) => !positivo(r[c]))
}

/** A wholesale condition needs its threshold above zero and its price table. */
export function atacarejoIncompleto(r: RegistroPdv): boolean {
  if (r.tipo_acima_de !== 'Q' && r.tipo_acima_de !== 'P') return false
  return !positivo(r.acima_de) || !positivo(r.tabela_acima_de)
}

/** The record as the back office receives it. */
export function registroParaSalvar(r: RegistroPdv): RegistroPdv {
  const o: RegistroPdv = { ...r }
  o.modelo_pre_venda = modeloPreVendaEfetivo(r)
  o.permitir_vendas = true
  if ((r.layout ?? 'pdv') === 'pdv' && o.modelo_pre_venda !== 'nenhum') for (const f of flagsPreVenda) o[f] = false
  if (!o.gerar_controle_entrega) for (const f of dependemDoControleDeEntrega) o[f] = false
  if (o.tipo_acima_de !== 'Q' && o.tipo_acima_de !== 'P') {
    o.tipo_acima_de = null
    o.acima_de = 0
    o.tabela_acima_de = null
  }
  o.tabelas = (r.tabelas ?? [])
    .filter((t) => Number(t.tabela_id) > 0 && typeof t.permissao === 'boolean')
    .map((t) => ({ tabela_id: Number(t.tabela_id), permissao: t.permissao }))
  o.modelo_documento_default = modeloPadraoEfetivo(r)
  o.documentos = (r.documentos ?? [])
    .filter((d) => !vazio(d.modelo_documento_id) && Number(d.modelo_documento_id) > 0)
    .map((d) => ({ modelo_documento_id: Number(d.modelo_documento_id), ativo: Number(d.modelo_documento_id) === MODELO_DAV || d.ativo === true }))
  return o
}
