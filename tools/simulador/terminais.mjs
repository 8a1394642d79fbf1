// What the back office remembers about each terminal, in memory, keyed by its token:
// the documents it already took (so a repeat is recognised however it arrives), and the
// cursors of its downloads. A reset forgets every terminal, as a fresh back office would.
export function criarTerminais() {
  const porToken = new Map()

  function de(token) {
    let t = porToken.get(token)
    if (!t) {
      t = { recebidos: new Set(), cursores: {}, versao: null }
      porToken.set(token, t)
    }
    return t
  }

  return {
    de,
    tokens: () => [...porToken.keys()],
    reiniciar() {
      porToken.clear()
    },
  }
}
