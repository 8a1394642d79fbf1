// Campaign prices for the group of lines assigned to one campaign: percentage, fixed
// price, progressive bands and take-n-pay-m, with a group discount apportioned to the
// lines in whole cents by largest remainder.
//
// The assignment search prices thousands of groups for one sale, so the arithmetic runs on
// exact scaled integers read once per line: every quantity of the sale at one scale, every
// price at another (never below the 7 places of a unit price). The text functions at the
// end read their lines the same way and write the results back as decimal texts.

import { casasMaximasUnitario, fixarCasas } from '../shell/decimais'
import { dividir, subtrair, valorOuZero } from './contas'
import type { Regra } from './campanhas'

export interface LinhaDoGrupo {
  chave: string
  cheio: string
  quantidade: string
}

/** Places of the scaled quantities (q) and prices (p, at least 7). */
export interface Escalas {
  q: number
  p: number
}

const potencias: bigint[] = []
export const dez = (n: number): bigint => (potencias[n] ??= 10n ** BigInt(n))

export const casasDe = (v: unknown): number => (valorOuZero(v).split('.')[1] ?? '').length
/** A value as an integer at a scale of at least its own places. */
export const escalado = (v: unknown, casas: number): bigint => BigInt(fixarCasas(valorOuZero(v), casas).join(''))

/** v at scale `de`, rounded half away from zero to scale `para`. */
export function arredondar(v: bigint, de: number, para: number): bigint {
  if (para >= de) return v * dez(para - de)
  const d = dez(de - para)
  const m = v < 0n ? -v : v
  let r = m / d
  if ((m % d) * 2n >= d) r += 1n
  return v < 0n ? -r : r
}

/**
 * The amounts (at `casas` > 2 places) that round, half away from zero, to fewer cents than
 * m are exactly those below this one.
 */
export function abaixoDosCentavos(m: bigint, casas: number): bigint {
  const d = dez(casas - 2)
  const meio = d / 2n
  return m > 0n ? m * d - meio : m * d - meio + 1n
}

/** a (scale sa) compared with b (scale sb): −1, 0 or 1. */
function compararEscalados(a: bigint, sa: number, b: bigint, sb: number): number {
  const x = sa >= sb ? a : a * dez(sb - sa)
  const y = sb >= sa ? b : b * dez(sa - sb)
  return x < y ? -1 : x > y ? 1 : 0
}

/** A line read into integers: quantity at e.q, full price at e.p, amounts derived from them. */
export interface LinhaEscalada {
  q: bigint
  c: bigint
  /** Whole units of the quantity (truncated) and what is left of it, at e.q. */
  inteiras: bigint
  fracao: bigint
  /** q × c exactly, at e.q + e.p. */
  valor: bigint
  /** q × c and c × whole units, in cents. */
  montante: bigint
  pesoInteiras: bigint
  /** Rank of the line by full price among the lines it is priced with (ties in any order). */
  ordem: number
  /**
   * The same values as plain numbers, exact while `pequena` (every one a safe integer): the
   * search prices thousands of groups and plain integers are far cheaper than BigInt.
   */
  pequena: boolean
  /** Whole units counted for unit rules (none for a negative quantity), and the whole part itself. */
  unidades: number
  inteirasN: number
  cN: number
  qN: number
  valorN: number
  montanteN: number
  pesoN: number
}

const LIMITE = BigInt(Number.MAX_SAFE_INTEGER)
const seguro = (v: bigint): boolean => v <= LIMITE && v >= -LIMITE

