// The Brazil/Paraguay switch: what the shop's country and a person's document country
// change in the person form (labels, masks, tax fields, region fields), and the bands of
// the consignment score the form explains. Values in, values out.

export const codigosPais = { BRASIL: '1058', PARAGUAI: '5860', A_DESIGNAR: '9946' } as const

/** A country name for comparing: without accents, trimmed, upper case. */
export function normalizarPais(texto: string | null | undefined): string {
  return String(texto ?? '')
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .trim()
    .toUpperCase()
}

const NOMES_PARAGUAI = new Set(['PARAGUAI', 'PARAGUAY', 'PY', 'PRY'])

export function paisEhParaguai(texto: string | null | undefined): boolean {
  return NOMES_PARAGUAI.has(normalizarPais(texto))
}

export interface RegrasPais {
  pais: string
  ehParaguai: boolean
  temInscricoes: boolean
  temCep: boolean
  temCodigoIbge: boolean
  temTributacaoBrasil: boolean
  temEnderecoParaguai: boolean
  temTimbrado: boolean
  divisaoLabelKey: 'regiao.departamento' | 'regiao.uf'
  ddi: '595' | '55'
}

/** The rules that follow from the shop's country. */
export function regrasDoPais(paisDaEmpresa: string | null | undefined): RegrasPais {
  const pais = normalizarPais(paisDaEmpresa)
  const py = paisEhParaguai(pais)
  return {
    pais,
    ehParaguai: py,
    temInscricoes: !py,
    temCep: !py,
    temCodigoIbge: !py,
    temTributacaoBrasil: !py,
    temEnderecoParaguai: py,
    temTimbrado: py,
    divisaoLabelKey: py ? 'regiao.departamento' : 'regiao.uf',
    ddi: py ? '595' : '55',
  }
}

export interface PaisDaLista {
  id: number | string
  pais?: string
  codigo_pais: string
  iso2?: string
}

type Pessoa = Record<string, unknown> | null | undefined

/** The default document country of a new person of that type. */
export function codigoPaisPorTipo(tipo: string | null | undefined, paisDaEmpresa: string | null | undefined): string {
  if (tipo === 'e') return codigosPais.A_DESIGNAR
  return paisEhParaguai(paisDaEmpresa) ? codigosPais.PARAGUAI : codigosPais.BRASIL
}

/** The country of a person's document: its `pais_id`, else what its principal (else first) address says. */
export function codigoPaisDaPessoa(pessoa: Pessoa, paises: readonly PaisDaLista[] = []): string {
  const paisId = pessoa?.pais_id
  if (paisId !== null && paisId !== undefined && paisId !== '') {
    const achado = paises.find((p) => String(p.id) === String(paisId))
    if (achado) return String(achado.codigo_pais)
  }
  const enderecos = (Array.isArray(pessoa?.enderecos) ? pessoa!.enderecos : []) as Record<string, unknown>[]
  const endereco = enderecos.find((e) => e?.principal === true || e?.principal === 1) ?? enderecos[0]
  return endereco && paisEhParaguai(endereco.pais as string) ? codigosPais.PARAGUAI : codigosPais.BRASIL
}

export interface RegrasDocumento {
  codigoPais: string
  ehPessoaFisica: boolean
  documentoLabel: string
  temSegundoDocumento: boolean
  segundoDocumentoLabel: string | null
  temMascaraDocumento: boolean
  nomeLabel: string
  temFantasia: boolean
  temTributacaoBrasil: boolean
  documentoEstrangeiro: boolean
  paisIndefinido: boolean
}

export function regrasDocumento(
  pessoa: Pessoa,
  tipo: string | null | undefined,
  paisDaEmpresa: string | null | undefined,
  paises: readonly PaisDaLista[] = [],
): RegrasDocumento {
  const codigoPais = codigoPaisDaPessoa(pessoa, paises)
  const fisica = String(tipo ?? '').toLowerCase() === 'f'
  const brasil = codigoPais === codigosPais.BRASIL
  const paraguai = codigoPais === codigosPais.PARAGUAI
  const daEmpresa = paisEhParaguai(normalizarPais(paisDaEmpresa) || 'BRASIL') ? codigosPais.PARAGUAI : codigosPais.BRASIL
  return {
    codigoPais,
    ehPessoaFisica: fisica,
    documentoLabel: brasil ? (fisica ? 'CPF' : 'CNPJ') : paraguai ? (fisica ? 'CI' : 'RUC') : 'Documento',
    temSegundoDocumento: brasil,
    segundoDocumentoLabel: brasil ? (fisica ? 'RG' : 'IE') : null,
    temMascaraDocumento: brasil,
    nomeLabel: fisica ? 'Nome' : 'Razão Social',
    temFantasia: !fisica,
    temTributacaoBrasil: brasil,
    documentoEstrangeiro: codigoPais !== daEmpresa,
    paisIndefinido: codigoPais === codigosPais.A_DESIGNAR,
  }
}

export interface FaixaScore {
  score: string
  minimo: number
  maximo: number
  marca: string
  classe: string
  descricao: string
  regra: string
}

const faixa = (minimo: number, maximo: number, marca: string, classe: string, descricao: string, regra: string): FaixaScore => ({
  score: `${minimo} - ${maximo}`,
  minimo,
  maximo,
  marca,
  classe,
  descricao,
  regra,
})

export const faixasScoreCondicional: readonly FaixaScore[] = [
  faixa(0, 100, '🚨', 'Cliente de Risco – Bloqueado', 'Cliente com muitos atrasos ou devoluções sem compra. Histórico ruim.', '❌ Não liberar consignado. Exceções apenas com aprovação.'),
  faixa(101, 200, '⚠️', 'Cliente de Risco – Inseguro', 'Já comprou antes, mas atrasou muito ou raramente ficou com algo.', '⚠️ Liberar apenas com restrições (poucas peças e prazo curto).'),
  faixa(201, 400, '🔍', 'Cliente em Observação', 'Cliente irregular, mas sem histórico extremamente negativo.', '🟡 Liberar com moderação, monitorando seu comportamento.'),
  faixa(401, 500, '🟡', 'Cliente Regular', 'Cliente que às vezes compra, às vezes não.', '✅ Pode pegar consignado, mas com limitações.'),
  faixa(501, 700, '✅', 'Cliente Confiável', 'Cliente com bom histórico, que devolve no prazo e compra com frequência.', '✅ Liberar consignado normalmente.'),
  faixa(701, 900, '⭐', 'Cliente VIP', 'Cliente que quase sempre compra e devolve rapidamente.', '⭐ Recebe prioridade no atendimento e pode pegar mais peças.'),
  faixa(901, 1000, '👑', 'Cliente Premium', 'Cliente excelente, que compra frequentemente e nunca atrasa.', '👑 Atendimento diferenciado, sem restrições, pode receber benefícios exclusivos.'),
]

/** The band whose range holds the score (both ends included), or null. */
export function faixaDoScore(score: number | null | undefined): FaixaScore | null {
  if (score === null || score === undefined || !Number.isFinite(score)) return null
  return faixasScoreCondicional.find((f) => score >= f.minimo && score <= f.maximo) ?? null
}
