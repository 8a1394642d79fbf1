// Path and header texts shared by the transport and its callers.

const UUID = /\b[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}\b/g

/** Every UUID cut to its first 8 digits and "…", so logs never carry a whole terminal token. */
export function encurtarUuids(texto: string): string {
  return texto.replace(UUID, (u) => u.slice(0, 8) + '…')
}

/** The context of a request's log line: method and path as the caller gave them. */
export function contextoRequisicao(metodo: string, caminho: string): string {
  return encurtarUuids(`${metodo} ${caminho}`)
}

/** A text fit for an HTTP header: Latin-1 printable only, one line, single spaces. */
export function textoParaCabecalho(texto: string): string {
  return String(texto ?? '')
    .replace(/[^\u0020-\u007E\u00A0-\u00FF]/gu, ' ')
    .replace(/\s+/g, ' ')
    .trim()
}

/** A terminal endpoint: "/general/pdv/<token>/<ação>". */
export function caminhoPdv(token: string, acao: string): string {
  return `/general/pdv/${token}/${acao}`
}

export const CAMINHO_FULL_DDL = '/general/pdv/table/full-ddl'
export const CAMINHO_TOKEN = '/auth/token'
export const CAMINHO_UPLOAD = '/file/upload'
