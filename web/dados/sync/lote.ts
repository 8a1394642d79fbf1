// One SQL batch from the back office: the record count its header announces, and the
// native apply of its gzip bytes, which runs the script whole or not at all.
import { invocar } from '../../shell/host'

/** `X-Pdv-Registros` as a count; missing or not a number reads as 0. */
export function registrosDoLote(resposta: Response): number {
  const texto = resposta.headers.get('X-Pdv-Registros')
  if (texto === null || !/^\s*\d+\s*$/.test(texto)) return 0
  return Number(texto.trim())
}

export async function aplicarLote(resposta: Response): Promise<void> {
  const gz = new Uint8Array(await resposta.arrayBuffer())
  await invocar('execute_sql_gz', { gz: Array.from(gz) })
}
