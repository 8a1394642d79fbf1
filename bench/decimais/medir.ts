// Speed of the decimal-text helpers against decimal.js on the terminal's own kind of work:
// money-sized texts in, texts out, a mix of sums, products and quotients as the cart and
// the closing do them. Both sides run the same operations on the same texts in the same
// process, in alternating rounds; the figure is decimal.js time ÷ our time (above 1: ours
// is faster). Outputs are compared too, so a fast wrong answer cannot pass.
//
// Run: bench/decimais/executar   (or from web/: node node_modules/jiti/lib/jiti-cli.mjs ../bench/decimais/medir.ts)

import { createRequire } from 'node:module'
import { dividirDecimais, multiplicarDecimais, somarDecimais } from '../../web/shell/decimais'

const exigir = createRequire(new URL('../../web/package.json', import.meta.url))
const Decimal = exigir('decimal.js') as typeof import('decimal.js').default
const D = Decimal.clone({ precision: 40, rounding: Decimal.ROUND_HALF_UP })

// LUMENO_BENCH_CURTO=1 (bench/executar-curto): small data and few rounds, figures not judged.
const curto = process.env.LUMENO_BENCH_CURTO === '1'
const N = curto ? 2000 : 20000
const RODADAS = curto ? 3 : 15

let semente = 2026
function aleatorio(): number {
  semente = (semente * 1103515245 + 12345) % 2147483648
  return semente / 2147483648
}
function texto(inteiros: number, casas: number): string {
  const i = String(Math.floor(aleatorio() * 10 ** (1 + Math.floor(aleatorio() * inteiros))))
  let f = ''
  for (let k = 0; k < casas; k++) f += String(Math.floor(aleatorio() * 10))
  return (aleatorio() < 0.1 ? '-' : '') + i + (casas ? '.' + f : '')
}

// Amounts up to 999999.99, unit prices with up to 7 places, quantities with up to 4.
const valores = Array.from({ length: N }, () => texto(6, 2))
const precos = Array.from({ length: N }, () => texto(4, Math.floor(aleatorio() * 8)))
const quantidades = Array.from({ length: N }, () => texto(3, Math.floor(aleatorio() * 5)))
const divisores = Array.from({ length: N }, () => {
  let t = texto(2, 1)
  while (/^-?0+(\.0*)?$/.test(t)) t = texto(2, 1)
  return t
})
const escala = (t: string) => (t.split('.')[1] ?? '').length

function nossos(saida: string[]): void {
  for (let i = 0; i < N; i++) {
    saida[3 * i] = somarDecimais([valores[i], precos[i]])
    saida[3 * i + 1] = multiplicarDecimais(precos[i], quantidades[i])
    saida[3 * i + 2] = dividirDecimais(valores[i], divisores[i], 2)!
  }
}

function semSinalNoZero(t: string): string {
  return t.charCodeAt(0) === 45 && !/[1-9]/.test(t) ? t.slice(1) : t
}

function referencia(saida: string[]): void {
  for (let i = 0; i < N; i++) {
    const a = valores[i]
    const p = precos[i]
    saida[3 * i] = semSinalNoZero(new D(a).plus(p).toFixed(Math.max(escala(a), escala(p))))
    saida[3 * i + 1] = semSinalNoZero(new D(p).times(quantidades[i]).toFixed(escala(p) + escala(quantidades[i])))
    saida[3 * i + 2] = semSinalNoZero(new D(a).div(divisores[i]).toFixed(2, Decimal.ROUND_HALF_UP))
  }
}

function medir(f: (s: string[]) => void, s: string[]): number {
  const t0 = process.hrtime.bigint()
  f(s)
  return Number(process.hrtime.bigint() - t0) / 1e6
}

const mediana = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]

const ours: string[] = new Array(3 * N)
const ref: string[] = new Array(3 * N)
for (let i = 0; i < 3; i++) {
  nossos(ours)
  referencia(ref)
}
const diferencas = ours.reduce((n, v, i) => (v === ref[i] ? n : n + 1), 0)

const tNossos: number[] = []
const tRef: number[] = []
for (let r = 0; r < RODADAS; r++) {
  if (r % 2 === 0) {
    tNossos.push(medir(nossos, ours))
    tRef.push(medir(referencia, ref))
  } else {
    tRef.push(medir(referencia, ref))
    tNossos.push(medir(nossos, ours))
  }
}

const mN = mediana(tNossos)
const mR = mediana(tRef)
const razao = mR / mN
console.log(`operações por rodada: ${3 * N} (soma, produto, quociente), ${RODADAS} rodadas, medianas`)
console.log(`decimais.ts: ${mN.toFixed(2)} ms   decimal.js: ${mR.toFixed(2)} ms`)
console.log(`razão decimal.js ÷ decimais.ts: ${razao.toFixed(2)} (meta: ≥ 1,00)`)
console.log(`resultados diferentes de decimal.js: ${diferencas}`)
if (diferencas > 0) process.exitCode = 2
else if (razao < 1 && !curto) process.exitCode = 1
