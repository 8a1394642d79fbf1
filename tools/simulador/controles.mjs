// Test controls: faults to inject into the next requests that match. Each injection is
// used once, in the order given. Kinds: `atrasoMs` (answer late, then normally, or with
// the injected answer), `status` + `corpo` (an error or any answer, JSON unless `texto`
// is given), `texto` (a raw body, by default a 200 that is not JSON), `derrubar` (close
// the connection without answering).
const REGRAS_PADRAO = { validadeTokenS: 6 * 3600, expFixo: null }

export function criarControles() {
  let fila = []
  const regras = { ...REGRAS_PADRAO }

  function combina(inj, metodo, caminho) {
    if (inj.metodo && inj.metodo !== metodo) return false
    if (!inj.caminho) return true
    const semQuery = caminho.split('?')[0]
    return inj.caminho instanceof RegExp ? inj.caminho.test(semQuery) : inj.caminho === semQuery
  }

  return {
    injetar(injecao) {
      fila.push({ ...injecao })
    },
    tomar(metodo, caminho) {
      const i = fila.findIndex((inj) => combina(inj, metodo, caminho))
      if (i < 0) return null
      const [inj] = fila.splice(i, 1)
      return inj
    },
    /** Lifetime of the tokens issued from now on; `exp` fixes their expiry instead. */
    validadeDoToken(segundos, exp = null) {
      regras.validadeTokenS = segundos
      regras.expFixo = exp
    },
    regras,
    limpar() {
      fila = []
      Object.assign(regras, REGRAS_PADRAO)
    },
  }
}
