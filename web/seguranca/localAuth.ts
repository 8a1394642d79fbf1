// Operator sign-in without the network: the e-mail and the MD5 of the typed password are
// checked against the local copy of the user tables; a card is checked by its key. The
// checks run in a fixed order so that each refusal names the first thing that is wrong.
import { invocar } from '../shell/host'
import { textoOuNulo } from '../shell/textos'
import { usuarioHelper, type LinhaDeUsuario } from './usuarioHelper'

export interface UsuarioAutenticado {
  usuarioId: number
  empresaId: number | null
  nome: string
  /** 1 is the root level. */
  nivelId: number | null
  nivelNome: string | null
  idioma: string | null
  avatarUrl: string | null
  schemaInfoId: number | null
}

/** The sign-in marker screens read: who is signed in, by display name and e-mail. */
export interface MarcaDeSessao {
  name: string
  user: string
}

export const chaveMarcaDeSessao = 'zelvor.auth'

export const textosDoLogin = {
  invalido: 'Usuário inválido ou sem permissão para a empresa.',
  inativo: 'Usuário inativo.',
  semAcesso: 'Usuário sem acesso à empresa.',
  senha: 'Senha inválida.',
  cartao: 'Passe o cartão.',
} as const

const ehEndereco = (t: string) => /^https?:\/\//i.test(t)

/** The avatar's address: a plain http(s) address, or the `url` of a JSON object; else null. */
export function avatarUrl(avatar: unknown): string | null {
  if (typeof avatar !== 'string') return null
  const t = avatar.trim()
  if (ehEndereco(t)) return t
  if (!t.startsWith('{')) return null
  try {
    const url = (JSON.parse(t) as { url?: unknown } | null)?.url
    if (typeof url !== 'string') return null
    const u = url.trim()
    return ehEndereco(u) ? u : null
  } catch {
    return null
  }
}

// A flag the back office may send as 0/1, a boolean or text: 0, false, null and empty refuse.
function desligado(v: unknown): boolean {
  if (v === null || v === undefined || v === false || v === 0) return true
  const t = String(v).trim().toLowerCase()
  return t === '' || t === '0' || t === 'false'
}

const numeroOuNulo = (v: unknown): number | null => {
  if (v === null || v === undefined || v === '') return null
  const n = Number(v)
  return Number.isFinite(n) ? n : null
}

export function usuarioDaLinha(l: LinhaDeUsuario): UsuarioAutenticado {
  return {
    usuarioId: Number(l.usuario_id),
    empresaId: numeroOuNulo(l.empresa_id),
    nome: textoOuNulo(l.apelido) ?? textoOuNulo(l.nome_completo) ?? String(l.usuario ?? ''),
    nivelId: numeroOuNulo(l.nivel_id),
    nivelNome: textoOuNulo(l.nivel_nome),
    idioma: textoOuNulo(l.idioma),
    avatarUrl: avatarUrl(l.avatar),
    schemaInfoId: numeroOuNulo(l.schema_info_id),
  }
}

function conferir(linha: LinhaDeUsuario | null): LinhaDeUsuario {
  if (!linha) throw new Error(textosDoLogin.invalido)
  if (desligado(linha.ativo)) throw new Error(textosDoLogin.inativo)
  if (desligado(linha.acesso)) throw new Error(textosDoLogin.semAcesso)
  return linha
}

function base64Utf8(texto: string): string {
  let binario = ''
  for (const b of new TextEncoder().encode(texto)) binario += String.fromCharCode(b)
  return btoa(binario)
}

function armazenamento(): Storage | null {
  try {
    return (globalThis as { localStorage?: Storage }).localStorage ?? null
  } catch {
    return null
  }
}

export const localAuth = {
  async autenticar(usuario: string, senha: string): Promise<UsuarioAutenticado> {
    const login = String(usuario ?? '').trim().toLowerCase()
    const linha = conferir(await usuarioHelper.validar(login))
    // the password is hashed exactly as typed; the stored digest may carry blanks or capitals
    const digitada = String(await invocar<string>('md5_hex', { text: String(senha ?? '') })).toLowerCase()
    const guardada = String(linha.senha ?? '').trim().toLowerCase()
    if (guardada === '' || digitada !== guardada) throw new Error(textosDoLogin.senha)
    return usuarioDaLinha(linha)
  },

  async autenticarPorCartao(cartao: string): Promise<UsuarioAutenticado> {
    const texto = String(cartao ?? '').trim()
    if (texto === '') throw new Error(textosDoLogin.cartao)
    const linha = conferir(await usuarioHelper.validarPorCartao(base64Utf8(texto)))
    return usuarioDaLinha(linha)
  },

  getSession(): MarcaDeSessao | null {
    try {
      const bruto = armazenamento()?.getItem(chaveMarcaDeSessao)
      if (bruto === null || bruto === undefined) return null
      const v = JSON.parse(bruto) as unknown
      if (!v || typeof v !== 'object') return null
      const { name, user } = v as Record<string, unknown>
      return { name: String(name ?? ''), user: String(user ?? '') }
    } catch {
      return null
    }
  },

  login(user: string, name: string): MarcaDeSessao {
    const marca = { name, user }
    try {
      armazenamento()?.setItem(chaveMarcaDeSessao, JSON.stringify(marca))
    } catch {
      // a blocked storage only costs the marker; the session itself is in memory
    }
    return marca
  },

  logout(): void {
    try {
      armazenamento()?.removeItem(chaveMarcaDeSessao)
    } catch {
      // nothing to remove
    }
  },
}
