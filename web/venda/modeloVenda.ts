// What an open sale is: its header record with the opening rules, the document kind,
// the tab label, the in-memory line and the `venda_itens` row built from it. Pure data
// and rules; opening, changing and saving a sale live in the sale and item services.

import { cpfValido, cnpjValido, mascararDocumento, somenteDigitos } from '../shell/documentos'
import { lerBooleano, novoUuid } from '../shell/textos'
import { ehZero, multiplicar, lerValor } from './contas'

export const statusAberta = 'andamento'
export const coiDaVenda = 1
export const ninguem = -1
export const consumidorFinal = 1
export const modeloNfce = 2
export const modeloDav = 3
export const modeloOrcamento = 4
export const validadeOrcamentoPadrao = 7

export type OrigemPreco = 'ctrl+a' | 'promocional' | 'quantidade' | 'clube' | 'promocao' | 'atacarejo'

export interface Validade {
  tipo: 'ate' | 'estoque' | 'sem_fim'
  data?: string
  hora?: string | null
}

export interface PromocaoDaLinha {
  id: number
  descricao: string
  validade: Validade
}

export interface DescontoAplicado {
  origem: OrigemPreco
  tipo: 'desconto' | 'acrescimo'
  valorOriginal: string
  novoValor: string
  quantidade: string
  anterior?: { valor_unitario: string; valor_final: string; promocional: boolean }
}

/** The price data of a product in the sale's table (see the price engine). */
export interface PrecoTabela {
  valor?: string | number | null
  valor_promocional?: string | number | null
  permitir_desconto?: unknown
  acima_de?: string | number | null
  valor_acima?: string | number | null
  clube?: string | number | null
  cashback?: string | number | null
  promocoes?: unknown[]
  promocao?: unknown
  ignorar_campanhas?: unknown
  cashback_permitido?: unknown
  atacarejo?: string | number | null
}

export interface DadosLinha {
  precoTabela?: PrecoTabela
  descontoAplicado?: DescontoAplicado
  descontoBloqueado?: boolean
  promocao?: PromocaoDaLinha
  cashback?: { aliquota: string; valor: string }
  clube?: { valor: string; aplicado: boolean }
  kit?: { id: number; descricao: string }
  condicional?: { id: number; itemId: number; pendente?: string; valorCombinado?: string | null }
  referenciaInformada?: string
  orcamento?: unknown
  descontoRodape?: unknown
  [outro: string]: unknown
}

export interface LinhaVenda {
  hibridoId: number | null
  pdvUuid: string
  sequencia: number
  produto_id: number
  grade_id: number | null
  grade?: string | null
  descricao: string
  referencia?: string | null
  gtin?: string | null
  unidade_id?: number | null
  unidade?: string | null
  fracionavel?: boolean
  marca?: string | null
  quantidade: string
  valor_unitario: string
  valor_final: string
  sub_desconto: string
  promocional: boolean
  dados: DadosLinha
  total: string
  vl_icms_st?: string
  sub_frete?: string
  condicional_id?: number | null
  condicional_item_id?: number | null
  hash_kit?: string | null
  produtos_kits_tabela_id?: number | null
  [outro: string]: unknown
}

export interface CabecalhoVenda {
  pdv_uuid: string
  status: string
  empresa_id: number
  pdv_id: number
  caixa_id: number | null
  operador_id: number
  vendedor_id: number
  cliente_id: number
  coi_id: number
  serie_id: number | null
  documento: number
  modelo_conversao_id: number | null
  serie_conversao_id: number | null
  cpf: string | null
  data_emissao: string
  tabela_preco_id: number
  tabela_id: number
  armazenamento_id: number
  canal_venda_id: number
  cliente_endereco_id: number | null
  cliente_endereco_entrega_id: number | null
  orcamento_validade: string | null
  prazo_id: number
  modalidade_id: number
  imp_condicional: boolean
  entrada_saida: string
  tipo_emissao: string
  entrega: string
}

export interface AbaVenda {
  numero: number
  hibridoId: number
  rotulo: string
  cabecalho: CabecalhoVenda & { hibrido_id?: number; modelo_documento_id?: number | null }
  modelo: number
  itens: LinhaVenda[]
  iniciadaEm: string
}

export type TipoDocumentoVenda = 'orcamento' | 'nfce' | 'dav'

export function tipoDoDocumento(modelo: number | null | undefined, cabecalho?: { modelo_conversao_id?: unknown } | null): TipoDocumentoVenda {
  if (Number(modelo) === modeloOrcamento) return 'orcamento'
  if (Number(cabecalho?.modelo_conversao_id) === modeloNfce) return 'nfce'
  return 'dav'
}

