// The assignment search as it was written over the decimal-text group prices (every move's
// groups re-priced from texts, cached by their member lists): kept for the tests as the
// answer the incremental search must give on sales too large for the plain search.

import { fixarCasas, casasMaximasUnitario } from '../shell/decimais'
import { comparar, maiorQueZero, valorOuZero } from '../venda/contas'
import type { CampanhaDoProduto, Regra } from '../venda/campanhas'
import { precoNaCampanha, type LinhaDoGrupo } from './precoCampanhaEmTexto'

import { rodadasBuscaCampanhas } from '../venda/atribuicao'

export interface LinhaParaCampanha extends LinhaDoGrupo {
  campanhas: CampanhaDoProduto[]
  alternativa?: string | null
}

type Atribuicao = (number | null)[]

/** A campaign's group after settling: the lines that stay, their prices and what they save. */
interface GrupoAssentado {
  membros: number[]
  precos: Map<string, string>
  /** Σ over the members of quantity × (campaign price − price without the campaign), scaled. */
  delta: bigint
}

const casasDe = (v: unknown): number => (valorOuZero(v).split('.')[1] ?? '').length
const escalado = (v: unknown, casas: number): bigint => BigInt(fixarCasas(valorOuZero(v), casas).join(''))

/**
 * Prices and costs of assignments. A sale's cost is the sum of its lines' amounts, and a
 * campaign's prices depend only on the lines in its group, so the search keeps every cost
 * as exact scaled integers and re-prices only the groups a move changes; each group is
 * priced and settled once per member set.
 */
class Precificador {
  private brutos = new Map<string, Map<string, string>>()
  private assentados = new Map<string, GrupoAssentado>()
  private regras = new Map<number, Regra | null>()
  private casasQtd = 0
  private casasPreco = casasMaximasUnitario
  private qtd: bigint[]
  private cheio: bigint[]
  /** Each line's amount without its campaign (the alternative, else the full price). */
  readonly fora: bigint[]
  readonly totalFora: bigint
  constructor(private linhas: LinhaParaCampanha[]) {
    for (const l of linhas) for (const c of l.campanhas) this.regras.set(c.id, c.regra)
    for (const l of linhas) {
      this.casasQtd = Math.max(this.casasQtd, casasDe(l.quantidade))
      this.casasPreco = Math.max(this.casasPreco, casasDe(l.cheio), casasDe(l.alternativa ?? l.cheio))
    }
    this.qtd = linhas.map((l) => escalado(l.quantidade, this.casasQtd))
    this.cheio = linhas.map((l) => escalado(l.cheio, this.casasPreco))
    this.fora = linhas.map((l, i) => this.montante(i, l.alternativa ?? l.cheio))
    this.totalFora = this.fora.reduce((a, b) => a + b, 0n)
  }

  private montante(i: number, preco: string): bigint {
    return this.qtd[i] * escalado(preco, this.casasPreco)
  }

  /** The campaign's prices for exactly these lines (ascending indexes). */
  precosDoGrupo(c: number, membros: number[]): Map<string, string> {
    const chave = c + ':' + membros.join(',')
    let p = this.brutos.get(chave)
    if (!p) {
      const regra = this.regras.get(c)
      if (!regra) p = new Map()
      else if ((regra.tipo === 'percentual' || regra.tipo === 'preco_fixo') && !regra.valor_minimo) {
        // Without a minimum these prices are each line's own, whatever the group.
        p = new Map()
        for (const i of membros) p.set(this.linhas[i].chave, this.precoSozinho(c, regra, i))
      } else p = precoNaCampanha(regra, membros.map((i) => this.linhas[i]))
      this.brutos.set(chave, p)
    }
    return p
  }

  private sozinhos = new Map<string, string>()
  private precoSozinho(c: number, regra: Regra, i: number): string {
    const chave = c + ':' + i
    let p = this.sozinhos.get(chave)
    if (p === undefined) {
      p = precoNaCampanha(regra, [this.linhas[i]]).get(this.linhas[i].chave)!
      this.sozinhos.set(chave, p)
    }
    return p
  }

  melhora(i: number, p: string | undefined): boolean {
    return p !== undefined && maiorQueZero(p) && comparar(p, this.linhas[i].cheio) < 0
  }

  /** Drops the lines the group's prices do not improve, until every line that stays does. */
  grupo(c: number, membros: number[]): GrupoAssentado {
    const chave = c + ':' + membros.join(',')
    let g = this.assentados.get(chave)
    if (g) return g
    let atual = membros
    for (;;) {
      const precos = this.precosDoGrupo(c, atual)
      // Prices are written with at most the search's places, so scaled integers compare exactly.
      const escalados = atual.map((i) => {
        const p = precos.get(this.linhas[i].chave)
        return p === undefined ? null : escalado(p, this.casasPreco)
      })
      const ficam = atual.filter((_, k) => escalados[k] !== null && escalados[k]! > 0n && escalados[k]! < this.cheio[atual[k]])
      if (ficam.length === atual.length) {
        let delta = 0n
        atual.forEach((i, k) => (delta += this.qtd[i] * escalados[k]! - this.fora[i]))
        g = { membros: atual, precos, delta }
        break
      }
      atual = ficam
    }
    this.assentados.set(chave, g)
    return g
  }

