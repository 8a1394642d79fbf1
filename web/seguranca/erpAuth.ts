// The back-office token (JWT) of the signed-in operator: asked with the operator's
// credentials and the channel token, kept in memory while more than a minute of it
// remains, renewed on demand and in the background, forgotten at every session start and
// end. A request that began before the last `limpar` still answers its caller, but its
// token is never cached: it belongs to the operator who was signed in when it left.
import { logger } from '../shell/logger'
import { CAMINHO_TOKEN } from '../dados/caminhos'
import { clienteHttp } from '../dados/clienteHttp'
import { mensagemDeErro } from '../dados/respostaApi'
import { pdvHelper } from '../dados/pdv'
import { textoDoErro } from '../dados/sql'

/** What the token request needs of the session: the typed e-mail and password. */
export interface CredenciaisDaSessao {
  email: string
  senha: string
}

export interface EmpresaParaEscolha {
  empresa_id: number
  empresa?: string
  razao?: string
  nomeresumido?: string
  [outro: string]: unknown
}

export type ResultadoInstalacao = { tipo: 'ok' } | { tipo: 'escolherEmpresa'; empresas: EmpresaParaEscolha[] }

const SEIS_HORAS = 6 * 3600
const MARGEM_S = 60

let fonteDaSessao: () => CredenciaisDaSessao | null = () => null
let token: string | null = null
let expira = 0
// Bumped by every `limpar`: an answer is cached only when no clear happened since its request left.
let geracao = 0

const agoraS = () => Math.floor(Date.now() / 1000)

/** The sign-in session hands itself here, so the token service reads the current operator. */
export function definirFonteDaSessao(fonte: () => CredenciaisDaSessao | null): void {
  fonteDaSessao = fonte
}

function base64UrlParaTexto(parte: string): string {
  const b64 = parte.replace(/-/g, '+').replace(/_/g, '/')
  const completo = b64 + '='.repeat((4 - (b64.length % 4)) % 4)
  const binario = atob(completo)
  const bytes = Uint8Array.from(binario, (c) => c.charCodeAt(0))
  return new TextDecoder('utf-8', { fatal: true }).decode(bytes)
}

/** The JWT's payload, or an empty object when it cannot be read. */
export function lerJwt(jwt: string | null | undefined): Record<string, unknown> {
  try {
    const parte = String(jwt ?? '').split('.')[1]
    if (!parte) return {}
    const payload = JSON.parse(base64UrlParaTexto(parte)) as unknown
    return payload && typeof payload === 'object' && !Array.isArray(payload) ? (payload as Record<string, unknown>) : {}
  } catch {
    return {}
  }
}

export function expiracaoJwt(jwt: string | null | undefined): number {
  const exp = lerJwt(jwt).exp
  return typeof exp === 'number' && Number.isFinite(exp) ? exp : 0
}

function guardar(jwt: string, agora: number, geracaoDoPedido: number): void {
  if (geracaoDoPedido !== geracao) return
  token = jwt
  expira = expiracaoJwt(jwt) || agora + SEIS_HORAS
}

const positivo = (v: unknown): number | null => (typeof v === 'number' && v > 0 ? v : null)

function primeiraEmpresa(): Record<string, unknown> | null {
  if (!token) return null
  const empresas = lerJwt(token).empresa
  const e = Array.isArray(empresas) ? empresas[0] : null
  return e && typeof e === 'object' ? (e as Record<string, unknown>) : null
}

async function obterToken(): Promise<string> {
  const agora = agoraS()
  if (token && expira - MARGEM_S > agora) return token
  const geracaoDoPedido = geracao
  const sessao = fonteDaSessao()
  if (!sessao) throw new Error('Sem sessão — faça login novamente.')
  const tokenPdv = await pdvHelper.obterToken()
  if (!tokenPdv || !tokenPdv.trim()) throw new Error('PDV sem token.')
  const canal = await clienteHttp.canalToken()
  const r = await clienteHttp.fetch<{ jwt_token?: unknown }>(CAMINHO_TOKEN, {
    auth: { tipo: 'basic', user: sessao.email, senha: sessao.senha },
    headers: { 'canal-token': canal, 'pdv-token': tokenPdv },
  })
  if (r.error) throw new Error(r.msg || 'Não foi possível obter o token de acesso.')
  const jwt = (r.data as { jwt_token?: unknown } | null)?.jwt_token
  if (typeof jwt !== 'string' || !jwt) throw new Error('O servidor não devolveu o token de acesso. Entre novamente.')
  guardar(jwt, agora, geracaoDoPedido)
  return jwt
}

async function autenticarInstalacao(
  user: string,
  senha: string,
  empresaId?: number | null,
): Promise<ResultadoInstalacao> {
  const agora = agoraS()
  const geracaoDoPedido = geracao
  const headers: Record<string, string> = { 'canal-token': await clienteHttp.canalToken() }
  if (empresaId !== undefined && empresaId !== null) headers['empresa-id'] = String(empresaId)
  const r = await clienteHttp.fetchRaw(CAMINHO_TOKEN, { auth: { tipo: 'basic', user, senha }, headers })
  if (r.status === 202) {
    let corpo: unknown = null
    try {
      corpo = JSON.parse(await r.text())
    } catch {
      corpo = null
    }
    const lista = Array.isArray(corpo)
      ? corpo
      : Array.isArray((corpo as { empresas?: unknown } | null)?.empresas)
        ? ((corpo as { empresas: unknown[] }).empresas)
        : []
    if (!lista.length) throw new Error('O servidor pediu para escolher a empresa mas não enviou nenhuma.')
    return { tipo: 'escolherEmpresa', empresas: lista as EmpresaParaEscolha[] }
  }
  if (!r.ok) throw new Error(await mensagemDeErro(r))
  let jwt: unknown
  try {
    jwt = (JSON.parse(await r.text()) as { jwt_token?: unknown } | null)?.jwt_token
  } catch {
    jwt = undefined
  }
  if (typeof jwt !== 'string' || !jwt) throw new Error('O servidor não devolveu o token de acesso.')
  guardar(jwt, agora, geracaoDoPedido)
  return { tipo: 'ok' }
}

export const erpAuth = {
  limpar(): void {
    token = null
    expira = 0
    geracao += 1
  },
  obterToken,
  autenticarInstalacao,
  renovarEmSegundoPlano(): void {
    if (!fonteDaSessao()) return
    obterToken().catch((e) => {
      void logger.general('erpAuth.renovar', 'token indisponível agora — ' + textoDoErro(e))
    })
  },
  async obterColaboradorId(): Promise<number | null> {
    const id = lerJwt(await obterToken()).colaborador_id
    return typeof id === 'number' ? id : null
  },
  empresaDoToken(): number | null {
    return positivo(primeiraEmpresa()?.empresa_id)
  },
  paisDaEmpresa(): number | null {
    const pais = primeiraEmpresa()?.pais_fiscal as { pais_id?: unknown } | undefined
    return positivo(pais?.pais_id)
  },
  padroesDaEmpresa(): { armazenamentoId: number | null; tabelaPrecoId: number | null; unidade: string } {
    const e = primeiraEmpresa()
    const texto = (v: unknown) => (v !== null && v !== undefined && String(v).trim() ? String(v) : null)
    return {
      armazenamentoId: positivo(e?.armazenamento_id),
      tabelaPrecoId: positivo(e?.tabela_preco_id),
      unidade: (texto(e?.nomeresumido) ?? texto(e?.n_unidade) ?? '').trim(),
    }
  },
}