/** Only a DAV earns cashback. */
export function ehDav(modelo: number | null | undefined): boolean {
  return (modelo ?? modeloDav) === modeloDav
}

export type LeituraCpf = { tipo: 'vazio' } | { tipo: 'valido'; digitos: string } | { tipo: 'invalido' }

export function lerCpfNota(texto: string | null | undefined, paraguai: boolean): LeituraCpf {
  if (paraguai) {
    const t = (texto ?? '').trim()
    return t === '' ? { tipo: 'vazio' } : { tipo: 'valido', digitos: t }
  }
  const d = somenteDigitos(texto)
  if (d === '') return { tipo: 'vazio' }
  return cpfValido(d) || cnpjValido(d) ? { tipo: 'valido', digitos: d } : { tipo: 'invalido' }
}

export function conversaoNfce(leitura: LeituraCpf | null | undefined, modeloDocumentoDefault: unknown): number | null {
  if (Number(modeloDocumentoDefault) === modeloNfce) return modeloNfce
  if (!leitura || leitura.tipo === 'invalido') return null
  return modeloNfce
}

export function alteracaoDoCpf(
  texto: string | null,
  opcoes: { modeloDocumentoDefault: unknown; serieConversaoId: number | null; paraguai: boolean },
): { cpf: string | null; modelo_conversao_id: number | null; serie_conversao_id: number | null } | null {
  const leitura = lerCpfNota(texto, opcoes.paraguai)
  if (leitura.tipo === 'invalido') return null
  const modelo = conversaoNfce(leitura, opcoes.modeloDocumentoDefault)
  return {
    cpf: leitura.tipo === 'valido' ? leitura.digitos : null,
    modelo_conversao_id: modelo,
    serie_conversao_id: modelo === modeloNfce ? opcoes.serieConversaoId ?? null : null,
  }
}

export function documentoDoCliente(cliente: { cpf_cnpj?: string | null } | null | undefined, paraguai: boolean): string {
  if (paraguai) return (cliente?.cpf_cnpj ?? '').trim()
  const d = somenteDigitos(cliente?.cpf_cnpj)
  return cpfValido(d) || cnpjValido(d) ? d : ''
}

export function documentoParaExibir(texto: string | null | undefined, paraguai: boolean): string {
  return paraguai ? texto ?? '' : mascararDocumento(texto)
}

export interface EscolhasDeAbertura {
  cliente: { id: number; cpf_cnpj?: string | null } | null
  vendedorId: number | null
  cpfNota: string | null
}

export interface ContextoDeAbertura {
  pdvUuid?: string
  empresaId: number
  pdvId: number
  caixaHibridoId: number | null
  operadorId: number | null
  modeloDocumentoDefault: unknown
  serie: { id: number; documento?: unknown } | null
  serieConversao: { id: number } | null
  tabelaPrecoId: number
  armazenamentoId: number
  canalVendaId: number
  agora: Date | string
  validadeOrcamento: string | null
}

function numeroDoDocumento(v: unknown): number {
  const n = typeof v === 'number' ? v : typeof v === 'string' && /^\s*-?\d+\s*$/.test(v) ? Number(v) : 0
  return Number.isFinite(n) ? n : 0
}

export function montarCabecalho(escolhas: EscolhasDeAbertura, ctx: ContextoDeAbertura, opcoes: { paraguai: boolean }): CabecalhoVenda {
  const leitura = escolhas.cpfNota === null || escolhas.cpfNota === undefined ? null : lerCpfNota(escolhas.cpfNota, opcoes.paraguai)
  const conversao = conversaoNfce(leitura, ctx.modeloDocumentoDefault)
  return {
    pdv_uuid: ctx.pdvUuid ?? novoUuid(),
    status: statusAberta,
    empresa_id: ctx.empresaId,
    pdv_id: ctx.pdvId,
    caixa_id: ctx.caixaHibridoId ?? null,
    operador_id: ctx.operadorId ?? ninguem,
    vendedor_id: escolhas.vendedorId ?? ninguem,
    cliente_id: escolhas.cliente?.id ?? consumidorFinal,
    coi_id: coiDaVenda,
    serie_id: ctx.serie?.id ?? null,
    documento: numeroDoDocumento(ctx.serie?.documento) + 1,
    modelo_conversao_id: conversao,
    serie_conversao_id: conversao === modeloNfce ? ctx.serieConversao?.id ?? null : null,
    cpf: leitura?.tipo === 'valido' ? leitura.digitos : null,
    data_emissao: ctx.agora instanceof Date ? ctx.agora.toISOString() : ctx.agora,
    tabela_preco_id: ctx.tabelaPrecoId,
    tabela_id: ctx.tabelaPrecoId,
    armazenamento_id: ctx.armazenamentoId,
    canal_venda_id: ctx.canalVendaId,
    cliente_endereco_id: null,
    cliente_endereco_entrega_id: null,
    orcamento_validade: ctx.validadeOrcamento ?? null,
    prazo_id: 1,
    modalidade_id: 1,
    imp_condicional: false,
    entrada_saida: 'S',
    tipo_emissao: 'normal',
    entrega: '',
  }
}

