// Test controls: faults to inject into the next requests that match. Each injection is
// used once, in the order given. Kinds: `atrasoMs` (answer late, then normally, or with
// the injected answer), `status` + `corpo` (an error or any answer, JSON unless `texto`
// is given), `texto` (a raw body, by default a 200 that is not JSON), `derrubar` (close
// the connection without answering), `derrubarDepois` (let the route do its work, then
// close the connection: the server committed and the terminal never hears of it).
// `depoisDe` n lets the first n matching requests through untouched; `seCorpo` (a
// function of the request's JSON body) narrows the match to the requests it accepts.
// Besides these one-shot faults an endpoint may carry a standing rule of random faults
// (`falhasAleatorias`), drawn from a seeded generator so a run can be repeated exactly.
const REGRAS_PADRAO = { validadeTokenS: 6 * 3600, expFixo: null }

/** A small seeded generator (mulberry32): the same seed gives the same faults. */
export function geradorComSemente(semente) {
  let a = semente >>> 0
  return () => {
    a = (a + 0x6d2b79f5) >>> 0
    let t = a
    t = Math.imul(t ^ (t >>> 15), t | 1)
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61)
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296
  }
}

function combina(inj, metodo, caminho, corpo) {
  if (inj.metodo && inj.metodo !== metodo) return false
  if (inj.seCorpo && !inj.seCorpo(jsonOuNulo(corpo))) return false
  if (!inj.caminho) return true
  const semQuery = caminho.split('?')[0]
  return inj.caminho instanceof RegExp ? inj.caminho.test(semQuery) : inj.caminho === semQuery
}

function jsonOuNulo(texto) {
  try {
    return JSON.parse(texto ?? '')
  } catch {
    return null
  }
}

export function criarControles() {
  let fila = []
  let aleatorias = []
  const regras = { ...REGRAS_PADRAO }

  function sortear(regra) {
    const r = regra.sortear()
    let limite = 0
    for (const [chave, falha] of [
      ['derrubarDepois', { derrubarDepois: true }],
      ['derrubar', { derrubar: true }],
      ['erro500', { status: 500, corpo: { error: true, msg: 'Falha simulada no servidor.' } }],
      ['erro4xx', { status: 422, corpo: { error: true, msg: 'Documento recusado pelo servidor.' } }],
      ['travar', { atrasoMs: regra.atrasoMs ?? 30000 }],
      ['naoJson', { texto: '<html>manutenção</html>', tipo: 'text/html' }],
    ]) {
      limite += regra[chave] ?? 0
      if (r < limite) {
        regra.contagem[chave] = (regra.contagem[chave] ?? 0) + 1
        return { ...falha, aleatoria: chave }
      }
    }
    return null
  }

  return {
    injetar(injecao) {
      fila.push({ ...injecao })
    },
    /**
     * Random faults on every request that matches: each of `derrubarDepois`, `derrubar`,
     * `erro500`, `erro4xx`, `travar` (with `atrasoMs`) and `naoJson` is a probability;
     * `semente` fixes the draws. Answers the rule, whose `contagem` counts what was drawn.
     */
    falhasAleatorias({ semente = 1, ...regra }) {
      const completa = { ...regra, sortear: geradorComSemente(semente), contagem: {} }
      aleatorias.push(completa)
      return completa
    },
    tomar(metodo, caminho, corpo) {
      const i = fila.findIndex((inj) => combina(inj, metodo, caminho, corpo) && !(inj.depoisDe > 0 && inj.depoisDe--))
      if (i >= 0) {
        const [inj] = fila.splice(i, 1)
        return inj
      }
      for (const regra of aleatorias) if (combina(regra, metodo, caminho)) return sortear(regra)
      return null
    },
    /** Lifetime of the tokens issued from now on; `exp` fixes their expiry instead. */
    validadeDoToken(segundos, exp = null) {
      regras.validadeTokenS = segundos
      regras.expFixo = exp
    },
    regras,
    limpar() {
      fila = []
      aleatorias = []
      Object.assign(regras, REGRAS_PADRAO)
    },
  }
}