export function escalarLinha(cheio: unknown, quantidade: unknown, e: Escalas): LinhaEscalada {
  const q = escalado(quantidade, e.q)
  const c = escalado(cheio, e.p)
  const inteiras = q / dez(e.q)
  const valor = q * c
  const montante = arredondar(valor, e.q + e.p, 2)
  const pesoInteiras = arredondar(c * inteiras, e.p, 2)
  return {
    q,
    c,
    inteiras,
    fracao: q - inteiras * dez(e.q),
    valor,
    montante,
    pesoInteiras,
    ordem: 0,
    pequena: seguro(q) && seguro(c) && seguro(valor) && seguro(montante) && seguro(pesoInteiras),
    unidades: inteiras > 0n ? Number(inteiras) : 0,
    inteirasN: Number(inteiras),
    cN: Number(c),
    qN: Number(q),
    valorN: Number(valor),
    montanteN: Number(montante),
    pesoN: Number(pesoInteiras),
  }
}

/** Sets each line's rank by full price. */
export function ordenarPorPreco(linhas: readonly LinhaEscalada[]): void {
  const idx = linhas.map((_, i) => i).sort((a, b) => (linhas[a].c < linhas[b].c ? -1 : linhas[a].c > linhas[b].c ? 1 : a - b))
  idx.forEach((i, k) => (linhas[i].ordem = k))
}

// A rule's own numbers, read once per rule object.

interface Faixa {
  quantidade: bigint
  casas: number
  /** The percentage at the rule's band scale. */
  percentual: bigint
  /** (100 − percentage) ÷ 100 to 6 places. */
  fator: bigint
}

interface RegraLida {
  minimo: { valor: bigint; casas: number } | null
  /** Percentage: (100 − p) ÷ 100 to 6 places. Fixed price: the price to 7 places. */
  fator: bigint
  fixo: bigint
  faixas: Faixa[]
  casasFaixas: number
  /** Σ of the band percentages of units 1..k, per k (extended as groups grow). */
  somaFaixas: bigint[]
}

const lidas = new WeakMap<Regra, RegraLida>()

const fatorDe = (percentual: unknown): bigint => BigInt(dividir(subtrair('100', percentual), '100', 6).replace('.', ''))

function lerRegra(regra: Regra): RegraLida {
  let r = lidas.get(regra)
  if (r) return r
  const casasMinimo = regra.valor_minimo ? casasDe(regra.valor_minimo) : 0
  r = {
    minimo: regra.valor_minimo ? { valor: escalado(regra.valor_minimo, casasMinimo), casas: casasMinimo } : null,
    fator: regra.tipo === 'percentual' ? fatorDe(regra.percentual) : 0n,
    fixo: regra.tipo === 'preco_fixo' ? escalado(regra.valor, casasMaximasUnitario) : 0n,
    faixas: [],
    casasFaixas: 0,
    somaFaixas: [0n],
  }
  if (regra.tipo === 'progressivo') {
    r.casasFaixas = regra.faixas.reduce((m, f) => Math.max(m, casasDe(f.percentual)), 0)
    r.faixas = regra.faixas.map((f) => {
      const casas = casasDe(f.quantidade)
      return { quantidade: escalado(f.quantidade, casas), casas, percentual: escalado(f.percentual, r!.casasFaixas), fator: fatorDe(f.percentual) }
    })
  }
  lidas.set(regra, r)
  return r
}

/** The band of a count of whole units: the last band whose quantity ≤ n, or none. */
function faixaPara(r: RegraLida, n: bigint): Faixa | null {
  let achada: Faixa | null = null
  for (const f of r.faixas) if (f.quantidade <= n * dez(f.casas)) achada = f
  return achada
}

/** Σ of the band percentages of units a+1..b (scale r.casasFaixas). */
function somaDasFaixas(r: RegraLida, a: number, b: number): bigint {
  const s = r.somaFaixas
  for (let k = s.length; k <= b; k++) s.push(s[k - 1] + (faixaPara(r, BigInt(k))?.percentual ?? 0n))
  return s[b] - s[a]
}

