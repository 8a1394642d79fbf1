// The best assignment of a sale's lines to campaigns: a greedy start, then a bounded local
// search over neighbouring assignments, each settled by pricing every campaign's group
// until every assigned line really improves. Then the cashback of the campaign shown on
// each line.

import { comparar, dividir, maiorQueZero, multiplicar, parteInteira, somar, subtrair } from './contas'
import type { CampanhaDoProduto, Regra } from './campanhas'
import {
  arredondar,
  dez,
  atingeMinimo,
  escalado,
  escalarLinha,
  escalasDe,
  ordenarPorPreco,
  precoProprio,
  precosEscalados,
  textoDePreco,
  type Escalas,
  type LinhaDoGrupo,
  type LinhaEscalada,
} from './precoCampanha'

export const rodadasBuscaCampanhas = 20

export interface LinhaParaCampanha extends LinhaDoGrupo {
  campanhas: CampanhaDoProduto[]
  alternativa?: string | null
}

export interface ResultadoCampanha {
  preco: string | null
  campanha: CampanhaDoProduto
  vence: boolean
  cashback: string | null
}

type Atribuicao = (number | null)[]

/** A campaign's group after settling: the lines that stay, what they save and their prices. */
interface Grupo {
  /** Ascending line indexes. */
  membros: number[]
  /** Σ over the members of quantity × campaign price − their amount without the campaign. */
  delta: bigint
  /** Σ over the members of quantity × full price (for a minimum). */
  soma: bigint
  /** Prices by member position; null where each line's price is its own. */
  precos: bigint[] | null
  // Settled deltas of the neighbouring member sets the search asks about, by the line that
  // leaves, the line that joins, or the campaign that takes its lines. A group's deltas
  // depend only on its members, so they stay good for as long as the group does.
  sem?: Map<number, bigint>
  com?: Map<number, bigint>
  semDa?: Map<number, bigint>
}

const grupoVazio = (): Grupo => ({ membros: [], delta: 0n, soma: 0n, precos: null })

interface CampanhaNaBusca {
  id: number
  regra: Regra | null
  /** Percentage and fixed price: each line's price is its own, whatever the group. */
  porLinha: boolean
  /** Every line that has the campaign, ascending. */
  todos: number[]
  /** Per-line rules: each line's price, and its saving when the price improves (else null). */
  preco: bigint[]
  termo: (bigint | null)[]
  /** The settled group of all its lines. */
  cheio?: Grupo
}

function inserirOrdenado(membros: number[], i: number): number[] {
  let k = 0
  while (k < membros.length && membros[k] < i) k++
  return [...membros.slice(0, k), i, ...membros.slice(k)]
}

/**
 * Prices and costs of assignments. A sale's cost is the sum of its lines' amounts, and a
 * campaign's prices depend only on the lines in its group, so every cost is kept as an
 * exact scaled integer and a move is costed by the groups it changes: for percentage and
 * fixed-price rules by the moving line's own term, for the group rules by settling the
 * changed member set once and keeping its delta on the group it came from.
 */
class Precificador {
  readonly e: Escalas
  readonly esc: LinhaEscalada[]
  private fora: bigint[]
  private alternativa: (bigint | null)[]
  readonly totalFora: bigint
  readonly campanhas = new Map<number, CampanhaNaBusca>()
  /** Campaign ids in the order the lines first name them. */
  readonly ordem: number[] = []

