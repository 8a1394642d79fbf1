// Toast shortcuts that carry an id, so a repeated failure replaces the toast on screen
// instead of stacking; connection, session and server failures share one id per kind.
import { toast } from '../../../shell/ui'

const PADRAO = 'Não foi possível concluir a ação.'

const tipos: Record<number, string> = { 0: 'sem-conexao', 401: 'sessao-expirada', 502: 'servidor-indisponivel', 503: 'servidor-indisponivel', 504: 'servidor-indisponivel' }

/** The toast id of a failure: its kind by status code, else the id given. */
export function idDoAviso(id: string, falha: unknown): string {
  if (falha && typeof falha === 'object' && 'statusCode' in falha) {
    const tipo = tipos[Number((falha as { statusCode: unknown }).statusCode)]
    if (tipo) return tipo
  }
  return id
}

/** The failure's own message when it has one, else the default text. */
export function textoDoAviso(falha: unknown, padrao = PADRAO): string {
  return falha instanceof Error && falha.message.trim() !== '' ? falha.message : padrao
}

export const avisos = {
  erro: (id: string, falha: unknown, padrao: string = PADRAO) => toast.error(textoDoAviso(falha, padrao), { id: idDoAviso(id, falha) }),
  invalido: (id: string, texto: string) => toast.error(texto, { id }),
  ok: (id: string, texto: string) => toast.success(texto, { id }),
  atencao: (id: string, texto: string) => toast.warning(texto, { id }),
  info: (id: string, texto: string) => toast.info(texto, { id }),
}