const formaData = /^(\d{4})-(\d{2})-(\d{2})$/

function diaDe(v: string | Date): { a: number; m: number; d: number } {
  if (v instanceof Date) return { a: v.getFullYear(), m: v.getMonth() + 1, d: v.getDate() }
  const x = formaData.exec(v.trim().slice(0, 10))
  if (!x) return diaDe(new Date())
  return { a: Number(x[1]), m: Number(x[2]), d: Number(x[3]) }
}

function escreverDia(t: Date): string {
  const p = (n: number, l = 2) => String(n).padStart(l, '0')
  return `${p(t.getUTCFullYear(), 4)}-${p(t.getUTCMonth() + 1)}-${p(t.getUTCDate())}`
}

export function calcularValidadeOrcamento(hoje: string | Date, dias?: unknown): string {
  const n = Number(lerValor(dias) ?? '0')
  const somar = Number.isFinite(n) && n > 0 ? Math.floor(n) : validadeOrcamentoPadrao
  const { a, m, d } = diaDe(hoje)
  return escreverDia(new Date(Date.UTC(a, m - 1, d + somar)))
}

export function validarValidadeOrcamento(data: string | null | undefined, hoje: string | Date): 'validadeInvalida' | 'validadePassada' | null {
  const t = (data ?? '').trim()
  const x = formaData.exec(t)
  if (!x) return 'validadeInvalida'
  const dt = new Date(Date.UTC(Number(x[1]), Number(x[2]) - 1, Number(x[3])))
  if (escreverDia(dt) !== t) return 'validadeInvalida'
  const h = diaDe(hoje)
  return t < escreverDia(new Date(Date.UTC(h.a, h.m - 1, h.d))) ? 'validadePassada' : null
}

export function modelosParaAbrir(layout: string | null | undefined, temSerieDeOrcamento: boolean): number[] {
  return layout === 'balcao' && temSerieDeOrcamento ? [modeloDav, modeloOrcamento] : [modeloDav]
}

export type PassoDeAbertura = 'cliente' | 'vendedor' | 'cpf'

export function passosDeAbertura(f: { pedirCliente: boolean; pedirVendedor: boolean; perguntarCpf: boolean }): PassoDeAbertura[] {
  const passos: PassoDeAbertura[] = []
  if (f.pedirCliente) passos.push('cliente')
  if (f.pedirVendedor) passos.push('vendedor')
  if (f.perguntarCpf) passos.push('cpf')
  return passos
}

/**
 * Where answering step `i` of the opening wizard leads: the next step's index, or the
 * start of the sale when it was the last one (a wizard of one step starts on its answer).
 */
export function depoisDoPasso(passos: readonly PassoDeAbertura[], i: number): number | 'iniciar' {
  return i >= passos.length - 1 ? 'iniciar' : i + 1
}

export function rotulo(p: { documento: unknown; abreviacaoModelo?: string | null; abreviacaoConversao?: string | null; nomeCliente?: string | null }): string {
  const doc = String(numeroDoDocumento(p.documento)).padStart(8, '0')
  const modelos = [p.abreviacaoModelo, p.abreviacaoConversao].map((s) => (s ?? '').trim()).filter((s) => s !== '')
  const primeiro = (p.nomeCliente ?? '').trim().split(/\s+/)[0] ?? ''
  return doc + '::' + modelos.join('/') + (primeiro ? ' ' + primeiro : '')
}

/** The line's `promocao_id`: its price came from the campaign, or it earns the campaign's cashback. */
export function promocaoIdDaLinha(dados: DadosLinha | null | undefined): number | null {
  const p = dados?.promocao
  if (!p) return null
  if (dados?.descontoAplicado?.origem === 'promocao' || dados?.cashback) return p.id
  return null
}

