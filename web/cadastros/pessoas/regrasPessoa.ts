// Rules the person form and the quick creation apply to a person's data: the Brazilian
// tax data and its defaults, the ICMS contributor rule, the name and phone checks, the
// Paraguayan establishment code, the keys that find duplicate rows, the merge of a
// document look-up, and the reason rule that other screens demand. Values in, values out.
import { somenteDigitos } from '../../shell/documentos'

export const valoresContribuinte = { SIM: 'contribuinte', NAO: 'nao_contribuinte' } as const

type Registro = Record<string, unknown>

const vazio = (v: unknown) => v === null || v === undefined

const textoAparado = (v: unknown): string => (vazio(v) ? '' : String(v).trim())

/** The person's `dados.brasil`, with the state registration, identity and rural-producer defaults filled in. */
export function dadosBrasil(pessoa: Registro | null | undefined): Registro {
  const p = pessoa ?? {}
  const dados = (p.dados && typeof p.dados === 'object' ? p.dados : {}) as Registro
  const brasil: Registro = { ...((dados.brasil && typeof dados.brasil === 'object' ? dados.brasil : {}) as Registro) }
  const fisica = textoAparado(p.tipo_pessoa).toLowerCase() === 'f'
  const rgIe = textoAparado(p.rg_ie) || null
  if (vazio(brasil.insc_estadual)) brasil.insc_estadual = fisica ? null : rgIe
  if (vazio(brasil.identidade)) brasil.identidade = fisica ? rgIe : null
  if (vazio(brasil.produtor_rural))
    brasil.produtor_rural = p.produtor_rural === true || (typeof p.produtor_rural === 'string' && p.produtor_rural.toUpperCase() === 'S')
  return brasil
}

export function ehIsento(inscricao: string | null | undefined): boolean {
  return textoAparado(inscricao).toLowerCase().includes('isent')
}

/** Whether the ICMS contributor field is fixed at "nao_contribuinte". */
export function naoContribuinteForcado(tipo: string | null | undefined, estrangeiro: boolean, inscricao: string | null | undefined): boolean {
  return textoAparado(tipo).toLowerCase() === 'f' || estrangeiro || textoAparado(inscricao) === ''
}

export type ProblemaNome = 'curto' | 'semSobrenome'

export function verificarNome(nome: string | null | undefined, tipo: string | null | undefined): ProblemaNome | null {
  const t = textoAparado(nome)
  if (t.length < 3) return 'curto'
  if (textoAparado(tipo).toLowerCase() === 'j') return null
  return t.split(/\s+/).length < 2 ? 'semSobrenome' : null
}

export function temTelefoneAtivo(fones: readonly Registro[] | null | undefined): boolean {
  return (fones ?? []).some((f) => f.ativo !== false && somenteDigitos(f.fone as string) !== '')
}

export function ehEstabelecimentoValido(texto: string | null | undefined): boolean {
  return /^\d{3}-/.test(textoAparado(texto))
}

/** "1 MATRIZ" → "001-MATRIZ": up to three leading digits padded to three, a hyphen, the rest. */
export function normalizarEstabelecimento(texto: string | null | undefined): string {
  const t = vazio(texto) ? '' : String(texto)
  if (t.trim() === '') return ''
  const m = /^(\d{0,3})[\s-]*([\s\S]*)$/.exec(t)!
  const resto = m[2].trim()
  return m[1] ? m[1].padStart(3, '0') + '-' + resto : resto
}

const baixo = (v: unknown) => textoAparado(v).toLowerCase()

export type Chaves<T> = (linha: T) => string[]

export function chavesTelefone(linha: Registro): string[] {
  const digitos = somenteDigitos(linha.fone as string)
  if (!digitos) return []
  return ['fone:' + (somenteDigitos(linha.codigo_pais as string) || '55') + ':' + digitos]
}

export function chavesEmail(linha: Registro): string[] {
  const e = baixo(linha.email)
  return e ? ['email:' + e] : []
}

export function chavesEndereco(linha: Registro, cepConta: boolean): string[] {
  const chaves: string[] = []
  const cep = somenteDigitos(linha.cep as string)
  if (cepConta && cep) chaves.push('end:' + cep + ':' + baixo(linha.numero))
  const endereco = baixo(linha.endereco)
  if (endereco) chaves.push('end:' + endereco + ':' + baixo(linha.numero) + ':' + baixo(linha.cidade))
  return chaves
}