  constructor(private linhas: LinhaParaCampanha[]) {
    this.e = escalasDe(linhas, ...linhas.map((l) => l.alternativa ?? l.cheio))
    this.esc = linhas.map((l) => escalarLinha(l.cheio, l.quantidade, this.e))
    ordenarPorPreco(this.esc)
    this.fora = linhas.map((l, i) => this.esc[i].q * escalado(l.alternativa ?? l.cheio, this.e.p))
    this.alternativa = linhas.map((l) => (l.alternativa != null ? escalado(l.alternativa, this.e.p) : null))
    this.totalFora = this.fora.reduce((a, b) => a + b, 0n)

    const regras = new Map<number, Regra | null>()
    linhas.forEach((l, i) =>
      l.campanhas.forEach((c) => {
        regras.set(c.id, c.regra)
        let info = this.campanhas.get(c.id)
        if (!info) {
          info = { id: c.id, regra: null, porLinha: false, todos: [], preco: [], termo: [] }
          this.campanhas.set(c.id, info)
          this.ordem.push(c.id)
        }
        if (info.todos[info.todos.length - 1] !== i) info.todos.push(i)
      }),
    )
    for (const info of this.campanhas.values()) {
      const regra = regras.get(info.id) ?? null
      info.regra = regra
      if (regra && (regra.tipo === 'percentual' || regra.tipo === 'preco_fixo')) {
        info.porLinha = true
        for (const i of info.todos) {
          const p = precoProprio(regra, this.esc[i], this.e)
          info.preco[i] = p
          info.termo[i] = this.melhora(i, p) ? this.esc[i].q * p - this.fora[i] : null
        }
      }
    }
  }

  melhora(i: number, p: bigint | undefined): boolean {
    return p !== undefined && p > 0n && p < this.esc[i].c
  }

  /** Whether the price is below the line's price without campaigns. */
  abaixoDaAlternativa(i: number, p: bigint): boolean {
    const alt = this.alternativa[i]
    return alt === null || p < alt
  }

  private soma(membros: readonly number[]): bigint {
    let s = 0n
    for (const i of membros) s += this.esc[i].valor
    return s
  }

  /** The campaign's prices for exactly these lines, unsettled (by member position; null for none). */
  precosDoGrupo(c: CampanhaNaBusca, membros: readonly number[]): (bigint | undefined)[] | null {
    if (!c.regra) return null
    if (c.porLinha) return atingeMinimo(c.regra, this.soma(membros), this.e) ? membros.map((i) => c.preco[i]) : null
    return precosEscalados(c.regra, membros.map((i) => this.esc[i]), this.e)
  }

  /** Drops the lines the group's prices do not improve, until every line that stays does. */
  assentar(c: CampanhaNaBusca, membros: number[]): Grupo {
    if (!c.regra) return grupoVazio()
    if (c.porLinha) {
      const ficam = membros.filter((i) => c.termo[i] !== null)
      const soma = this.soma(ficam)
      if (!atingeMinimo(c.regra, this.soma(membros), this.e) || !atingeMinimo(c.regra, soma, this.e)) return grupoVazio()
      let delta = 0n
      for (const i of ficam) delta += c.termo[i]!
      return { membros: ficam, delta, soma, precos: null }
    }
    let atual = membros
    for (;;) {
      const precos = precosEscalados(c.regra, atual.map((i) => this.esc[i]), this.e)
      const ficam = precos ? atual.filter((i, k) => this.melhora(i, precos[k])) : []
      if (ficam.length === atual.length) {
        let delta = 0n
        atual.forEach((i, k) => (delta += this.esc[i].q * precos![k] - this.fora[i]))
        return { membros: atual, delta, soma: this.soma(atual), precos }
      }
      atual = ficam
    }
  }

  /** The settled group of every line that has the campaign. */
  cheio(c: CampanhaNaBusca): Grupo {
    return (c.cheio ??= this.assentar(c, c.todos))
  }

  private comMinimo(c: CampanhaNaBusca, soma: bigint, delta: bigint): bigint {
    return atingeMinimo(c.regra!, soma, this.e) ? delta : 0n
  }

  /** Delta of the settled group without line i (a member). */
  semLinha(c: CampanhaNaBusca, g: Grupo, i: number): bigint {
    if (c.porLinha) return this.comMinimo(c, g.soma - this.esc[i].valor, g.delta - c.termo[i]!)
    const m = (g.sem ??= new Map())
    let d = m.get(i)
    if (d === undefined) m.set(i, (d = this.assentar(c, g.membros.filter((k) => k !== i)).delta))
    return d
  }

