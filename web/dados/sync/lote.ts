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
  // The bytes go as they are: the channel sends a Uint8Array as the request's body, where
  // a list of numbers would take a dozen bytes of memory for each byte of the batch.
  await invocar('execute_sql_gz', { gz: new Uint8Array(await resposta.arrayBuffer()) })
}
