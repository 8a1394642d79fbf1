// The thermal receipts of a sale: the DAV / ORÇAMENTO receipt with items, totals,
// payments and instalments, and the exchange receipt without prices. Both read one
// print record, VendaCupom, from the server (reprints) or from the sale just closed on
// this terminal; the A4 document reads the same record through the same row functions.

import { formatarData, formatarDataHora } from '../../shell/datas'
import { mascararDocumento, mascararTelefone } from '../../shell/documentos'
import { normalizarTexto, textoOuNulo } from '../../shell/textos'
import { comparar, iguais, maiorQueZero, somar } from '../../venda/contas'
import { type Acordado, combinadoDe, descricaoDoAcordado } from '../../venda/fechamento'
import { campanhaDaLinha, descricaoComReferencia, textoDaCampanha, type DadosLinha } from '../../venda/modeloVenda'
import { bloco, rotulosCupom, type BlocoCupom, type DadosLoja, type DocumentoImpressao, type FormatadoresCupom } from '../documento'
import { blocoObservacao, cabecalhoEmpresa, faixaTitulo, rodapeFabricante } from '../pecasCupom'
import { nomeComCodigo, nomeComExtras, nomeCurto } from '../textosCupom'

type Num = number | string | null | undefined

export interface ClienteCupom {
  pessoa_id?: Num
  id?: Num
  nome?: string | null
  cpf_cnpj?: string | null
  fone?: string | null
  celular?: string | null
  endereco?: string | null
  numero?: Num
  bairro?: string | null
  cidade?: string | null
  n_cidade?: string | null
  uf?: string | null
}

export interface ItemCupom {
  produto_id?: Num
  descricao?: string | null
  dados?: unknown
  grade_tam_desc?: string | null
  grade_cor_desc?: string | null
  quantidade?: Num
  valor_unitario?: Num
  valor_final?: Num
  sub_desconto?: Num
  sub_desc_cashback?: Num
  sub_frete?: Num
  sub_outros?: Num
  vl_produtos?: Num
  medida_descricao?: string | null
  un?: string | null
  [outro: string]: unknown
}

/** The sale print record; every member may be missing and texts may come as numbers. */
export interface VendaCupom {
  documento?: Num
  serie_id?: Num
  n_serie?: string | null
  modelo_documento_id?: Num
  n_modelo_documento_abreviado?: string | null
  data_emissao?: string | null
  cliente_id?: Num
  n_cliente?: string | null
  cliente?: ClienteCupom | null
  vendedor_id?: Num
  n_vendedor?: string | null
  n_prazo?: string | null
  total_produtos?: Num
  total_desconto?: Num
  total_frete?: Num
  total_acrescimo?: Num
  total_icms_st?: Num
  total_entrada?: Num
  total_nota?: Num
  itens?: ItemCupom[] | null
  pagamento?: { tipo_liquidacao?: string | null; complemento?: string | null; valor?: Num }[] | null
  desdobramento?: { vencimento?: string | null; valor?: Num }[] | null
  a_receber_entrega?: Num
  a_pagar_no_caixa?: Num
  orcamento_validade?: string | null
  dados?: unknown
  combinado?: { descricao: string; valor: Num }[] | null
  dados_adicionais?: string | null
  empresa?: unknown
  [outro: string]: unknown
}

export interface LinhaValor {
  descricao: string
  valor: string
}

export interface LinhaRotulo {
  rotulo: string
  valor: string
  destaque?: boolean
}

/** Labels of the payment kinds; any other kind prints upper-cased. */
export const rotulosPagamento: Readonly<Record<string, string>> = {
  efetivo: 'Dinheiro',
  troco: 'Troco',
  pix: 'PIX',
  credito: 'Cartão Crédito',
  debito: 'Cartão Débito',
  cheque: 'Cheque',
  vale: 'Vale-crédito',
  vale_presente: 'Vale-presente',
  cashback: 'Cashback',
  credito_loja: 'Crediário',
}

export const maximoComprovantesTroca = 20

// ——— readers of the sale's item data

/** A sale item's data as an object: an object unchanged, a JSON text parsed, else null. */
export function lerDadosItem(dados: unknown): DadosLinha | null {
  if (dados !== null && typeof dados === 'object') return dados as DadosLinha
  if (typeof dados !== 'string') return null
  try {
    const lido: unknown = JSON.parse(dados)
    return lido !== null && typeof lido === 'object' ? (lido as DadosLinha) : null
  } catch {
    return null
  }
}

