// The best assignment of a sale's lines to campaigns: a greedy start, then a bounded local
// search over neighbouring assignments, each settled by pricing every campaign's group
// until every assigned line really improves. Then the cashback of the campaign shown on
// each line.

import { comparar, dividir, maiorQueZero, multiplicar, parteInteira, somar, subtrair } from './contas'
import type { CampanhaDoProduto, Regra } from './campanhas'
import {
  abaixoDosCentavos,
  arredondar,
  minimoNaEscala,
  escalado,
  escalarLinha,
  escalasDe,
  ordenarPorPreco,
  precoProprio,
  precosEmNumeros,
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
  /** Prices by member position (plain numbers on a sale of small amounts); null where each line's price is its own. */
  precos: bigint[] | number[] | null
  // Settled deltas of the neighbouring member sets the search asks about: by the line that
  // leaves, the line that joins, or the campaign (by position) that takes its lines. A
  // group's deltas depend only on its members, so they stay good as long as the group does.
  sem?: bigint[]
  com?: bigint[]
  semDa?: bigint[]
  menosDelta?: bigint
}

const grupoVazio = (): Grupo => ({ membros: [], delta: 0n, soma: 0n, precos: null })

interface CampanhaNaBusca {
  id: number
  regra: Regra | null
  /** Percentage and fixed price: each line's price is its own, whatever the group. */
  porLinha: boolean
  /** The least group amount the rule takes (scale of the amounts), or null. */
  minimo: bigint | null
  /** Every line that has the campaign, ascending, and whether each line has it. */
  todos: number[]
  tem: Uint8Array
  /** Per-line rules: each line's price, and its saving when the price improves (else null). */
  preco: bigint[]
  termo: (bigint | null)[]
  menosTermo: (bigint | null)[]
  /** The settled group of all its lines. */
  cheio?: Grupo
}

