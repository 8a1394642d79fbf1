// The signed-in user's own profile on the back office: read and save it, the time zones
// it offers, and the WhatsApp number's verification by a code. Nothing is kept locally.
import { catalogoApi } from '../../dados/catalogoApi'
import { clienteErp } from '../../dados/clienteErp'
import { dadosOuErro } from '../../dados/respostaApi'

export interface Perfil {
  nome_completo: string | null
  apelido: string | null
  usuario: string | null
  data_nascimento: string | null
  utc_id: number | null
  idioma: string
  avatar_id: string | number | null
  avatar_url: string | null
  fone: string
  codigo_pais: string
  whatsapp_confirmado: boolean
  permitir_mudar_avatar?: boolean | null
  permitir_mudar_apelido?: boolean | null
}

export interface FusoDoPerfil {
  id: number
  descricao: string
  utc?: string | null
}

// Flags are flag-icons codes: the web view draws flag emoji as two letters.
export const idiomasPerfil = [
  { idioma: 'pt-BR', nome: 'Português', bandeira: 'br' },
  { idioma: 'es', nome: 'Español', bandeira: 'es' },
  { idioma: 'en', nome: 'English', bandeira: 'us' },
] as const

export const codigosPaisPerfil = [
  { codigo: '55', rotulo: '+55', bandeira: 'br' },
  { codigo: '595', rotulo: '+595', bandeira: 'py' },
] as const

/** "pt-BR" as the profile stores it ("pt_BR"), and back. */
export const idiomaParaPerfil = (idioma: string) => idioma.replace('-', '_')
export const idiomaDoPerfil = (idioma: string | null | undefined) => String(idioma ?? '').replace('_', '-')

/** The profile as the screen edits it: a country code and a language always present. */
export function perfilCarregado(p: Partial<Perfil>): Perfil {
  return {
    ...(p as Perfil),
    codigo_pais: p.codigo_pais ? String(p.codigo_pais) : '55',
    idioma: p.idioma ? String(p.idioma) : 'pt_BR',
    fone: String(p.fone ?? ''),
    whatsapp_confirmado: p.whatsapp_confirmado === true,
  }
}

/** The phone's digits without the country code the back office may keep in front. */
export function foneSemCodigo(fone: string | null | undefined, codigoPais: string): string {
  const d = String(fone ?? '').replace(/\D/g, '')
  const c = codigoPais || '55'
  // a Brazilian number is 10 or 11 digits, a Paraguayan one 9 or 10: longer ones carry the code
  const maximo = c === '55' ? 11 : 10
  return d.length > maximo && d.startsWith(c) ? d.slice(c.length) : d
}

/** The body of a save: the picture only when it changed (null when removed). */
export function corpoDoPerfil(perfil: Perfil, carregado: Perfil): Record<string, unknown> {
  const corpo: Record<string, unknown> = {
    nome_completo: perfil.nome_completo,
    apelido: perfil.apelido,
    idioma: perfil.idioma,
    data_nascimento: perfil.data_nascimento ? perfil.data_nascimento : null,
  }
  if (perfil.utc_id !== null && perfil.utc_id !== undefined) corpo.utc_id = perfil.utc_id
  if ((perfil.avatar_id ?? null) !== (carregado.avatar_id ?? null)) corpo.arquivo = perfil.avatar_id === null || perfil.avatar_id === undefined ? null : { id: perfil.avatar_id }
  return corpo
}

export const perfilService = {
  async carregar(): Promise<Perfil> {
    return dadosOuErro(await clienteErp.get<Perfil>(catalogoApi.WORKSPACE.PERFIL))
  },

  async salvar(perfil: Perfil, carregado: Perfil): Promise<void> {
    dadosOuErro(await clienteErp.put(catalogoApi.WORKSPACE.PERFIL, corpoDoPerfil(perfil, carregado)))
  },

  async fusos(): Promise<FusoDoPerfil[]> {
    try {
      const r = await clienteErp.post<Record<string, unknown>>(catalogoApi.LIBRARY.LIST, { listas: ['time_zone'] })
      const lista = r.error ? null : r.data?.time_zone
      return Array.isArray(lista) ? (lista as FusoDoPerfil[]) : []
    } catch {
      return []
    }
  },

  async enviarToken({ apelido, numero, codigoPais }: { apelido: string; numero: string; codigoPais: string }): Promise<void> {
    dadosOuErro(await clienteErp.post(catalogoApi.WORKSPACE.CONTA_WHATSAPP_TOKEN, { apelido, numero: numero.replace(/\D/g, ''), codigo_pais: codigoPais }))
  },

  async confirmarToken(codigo: string): Promise<void> {
    dadosOuErro(await clienteErp.post(catalogoApi.WORKSPACE.CONTA_WHATSAPP_CONFIRM, { token: codigo }))
  },
}
