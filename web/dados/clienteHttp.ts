// The transport of every back-office call: builds the address, body and headers of one
// request, sends it with a time limit, and either hands back the raw response
// (`fetchRaw`) or folds every outcome into a RespostaApi (`fetch`). Only failures are
// logged, on the request channel, with UUIDs in the path cut short.
import { ajustes } from '../shell/ajustes'
import { invocar } from '../shell/host'
import { logger } from '../shell/logger'
import { cabecalhosAutenticacao, caminhoAssinado, type Autenticacao } from '../seguranca/autenticacao'
import { contextoRequisicao } from './caminhos'
import { respostaApi, mensagemDeErro, textoDoTransporte, type RespostaApi } from './respostaApi'
import { textoDoErro } from './sql'

export const tempoLimitePadrao = 15000
/** The data download's own limit: ten minutes. */
export const tempoLimiteDownload = 600000

/** The limit in force for calls without their own; tests shorten it. */
export const limites = { padraoMs: tempoLimitePadrao }

export interface OpcoesRequisicao {
  method?: string
  body?: unknown
  auth: Autenticacao
  headers?: Record<string, string>
  params?: Record<string, unknown>
  baseUrl?: string
  timeoutMs?: number
}

function ehFormulario(corpo: unknown): corpo is FormData {
  return typeof FormData !== 'undefined' && corpo instanceof FormData
}

interface Montada {
  endereco: string
  init: RequestInit
  limiteMs: number
  contexto: string
}

async function montar(caminho: string, op: OpcoesRequisicao, paraFetch: boolean): Promise<Montada> {
  if (!op || !op.auth) throw new Error('Requisição sem tipo de autenticação: ' + caminho)
  const metodo = op.method ?? 'GET'
  const base = op.baseUrl !== undefined ? op.baseUrl : ajustes.baseApi
  const semCorpo = op.body === undefined || op.body === null
  const form = !semCorpo && ehFormulario(op.body)
  const textoJson = semCorpo || form ? undefined : JSON.stringify(op.body)

  let endereco = base + caminho
  if (op.params) {
    try {
      const url = new URL(endereco)
      for (const [k, v] of Object.entries(op.params)) url.searchParams.append(k, String(v))
      endereco = url.toString()
    } catch {
      // an address that does not parse is sent as it is and fails in the HTTP layer
    }
  }
  const autenticacao = await cabecalhosAutenticacao(op.auth, {
    metodo,
    caminho: caminhoAssinado(base, caminho, op.params),
    corpo: textoJson ?? '',
  })

  // Header names are case-insensitive: Headers.set lets a later entry replace an earlier
  // one whatever its case, so a caller's own Authorization wins over the kind's.
  const h = new Headers()
  const por = (o: Record<string, string> | undefined) => {
    for (const [k, v] of Object.entries(o ?? {})) h.set(k, v)
  }
  if (paraFetch) {
    if (!form) h.set('Content-Type', 'application/json')
    por(autenticacao)
    por(op.headers)
  } else {
    por(autenticacao)
    por(op.headers)
    if (textoJson !== undefined) h.set('Content-Type', 'application/json')
  }
  const limiteMs = op.timeoutMs ?? limites.padraoMs
  return {
    endereco,
    limiteMs,
    contexto: contextoRequisicao(metodo, caminho),
    init: {
      method: metodo,
      headers: h,
      body: form ? (op.body as FormData) : textoJson,
      signal: AbortSignal.timeout(limiteMs),
    },
  }
}

async function fetchRaw(caminho: string, op: OpcoesRequisicao): Promise<Response> {
  const m = await montar(caminho, op, false)
  try {
    return await globalThis.fetch(m.endereco, m.init)
  } catch (falha) {
    void logger.request(m.contexto, falha)
    throw falha
  }
}

async function fetchApi<T = unknown>(caminho: string, op: OpcoesRequisicao): Promise<RespostaApi<T>> {
  const m = await montar(caminho, op, true)
  let resposta: Response
  let texto: string | null = null
  try {
    resposta = await globalThis.fetch(m.endereco, m.init)
    // The limit covers the body too: a body that stalls is the server not answering.
    if (resposta.ok && resposta.status !== 204 && resposta.status !== 205) texto = await resposta.clone().text()
  } catch (falha) {
    void logger.request(m.contexto, falha)
    return respostaApi<T>(true, textoDoTransporte(falha, m.limiteMs), 0)
  }
  if (!resposta.ok) {
    const msg = await mensagemDeErro(resposta)
    void logger.request(m.contexto, `${resposta.status} — ${msg}`)
    return respostaApi<T>(true, msg, resposta.status)
  }
  if (resposta.status === 204 || resposta.status === 205) return respostaApi<T>(false, '', resposta.status)
  try {
    return respostaApi<T>(false, '', resposta.status, JSON.parse(texto ?? '') as T)
  } catch (falha) {
    void logger.request(m.contexto, 'resposta ilegível — ' + textoDoErro(falha))
    return respostaApi<T>(true, 'O servidor respondeu num formato inesperado.', resposta.status)
  }
}

export const clienteHttp = {
  fetch: fetchApi,
  fetchRaw,
  /** The channel token the back office expects on sign-in requests (from the host). */
  canalToken: (): Promise<string> => invocar<string>('canal_token'),
}