  /** Delta of the settled group with line i joining it. */
  comLinha(c: CampanhaNaBusca, g: Grupo, i: number): bigint {
    if (!c.regra) return 0n
    if (c.porLinha) {
      if (!atingeMinimo(c.regra, g.soma + this.esc[i].valor, this.e)) return 0n
      const t = c.termo[i]
      return t !== null ? g.delta + t : this.comMinimo(c, g.soma, g.delta)
    }
    const m = (g.com ??= new Map())
    let d = m.get(i)
    if (d === undefined) m.set(i, (d = this.assentar(c, inserirOrdenado(g.membros, i)).delta))
    return d
  }

  /** Delta of the settled group without the lines campaign `outra` takes from it. */
  semOsDa(c: CampanhaNaBusca, g: Grupo, outra: CampanhaNaBusca, saem: number[]): bigint {
    if (c.porLinha) {
      let soma = g.soma
      let delta = g.delta
      for (const i of saem) {
        soma -= this.esc[i].valor
        delta -= c.termo[i]!
      }
      return this.comMinimo(c, soma, delta)
    }
    const m = (g.semDa ??= new Map())
    let d = m.get(outra.id)
    if (d === undefined) m.set(outra.id, (d = this.assentar(c, g.membros.filter((k) => !saem.includes(k))).delta))
    return d
  }

  /** The cost rounded to cents, half away from zero, as whole cents. */
  centavos(total: bigint): bigint {
    return arredondar(total, this.e.q + this.e.p, 2)
  }

  /** The totals that cost fewer cents than `m` are exactly those below this one. */
  abaixoDe(m: bigint): bigint {
    const d = dez(this.e.q + this.e.p - 2)
    const meio = d / 2n
    return m > 0n ? m * d - meio : m * d - meio + 1n
  }

  texto(p: bigint): string {
    return textoDePreco(p, this.e)
  }
}

/** A settled assignment: every line's campaign, and every campaign's group (empty ones too). */
interface Estado {
  a: Atribuicao
  grupos: Map<number, Grupo>
  total: bigint
}

function estadoInicial(calc: Precificador, a: Atribuicao): Estado {
  const membros = new Map<number, number[]>(calc.ordem.map((id) => [id, []]))
  a.forEach((c, i) => c !== null && membros.get(c)!.push(i))
  const grupos = new Map<number, Grupo>()
  const final: Atribuicao = a.map(() => null)
  let total = calc.totalFora
  for (const [id, m] of membros) {
    const g = m.length ? calc.assentar(calc.campanhas.get(id)!, m) : grupoVazio()
    grupos.set(id, g)
    total += g.delta
    for (const i of g.membros) final[i] = id
  }
  return { a: final, grupos, total }
}

/** The base with the changed groups replaced by their settled new member lists. */
function aplicar(calc: Precificador, base: Estado, novos: Map<number, Grupo>): Estado {
  const a = base.a.slice()
  const grupos = new Map(base.grupos)
  let total = base.total
  for (const [id, g] of novos) {
    const antes = base.grupos.get(id)!
    for (const i of antes.membros) a[i] = null
    total += g.delta - antes.delta
    grupos.set(id, g)
  }
  for (const [id, g] of novos) for (const i of g.membros) a[i] = id
  void calc
  return { a, grupos, total }
}

/**
 * The search proper. Every neighbour is the base with either one campaign taking all its
 * lines or one line changing campaign (or leaving); each is settled, and the cheapest,
 * first found on ties, becomes the base of the next round.
 */