/** The lines by full price (insertion: groups are small, and cheaper so than the built-in sort). */
function porPreco(linhas: readonly LinhaEscalada[]): LinhaEscalada[] {
  const r: LinhaEscalada[] = new Array(linhas.length)
  for (let i = 0; i < linhas.length; i++) {
    const l = linhas[i]
    let k = i
    while (k > 0 && r[k - 1].ordem > l.ordem) {
      r[k] = r[k - 1]
      k--
    }
    r[k] = l
  }
  return r
}
const unidades = (l: LinhaEscalada): number => l.unidades

/** The group's new total in cents under a band rule, or null when it gives no discount. */
function centavosProgressivo(regra: Extract<Regra, { tipo: 'progressivo' }>, r: RegraLida, linhas: readonly LinhaEscalada[], total: bigint, e: Escalas): bigint | null {
  let nN = 0
  let pequenas = true
  for (const l of linhas) {
    nN += l.inteirasN
    pequenas &&= l.pequena
  }
  let n: bigint
  if (pequenas) n = BigInt(nN)
  else {
    n = 0n
    for (const l of linhas) n += l.inteiras
  }
  const daContagem = faixaPara(r, n)
  if (regra.aplica_em === 'todas') {
    if (!daContagem || daContagem.percentual <= 0n) return null
    return arredondar(total * daContagem.fator, e.q + e.p + 6, 2)
  }
  // Units from the cheapest up, each at the band of its rank; fractions at the band of the
  // whole count. Every term is price × (100 − band) at scale p + q + bands, and × 0.01.
  const cem = 100n * dez(r.casasFaixas)
  const fracoes = cem - (daContagem?.percentual ?? 0n)
  const ordenadas = porPreco(linhas)
  let novo = 0n
  let antes = 0
  for (const l of ordenadas) {
    const u = unidades(l)
    if (u > 0) novo += l.c * (BigInt(u) * cem - somaDasFaixas(r, antes, antes + u)) * dez(e.q)
    antes += u
    if (l.fracao !== 0n) novo += l.c * l.fracao * fracoes
  }
  const escala = e.p + e.q + r.casasFaixas + 2
  if (novo >= total * dez(r.casasFaixas + 2)) return null
  return arredondar(novo, escala, 2)
}

/** The group's new total in cents under take-n-pay-m, or null when it gives no discount. */
function centavosLevePague(regra: Extract<Regra, { tipo: 'leve_pague' }>, linhas: readonly LinhaEscalada[], total: bigint, e: Escalas): bigint | null {
  // Whole units from the dearest down; the cheapest way to pay for every unit from u on,
  // each take-n either paying its dearest or its cheapest m units.
  const ordenadas = porPreco(linhas)
  let N = 0
  let pequenos = true
  let maior = 0
  for (const l of ordenadas) {
    N += unidades(l)
    pequenos &&= l.pequena
    if (pequenos) maior = Math.max(maior, Math.abs(l.cN))
  }
  // Every sum of unit prices stays a safe integer: plain numbers.
  if (pequenos && 2 * maior * (N + 1) <= Number.MAX_SAFE_INTEGER) {
    const precos: number[] = []
    for (let k = ordenadas.length - 1; k >= 0; k--) for (let u = unidades(ordenadas[k]); u > 0; u--) precos.push(ordenadas[k].cN)
    const cauda: number[] = new Array(N + 1)
    cauda[N] = 0
    for (let u = N - 1; u >= 0; u--) cauda[u] = precos[u] + cauda[u + 1]
    const melhor: number[] = new Array(N + 1)
    melhor[N] = 0
    for (let u = N - 1; u >= 0; u--) {
      let m = cauda[u]
      for (const par of regra.pares) {
        if (u + par.leve > N) continue
        const inicio = regra.cobra === 'maior_valor' ? u : u + par.leve - par.pague
        const custo = melhor[u + par.leve] + cauda[inicio] - cauda[inicio + par.pague]
        if (custo < m) m = custo
      }
      melhor[u] = m
    }
    const desconto = cauda[0] - melhor[0]
    if (desconto <= 0) return null
    return arredondar(total - BigInt(desconto) * dez(e.q), e.q + e.p, 2)
  }
  const precos: bigint[] = []
  for (let k = ordenadas.length - 1; k >= 0; k--) for (let u = unidades(ordenadas[k]); u > 0; u--) precos.push(ordenadas[k].c)
  const cauda: bigint[] = new Array(N + 1)
  cauda[N] = 0n
  for (let u = N - 1; u >= 0; u--) cauda[u] = precos[u] + cauda[u + 1]
  const melhor: bigint[] = new Array(N + 1)
  melhor[N] = 0n
  for (let u = N - 1; u >= 0; u--) {
    let m = cauda[u]
    for (const par of regra.pares) {
      if (u + par.leve > N) continue
      const inicio = regra.cobra === 'maior_valor' ? u : u + par.leve - par.pague
      const custo = melhor[u + par.leve] + cauda[inicio] - cauda[inicio + par.pague]
      if (custo < m) m = custo
    }
    melhor[u] = m
  }
  const desconto = cauda[0] - melhor[0]
  if (desconto <= 0n) return null
  return arredondar(total - desconto * dez(e.q), e.q + e.p, 2)
}

