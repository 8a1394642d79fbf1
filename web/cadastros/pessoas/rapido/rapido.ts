// The quick registration's steps and rules: the first answers taken from what was typed in
// the customer field, the check of each step, the order of the steps and the result.
import { cnpjValido, cpfValido, somenteDigitos, validarTelefone, type ProblemaTelefone } from '../../../shell/documentos'
import { verificarNome } from '../regrasPessoa'

export interface DadosRapido {
  tipo_pessoa: string
  razao: string
  sexo: string
  cpf_cnpj: string
  codigo_pais: string
  fone: string
}

export const passosRapido = ['telefone', 'nome', 'sexo', 'perguntaDocumento', 'documento'] as const
export type PassoRapido = (typeof passosRapido)[number]
export const numeroDoPasso: Record<PassoRapido, number> = { telefone: 1, nome: 2, sexo: 3, perguntaDocumento: 4, documento: 4 }
export const TOTAL_DE_PASSOS = 4

/** The first answers from the customer field's text. */
export function dadosIniciaisRapido(termo: string, ddi: string, modoBrasil: boolean): DadosRapido {
  const d: DadosRapido = { tipo_pessoa: 'f', razao: '', sexo: '', cpf_cnpj: '', codigo_pais: ddi, fone: '' }
  const t = (termo ?? '').trim()
  if (!t) return d
  if (/[^0-9\s()+\-./]/.test(t)) return { ...d, razao: t.toUpperCase() }
  const digitos = somenteDigitos(t)
  if (modoBrasil && ((digitos.length === 11 && cpfValido(digitos)) || (digitos.length === 14 && cnpjValido(digitos))))
    return { ...d, cpf_cnpj: digitos, tipo_pessoa: digitos.length === 11 ? 'f' : 'j' }
  return { ...d, fone: digitos.length > 11 && digitos.startsWith(ddi) ? digitos.slice(ddi.length) : digitos }
}

export type ErroRapido = { chave: 'pessoas.rapido.erroTelefone' } | { chave: `telefone.${ProblemaTelefone}` } | { chave: 'pessoas.rapido.erroNome' } | { chave: 'pessoas.rapido.erroDocumento' }

/** What keeps the step from going on, or null. */
export function erroDoPasso(passo: PassoRapido, d: DadosRapido, modoBrasil: boolean): ErroRapido | null {
  if (passo === 'telefone') {
    const digitos = somenteDigitos(d.fone)
    if (!digitos) return { chave: 'pessoas.rapido.erroTelefone' }
    const problema = validarTelefone(digitos, d.codigo_pais)
    return problema ? { chave: `telefone.${problema}` } : null
  }
  if (passo === 'nome') return verificarNome(d.razao, 'f') ? { chave: 'pessoas.rapido.erroNome' } : null
  if (passo === 'documento') {
    const doc = d.cpf_cnpj.trim()
    if (!doc) return { chave: 'pessoas.rapido.erroDocumento' }
    if (modoBrasil && !cpfValido(doc) && !cnpjValido(doc)) return { chave: 'pessoas.rapido.erroDocumento' }
  }
  return null
}

/** The step after this one, or null when the sequence finishes. */
export function proximoPasso(passo: PassoRapido, resposta?: boolean): PassoRapido | null {
  if (passo === 'telefone') return 'nome'
  if (passo === 'nome') return 'sexo'
  if (passo === 'sexo') return 'perguntaDocumento'
  if (passo === 'perguntaDocumento' && resposta === true) return 'documento'
  return null
}

export function passoAnterior(passo: PassoRapido): PassoRapido | null {
  const i = passosRapido.indexOf(passo)
  return i <= 0 ? null : passosRapido[i - 1]
}

/** The confirmed answers: name trimmed, the type from the document, no sex for a company. */
export function resultadoRapido(d: DadosRapido, modoBrasil: boolean): DadosRapido {
  const juridica = modoBrasil && d.cpf_cnpj.replace(/[^0-9A-Za-z]/g, '').length === 14
  return { ...d, razao: d.razao.trim(), tipo_pessoa: juridica ? 'j' : 'f', sexo: juridica ? '' : d.sexo }
}

/** Where a resumed sequence starts. */
export const passoDeRetomada = (d: DadosRapido): PassoRapido => (d.cpf_cnpj ? 'documento' : 'perguntaDocumento')
