// The campaign group prices written directly on decimal texts: the slow, plain form of
// venda/precoCampanha.ts, kept for the tests as the answer the scaled-integer prices must give.

import { fixarCasas } from '../shell/decimais'
import { centavos, comparar, dividir, multiplicar, parteInteira, r2, r7, somar, subtrair, valorOuZero } from '../venda/contas'
import type { Regra } from '../venda/campanhas'

export interface LinhaDoGrupo {
  chave: string
  cheio: string
  quantidade: string
}

/** Band percentage for a count of whole units: the last band whose quantity ≤ k. */
function faixaPara(faixas: { quantidade: string; percentual: string }[], k: string): string {
  let p = '0'
  for (const f of faixas) if (comparar(f.quantidade, k) <= 0) p = f.percentual
  return p
}

const comDesconto = (valor: string, percentual: string): string => multiplicar(multiplicar(valor, subtrair('100', percentual)), '0.01')

// The same few unit prices and bands come back for every group the search tries.
const faixasPorUnidade = new WeakMap<object, string[]>()
function faixaDaUnidade(faixas: { quantidade: string; percentual: string }[], k: number): string {
  let m = faixasPorUnidade.get(faixas)
  if (!m) faixasPorUnidade.set(faixas, (m = []))
  return (m[k] ??= faixaPara(faixas, String(k)))
}
const descontados = new Map<string, string>()
function comDescontoGuardado(valor: string, percentual: string): string {
  const chave = valor + '|' + percentual
  let v = descontados.get(chave)
  if (v === undefined) {
    if (descontados.size >= 50000) descontados.clear()
    v = comDesconto(valor, percentual)
    descontados.set(chave, v)
  }
  return v
}

function unidadesInteiras(linhas: LinhaDoGrupo[]): { preco: string; indice: number }[] {
  const u: { preco: string; indice: number }[] = []
  linhas.forEach((l, indice) => {
    const n = Number(parteInteira(l.quantidade))
    for (let i = 0; i < n; i++) u.push({ preco: l.cheio, indice })
  })
  return u
}

// The search prices thousands of groups, so unit prices are compared and summed as whole
// numbers at the group's largest scale: exact, and the same order as comparing the texts.
const casasDe = (v: string): number => (valorOuZero(v).split('.')[1] ?? '').length
const escalaDoGrupo = (linhas: LinhaDoGrupo[]): number => linhas.reduce((m, l) => Math.max(m, casasDe(l.cheio)), 0)
const inteiroNaEscala = (v: string, casas: number): bigint => BigInt(fixarCasas(valorOuZero(v), casas).join(''))

function textoNaEscala(v: bigint, casas: number): string {
  const neg = v < 0n
  const s = (neg ? -v : v).toString().padStart(casas + 1, '0')
  const corpo = casas > 0 ? s.slice(0, -casas) + '.' + s.slice(-casas) : s
  return neg ? '-' + corpo : corpo
}

/** Units sorted by price (stable, so equal prices keep the lines' order). */
function unidadesOrdenadas(linhas: LinhaDoGrupo[], decrescente: boolean): { preco: string; indice: number; valor: bigint }[] {
  const casas = escalaDoGrupo(linhas)
  const valores = linhas.map((l) => inteiroNaEscala(l.cheio, casas))
  const u = unidadesInteiras(linhas).map((x) => ({ ...x, valor: valores[x.indice] }))
  return u.sort((a, b) => {
    const d = decrescente ? b.valor - a.valor : a.valor - b.valor
    return d < 0n ? -1 : d > 0n ? 1 : 0
  })
}

const fracao = (q: string): string => subtrair(q, parteInteira(q))

/** New group total of a progressive rule, or null when it gives no discount. */
export function totalProgressivo(regra: Extract<Regra, { tipo: 'progressivo' }>, linhas: LinhaDoGrupo[], totalDoGrupo: string): string | null {
  const n = somar(...linhas.map((l) => parteInteira(l.quantidade)))
  if (regra.aplica_em === 'todas') {
    const p = faixaPara(regra.faixas, n)
    if (comparar(p, '0') <= 0) return null
    return multiplicar(totalDoGrupo, dividir(subtrair('100', p), '100', 6))
  }
  const unidades = unidadesOrdenadas(linhas, false)
  const partes = unidades.map((u, i) => comDescontoGuardado(u.preco, faixaDaUnidade(regra.faixas, i + 1)))
  const pn = faixaPara(regra.faixas, n)
  for (const l of linhas) partes.push(comDesconto(multiplicar(l.cheio, fracao(l.quantidade)), pn))
  const novo = somar(...partes)
  return comparar(novo, totalDoGrupo) < 0 ? novo : null
}

