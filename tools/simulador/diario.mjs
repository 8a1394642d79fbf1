// The journal of every request the simulator received, for tests to read back: what was
// sent (method, path as sent, headers, body text) and how it ended.
export function criarDiario() {
  const entradas = []
  return {
    registrar(entrada) {
      entradas.push(entrada)
      return entrada
    },
    lista: () => [...entradas],
    /** Entries whose path (without query) equals `caminho`, optionally for one method. */
    de: (caminho, metodo) =>
      entradas.filter((e) => e.caminho.split('?')[0] === caminho && (!metodo || e.metodo === metodo)),
    limpar() {
      entradas.length = 0
    },
  }
}