/**
 * Apportions (Σ line amounts − new total) in cents over the lines by weight, largest
 * remainder first. A share never passes its line's amount: the excess moves to the
 * earlier lines that still have room (then to later ones), so no line goes negative.
 * Answers each line's price at scale e.p.
 */
export function ratearEscalado(linhas: readonly LinhaEscalada[], novoTotal: bigint, pesoPorInteiras: boolean, e: Escalas): bigint[] {
  const precos = ratearPequeno(linhas, novoTotal, pesoPorInteiras, e)
  return precos ? precos.map(BigInt) : ratearLargo(linhas, novoTotal, pesoPorInteiras, e)
}

/** The apportioning on plain numbers; null when some product could pass the safe integers. */
function ratearPequeno(linhas: readonly LinhaEscalada[], novoTotal: bigint, pesoPorInteiras: boolean, e: Escalas): number[] | null {
  if (e.p !== casasMaximasUnitario || !seguro(novoTotal)) return null
  const n = linhas.length
  let somaPesos = 0
  let D = -Number(novoTotal)
  let grandeza = Math.abs(D)
  let grandezaPesos = 0
  for (const l of linhas) {
    if (!l.pequena) return null
    const w = pesoPorInteiras ? l.pesoN : l.montanteN
    somaPesos += w
    grandezaPesos += Math.abs(w)
    D += l.montanteN
    grandeza += Math.abs(l.montanteN)
  }
  // |D × w| ≤ grandeza × grandezaPesos, and every share ÷ quantity below stays in range.
  if (grandeza * grandezaPesos > Number.MAX_SAFE_INTEGER || grandeza * 10 ** (e.q + 5) > Number.MAX_SAFE_INTEGER) return null
  const cotas: number[] = new Array(n)
  const restos: number[] = new Array(n)
  let sobra = D
  for (let i = 0; i < n; i++) {
    const x = D * (pesoPorInteiras ? linhas[i].pesoN : linhas[i].montanteN)
    const resto = somaPesos === 0 ? 0 : x % somaPesos
    cotas[i] = somaPesos === 0 ? 0 : (x - resto) / somaPesos
    restos[i] = resto
    sobra -= cotas[i]
  }
  if (sobra > 0) {
    // Largest remainder first, the earlier line on ties (by insertion: groups are small, and
    // the built-in sort costs more than the whole apportioning on them).
    const ordem: number[] = new Array(n)
    for (let i = 0; i < n; i++) {
      let k = i
      while (k > 0 && restos[ordem[k - 1]] < restos[i]) {
        ordem[k] = ordem[k - 1]
        k--
      }
      ordem[k] = i
    }
    for (const i of ordem) {
      if (sobra <= 0) break
      cotas[i] += 1
      sobra -= 1
    }
  }
  let excesso = 0
  for (let i = 0; i < n; i++) {
    const montante = linhas[i].montanteN
    if (cotas[i] > montante) {
      excesso += cotas[i] - montante
      cotas[i] = montante
      for (let j = 0; j < i && excesso > 0; j++) {
        const folga = linhas[j].montanteN - cotas[j]
        const dar = folga < excesso ? folga : excesso
        if (dar > 0) {
          cotas[j] += dar
          excesso -= dar
        }
      }
    } else if (excesso > 0) {
      const folga = montante - cotas[i]
      const dar = folga < excesso ? folga : excesso
      cotas[i] += dar
      excesso -= dar
    }
  }
  // share ÷ 100 ÷ quantity to 7 places = share × 10^(q + 5) ÷ q, rounded half away from zero.
  const escala = 10 ** (e.q + 5)
  const precos: number[] = new Array(n)
  for (let i = 0; i < n; i++) {
    const { qN, cN } = linhas[i]
    let porUnidade = 0
    if (qN !== 0 && cotas[i] !== 0) {
      const num = Math.abs(cotas[i]) * escala
      const den = Math.abs(qN)
      const resto = num % den
      porUnidade = (num - resto) / den
      if (resto * 2 >= den) porUnidade += 1
      if (cotas[i] < 0 !== qN < 0) porUnidade = -porUnidade
    }
    if (Math.abs(cN) + Math.abs(porUnidade) > Number.MAX_SAFE_INTEGER) return null
    precos[i] = cN - porUnidade
  }
  return precos
}