/** The campaign of the item, only when its price came from it or it earns its cashback. */
export function promocaoDoItem(dados: unknown): ReturnType<typeof campanhaDaLinha> {
  return campanhaDaLinha(lerDadosItem(dados))
}

export const textoPromocao = textoDaCampanha

/** The label of an agreed payment entry: "Cartão Crédito 3x". */
export function rotuloAcordado(entrada: Acordado): string {
  return descricaoDoAcordado(entrada)
}

/** The quote's agreed payment rows from the sale's data. */
export const acordadoDoOrcamento = combinadoDe

// ——— record from a sale closed on this terminal

export interface NomesDaVenda {
  serie?: string | null
  modeloDocumentoId?: Num
  modeloAbreviado?: string | null
  clienteNome?: string | null
  clienteDocumento?: string | null
  clienteTelefone?: string | null
  clienteEndereco?: { endereco?: string | null; numero?: Num; bairro?: string | null; cidade?: string | null; uf?: string | null } | null
  vendedorNome?: string | null
  prazo?: string | null
}

export interface CaixaBalcao {
  valor?: Num
  delivery?: boolean | null
  dados?: { acordado?: Acordado[] | null } | null
}

export interface FonteDoCupom {
  venda: Record<string, unknown>
  itens: Record<string, unknown>[]
  nomes: NomesDaVenda
  grades?: Record<string | number, { tam?: string | null; cor?: string | null } | undefined>
  pagamento?: VendaCupom['pagamento']
  desdobramento?: VendaCupom['desdobramento']
  caixaBalcao?: CaixaBalcao | null
}

function numero(v: unknown): number | string {
  if (typeof v === 'number') return v
  return textoOuNulo(v) ?? 0
}

const totais = ['total_produtos', 'total_desconto', 'total_frete', 'total_acrescimo', 'total_icms_st', 'total_entrada', 'total_nota'] as const

export function vendaParaCupom({ venda, itens, nomes, grades = {}, pagamento, desdobramento, caixaBalcao }: FonteDoCupom): VendaCupom {
  const cupom: VendaCupom = {
    documento: numero(venda.documento),
    serie_id: numero(venda.serie_id),
    cliente_id: numero(venda.cliente_id),
    vendedor_id: numero(venda.vendedor_id),
    n_serie: nomes.serie ?? null,
    modelo_documento_id: nomes.modeloDocumentoId ?? null,
    n_modelo_documento_abreviado: nomes.modeloAbreviado ?? null,
    n_cliente: nomes.clienteNome ?? null,
    n_vendedor: nomes.vendedorNome ?? null,
    n_prazo: nomes.prazo ?? null,
    data_emissao: textoOuNulo(venda.data_emissao),
    orcamento_validade: textoOuNulo(venda.orcamento_validade),
    dados_adicionais: textoOuNulo(venda.dados_adicionais),
    dados: venda.dados,
    cliente: {
      pessoa_id: numero(venda.cliente_id),
      nome: nomes.clienteNome ?? null,
      cpf_cnpj: nomes.clienteDocumento ?? null,
      fone: nomes.clienteTelefone ?? null,
      ...(nomes.clienteEndereco ?? {}),
    },
    itens: itens.map((item) => {
      const grade = grades[String(item.hibrido_id)]
      return {
        ...item,
        grade_tam_desc: grade?.tam ?? null,
        grade_cor_desc: grade?.cor ?? null,
        descricao: textoOuNulo(item.descricao) ?? '',
        produto_id: numero(item.produto_id),
        quantidade: numero(item.quantidade),
        valor_unitario: numero(item.valor_unitario),
        vl_produtos: numero(item.vl_produtos),
      }
    }),
    pagamento: pagamento ?? null,
    desdobramento: desdobramento ?? null,
    a_receber_entrega: caixaBalcao && caixaBalcao.delivery !== false ? (caixaBalcao.valor ?? null) : null,
    a_pagar_no_caixa: caixaBalcao && caixaBalcao.delivery === false ? (caixaBalcao.valor ?? null) : null,
    combinado: (caixaBalcao?.dados?.acordado ?? []).map((a) => ({ descricao: rotuloAcordado(a), valor: a.valor })),
  }
  for (const t of totais) cupom[t] = numero(venda[t])
  return cupom
}

// ——— readers of the record

function abreviacao(venda: VendaCupom): string {
  return (textoOuNulo(venda.n_modelo_documento_abreviado) ?? '').toUpperCase()
}