/** New group total of a take-n-pay-m rule, or null when it gives no discount. */
export function totalLevePague(regra: Extract<Regra, { tipo: 'leve_pague' }>, linhas: LinhaDoGrupo[], totalDoGrupo: string): string | null {
  const casas = escalaDoGrupo(linhas)
  const precos = unidadesOrdenadas(linhas, true).map((u) => u.valor)
  const N = precos.length
  // Sums from each unit to the end, and the best price from each unit on.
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
      let custo = melhor[u + par.leve]
      for (let k = inicio; k < inicio + par.pague; k++) custo += precos[k]
      if (custo < m) m = custo
    }
    melhor[u] = m
  }
  if (cauda[0] - melhor[0] <= 0n) return null
  const desconto = textoNaEscala(cauda[0] - melhor[0], casas)
  return subtrair(totalDoGrupo, desconto)
}

/**
 * Apportions (Σ line amounts − new total) in cents over the lines by weight, largest
 * remainder first. A share never passes its line's amount: the excess moves to the
 * earlier lines that still have room (then to later ones), so no line goes negative.
 */
export function ratearDesconto(linhas: LinhaDoGrupo[], novoTotal: string, pesoPorInteiros: boolean): Map<string, string> {
  const montantes = linhas.map((l) => centavos(multiplicar(l.quantidade, l.cheio)))
  const pesos = pesoPorInteiros ? linhas.map((l) => centavos(multiplicar(l.cheio, parteInteira(l.quantidade)))) : montantes
  const somaPesos = pesos.reduce((a, b) => a + b, 0n)
  const D = montantes.reduce((a, b) => a + b, 0n) - centavos(novoTotal)
  const cotas = pesos.map((w) => (somaPesos === 0n ? 0n : (D * w) / somaPesos))
  const restos = pesos.map((w) => (somaPesos === 0n ? 0n : (D * w) % somaPesos))
  let sobra = D - cotas.reduce((a, b) => a + b, 0n)
  const ordem = linhas.map((_, i) => i).sort((a, b) => (restos[b] > restos[a] ? 1 : restos[b] < restos[a] ? -1 : a - b))
  for (const i of ordem) {
    if (sobra <= 0n) break
    cotas[i] += 1n
    sobra -= 1n
  }
  let excesso = 0n
  for (let i = 0; i < cotas.length; i++) {
    if (cotas[i] > montantes[i]) {
      excesso += cotas[i] - montantes[i]
      cotas[i] = montantes[i]
      for (let j = 0; j < i && excesso > 0n; j++) {
        const folga = montantes[j] - cotas[j]
        const dar = folga < excesso ? folga : excesso
        if (dar > 0n) {
          cotas[j] += dar
          excesso -= dar
        }
      }
    } else if (excesso > 0n) {
      const folga = montantes[i] - cotas[i]
      const dar = folga < excesso ? folga : excesso
      cotas[i] += dar
      excesso -= dar
    }
  }
  const precos = new Map<string, string>()
  linhas.forEach((l, i) => {
    const cota = dividir(cotas[i].toString(), '100', 2)
    precos.set(l.chave, r7(subtrair(l.cheio, dividir(cota, l.quantidade, 7))))
  })
  return precos
}

/** Prices of the group's lines under a rule; an empty map when the rule gives none. */
export function precoNaCampanha(regra: Regra, linhas: LinhaDoGrupo[]): Map<string, string> {
  const precos = new Map<string, string>()
  if (linhas.length === 0) return precos
  const total = somar(...linhas.map((l) => multiplicar(l.cheio, l.quantidade)))
  if (regra.valor_minimo && comparar(total, regra.valor_minimo) < 0) return precos
  switch (regra.tipo) {
    case 'percentual': {
      const f = dividir(subtrair('100', regra.percentual), '100', 6)
      for (const l of linhas) precos.set(l.chave, r7(multiplicar(l.cheio, f)))
      return precos
    }
    case 'preco_fixo':
      for (const l of linhas) precos.set(l.chave, r7(regra.valor))
      return precos
    case 'progressivo': {
      const novo = totalProgressivo(regra, linhas, total)
      return novo === null ? precos : ratearDesconto(linhas, r2(novo), false)
    }
    case 'leve_pague': {
      const novo = totalLevePague(regra, linhas, total)
      return novo === null ? precos : ratearDesconto(linhas, r2(novo), true)
    }
  }
}

