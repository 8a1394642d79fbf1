// The journal of every request the simulator received, for tests to read back: what was
// sent (method, path as sent, headers, body text) and how it ended; and, apart, every
// document the back office accepted, in the order it took them, with the repeats it
// refused as already received.
export function criarDiario() {
  const entradas = []
  const documentos = []
  const repetidos = []
  return {
    registrar(entrada) {
      entradas.push(entrada)
      return entrada
    },
    lista: () => [...entradas],
    /** Entries whose path (without query) equals `caminho`, optionally for one method. */
    de: (caminho, metodo) =>
      entradas.filter((e) => e.caminho.split('?')[0] === caminho && (!metodo || e.metodo === metodo)),
    aceitarDocumento(doc) {
      documentos.push(doc)
    },
    recusarRepetido(doc) {
      repetidos.push(doc)
    },
    documentos: () => [...documentos],
    repetidos: () => [...repetidos],
    limpar() {
      entradas.length = 0
      documentos.length = 0
      repetidos.length = 0
    },
  }
}