function modelo(venda: VendaCupom): number | null {
  const t = textoOuNulo(venda.modelo_documento_id)
  return t === null ? null : Number(t)
}

export function ehDav(venda: VendaCupom): boolean {
  const m = modelo(venda)
  const a = abreviacao(venda)
  return (m === null && a === '') || m === 3 || a === 'DAV'
}

export function ehOrcamento(venda: VendaCupom): boolean {
  return modelo(venda) === 4 || abreviacao(venda) === 'ORC'
}

export function ehDavOuOrcamento(venda: VendaCupom): boolean {
  return ehDav(venda) || ehOrcamento(venda)
}

/** The series in 3 digits and the number in at least 5: series 1, number 123 → "00100123". */
export function codigoDaVenda(serie: unknown, documento: unknown): string {
  return (textoOuNulo(serie) ?? '0').padStart(3, '0') + (textoOuNulo(documento) ?? '0').padStart(5, '0')
}

export function validadeOrcamento(venda: VendaCupom): string {
  const v = textoOuNulo(venda.orcamento_validade)
  return v === null ? '' : formatarData(v.slice(0, 10))
}

function ehCartao(tipo: string, complemento: string): boolean {
  const c = normalizarTexto(complemento)
  return (tipo === 'credito' && c.includes('CREDITO')) || (tipo === 'debito' && c.includes('DEBITO'))
}

export function pagamentosDaVenda(venda: VendaCupom, moeda: FormatadoresCupom['moeda']): LinhaValor[] {
  if (!Array.isArray(venda.pagamento)) return []
  const linhas: LinhaValor[] = []
  for (const p of venda.pagamento) {
    if (!p || typeof p !== 'object') continue
    const tipo = (textoOuNulo(p.tipo_liquidacao) ?? '').trim()
    if (tipo === '' && iguais(p.valor, 0)) continue
    const complemento = textoOuNulo(p.complemento) ?? ''
    const rotulo = ehCartao(tipo, complemento) ? 'Cartão' : (rotulosPagamento[tipo] ?? tipo.toUpperCase())
    linhas.push({ descricao: complemento !== '' ? `${rotulo} ${complemento}` : rotulo, valor: moeda(p.valor) })
  }
  return linhas
}

export function parcelasDaVenda(venda: VendaCupom, moeda: FormatadoresCupom['moeda']): LinhaRotulo[] {
  if (!Array.isArray(venda.desdobramento)) return []
  const n = venda.desdobramento.length
  return venda.desdobramento.map((p, i) => ({
    rotulo: `${i + 1}/${n}  ${formatarData(p?.vencimento ?? null)}`,
    valor: moeda(p?.valor),
  }))
}

function juntar(separador: string, ...partes: (string | null)[]): string {
  return partes.filter((p): p is string => p !== null && p !== '').join(separador)
}

export function enderecoEmLinha(e: { endereco?: unknown; numero?: unknown; bairro?: unknown; cidade?: unknown; uf?: unknown }): string {
  const rua = juntar(', ', textoOuNulo(e.endereco), textoOuNulo(e.numero))
  const comBairro = juntar(' - ', rua, textoOuNulo(e.bairro))
  const cidade = juntar('/', textoOuNulo(e.cidade), textoOuNulo(e.uf))
  return juntar(', ', comBairro, cidade)
}

export interface ClienteDaVenda {
  nome: string
  codigo: string | null
  documento: string | null
  telefone: string | null
  endereco: string | null
}

export function clienteDaVenda(venda: VendaCupom): ClienteDaVenda {
  const c: ClienteCupom = venda.cliente && typeof venda.cliente === 'object' ? venda.cliente : {}
  const documento = textoOuNulo(mascararDocumento(textoOuNulo(c.cpf_cnpj)))
  const fone = textoOuNulo(c.fone) ?? textoOuNulo(c.celular)
  const endereco = enderecoEmLinha({ ...c, cidade: textoOuNulo(c.cidade) ?? c.n_cidade })
  return {
    nome: textoOuNulo(c.nome) ?? textoOuNulo(venda.n_cliente) ?? '',
    codigo: textoOuNulo(c.pessoa_id) ?? textoOuNulo(c.id) ?? textoOuNulo(venda.cliente_id),
    documento,
    telefone: fone === null ? null : textoOuNulo(mascararTelefone(fone)),
    endereco: endereco === '' ? null : endereco,
  }
}

export function principalOuPrimeiro<T extends { principal?: unknown }>(lista: readonly T[] | null | undefined): T | null {
  if (!Array.isArray(lista) || lista.length === 0) return null
  return lista.find((x) => !!x?.principal) ?? lista[0] ?? null
}