function ratearLargo(linhas: readonly LinhaEscalada[], novoTotal: bigint, pesoPorInteiras: boolean, e: Escalas): bigint[] {
  const n = linhas.length
  const cotas: bigint[] = new Array(n)
  const restos: bigint[] = new Array(n)
  let somaPesos = 0n
  let D = -novoTotal
  for (const l of linhas) {
    somaPesos += pesoPorInteiras ? l.pesoInteiras : l.montante
    D += l.montante
  }
  let sobra = D
  for (let i = 0; i < n; i++) {
    const w = pesoPorInteiras ? linhas[i].pesoInteiras : linhas[i].montante
    cotas[i] = somaPesos === 0n ? 0n : (D * w) / somaPesos
    restos[i] = somaPesos === 0n ? 0n : (D * w) % somaPesos
    sobra -= cotas[i]
  }
  if (sobra > 0n) {
    const ordem: number[] = []
    for (let i = 0; i < n; i++) ordem.push(i)
    ordem.sort((a, b) => (restos[b] > restos[a] ? 1 : restos[b] < restos[a] ? -1 : a - b))
    for (const i of ordem) {
      if (sobra <= 0n) break
      cotas[i] += 1n
      sobra -= 1n
    }
  }
  let excesso = 0n
  for (let i = 0; i < n; i++) {
    const montante = linhas[i].montante
    if (cotas[i] > montante) {
      excesso += cotas[i] - montante
      cotas[i] = montante
      for (let j = 0; j < i && excesso > 0n; j++) {
        const folga = linhas[j].montante - cotas[j]
        const dar = folga < excesso ? folga : excesso
        if (dar > 0n) {
          cotas[j] += dar
          excesso -= dar
        }
      }
    } else if (excesso > 0n) {
      const folga = montante - cotas[i]
      const dar = folga < excesso ? folga : excesso
      cotas[i] += dar
      excesso -= dar
    }
  }
  // Each price is the full price less share ÷ quantity to 7 places, written to 7 places.
  const acima = dez(e.p - casasMaximasUnitario)
  const precos: bigint[] = new Array(n)
  for (let i = 0; i < n; i++) {
    const { q, c } = linhas[i]
    let porUnidade = 0n
    if (q !== 0n && cotas[i] !== 0n) {
      const num = (cotas[i] < 0n ? -cotas[i] : cotas[i]) * dez(e.q + casasMaximasUnitario)
      const den = 100n * (q < 0n ? -q : q)
      porUnidade = num / den
      if ((num % den) * 2n >= den) porUnidade += 1n
      if (cotas[i] < 0n !== q < 0n) porUnidade = -porUnidade
    }
    precos[i] = arredondar(c - porUnidade * acima, e.p, casasMaximasUnitario) * acima
  }
  return precos
}