function inserirOrdenado(membros: number[], i: number): number[] {
  let k = 0
  while (k < membros.length && membros[k] < i) k++
  const r = membros.slice()
  r.splice(k, 0, i)
  return r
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
  /** When every amount of the sale is a safe integer, group prices are settled on plain numbers. */
  private pequeno: boolean
  private foraN: number[]
  private alternativa: (bigint | null)[]
  readonly totalFora: bigint
  /** Campaigns in the order the lines first name them; the search refers to them by position. */
  readonly campanhas: CampanhaNaBusca[] = []
  /** Each line's campaigns by position, in the line's order. */
  readonly daLinha: number[][]

  constructor(linhas: LinhaParaCampanha[]) {
    this.e = escalasDe(linhas, ...linhas.map((l) => l.alternativa ?? l.cheio))
    this.esc = linhas.map((l) => escalarLinha(l.cheio, l.quantidade, this.e))
    ordenarPorPreco(this.esc)
    this.fora = linhas.map((l, i) => this.esc[i].q * escalado(l.alternativa ?? l.cheio, this.e.p))
    this.alternativa = linhas.map((l) => (l.alternativa != null ? escalado(l.alternativa, this.e.p) : null))
    this.totalFora = this.fora.reduce((a, b) => a + b, 0n)
    this.foraN = this.fora.map(Number)
    let grandeza = 0n
    this.esc.forEach((l, i) => (grandeza += (l.valor < 0n ? -l.valor : l.valor) + (this.fora[i] < 0n ? -this.fora[i] : this.fora[i])))
    this.pequeno = this.esc.every((l) => l.pequena) && grandeza * 4n <= BigInt(Number.MAX_SAFE_INTEGER)

    const posicao = new Map<number, number>()
    const regras = new Map<number, Regra | null>()
    this.daLinha = linhas.map((l, i) =>
      l.campanhas.map((c) => {
        regras.set(c.id, c.regra)
        let k = posicao.get(c.id)
        if (k === undefined) {
          posicao.set(c.id, (k = this.campanhas.length))
          this.campanhas.push({ id: c.id, regra: null, porLinha: false, minimo: null, todos: [], tem: new Uint8Array(linhas.length), preco: [], termo: [], menosTermo: [] })
        }
        const info = this.campanhas[k]
        if (!info.tem[i]) {
          info.tem[i] = 1
          info.todos.push(i)
        }
        return k
      }),
    )
    for (const info of this.campanhas) {
      const regra = regras.get(info.id) ?? null
      info.regra = regra
      if (!regra) continue
      info.minimo = minimoNaEscala(regra, this.e.q + this.e.p)
      if (regra.tipo === 'percentual' || regra.tipo === 'preco_fixo') {
        info.porLinha = true
        for (const i of info.todos) {
          const p = precoProprio(regra, this.esc[i], this.e)
          info.preco[i] = p
          info.termo[i] = this.melhora(i, p) ? this.esc[i].q * p - this.fora[i] : null
          info.menosTermo[i] = info.termo[i] === null ? null : -info.termo[i]!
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
    if (c.porLinha) return atinge(c, this.soma(membros)) ? membros.map((i) => c.preco[i]) : null
    return precosEscalados(c.regra, membros.map((i) => this.esc[i]), this.e)
  }

  /** Drops the lines the group's prices do not improve, until every line that stays does. */
  assentar(c: CampanhaNaBusca, membros: number[]): Grupo {
    if (!c.regra) return grupoVazio()
    if (c.porLinha) {
      const ficam = membros.filter((i) => c.termo[i] !== null)
      const soma = this.soma(ficam)
      if (!atinge(c, this.soma(membros)) || !atinge(c, soma)) return grupoVazio()
      let delta = 0n
      for (const i of ficam) delta += c.termo[i]!
      return { membros: ficam, delta, soma, precos: null }
    }
    let atual = membros
    if (this.pequeno) {
      for (;;) {
        let valor = 0
        const linhas = atual.map((i) => {
          const l = this.esc[i]
          valor += l.valorN
          return l
        })
        const precos = precosEmNumeros(c.regra, linhas, this.e, valor)
        let todasMelhoram = precos !== null
        for (let k = 0; todasMelhoram && k < linhas.length; k++) todasMelhoram = precos![k] > 0 && precos![k] < linhas[k].cN
        const ficam = todasMelhoram ? atual : precos ? atual.filter((i, k) => precos[k] > 0 && precos[k] < linhas[k].cN) : []
        if (ficam.length === atual.length) {
          let delta = 0
          for (let k = 0; k < atual.length; k++) delta += linhas[k].qN * precos![k] - this.foraN[atual[k]]
          return { membros: atual, delta: BigInt(delta), soma: BigInt(valor), precos }
        }
        atual = ficam
      }
    }
    for (;;) {
      const precos = precosEscalados(c.regra, atual.map((i) => this.esc[i]), this.e)
      const ficam = precos ? atual.filter((i, k) => this.melhora(i, precos[k])) : []
      if (ficam.length === atual.length) {
        let delta = 0n
        let soma = 0n
        for (let k = 0; k < atual.length; k++) {
          const l = this.esc[atual[k]]
          delta += l.q * precos![k] - this.fora[atual[k]]
          soma += l.valor
        }
        return { membros: atual, delta, soma, precos }
      }
      atual = ficam
    }
  }

  /** The settled group of every line that has the campaign. */
  cheio(c: CampanhaNaBusca): Grupo {
    return (c.cheio ??= this.assentar(c, c.todos))
  }

  // What a move changes in a group's delta (settled delta after it − before), kept on the
  // group. The search asks these tens of thousands of times per sale: on a hit they are
  // read, not computed.

  /** Change of the group's delta when line i (a member) leaves it. */
  saida(c: CampanhaNaBusca, g: Grupo, i: number): bigint {
    if (c.porLinha) return c.minimo === null || g.soma - this.esc[i].valor >= c.minimo ? c.menosTermo[i]! : (g.menosDelta ??= -g.delta)
    const m = (g.sem ??= [])
    return (m[i] ??= this.assentar(c, g.membros.filter((k) => k !== i)).delta - g.delta)
  }

  /** Change of the group's delta when line i joins it. */
  entrada(c: CampanhaNaBusca, g: Grupo, i: number): bigint {
    if (!c.regra) return 0n
    if (c.porLinha) {
      if (c.minimo !== null && g.soma + this.esc[i].valor < c.minimo) return (g.menosDelta ??= -g.delta)
      const t = c.termo[i]
      return t !== null ? t : c.minimo === null || g.soma >= c.minimo ? 0n : (g.menosDelta ??= -g.delta)
    }
    const m = (g.com ??= [])
    return (m[i] ??= this.assentar(c, inserirOrdenado(g.membros, i)).delta - g.delta)
  }

  /** Change of the group's delta when campaign `outra` (at position k) takes its lines from it. */
  semOsDa(c: CampanhaNaBusca, g: Grupo, outra: CampanhaNaBusca, k: number): bigint {
    const m = (g.semDa ??= [])
    let d = m[k]
    if (d !== undefined) return d
    if (c.porLinha) {
      let soma = g.soma
      d = g.delta
      for (const i of g.membros)
        if (outra.tem[i]) {
          soma -= this.esc[i].valor
          d -= c.termo[i]!
        }
      if (!atinge(c, soma)) d = 0n
    } else d = this.assentar(c, g.membros.filter((i) => !outra.tem[i])).delta
    return (m[k] = d - g.delta)
  }

  /** The cost rounded to cents, half away from zero, as whole cents. */
  centavos(total: bigint): bigint {
    return arredondar(total, this.e.q + this.e.p, 2)
  }

  /** The totals that cost fewer cents than `m` are exactly those below this one. */
  abaixoDe(m: bigint): bigint {
    return abaixoDosCentavos(m, this.e.q + this.e.p)
  }

  texto(p: bigint): string {
    return textoDePreco(p, this.e)
  }
}

const atinge = (c: CampanhaNaBusca, soma: bigint): boolean => c.minimo === null || soma >= c.minimo

/** A settled assignment: every line's campaign (by position, −1 for none) and every campaign's group. */
interface Estado {
  a: number[]
  grupos: Grupo[]
  total: bigint
}

function estadoInicial(calc: Precificador, a: number[]): Estado {
  const membros: number[][] = calc.campanhas.map(() => [])
  a.forEach((k, i) => k >= 0 && membros[k].push(i))
  const final = a.map(() => -1)
  let total = calc.totalFora
  const grupos = membros.map((m, k) => {
    const g = m.length ? calc.assentar(calc.campanhas[k], m) : grupoVazio()
    total += g.delta
    for (const i of g.membros) final[i] = k
    return g
  })
  return { a: final, grupos, total }
}

/** The base with the changed groups replaced by their settled new member lists. */
function aplicar(base: Estado, novos: Map<number, Grupo>): Estado {
  const a = base.a.slice()
  const grupos = base.grupos.slice()
  let total = base.total
  for (const [k, g] of novos) {
    const antes = base.grupos[k]
    for (const i of antes.membros) a[i] = -1
    total += g.delta - antes.delta
    grupos[k] = g
  }
  for (const [k, g] of novos) for (const i of g.membros) a[i] = k
  return { a, grupos, total }
}

type Movimento = { campanha: number; afetadas: number[] } | { linha: number; de: number; para: number }

function novosGrupos(calc: Precificador, base: Estado, mov: Movimento): Map<number, Grupo> {
  const novos = new Map<number, Grupo>()
  if ('campanha' in mov) {
    const c = calc.campanhas[mov.campanha]
    novos.set(mov.campanha, calc.cheio(c))
    for (const d of mov.afetadas) novos.set(d, calc.assentar(calc.campanhas[d], base.grupos[d].membros.filter((i) => !c.tem[i])))
  } else {
    const { linha: i, de, para } = mov
    if (de >= 0) novos.set(de, calc.assentar(calc.campanhas[de], base.grupos[de].membros.filter((k) => k !== i)))
    if (para >= 0) novos.set(para, calc.assentar(calc.campanhas[para], inserirOrdenado(base.grupos[para].membros, i)))
  }
  return novos
}

/**
 * The search proper. Every neighbour is the base with either one campaign taking all its
 * lines or one line changing campaign (or leaving); each is settled, and the cheapest,
 * first found on ties, becomes the base of the next round.
 */
export function buscarAtribuicao(linhas: LinhaParaCampanha[]): { a: Atribuicao; precos: (string | undefined)[] } {
  const calc = new Precificador(linhas)
  const { campanhas, daLinha } = calc

  // Greedy start: with every line in every campaign it has, the lowest improving price,
  // higher ids first, ties keep the higher id.
  const precoTodos: (bigint | undefined)[][] = campanhas.map((c) => {
    const p = calc.precosDoGrupo(c, c.todos)
    const porLinha: (bigint | undefined)[] = []
    if (p) c.todos.forEach((i, n) => (porLinha[i] = p[n]))
    return porLinha
  })
  const inicial = linhas.map((_, i) => {
    let escolha = -1
    let melhor: bigint | null = null
    for (const k of [...daLinha[i]].sort((x, y) => campanhas[y].id - campanhas[x].id)) {
      const p = precoTodos[k][i]
      if (!calc.melhora(i, p) || !calc.abaixoDaAlternativa(i, p!)) continue
      if (melhor === null || p! < melhor) {
        melhor = p!
        escolha = k
      }
    }
    return escolha
  })

  let base = estadoInicial(calc, inicial)
  const marca = new Int32Array(campanhas.length)
  let selo = 0
  for (let rodada = 0; rodada < rodadasBuscaCampanhas; rodada++) {
    // Costs compare in cents: a move wins when its total lies below the best one's cents,
    // so what is compared is its change against the room left below the base's total.
    let folga = calc.abaixoDe(calc.centavos(base.total)) - base.total
    let vencedor: Movimento | null = null
    const { a, grupos } = base

    campanhas.forEach((c, k) => {
      // The campaign takes all its lines, out of whatever groups hold them.
      let mudanca = calc.cheio(c).delta - grupos[k].delta
      const afetadas: number[] = []
      selo++
      for (const i of c.todos) {
        const d = a[i]
        if (d < 0 || d === k || marca[d] === selo) continue
        marca[d] = selo
        afetadas.push(d)
        mudanca += calc.semOsDa(campanhas[d], grupos[d], c, k)
      }
      if (mudanca < folga) {
        folga = calc.abaixoDe(calc.centavos(base.total + mudanca)) - base.total
        vencedor = { campanha: k, afetadas }
      }
    })

    for (let i = 0; i < linhas.length; i++) {
      const de = a[i]
      const sai = de < 0 ? 0n : calc.saida(campanhas[de], grupos[de], i)
      if (de >= 0 && sai < folga) {
        folga = calc.abaixoDe(calc.centavos(base.total + sai)) - base.total
        vencedor = { linha: i, de, para: -1 }
      }
      for (const k of daLinha[i]) {
        if (k === de) continue
        const mudanca = sai + calc.entrada(campanhas[k], grupos[k], i)
        if (mudanca < folga) {
          folga = calc.abaixoDe(calc.centavos(base.total + mudanca)) - base.total
          vencedor = { linha: i, de, para: k }
        }
      }
    }
    if (vencedor === null) break
    base = aplicar(base, novosGrupos(calc, base, vencedor))
  }

  const posicoes: (Map<number, number> | undefined)[] = []
  const precos = base.a.map((k, i) => {
    if (k < 0) return undefined
    const c = campanhas[k]
    if (c.porLinha) return calc.texto(c.preco[i])
    const g = base.grupos[k]
    const pos = (posicoes[k] ??= new Map(g.membros.map((m, n) => [m, n])))
    return calc.texto(BigInt(g.precos![pos.get(i)!]))
  })
  return { a: base.a.map((k) => (k < 0 ? null : campanhas[k].id)), precos }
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
