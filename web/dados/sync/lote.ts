// One SQL batch from the back office: the record count its header announces, and the
// native apply of its gzip bytes, which runs the script whole or not at all.
import { invocar } from '../../shell/host'

/** `X-Pdv-Registros` as a count; missing or not a number reads as 0. */
export function registrosDoLote(resposta: Response): number {
  const texto = resposta.headers.get('X-Pdv-Registros')
  if (texto === null || !/^\s*\d+\s*$/.test(texto)) return 0
  return Number(texto.trim())
}

/** The size of the pieces the batch crosses to the host in. */
export const TAMANHO_DO_PEDACO = 2 * 1024 * 1024

export async function aplicarLote(resposta: Response): Promise<void> {
  // The body goes to the host in pieces as it arrives, and the host keeps them on disk
  // until the batch is whole: however large the batch, neither side holds it. One piece
  // travels while the next is read.
  const lote = await invocar<string>('lote_abrir')
  let entregue = false
  try {
    let enviando: Promise<unknown> | undefined
    const enviar = async (pedaco: Uint8Array) => {
      await enviando
      enviando = invocar('lote_acrescentar', { lote, gz: pedaco })
      // Seen here if reading the next piece fails first; awaited below all the same.
      enviando.catch(() => {})
    }
    let pedaco = new Uint8Array(TAMANHO_DO_PEDACO)
    let cheio = 0
    const leitor = resposta.body?.getReader()
    for (;;) {
      const lido = leitor ? await leitor.read() : { done: true as const }
      if (lido.done) break
      let resto = lido.value
      while (resto.length > 0) {
        const n = Math.min(resto.length, pedaco.length - cheio)
        pedaco.set(resto.subarray(0, n), cheio)
        cheio += n
        resto = resto.subarray(n)
        if (cheio === pedaco.length) {
          await enviar(pedaco)
          pedaco = new Uint8Array(TAMANHO_DO_PEDACO)
          cheio = 0
        }
      }
    }
    if (cheio > 0) await enviar(pedaco.subarray(0, cheio))
    await enviando
    // From here the host drops the batch itself, whatever the outcome.
    entregue = true
    await invocar('lote_aplicar', { lote })
  } finally {
    if (!entregue) await invocar('lote_descartar', { lote }).catch(() => {})
  }
}