/** The group's amount before any campaign (Σ quantity × full price, at e.q + e.p). */
export function valorDoGrupo(linhas: readonly LinhaEscalada[]): bigint {
  let total = 0n
  for (const l of linhas) total += l.valor
  return total
}

/** Whether the rule's minimum lets a group of this amount (at e.q + e.p) take part. */
export function atingeMinimo(regra: Regra, total: bigint, e: Escalas): boolean {
  const m = lerRegra(regra).minimo
  return !m || compararEscalados(total, e.q + e.p, m.valor, m.casas) >= 0
}

/** The least amount at `casas` places that reaches the rule's minimum; null when it has none. */
export function minimoNaEscala(regra: Regra, casas: number): bigint | null {
  const m = lerRegra(regra).minimo
  if (!m) return null
  if (m.casas <= casas) return m.valor * dez(casas - m.casas)
  const d = dez(m.casas - casas)
  const q = m.valor / d
  return m.valor > 0n && q * d !== m.valor ? q + 1n : q
}

/** The price of one line under a percentage or fixed-price rule, at e.p (its own, whatever the group). */
export function precoProprio(regra: Extract<Regra, { tipo: 'percentual' | 'preco_fixo' }>, l: LinhaEscalada, e: Escalas): bigint {
  const r = lerRegra(regra)
  const acima = dez(e.p - casasMaximasUnitario)
  if (regra.tipo === 'preco_fixo') return r.fixo * acima
  return arredondar(l.c * r.fator, e.p + 6, casasMaximasUnitario) * acima
}

/** Prices (at e.p, in the lines' order) of the group's lines under a rule; null when it gives none. */
export function precosEscalados(regra: Regra, linhas: readonly LinhaEscalada[], e: Escalas): bigint[] | null {
  if (linhas.length === 0) return null
  const total = valorDoGrupo(linhas)
  if (!atingeMinimo(regra, total, e)) return null
  switch (regra.tipo) {
    case 'percentual':
    case 'preco_fixo':
      return linhas.map((l) => precoProprio(regra, l, e))
    case 'progressivo': {
      const novo = centavosProgressivo(regra, lerRegra(regra), linhas, total, e)
      return novo === null ? null : ratearEscalado(linhas, novo, false, e)
    }
    case 'leve_pague': {
      const novo = centavosLevePague(regra, linhas, total, e)
      return novo === null ? null : ratearEscalado(linhas, novo, true, e)
    }
  }
}

/**
 * The same prices as plain numbers, for lines that are all `pequena` in a group whose
 * amount is a safe integer (the prices then are too: none passes twice its full price).
 */
export function precosEmNumeros(regra: Regra, linhas: readonly LinhaEscalada[], e: Escalas, valorN: number): number[] | null {
  if (linhas.length === 0) return null
  const total = BigInt(valorN)
  if (!atingeMinimo(regra, total, e)) return null
  let novo: bigint | null
  let porInteiras = false
  switch (regra.tipo) {
    case 'percentual':
    case 'preco_fixo':
      return linhas.map((l) => Number(precoProprio(regra, l, e)))
    case 'progressivo':
      novo = centavosProgressivo(regra, lerRegra(regra), linhas, total, e)
      break
    case 'leve_pague':
      novo = centavosLevePague(regra, linhas, total, e)
      porInteiras = true
      break
  }
  if (novo === null) return null
  return ratearPequeno(linhas, novo, porInteiras, e) ?? ratearLargo(linhas, novo, porInteiras, e).map(Number)
}

