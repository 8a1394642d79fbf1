// The best assignment of a sale's lines to campaigns: a greedy start, then a bounded local
// search over neighbouring assignments, each settled by pricing every campaign's group
// until every assigned line really improves. Then the cashback of the campaign shown on
// each line.

import { comparar, dividir, maiorQueZero, multiplicar, parteInteira, r2, somar, subtrair } from './contas'
import type { CampanhaDoProduto, Regra } from './campanhas'
import { precoNaCampanha, type LinhaDoGrupo } from './precoCampanha'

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

class Precificador {
  private cache = new Map<string, Map<string, string>>()
  private regras = new Map<number, Regra | null>()
  constructor(private linhas: LinhaParaCampanha[]) {
    for (const l of linhas) for (const c of l.campanhas) this.regras.set(c.id, c.regra)
  }

  /** Each line's price under its assigned campaign (absent when none). */
  precos(a: Atribuicao): (string | undefined)[] {
    const grupos = new Map<number, number[]>()
    a.forEach((c, i) => {
      if (c === null) return
      const g = grupos.get(c)
      if (g) g.push(i)
      else grupos.set(c, [i])
    })
    const saida: (string | undefined)[] = new Array(a.length)
    for (const [c, membros] of grupos) {
      const chave = c + ':' + membros.join(',')
      let p = this.cache.get(chave)
      if (!p) {
        const regra = this.regras.get(c)
        p = regra ? precoNaCampanha(regra, membros.map((i) => this.linhas[i])) : new Map()
        if (this.cache.size > 20000) this.cache.clear()
        this.cache.set(chave, p)
      }
      for (const i of membros) saida[i] = p.get(this.linhas[i].chave)
    }
    return saida
  }

  melhora(i: number, p: string | undefined): boolean {
    return p !== undefined && maiorQueZero(p) && comparar(p, this.linhas[i].cheio) < 0
  }

  assentar(a: Atribuicao): { a: Atribuicao; precos: (string | undefined)[] } {
    let atual = a.slice()
    for (;;) {
      const precos = this.precos(atual)
      let mudou = false
      atual = atual.map((c, i) => {
        if (c !== null && !this.melhora(i, precos[i])) {
          mudou = true
          return null
        }
        return c
      })
      if (!mudou) return { a: atual, precos }
    }
  }

  custo(a: Atribuicao, precos: (string | undefined)[]): string {
    return r2(
      somar(
        ...this.linhas.map((l, i) => {
          const p = a[i] !== null && precos[i] !== undefined ? precos[i] : l.alternativa ?? l.cheio
          return multiplicar(l.quantidade, p)
        }),
      ),
    )
  }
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
  const calc = new Precificador(comCampanha)

  // Prices with every line in every campaign it has, one group per campaign.
  const ordemDasCampanhas: number[] = []
  const membros = new Map<number, number[]>()
  comCampanha.forEach((l, i) =>
    l.campanhas.forEach((c) => {
      if (!membros.has(c.id)) {
        membros.set(c.id, [])
        ordemDasCampanhas.push(c.id)
      }
      membros.get(c.id)!.push(i)
    }),
  )
  const precoTodos = new Map<number, (string | undefined)[]>()
  for (const id of ordemDasCampanhas) precoTodos.set(id, calc.precos(comCampanha.map((l) => (l.campanhas.some((c) => c.id === id) ? id : null))))

  // Greedy start: the lowest improving price, higher ids first, ties keep the higher id.
  const inicial: Atribuicao = comCampanha.map((l, i) => {
    let escolha: number | null = null
    let melhor: string | null = null
    for (const c of [...l.campanhas].sort((a, b) => b.id - a.id)) {
      const p = precoTodos.get(c.id)![i]
      if (!calc.melhora(i, p)) continue
      if (l.alternativa != null && comparar(p!, l.alternativa) >= 0) continue
      if (melhor === null || comparar(p!, melhor) < 0) {
        melhor = p!
        escolha = c.id
      }
    }
    return escolha
  })

  let melhor = calc.assentar(inicial)
  let melhorCusto = calc.custo(melhor.a, melhor.precos)
  for (let rodada = 0; rodada < rodadasBuscaCampanhas; rodada++) {
    const base = melhor.a
    const vizinhos: Atribuicao[] = []
    for (const id of ordemDasCampanhas) {
      const v = base.slice()
      for (const i of membros.get(id)!) v[i] = id
      vizinhos.push(v)
    }
    comCampanha.forEach((l, i) => {
      for (const escolha of [null, ...l.campanhas.map((c) => c.id)]) {
        if (escolha === base[i]) continue
        const v = base.slice()
        v[i] = escolha
        vizinhos.push(v)
      }
    })
    let melhorou = false
    for (const v of vizinhos) {
      const s = calc.assentar(v)
      const custo = calc.custo(s.a, s.precos)
      if (comparar(custo, melhorCusto) < 0) {
        melhor = s
        melhorCusto = custo
        melhorou = true
      }
    }
    if (!melhorou) break
  }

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