  /** The cost rounded to cents, half away from zero, as whole cents. */
  centavos(total: bigint): bigint {
    const casas = this.casasQtd + this.casasPreco
    if (casas <= 2) return total * 10n ** BigInt(2 - casas)
    const d = 10n ** BigInt(casas - 2)
    const m = total < 0n ? -total : total
    const c = m / d + ((m % d) * 2n >= d ? 1n : 0n)
    return total < 0n ? -c : c
  }
}

function gruposDe(a: Atribuicao): Map<number, number[]> {
  const grupos = new Map<number, number[]>()
  a.forEach((c, i) => {
    if (c === null) return
    const g = grupos.get(c)
    if (g) g.push(i)
    else grupos.set(c, [i])
  })
  return grupos
}

function inserirOrdenado(membros: number[], i: number): number[] {
  let k = 0
  while (k < membros.length && membros[k] < i) k++
  return [...membros.slice(0, k), i, ...membros.slice(k)]
}

/** A settled assignment: the groups that stay, and every line's campaign and price. */
interface Estado {
  a: Atribuicao
  grupos: Map<number, GrupoAssentado>
  total: bigint
}

function assentar(calc: Precificador, a: Atribuicao): Estado {
  const grupos = new Map<number, GrupoAssentado>()
  const final: Atribuicao = a.map(() => null)
  let total = calc.totalFora
  for (const [c, membros] of gruposDe(a)) {
    const g = calc.grupo(c, membros)
    if (g.membros.length === 0) continue
    grupos.set(c, g)
    total += g.delta
    for (const i of g.membros) final[i] = c
  }
  return { a: final, grupos, total }
}

/** A move from a settled assignment: the new member lists of the groups it changes. */
type Movimento = Map<number, number[]>

function aplicar(calc: Precificador, base: Estado, mov: Movimento): Estado {
  const a = base.a.slice()
  for (const [c, g] of base.grupos) if (mov.has(c)) for (const i of g.membros) a[i] = null
  for (const [c, membros] of mov) for (const i of membros) a[i] = c
  return assentar(calc, a)
}

/**
 * The search proper. Every neighbour is the base with either one campaign taking all its
 * lines or one line changing campaign (or leaving); each is settled, and the cheapest,
 * first found on ties, becomes the base of the next round.
 */
export function buscarAtribuicao(linhas: LinhaParaCampanha[]): { a: Atribuicao; precos: (string | undefined)[] } {
  const calc = new Precificador(linhas)

  // Prices with every line in every campaign it has, one group per campaign.
  const ordemDasCampanhas: number[] = []
  const membros = new Map<number, number[]>()
  linhas.forEach((l, i) =>
    l.campanhas.forEach((c) => {
      if (!membros.has(c.id)) {
        membros.set(c.id, [])
        ordemDasCampanhas.push(c.id)
      }
      membros.get(c.id)!.push(i)
    }),
  )
  const precoTodos = new Map<number, Map<string, string>>()
  for (const id of ordemDasCampanhas) precoTodos.set(id, calc.precosDoGrupo(id, membros.get(id)!))

  // Greedy start: the lowest improving price, higher ids first, ties keep the higher id.
  const inicial: Atribuicao = linhas.map((l, i) => {
    let escolha: number | null = null
    let melhor: string | null = null
    for (const c of [...l.campanhas].sort((a, b) => b.id - a.id)) {
      const p = precoTodos.get(c.id)!.get(l.chave)
      if (!calc.melhora(i, p)) continue
      if (l.alternativa != null && comparar(p!, l.alternativa) >= 0) continue
      if (melhor === null || comparar(p!, melhor) < 0) {
        melhor = p!
        escolha = c.id
      }
    }
    return escolha
  })

  let base = assentar(calc, inicial)
  for (let rodada = 0; rodada < rodadasBuscaCampanhas; rodada++) {
    let melhorCusto = calc.centavos(base.total)
    let vencedor = null as Movimento | null
    const membrosNaBase = (c: number): number[] => base.grupos.get(c)?.membros ?? []
    const avaliar = (mov: Movimento): void => {
      let total = base.total
      for (const [c, novos] of mov) {
        const antes = base.grupos.get(c)
        if (antes) total -= antes.delta
        total += calc.grupo(c, novos).delta
      }
      const custo = calc.centavos(total)
      if (custo < melhorCusto) {
        melhorCusto = custo
        vencedor = mov
      }
    }
    for (const id of ordemDasCampanhas) {
      const todos = membros.get(id)!
      const mov: Movimento = new Map([[id, todos]])
      const saem = new Map<number, Set<number>>()
      for (const i of todos) {
        const c = base.a[i]
        if (c === null || c === id) continue
        const s = saem.get(c)
        if (s) s.add(i)
        else saem.set(c, new Set([i]))
      }
      for (const [c, s] of saem) mov.set(c, membrosNaBase(c).filter((i) => !s.has(i)))
      avaliar(mov)
    }
    linhas.forEach((l, i) => {
      const atual = base.a[i]
      for (const escolha of [null, ...l.campanhas.map((c) => c.id)]) {
        if (escolha === atual) continue
        const mov: Movimento = new Map()
        if (atual !== null) mov.set(atual, membrosNaBase(atual).filter((k) => k !== i))
        if (escolha !== null) mov.set(escolha, inserirOrdenado(membrosNaBase(escolha), i))
        avaliar(mov)
      }
    })
    if (vencedor === null) break
    base = aplicar(calc, base, vencedor)
  }

  const precos = base.a.map((c, i) => (c === null ? undefined : base.grupos.get(c)!.precos.get(linhas[i].chave)))
  return { a: base.a, precos }
}