// The same on decimal texts.

/** The scales that hold these lines' quantities and prices exactly. */
export function escalasDe(linhas: readonly { cheio: unknown; quantidade: unknown }[], ...outros: unknown[]): Escalas {
  let q = 0
  let p = casasMaximasUnitario
  for (const l of linhas) {
    q = Math.max(q, casasDe(l.quantidade))
    p = Math.max(p, casasDe(l.cheio))
  }
  for (const v of outros) p = Math.max(p, casasDe(v))
  return { q, p }
}

function lerLinhas(linhas: readonly LinhaDoGrupo[], e: Escalas): LinhaEscalada[] {
  const lidas = linhas.map((l) => escalarLinha(l.cheio, l.quantidade, e))
  ordenarPorPreco(lidas)
  return lidas
}

/** An integer at a scale as decimal text with exactly those places. */
export function textoEscalado(v: bigint, casas: number): string {
  const neg = v < 0n
  const s = (neg ? -v : v).toString().padStart(casas + 1, '0')
  const corpo = casas > 0 ? s.slice(0, -casas) + '.' + s.slice(-casas) : s
  return neg ? '-' + corpo : corpo
}

/** A unit price at scale e.p (a whole number of 7-place units) as its 7-place text. */
export const textoDePreco = (v: bigint, e: Escalas): string => textoEscalado(v / dez(e.p - casasMaximasUnitario), casasMaximasUnitario)

/** Money text of whole cents. */
const textoDeCentavos = (c: bigint): string => textoEscalado(c, 2)

function mapaDePrecos(linhas: readonly LinhaDoGrupo[], precos: bigint[] | null, e: Escalas): Map<string, string> {
  const m = new Map<string, string>()
  if (precos) linhas.forEach((l, i) => m.set(l.chave, textoDePreco(precos[i], e)))
  return m
}

const totalNaEscala = (total: string, e: Escalas): bigint => escalado(total, e.q + e.p)

/** New total, to the cent, of a group of this amount under a progressive rule; null when it gives no discount. */
export function totalProgressivo(regra: Extract<Regra, { tipo: 'progressivo' }>, linhas: LinhaDoGrupo[], totalDoGrupo: string): string | null {
  const e = escalasDe(linhas, totalDoGrupo)
  const novo = centavosProgressivo(regra, lerRegra(regra), lerLinhas(linhas, e), totalNaEscala(totalDoGrupo, e), e)
  return novo === null ? null : textoDeCentavos(novo)
}

/** New total, to the cent, of a group of this amount under take-n-pay-m; null when it gives no discount. */
export function totalLevePague(regra: Extract<Regra, { tipo: 'leve_pague' }>, linhas: LinhaDoGrupo[], totalDoGrupo: string): string | null {
  const e = escalasDe(linhas, totalDoGrupo)
  const novo = centavosLevePague(regra, lerLinhas(linhas, e), totalNaEscala(totalDoGrupo, e), e)
  return novo === null ? null : textoDeCentavos(novo)
}

/** Apportions a group discount down to `novoTotal` (money text) over the lines; their 7-place prices. */
export function ratearDesconto(linhas: LinhaDoGrupo[], novoTotal: string, pesoPorInteiros: boolean): Map<string, string> {
  const e = escalasDe(linhas)
  return mapaDePrecos(linhas, ratearEscalado(lerLinhas(linhas, e), arredondar(escalado(novoTotal, casasDe(novoTotal)), casasDe(novoTotal), 2), pesoPorInteiros, e), e)
}

/** Prices of the group's lines under a rule; an empty map when the rule gives none. */
export function precoNaCampanha(regra: Regra, linhas: LinhaDoGrupo[]): Map<string, string> {
  const e = escalasDe(linhas)
  return mapaDePrecos(linhas, precosEscalados(regra, lerLinhas(linhas, e), e), e)
}
