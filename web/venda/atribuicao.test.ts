import { describe, expect, it } from 'vitest'
import { buscarAtribuicao, rodadasBuscaCampanhas, type LinhaParaCampanha } from './atribuicao'
import { precoNaCampanha } from './precoCampanha'
import { comparar, maiorQueZero, multiplicar, r2, somar } from './contas'
import type { CampanhaDoProduto, Regra } from './campanhas'

type Atribuicao = (number | null)[]

// The search done the plain way: every neighbour fully re-priced, every group of every
// assignment priced from scratch, costs summed in decimal text. Slow, and obviously
// what the search must answer.
function buscaDireta(linhas: LinhaParaCampanha[]): { a: Atribuicao; precos: (string | undefined)[] } {
  const regras = new Map<number, Regra | null>()
  for (const l of linhas) for (const c of l.campanhas) regras.set(c.id, c.regra)
  const precos = (a: Atribuicao): (string | undefined)[] => {
    const grupos = new Map<number, number[]>()
    a.forEach((c, i) => {
      if (c !== null) grupos.set(c, [...(grupos.get(c) ?? []), i])
    })
    const saida: (string | undefined)[] = new Array(a.length)
    for (const [c, membros] of grupos) {
      const regra = regras.get(c)
      const p = regra ? precoNaCampanha(regra, membros.map((i) => linhas[i])) : new Map<string, string>()
      for (const i of membros) saida[i] = p.get(linhas[i].chave)
    }
    return saida
  }
  const melhora = (i: number, p: string | undefined) => p !== undefined && maiorQueZero(p) && comparar(p, linhas[i].cheio) < 0
  const assentar = (a: Atribuicao) => {
    let atual = a.slice()
    for (;;) {
      const p = precos(atual)
      const prox = atual.map((c, i) => (c !== null && !melhora(i, p[i]) ? null : c))
      if (prox.every((c, i) => c === atual[i])) return { a: atual, precos: p }
      atual = prox
    }
  }
  const custo = (s: { a: Atribuicao; precos: (string | undefined)[] }) =>
    r2(somar(...linhas.map((l, i) => multiplicar(l.quantidade, s.a[i] !== null && s.precos[i] !== undefined ? s.precos[i] : (l.alternativa ?? l.cheio)))))
  const ids: number[] = []
  for (const l of linhas) for (const c of l.campanhas) if (!ids.includes(c.id)) ids.push(c.id)
  const inicial: Atribuicao = linhas.map((l, i) => {
    let escolha: number | null = null
    let menor: string | null = null
    for (const c of [...l.campanhas].sort((x, y) => y.id - x.id)) {
      const p = precos(linhas.map((m) => (m.campanhas.some((d) => d.id === c.id) ? c.id : null)))[i]
      if (!melhora(i, p) || (l.alternativa != null && comparar(p!, l.alternativa) >= 0)) continue
      if (menor === null || comparar(p!, menor) < 0) {
        menor = p!
        escolha = c.id
      }
    }
    return escolha
  })
  let melhor = assentar(inicial)
  for (let rodada = 0; rodada < rodadasBuscaCampanhas; rodada++) {
    const base = melhor.a
    const vizinhos: Atribuicao[] = ids.map((id) => base.map((c, i) => (linhas[i].campanhas.some((d) => d.id === id) ? id : c)))
    linhas.forEach((l, i) => {
      for (const e of [null, ...l.campanhas.map((c) => c.id)]) if (e !== base[i]) vizinhos.push(base.map((c, k) => (k === i ? e : c)))
    })
    let melhorou = false
    for (const v of vizinhos) {
      const s = assentar(v)
      if (comparar(custo(s), custo(melhor)) < 0) {
        melhor = s
        melhorou = true
      }
    }
    if (!melhorou) break
  }
  return melhor
}

function gerador(semente: number) {
  let s = semente
  return () => (s = (s * 1103515245 + 12345) % 2147483648) / 2147483648
}

