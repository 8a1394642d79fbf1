// The folded outcome of a back-office call, and the texts every caller shows for one.
import { textoDoErro } from './sql'

export interface RespostaApi<T = unknown> {
  error: boolean
  msg: string
  statusCode: number
  data: T
  typeData: 'array' | 'object'
}

export function respostaApi<T = unknown>(error: boolean, msg: string, statusCode: number, data?: T): RespostaApi<T> {
  const d = (data === undefined ? {} : data) as T
  return { error, msg, statusCode, data: d, typeData: Array.isArray(d) ? 'array' : 'object' }
}

/** The data of a successful answer; a failed one throws its text, or "Erro <status>". */
export function dadosOuErro<T>(resposta: RespostaApi<T>): T {
  if (!resposta.error) return resposta.data
  throw new Error(resposta.msg || `Erro ${resposta.statusCode}`)
}

function textoDoMembro(v: unknown): string | null {
  return typeof v === 'string' && v.trim() ? v : null
}

/**
 * The failure text of a non-2xx response, read from a copy so the response stays
 * readable: the body's `error` text, else its `msg`, else "Erro <status>". A back office
 * that answers {error: true, msg: "..."} therefore shows the msg.
 */
export async function mensagemDeErro(response: Response): Promise<string> {
  try {
    const corpo = JSON.parse(await response.clone().text()) as Record<string, unknown> | null
    if (corpo && typeof corpo === 'object') {
      const texto = textoDoMembro(corpo.error) ?? textoDoMembro(corpo.msg)
      if (texto) return texto
    }
  } catch {
    // not JSON: the status below
  }
  return `Erro ${response.status}`
}

const SEM_CONEXAO = /failed to fetch|load failed|networkerror|network error|fetch failed/i

/**
 * The text shown for a request that got no answer within `limiteMs`. Browsers word a
 * refused or dropped connection differently ("Failed to fetch", "Load failed",
 * "NetworkError…"; Node's fetch says "fetch failed"); all read as no connection.
 */
export function textoDoTransporte(falha: unknown, limiteMs: number): string {
  const nome = (falha as { name?: unknown } | null)?.name
  const texto = falha instanceof Error ? falha.message : String(falha)
  if (nome === 'TimeoutError' || /timed out/i.test(texto))
    return `O servidor não respondeu em ${Math.round(limiteMs / 1000)} s. Confira se a operação já não foi registrada antes de tentar de novo.`
  if (SEM_CONEXAO.test(texto)) return 'Sem conexão com o servidor. Verifique a internet e tente de novo.'
  return textoDoErro(falha, String(falha))
}