export function buscarAtribuicao(linhas: LinhaParaCampanha[]): { a: Atribuicao; precos: (string | undefined)[] } {
  const calc = new Precificador(linhas)
  const campanhas = calc.ordem.map((id) => calc.campanhas.get(id)!)

  // Greedy start: with every line in every campaign it has, the lowest improving price,
  // higher ids first, ties keep the higher id.
  const precoTodos = new Map<number, Map<number, bigint | undefined>>()
  for (const c of campanhas) {
    const p = calc.precosDoGrupo(c, c.todos)
    precoTodos.set(c.id, new Map(c.todos.map((i, k) => [i, p ? p[k] : undefined])))
  }
  const inicial: Atribuicao = linhas.map((l, i) => {
    let escolha: number | null = null
    let melhor: bigint | null = null
    for (const c of [...l.campanhas].sort((a, b) => b.id - a.id)) {
      const p = precoTodos.get(c.id)!.get(i)
      if (!calc.melhora(i, p) || !calc.abaixoDaAlternativa(i, p!)) continue
      if (melhor === null || p! < melhor) {
        melhor = p!
        escolha = c.id
      }
    }
    return escolha
  })

  let base = estadoInicial(calc, inicial)
  for (let rodada = 0; rodada < rodadasBuscaCampanhas; rodada++) {
    // Costs compare in cents; a move wins when its total lies below the current best's cents.
    let limite = calc.abaixoDe(calc.centavos(base.total))
    let vencedor: (() => Map<number, Grupo>) | null = null
    const grupoDe = (id: number): Grupo => base.grupos.get(id)!

    for (const c of campanhas) {
      // The campaign takes all its lines, out of whatever groups hold them.
      const saem = new Map<number, number[]>()
      for (const i of c.todos) {
        const d = base.a[i]
        if (d === null || d === c.id) continue
        const s = saem.get(d)
        if (s) s.push(i)
        else saem.set(d, [i])
      }
      let total = base.total - grupoDe(c.id).delta + calc.cheio(c).delta
      for (const [d, s] of saem) {
        const g = grupoDe(d)
        total += calc.semOsDa(calc.campanhas.get(d)!, g, c, s) - g.delta
      }
      if (total < limite) {
        limite = calc.abaixoDe(calc.centavos(total))
        const b = base
        vencedor = () => {
          const novos = new Map<number, Grupo>([[c.id, calc.cheio(c)]])
          for (const [d, s] of saem) novos.set(d, calc.assentar(calc.campanhas.get(d)!, b.grupos.get(d)!.membros.filter((k) => !s.includes(k))))
          return novos
        }
      }
    }

    linhas.forEach((l, i) => {
      const atual = base.a[i]
      const de = atual === null ? null : calc.campanhas.get(atual)!
      const semI = de === null ? 0n : calc.semLinha(de, grupoDe(atual!), i) - grupoDe(atual!).delta
      const mover = (para: CampanhaNaBusca | null, total: bigint): void => {
        if (total >= limite) return
        limite = calc.abaixoDe(calc.centavos(total))
        const b = base
        vencedor = () => {
          const novos = new Map<number, Grupo>()
          if (de !== null) novos.set(de.id, calc.assentar(de, b.grupos.get(de.id)!.membros.filter((k) => k !== i)))
          if (para !== null) novos.set(para.id, calc.assentar(para, inserirOrdenado(b.grupos.get(para.id)!.membros, i)))
          return novos
        }
      }
      if (atual !== null) mover(null, base.total + semI)
      for (const { id } of l.campanhas) {
        if (id === atual) continue
        const para = calc.campanhas.get(id)!
        const g = grupoDe(id)
        mover(para, base.total + semI + calc.comLinha(para, g, i) - g.delta)
      }
    })
    if (vencedor === null) break
    base = aplicar(calc, base, (vencedor as () => Map<number, Grupo>)())
  }

  const posicoes = new Map<number, Map<number, number>>()
  const precos = base.a.map((id, i) => {
    if (id === null) return undefined
    const c = calc.campanhas.get(id)!
    const g = base.grupos.get(id)!
    if (c.porLinha) return calc.texto(c.preco[i])
    let pos = posicoes.get(id)
    if (!pos) posicoes.set(id, (pos = new Map(g.membros.map((k, n) => [k, n]))))
    return calc.texto(g.precos![pos.get(i)!])
  })
  return { a: base.a, precos }
}