// Small sales with every rule kind, minimums, rules that give nothing, cashback-only
// campaigns, fractional quantities and alternatives that beat some campaigns.
function vendaAleatoria(semente: number): LinhaParaCampanha[] {
  const rnd = gerador(semente)
  const escolher = <T,>(xs: T[]): T => xs[Math.floor(rnd() * xs.length)]
  const regras: (Regra | null)[] = [
    { tipo: 'percentual', percentual: escolher(['5', '12.5', '33']) },
    { tipo: 'preco_fixo', valor: escolher(['3.99', '7', '12.10']) },
    { tipo: 'progressivo', faixas: [{ quantidade: '2', percentual: '4' }, { quantidade: '4', percentual: '15' }], aplica_em: 'todas' },
    { tipo: 'progressivo', faixas: [{ quantidade: '3', percentual: '10' }], aplica_em: 'a_partir_da_faixa', valor_minimo: escolher([undefined, '20']) } as Regra,
    { tipo: 'leve_pague', pares: [{ leve: 3, pague: 2 }], cobra: 'maior_valor' },
    { tipo: 'leve_pague', pares: [{ leve: 2, pague: 1 }, { leve: 4, pague: 3 }], cobra: 'menor_valor' },
    { tipo: 'percentual', percentual: '20', valor_minimo: '30' } as Regra,
    null,
  ]
  const nCampanhas = 2 + Math.floor(rnd() * 5)
  const campanhas: CampanhaDoProduto[] = Array.from({ length: nCampanhas }, (_, k) => ({
    id: 1 + Math.floor(rnd() * 40) * 10 + k,
    descricao: 'C',
    regra: escolher(regras),
    cashback: null,
    validade: { tipo: 'sem_fim' },
  }))
  const n = 2 + Math.floor(rnd() * 9)
  return Array.from({ length: n }, (_, i) => {
    const cheio = (1 + rnd() * 15).toFixed(escolher([2, 2, 3]))
    const quantidade = escolher(['1', '2', '3', '1.5', '0.250', '4'])
    const minhas = [...new Set(Array.from({ length: 1 + Math.floor(rnd() * 3) }, () => escolher(campanhas)))]
    const alternativa = rnd() < 0.3 ? multiplicar(cheio, '0.9') : null
    return { chave: String(i + 1), cheio, quantidade, campanhas: minhas, alternativa }
  })
}

describe('assignment search against the plain search', () => {
  const sementes = [1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377, 610, 987, 1597, 2584, 4181, 6765, 10946, 17711, 28657, 46368, 75025]
  it.each(sementes)('seed %i: the same assignment and the same prices', (semente) => {
    const linhas = vendaAleatoria(semente)
    expect(buscarAtribuicao(linhas)).toEqual(buscaDireta(linhas))
  })

  it('the random sales do exercise the search (some lines move, some groups drop lines)', () => {
    let atribuidas = 0
    let semCampanha = 0
    for (const s of sementes) {
      const r = buscaDireta(vendaAleatoria(s))
      atribuidas += r.a.filter((c) => c !== null).length
      semCampanha += r.a.filter((c) => c === null).length
    }
    expect(atribuidas).toBeGreaterThan(20)
    expect(semCampanha).toBeGreaterThan(5)
  })

  it('a cost that differs only past the cent does not count as better', () => {
    // Leaving the campaign costs 0.0004 more, which rounds to the same cents: the search
    // keeps the greedy choice instead of moving.
    const c1: CampanhaDoProduto = { id: 1, descricao: 'A', regra: { tipo: 'preco_fixo', valor: '9.9991' }, cashback: null, validade: { tipo: 'sem_fim' } }
    const linhas: LinhaParaCampanha[] = [{ chave: '1', cheio: '10', quantidade: '1', campanhas: [c1], alternativa: '9.9995' }]
    expect(buscarAtribuicao(linhas)).toEqual(buscaDireta(linhas))
    expect(buscarAtribuicao(linhas).a).toEqual([1])
  })

  it.each([
    // Staying costs 10 + 6.0049 = 16.0049 → 16.00, the same as both in the minimum-value group.
    ['6.0049', [null, 2]],
    // 10 + 6.005 = 16.005 rounds half up to 16.01, so the whole group at 16.00 wins.
    ['6.005', [1, 1]],
  ])('costs compare in cents rounded half up (fixed price %s)', (fixo, esperado) => {
    const grupo: CampanhaDoProduto = { id: 1, descricao: 'G', regra: { tipo: 'percentual', percentual: '20', valor_minimo: '15' }, cashback: null, validade: { tipo: 'sem_fim' } }
    const fixa: CampanhaDoProduto = { id: 2, descricao: 'F', regra: { tipo: 'preco_fixo', valor: fixo }, cashback: null, validade: { tipo: 'sem_fim' } }
    const linhas: LinhaParaCampanha[] = [
      { chave: '1', cheio: '10', quantidade: '1', campanhas: [grupo] },
      { chave: '2', cheio: '10', quantidade: '1', campanhas: [grupo, fixa] },
    ]
    const r = buscarAtribuicao(linhas)
    expect(r).toEqual(buscaDireta(linhas))
    expect(r.a).toEqual(esperado)
  })
})