export function totaisDaVenda(venda: VendaCupom, moedaDestaque: FormatadoresCupom['moedaDestaque']): LinhaRotulo[] {
  const linhas: LinhaRotulo[] = []
  const valor = (v: Num) => moedaDestaque(v ?? 0)
  if (!iguais(venda.total_produtos, venda.total_nota)) linhas.push({ rotulo: 'Total Produtos', valor: valor(venda.total_produtos) })
  if (maiorQueZero(venda.total_desconto)) linhas.push({ rotulo: 'Total Desconto', valor: valor(venda.total_desconto) })
  if (maiorQueZero(venda.total_frete)) linhas.push({ rotulo: 'Total Frete', valor: valor(venda.total_frete) })
  if (maiorQueZero(venda.total_acrescimo)) linhas.push({ rotulo: 'Total Acréscimo', valor: valor(venda.total_acrescimo) })
  if (ehOrcamento(venda)) {
    linhas.push({ rotulo: 'Total do Orçamento', valor: valor(venda.total_nota), destaque: true })
    return linhas
  }
  linhas.push({ rotulo: 'Total da Venda', valor: valor(venda.total_nota), destaque: true })
  if (maiorQueZero(venda.total_entrada) && comparar(venda.total_entrada, venda.total_nota) < 0) {
    linhas.push({ rotulo: 'Total Entrada', valor: valor(venda.total_entrada) })
  }
  return linhas
}

export function combinadoDaVenda(venda: VendaCupom): { descricao: string; valor: Num }[] {
  if (Array.isArray(venda.combinado) && venda.combinado.length > 0) return venda.combinado
  if (ehOrcamento(venda)) return acordadoDoOrcamento(venda.dados)
  return []
}

export function formasDaVenda(venda: VendaCupom, pagamentos: readonly LinhaValor[], moedaDestaque: FormatadoresCupom['moedaDestaque']): LinhaRotulo[] {
  const linhas: LinhaRotulo[] = pagamentos.map((p) => ({ rotulo: p.descricao, valor: p.valor }))
  if (maiorQueZero(venda.a_receber_entrega)) {
    linhas.push({ rotulo: 'A receber na entrega', valor: moedaDestaque(venda.a_receber_entrega), destaque: true })
  }
  for (const c of combinadoDaVenda(venda)) linhas.push({ rotulo: c.descricao, valor: moedaDestaque(c.valor) })
  if (maiorQueZero(venda.a_pagar_no_caixa) && !ehOrcamento(venda)) {
    linhas.push({ rotulo: 'A pagar no caixa', valor: moedaDestaque(venda.a_pagar_no_caixa), destaque: true })
  }
  return linhas
}

export function detalheItemVenda(item: ItemCupom, formato: FormatadoresCupom): string {
  const partes = [`${formato.quantidade(item.quantidade ?? 0)} x ${formato.unitario(item.valor_unitario ?? 0)}`]
  const extras: [string, string][] = [
    ['Desc', somar(item.sub_desconto, item.sub_desc_cashback)],
    ['Frete', somar(item.sub_frete)],
    ['Outros', somar(item.sub_outros)],
  ]
  for (const [rotulo, valor] of extras) if (maiorQueZero(valor)) partes.push(`${rotulo}: ${formato.moedaDestaque(valor)}`)
  return partes.join('  ')
}

const largura = (colunas: number, rotulo: string) => colunas - Array.from(rotulo).length - 1

export function blocoDocumentoVenda(venda: VendaCupom, colunas: number): BlocoCupom[] {
  const documento = textoOuNulo(venda.documento) ?? ''
  const serie = textoOuNulo(venda.n_serie)
  const blocos: BlocoCupom[] = [
    bloco.par('DOCUMENTO', serie !== null ? `Nº ${documento} - Série ${serie}` : `Nº ${documento}`),
    bloco.par(rotulosCupom.emissao, formatarDataHora(venda.data_emissao ?? null)),
  ]
  const vendedor = textoOuNulo(venda.n_vendedor)
  if (vendedor !== null) {
    blocos.push(bloco.par(rotulosCupom.vendedor, nomeComCodigo(venda.vendedor_id, nomeCurto(vendedor), largura(colunas, rotulosCupom.vendedor))))
  }
  blocos.push(bloco.separador('─'))
  const cliente = clienteDaVenda(venda)
  if (cliente.nome !== '') {
    blocos.push(bloco.par(rotulosCupom.cliente, nomeComCodigo(cliente.codigo, cliente.nome, largura(colunas, rotulosCupom.cliente)), true))
  }
  if (cliente.documento !== null) blocos.push(bloco.par(rotulosCupom.documento, cliente.documento, true))
  if (cliente.telefone !== null) blocos.push(bloco.par(rotulosCupom.fone, cliente.telefone, true))
  return blocos
}

