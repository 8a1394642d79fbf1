// The back-office REST client: the transport with the signed-in operator's back-office
// token as a bearer, the default base and time limit, answering RespostaApi. Unlike
// `clienteHttp.fetch`, anything that keeps an answer from being usable (no token, no
// connection, a 2xx body that is not JSON) answers status 0 with the failure's own text.
import { logger } from '../shell/logger'
import { erpAuth } from '../seguranca/erpAuth'
import { contextoRequisicao } from './caminhos'
import { clienteHttp } from './clienteHttp'
import { mensagemDeErro, respostaApi, type RespostaApi } from './respostaApi'
import { textoDoErro } from './sql'

export interface OpcoesErp {
  headers?: Record<string, string>
  params?: Record<string, unknown>
}

async function chamar<T>(metodo: string, caminho: string, corpo: unknown, op: OpcoesErp = {}): Promise<RespostaApi<T>> {
  const contexto = contextoRequisicao(metodo, caminho)
  try {
    const token = await erpAuth.obterToken()
    const r = await clienteHttp.fetchRaw(caminho, {
      method: metodo,
      body: corpo,
      auth: { tipo: 'bearer', token },
      headers: op.headers,
      params: op.params,
    })
    if (!r.ok) {
      const msg = await mensagemDeErro(r)
      void logger.request(contexto, `${r.status} — ${msg}`)
      return respostaApi<T>(true, msg, r.status)
    }
    if (r.status === 204 || r.status === 205) return respostaApi<T>(false, '', r.status)
    return respostaApi<T>(false, '', r.status, JSON.parse(await r.text()) as T)
  } catch (falha) {
    void logger.request(contexto, falha)
    return respostaApi<T>(true, textoDoErro(falha, String(falha)), 0)
  }
}

export const clienteErp = {
  get: <T = unknown>(caminho: string, op?: OpcoesErp) => chamar<T>('GET', caminho, undefined, op),
  delete: <T = unknown>(caminho: string, op?: OpcoesErp) => chamar<T>('DELETE', caminho, undefined, op),
  post: <T = unknown>(caminho: string, corpo: unknown, op?: OpcoesErp) => chamar<T>('POST', caminho, corpo, op),
  put: <T = unknown>(caminho: string, corpo: unknown, op?: OpcoesErp) => chamar<T>('PUT', caminho, corpo, op),
  upload: <T = unknown>(caminho: string, formData: FormData, headers: Record<string, string> = {}) =>
    chamar<T>('POST', caminho, formData, { headers }),
}