function bandaDe(faixas: { quantidade: string; percentual: string }[], k: string): string {
  let p = '0'
  for (const f of faixas) if (comparar(f.quantidade, k) <= 0) p = f.percentual
  return p
}

/** Cashback rate per line for a group of lines showing the same campaign. */
function cashbackDoGrupo(regra: Regra, grupo: LinhaParaCampanha[]): Map<string, string> {
  const taxas = new Map<string, string>()
  const total = somar(...grupo.map((l) => multiplicar(l.cheio, l.quantidade)))
  if (regra.valor_minimo && comparar(total, regra.valor_minimo) < 0) return taxas
  if (regra.tipo === 'percentual') {
    for (const l of grupo) taxas.set(l.chave, regra.percentual)
  } else if (regra.tipo === 'progressivo') {
    const n = somar(...grupo.map((l) => parteInteira(l.quantidade)))
    if (regra.aplica_em === 'todas') {
      const p = bandaDe(regra.faixas, n)
      if (maiorQueZero(p)) for (const l of grupo) taxas.set(l.chave, p)
    } else {
      const unidades: { preco: string; i: number }[] = []
      grupo.forEach((l, i) => {
        for (let k = 0; k < Number(parteInteira(l.quantidade)); k++) unidades.push({ preco: l.cheio, i })
      })
      unidades.sort((a, b) => comparar(a.preco, b.preco))
      const ganho: string[][] = grupo.map(() => [])
      unidades.forEach((u, k) => ganho[u.i].push(bandaDe(regra.faixas, String(k + 1))))
      const pn = bandaDe(regra.faixas, n)
      grupo.forEach((l, i) => {
        const soma = somar(...ganho[i], multiplicar(subtrair(l.quantidade, parteInteira(l.quantidade)), pn))
        if (maiorQueZero(soma)) taxas.set(l.chave, dividir(soma, l.quantidade, 4))
      })
    }
  }
  return taxas
}

export function atribuirCampanhas(linhas: LinhaParaCampanha[]): Map<string, ResultadoCampanha> {
  const resultado = new Map<string, ResultadoCampanha>()
  const comCampanha = linhas.filter((l) => l.campanhas.length > 0)
  if (comCampanha.length === 0) return resultado
  const melhor = buscarAtribuicao(comCampanha)

  const mostradas = comCampanha.map((l, i) => {
    const id = melhor.a[i]
    return id !== null ? l.campanhas.find((c) => c.id === id)! : [...l.campanhas].sort((a, b) => b.id - a.id)[0]
  })
  const cashbacks = new Map<string, string>()
  const porCampanha = new Map<number, LinhaParaCampanha[]>()
  mostradas.forEach((c, i) => {
    if (!c.cashback) return
    const g = porCampanha.get(c.id)
    if (g) g.push(comCampanha[i])
    else porCampanha.set(c.id, [comCampanha[i]])
  })
  for (const [id, grupo] of porCampanha) {
    const regra = mostradas[comCampanha.indexOf(grupo[0])].cashback!
    for (const [k, v] of cashbackDoGrupo(regra, grupo)) cashbacks.set(k, v)
    void id
  }
  comCampanha.forEach((l, i) => {
    const preco = melhor.a[i] !== null ? melhor.precos[i] ?? null : null
    resultado.set(l.chave, {
      preco,
      campanha: mostradas[i],
      vence: preco !== null && l.alternativa != null,
      cashback: cashbacks.get(l.chave) ?? null,
    })
  })
  return resultado
}