export function chavesResponsavel(linha: Registro): string[] {
  const cpf = somenteDigitos(linha.cpf as string)
  if (cpf) return ['resp:' + cpf]
  const nome = baixo(linha.nome)
  return nome ? ['resp:' + nome] : []
}

const chavesDe = <T,>(linha: T, chaves: Chaves<T>) => chaves(linha).filter((c) => c !== '')

/**
 * Merges incoming rows into a list: a row sharing a key with one already there is laid over
 * it (its empty members left out, the existing `id` kept); a row without keys is dropped.
 */
export function mesclarPorChave<T extends Registro>(lista: readonly T[], novas: readonly T[], chaves: Chaves<T>): T[] {
  const resultado = [...lista]
  for (const nova of novas) {
    const dela = chavesDe(nova, chaves)
    if (!dela.length) continue
    const i = resultado.findIndex((l) => chavesDe(l, chaves).some((c) => dela.includes(c)))
    if (i < 0) {
      resultado.push(nova)
      continue
    }
    const existente = resultado[i]
    const sobre: Registro = { ...existente }
    for (const [k, v] of Object.entries(nova)) if (v !== null && v !== undefined && v !== '') sobre[k] = v
    if (!vazio(existente.id)) sobre.id = existente.id
    resultado[i] = sobre as T
  }
  return resultado
}

/** Every position whose row shares a key with another row of the list. */
export function indicesDuplicados<T>(lista: readonly T[], chaves: Chaves<T>): number[] {
  const porChave = new Map<string, number[]>()
  lista.forEach((l, i) => {
    for (const c of new Set(chavesDe(l, chaves))) porChave.set(c, [...(porChave.get(c) ?? []), i])
  })
  const marcados = new Set<number>()
  for (const posicoes of porChave.values()) if (posicoes.length > 1) posicoes.forEach((p) => marcados.add(p))
  return [...marcados].sort((a, b) => a - b)
}

/** The first row, in order, one of whose keys an earlier row already has. */
export function primeiroDuplicado<T>(lista: readonly T[], chaves: Chaves<T>): T | undefined {
  const vistas = new Set<string>()
  for (const l of lista) {
    const dela = chavesDe(l, chaves)
    if (dela.some((c) => vistas.has(c))) return l
    dela.forEach((c) => vistas.add(c))
  }
  return undefined
}

/** The screen data with the registry data of a document look-up stored in it. */
export function aplicarConsultaDocumento(telaAtual: Registro | null | undefined, consulta: Registro, agora: Date = new Date()): Registro {
  const tela: Registro = { ...(telaAtual ?? {}) }
  if (!vazio(consulta.insc_estadual_uf) || !vazio(consulta.insc_estadual_tipo))
    tela.inscricao = { uf: consulta.insc_estadual_uf ?? null, tipo: consulta.insc_estadual_tipo ?? null }
  else delete tela.inscricao
  if (!vazio(consulta.ruc))
    tela.ruc = {
      ruc: consulta.ruc,
      estado: consulta.estado ?? null,
      estado_descricao: consulta.estado_descricao ?? null,
      ativo: consulta.ativo === true,
      faturador_eletronico: consulta.faturador_eletronico === true,
      consultado_em: agora.toISOString(),
    }
  return tela
}

export function textoInscricao(tela: Registro | null | undefined): string | null {
  const i = (tela?.inscricao ?? null) as Registro | null
  const partes = [i?.uf, i?.tipo].filter((v) => !vazio(v) && String(v) !== '').map(String)
  return partes.length ? partes.join(' · ') : null
}

export const motivoMinimoCaracteres = 15
export const motivoMinimoPalavras = 3

export interface FaltaNoMotivo {
  vazio: boolean
  caracteres: number
  palavras: number
}

/** What a reason lacks to be accepted (at least 15 characters and 3 words), or null when it suffices. */
export function faltaNoMotivo(texto: string | null | undefined): FaltaNoMotivo | null {
  const t = textoAparado(texto)
  if (t === '') return { vazio: true, caracteres: motivoMinimoCaracteres, palavras: motivoMinimoPalavras }
  const falta = {
    vazio: false,
    caracteres: Math.max(0, motivoMinimoCaracteres - t.length),
    palavras: Math.max(0, motivoMinimoPalavras - t.split(/\s+/).length),
  }
  return falta.caracteres === 0 && falta.palavras === 0 ? null : falta
}

/** The same rule under the name the sale screens use. */
export const faltasDoMotivo = faltaNoMotivo

export function motivoSuficiente(texto: string | null | undefined): boolean {
  return faltaNoMotivo(texto) === null
}