export function montarLinha(linha: LinhaVenda, cabecalho: CabecalhoVenda & { hibrido_id?: number | null }): Record<string, unknown> {
  const dados = linha.dados ?? {}
  // A table price of zero is no price (a product priced at the counter): the row and its
  // taxable value then carry the unit price the line is sold at.
  const precoDaTabela = lerValor(dados.precoTabela?.valor)
  const valorTabela = precoDaTabela !== null && !ehZero(precoDaTabela) ? precoDaTabela : linha.valor_unitario
  return {
    pdv_uuid: linha.pdvUuid,
    hibrido_venda_id: cabecalho.hibrido_id ?? null,
    pdv_id: cabecalho.pdv_id,
    empresa_id: cabecalho.empresa_id,
    sequencia: linha.sequencia,
    produto_id: linha.produto_id,
    grade_id: linha.grade_id ?? null,
    descricao: linha.descricao,
    referencia: linha.referencia ?? null,
    gtin: linha.gtin ?? null,
    unidade_medida_id: linha.unidade_id ?? null,
    medida_descricao: linha.unidade ?? null,
    quantidade: linha.quantidade,
    valor_unitario: linha.valor_unitario,
    valor_final: linha.valor_final,
    vl_produtos: linha.total,
    sub_desconto: linha.sub_desconto,
    promocional: linha.promocional,
    dados,
    tabela_id: cabecalho.tabela_preco_id,
    armazenamento_id: cabecalho.armazenamento_id,
    status: statusAberta,
    valor: valorTabela,
    tributavel_quantidade: linha.quantidade,
    tributavel_valor: valorTabela,
    tributavel_unidade: linha.unidade ?? null,
    tributavel_gtin: linha.gtin ?? null,
    condicional_id: linha.condicional_id ?? null,
    condicional_item_id: linha.condicional_item_id ?? null,
    promocao_id: promocaoIdDaLinha(dados),
    // The flag arrives as the database wrote it (0/1, "t"/"f"); read it as the price engine does.
    ignorar_campanha: lerBooleano(dados.precoTabela?.ignorar_campanhas, false),
    hash_kit: linha.hash_kit ?? null,
    produtos_kits_tabela_id: linha.produtos_kits_tabela_id ?? null,
    vl_cashback: dados.cashback?.valor ?? '0',
    aliq_cashback: dados.cashback?.aliquota ?? '0',
  }
}

export interface ProdutoDaBusca {
  produto_id: number
  descricao: string
  referencia?: string | null
  gtin?: string | null
  unidade?: string | null
  unidade_id?: number | null
  fracionavel?: boolean
  valor_unitario: string
  grade_id: number | null
  grade?: string | null
  marca?: string | null
  tipo_produto?: string | null
  requisitar_referencia?: boolean
  preco?: PrecoTabela
  [outro: string]: unknown
}

/** A new line from a looked-up product: every product field except its price block and the reference flag. */
export function linhaDoProduto(produto: ProdutoDaBusca, quantidade: string, linhas: readonly LinhaVenda[], referencia?: string | null): LinhaVenda {
  const { preco, requisitar_referencia: _r, ...campos } = produto
  const dados: DadosLinha = { precoTabela: preco ?? {} }
  if (referencia && referencia.trim() !== '') dados.referenciaInformada = referencia.trim()
  return {
    ...campos,
    hibridoId: null,
    pdvUuid: novoUuid(),
    sequencia: linhas.length + 1,
    quantidade,
    valor_unitario: produto.valor_unitario,
    valor_final: produto.valor_unitario,
    sub_desconto: '0',
    promocional: false,
    dados,
    total: multiplicar(quantidade, produto.valor_unitario),
  }
}

export function campanhaDaLinha(dados: DadosLinha | null | undefined): { descricao: string; validade: Validade } | null {
  if (promocaoIdDaLinha(dados) === null) return null
  const p = dados!.promocao!
  return { descricao: p.descricao, validade: p.validade }
}

function dataBr(iso: string): string {
  const x = formaData.exec(iso.slice(0, 10))
  return x ? `${x[3]}/${x[2]}/${x[1]}` : iso
}

export function textoDaCampanha(promocao: { descricao: string; validade?: Validade | null }): string {
  const v = promocao.validade
  let resto = ''
  if (v?.tipo === 'estoque') resto = ' — enquanto durar o estoque'
  else if (v?.tipo === 'ate' && v.data) resto = ' — válida até ' + dataBr(v.data) + (v.hora ? ' às ' + v.hora : '')
  return 'Em campanha: ' + promocao.descricao + resto
}

export function descricaoComReferencia(descricao: string, dados: DadosLinha | null | undefined): string {
  const ref = (dados?.referenciaInformada ?? '').trim()
  return ref ? `${descricao} (${ref})` : descricao
}
