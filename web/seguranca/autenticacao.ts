// Turns a request's authentication kind into its headers. The signed kind asks the host,
// which alone holds the signing key; the web side only says what to sign.
import { invocar } from '../shell/host'

export type Autenticacao =
  | { tipo: 'nenhum' }
  | { tipo: 'bearer'; token: string }
  | { tipo: 'basic'; user: string; senha: string }
  | { tipo: 'sha256' }

export interface EntradaAssinatura {
  metodo: string
  caminho: string
  corpo?: string | null
}

function base64Utf8(texto: string): string {
  const bytes = new TextEncoder().encode(texto)
  let binario = ''
  for (const b of bytes) binario += String.fromCharCode(b)
  return btoa(binario)
}

export async function cabecalhosAutenticacao(
  auth: Autenticacao,
  { metodo, caminho, corpo }: EntradaAssinatura,
): Promise<Record<string, string>> {
  switch (auth?.tipo) {
    case 'nenhum':
      return {}
    case 'bearer':
      return { Authorization: 'Bearer ' + auth.token }
    case 'basic':
      return { Authorization: 'Basic ' + base64Utf8(`${auth.user}:${auth.senha}`) }
    case 'sha256': {
      const valor = await invocar<string>('passaporte_auth', { metodo, caminho, corpo: corpo ?? null })
      return { Authorization: valor }
    }
    default:
      return {}
  }
}

/**
 * The path and query the server will see for base + caminho with `params` appended,
 * byte for byte as the request carries them (an empty "?" included); caminho itself
 * when the address does not parse.
 */
export function caminhoAssinado(
  base: string,
  caminho: string,
  params?: Record<string, unknown>,
): string {
  let url: URL
  try {
    url = new URL(base + caminho)
  } catch {
    return caminho
  }
  if (params) for (const [k, v] of Object.entries(params)) url.searchParams.append(k, String(v))
  const semFragmento = url.href.split('#')[0]
  if (url.origin !== 'null' && semFragmento.startsWith(url.origin)) return semFragmento.slice(url.origin.length)
  return url.pathname + url.search
}