function acimaDeZero(v: unknown): boolean {
  return maiorQueZero(textoOuNulo(v) ?? 0)
}

export function codigoBarrasDaVenda(venda: VendaCupom): BlocoCupom[] {
  if (!ehDav(venda) || !acimaDeZero(venda.serie_id) || !acimaDeZero(venda.documento)) return []
  return [bloco.espaco(1), bloco.codigoBarras(codigoDaVenda(venda.serie_id, venda.documento))]
}

export function cupomDaVenda(
  venda: VendaCupom,
  loja: DadosLoja,
  formato: FormatadoresCupom,
  colunas: number,
  pagamentos: readonly LinhaValor[] = [],
  parcelas: readonly LinhaRotulo[] = [],
): DocumentoImpressao {
  const orcamento = ehOrcamento(venda)
  const blocos: BlocoCupom[] = [
    ...cabecalhoEmpresa(loja, colunas),
    ...faixaTitulo(orcamento ? 'ORÇAMENTO' : 'DOCUMENTO AUXILIAR DE VENDA'),
    ...blocoDocumentoVenda(venda, colunas),
  ]
  const validade = validadeOrcamento(venda)
  if (orcamento && validade !== '') blocos.push(bloco.par('VÁLIDO ATÉ', validade))
  blocos.push(bloco.faixa('ITENS'))
  for (const item of Array.isArray(venda.itens) ? venda.itens : []) {
    const dados = lerDadosItem(item.dados)
    const descricao = nomeComExtras(descricaoComReferencia(String(item.descricao ?? '').trim(), dados), item.grade_tam_desc, item.grade_cor_desc)
    blocos.push(bloco.item(textoOuNulo(item.produto_id) ?? '', descricao, detalheItemVenda(item, formato), formato.moeda(item.vl_produtos ?? 0)))
    const promocao = campanhaDaLinha(dados)
    if (promocao) blocos.push(bloco.texto(textoPromocao(promocao)))
  }
  blocos.push(bloco.separador('─'))
  for (const t of totaisDaVenda(venda, formato.moedaDestaque)) blocos.push(bloco.par(t.rotulo, t.valor, true))
  const formas = formasDaVenda(venda, pagamentos, formato.moedaDestaque)
  if (formas.length > 0) {
    blocos.push(bloco.faixa(orcamento ? 'FORMA DE PAGAMENTO PROPOSTA' : 'FORMA DE PAGAMENTO'))
    for (const f of formas) blocos.push(bloco.par(f.rotulo, f.valor, f.destaque === true))
  }
  if (parcelas.length > 0) {
    const prazo = textoOuNulo(venda.n_prazo)
    blocos.push(bloco.separador('─'), bloco.texto(prazo !== null ? `PARCELAS - ${prazo}` : 'PARCELAS', { alinhamento: 'centro' }), bloco.separador('─'))
    for (const p of parcelas) blocos.push(bloco.par(p.rotulo, p.valor))
  }
  blocos.push(...blocoObservacao(venda.dados_adicionais), ...codigoBarrasDaVenda(venda), ...rodapeFabricante())
  return { titulo: `cupom venda ${textoOuNulo(venda.documento) ?? ''}`, blocos }
}

export function comprovanteTroca(venda: VendaCupom, loja: DadosLoja, colunas: number): DocumentoImpressao {
  return {
    titulo: `comprovante troca ${textoOuNulo(venda.documento) ?? ''}`,
    blocos: [
      ...cabecalhoEmpresa(loja, colunas),
      ...faixaTitulo('COMPROVANTE PARA TROCA'),
      ...blocoDocumentoVenda(venda, colunas),
      ...codigoBarrasDaVenda(venda),
      ...rodapeFabricante(),
    ],
  }
}

export function pedeComprovanteTroca(venda: VendaCupom, presente: unknown): boolean {
  return presente === true && ehDav(venda)
}

export function viasComprovanteTroca(n: unknown): number {
  if (typeof n !== 'number' || !Number.isFinite(n)) return 0
  return Math.min(maximoComprovantesTroca, Math.max(0, Math.trunc(n)))
}
