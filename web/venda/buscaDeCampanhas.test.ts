import { describe, expect, it } from 'vitest'
import { buscarAtribuicao, type LinhaParaCampanha } from './atribuicao'
import { abaixoDosCentavos, arredondar, precoNaCampanha, ratearDesconto, totalLevePague, totalProgressivo } from './precoCampanha'
import * as emTexto from '../testes/precoCampanhaEmTexto'
import { buscarAtribuicao as buscarEmTexto } from '../testes/buscaDeCampanhasEmTexto'
import { multiplicar, r2, somar } from './contas'
import type { CampanhaDoProduto, Regra } from './campanhas'

// The group prices and the search run on scaled integers and cost each move by what it
// changes; the decimal-text forms they replaced are the answer they must give, on random
// groups and on random sales far larger than the plain search can take.

function gerador(semente: number) {
  let s = semente
  const rnd = () => (s = (s * 1103515245 + 12345) % 2147483648) / 2147483648
  const escolher = <T,>(xs: readonly T[]): T => xs[Math.floor(rnd() * xs.length)]
  return { rnd, escolher }
}

// Every rule kind, with and without minimums; unsorted and fractional band quantities,
// band rates with places, several take-n pairs, a rate with seven places.
function regraAleatoria(g: ReturnType<typeof gerador>): Regra | null {
  const { rnd, escolher } = g
  const minimo = rnd() < 0.25 ? { valor_minimo: escolher(['15', '40.5', '0.01', '120']) } : {}
  switch (Math.floor(rnd() * 7)) {
    case 0:
      return { tipo: 'percentual', percentual: escolher(['5', '12.5', '33.3333333', '99.99']), ...minimo }
    case 1:
      return { tipo: 'preco_fixo', valor: escolher(['3.99', '7', '12.10', '0.00000049', '5.12345678']), ...minimo }
    case 2:
      return {
        tipo: 'progressivo',
        faixas: escolher([
          [{ quantidade: '2', percentual: '4' }, { quantidade: '4', percentual: '15' }],
          [{ quantidade: '5', percentual: '20' }, { quantidade: '2.5', percentual: '7.25' }],
          [{ quantidade: '1', percentual: '0.001' }],
        ]),
        aplica_em: escolher(['todas', 'a_partir_da_faixa'] as const),
        ...minimo,
      }
    case 3:
      return {
        tipo: 'progressivo',
        faixas: [{ quantidade: '3', percentual: '10' }, { quantidade: '6', percentual: '12.5' }],
        aplica_em: escolher(['todas', 'a_partir_da_faixa'] as const),
        ...minimo,
      }
    case 4:
    case 5:
      return {
        tipo: 'leve_pague',
        pares: escolher([[{ leve: 3, pague: 2 }], [{ leve: 2, pague: 1 }, { leve: 4, pague: 3 }], [{ leve: 5, pague: 2 }, { leve: 3, pague: 2 }]]),
        cobra: escolher(['maior_valor', 'menor_valor'] as const),
        ...minimo,
      }
    default:
      return null
  }
}

// Amounts past the safe integers once scaled take the BigInt paths.
const preco = (g: ReturnType<typeof gerador>, grandes = true): string =>
  g.rnd() < 0.1 ? g.escolher(['0.01', '1234.5678', '0.0000003', '9.9999999', ...(grandes ? ['98765432109.12', '7012345678.5'] : [])]) : (0.5 + g.rnd() * 30).toFixed(g.escolher([2, 2, 2, 3, 7]))
const quantidade = (g: ReturnType<typeof gerador>): string => g.escolher(['1', '1', '2', '3', '1.5', '0.250', '4', '12', '0.0001', '7.3333'])

describe('group prices on scaled integers give the decimal-text prices', () => {
  const sementes = Array.from({ length: 400 }, (_, k) => 7 + k * 131)
  it('over random groups and rules', () => {
    let comPreco = 0
    for (const s of sementes) {
      const g = gerador(s)
      const regra = regraAleatoria(g) ?? { tipo: 'percentual', percentual: '10' }
      const linhas = Array.from({ length: Math.floor(g.rnd() * 9) }, (_, i) => ({ chave: 'l' + i, cheio: preco(g), quantidade: quantidade(g) }))
      const esperado = emTexto.precoNaCampanha(regra, linhas)
      expect(precoNaCampanha(regra, linhas), `seed ${s}`).toEqual(esperado)
      if (esperado.size > 0) comPreco++
    }
    expect(comPreco).toBeGreaterThan(200)
  })

  it('group totals and the apportioning on their own', () => {
    for (const s of sementes.slice(0, 150)) {
      const g = gerador(s)
      const linhas = Array.from({ length: 1 + Math.floor(g.rnd() * 7) }, (_, i) => ({ chave: 'l' + i, cheio: preco(g), quantidade: quantidade(g) }))
      const total = somar(...linhas.map((l) => multiplicar(l.cheio, l.quantidade)))
      const banda: Extract<Regra, { tipo: 'progressivo' }> = { tipo: 'progressivo', faixas: [{ quantidade: '2', percentual: '7.5' }], aplica_em: g.escolher(['todas', 'a_partir_da_faixa'] as const) }
      const leve: Extract<Regra, { tipo: 'leve_pague' }> = { tipo: 'leve_pague', pares: [{ leve: 3, pague: 2 }], cobra: g.escolher(['maior_valor', 'menor_valor'] as const) }
      const emCentavos = (v: string | null) => (v === null ? null : r2(v))
      expect(totalProgressivo(banda, linhas, total), `seed ${s}`).toBe(emCentavos(emTexto.totalProgressivo(banda, linhas, total)))
      expect(totalLevePague(leve, linhas, total), `seed ${s}`).toBe(emCentavos(emTexto.totalLevePague(leve, linhas, total)))
      const novo = g.escolher(['0.00', '0.01', r2(String(Number(total) * 0.8)), r2(total), '-1.00'])
      const porInteiros = g.rnd() < 0.5
      expect(ratearDesconto(linhas, novo, porInteiros), `seed ${s}`).toEqual(emTexto.ratearDesconto(linhas, novo, porInteiros))
    }
  })
})

// Sales of 20 to 160 lines over 4 to 24 campaigns, with alternatives that beat some
// campaigns and cashback-only campaigns (no price rule); a third of them with huge amounts.
describe('group prices at the edges of the integer arithmetic', () => {
  const l = (chave: string, cheio: string, quantidade = '1') => ({ chave, cheio, quantidade })
  // Each case against the decimal-text prices, with both weightings.
  it.each([
    // 0.01 ÷ 12.8 = 0.00078125: a tie at the 8th place rounds away from zero.
    ['a share ÷ quantity tie', [l('a', '10', '12.8')], '127.99'],
    ['a discount of fewer cents than lines leaves some at full price', [l('a', '1'), l('b', '1'), l('c', '1')], '2.99'],
    ['a new total above the amounts', [l('a', '0.004', '1'), l('b', '0.004', '1')], '0.01'],
    ['a line of no quantity', [l('a', '5', '0'), l('b', '5', '2')], '12.00'],
    ['prices past 7 places', [l('a', '10.00000005', '3'), l('b', '2.12345678', '1')], '30.00'],
    ['a share ÷ quantity tie with prices past 7 places', [l('a', '10.00000001', '12.8')], '127.99'],
    ['amounts past the safe integers', [l('a', '98765432109.12', '3'), l('b', '7', '2')], '200000000000.00'],
  ])('%s', (_n, linhas, novo) => {
    for (const porInteiros of [false, true]) expect(ratearDesconto(linhas, novo, porInteiros)).toEqual(emTexto.ratearDesconto(linhas, novo, porInteiros))
  })
})

describe('the search at the edges of settling and costing', () => {
  it('a total below the cut costs fewer cents, one at the cut does not', () => {
    // At 3 places a cent is 10 units and its half 5: 1.015 rounds to 1.02, 1.014 to 1.01.
    for (let m = -4n; m <= 4n; m++)
      for (let t = m * 10n - 25n; t <= m * 10n + 25n; t++) expect(t < abaixoDosCentavos(m, 3), `${t} vs ${m}`).toBe(arredondar(t, 3, 2) < m)
  })

  const campanha = (id: number, regra: Regra): CampanhaDoProduto => ({ id, descricao: 'C', regra, cashback: null, validade: { tipo: 'sem_fim' } })
  const quase: Regra = { tipo: 'progressivo', faixas: [{ quantidade: '1', percentual: '0.001' }], aplica_em: 'todas' }
  const leve: Regra = { tipo: 'leve_pague', pares: [{ leve: 3, pague: 2 }], cobra: 'menor_valor' }
  const fixoComMinimo: Regra = { tipo: 'preco_fixo', valor: '9', valor_minimo: '15' }
  it.each([
    // 9 does not improve 8.50, so only 10 counts toward the minimum of 15: no group.
    ['a line the fixed price does not improve does not reach the minimum', [['10', '1', [campanha(3, fixoComMinimo)]], ['8.50', '1', [campanha(3, fixoComMinimo)]]]],
    // 3.00 × 0.99999 rounds back to 3.00: no line improves, so none stays in the group.
    ['a group discount that rounds to nothing', [['1', '1', [campanha(1, quase)]], ['1', '1', [campanha(1, quase)]], ['1', '1', [campanha(1, quase)]]]],
    // One free cent over three lines: the two lines without a share leave, and the last
    // one alone no longer takes three units.
    ['lines without a share leave and the rest re-prices', [['0.01', '1', [campanha(2, leve)]], ['5', '1', [campanha(2, leve)]], ['5', '1', [campanha(2, leve)]]]],
  ] as [string, [string, string, CampanhaDoProduto[]][]][])('%s', (_n, dados) => {
    const linhas: LinhaParaCampanha[] = dados.map(([cheio, quantidade, campanhas], i) => ({ chave: String(i), cheio, quantidade, campanhas }))
    expect(buscarAtribuicao(linhas)).toEqual(buscarEmTexto(linhas))
  })
})

function vendaAleatoria(semente: number): LinhaParaCampanha[] {
  const g = gerador(semente)
  const grandes = semente % 3 === 0
  const campanhas: CampanhaDoProduto[] = Array.from({ length: 4 + Math.floor(g.rnd() * 21) }, (_, k) => ({
    id: 1 + k * 3 + Math.floor(g.rnd() * 3),
    descricao: 'C' + k,
    regra: regraAleatoria(g),
    cashback: null,
    validade: { tipo: 'sem_fim' },
  }))
  return Array.from({ length: 20 + Math.floor(g.rnd() * 141) }, (_, i) => {
    const cheio = preco(g, grandes)
    const minhas = [...new Set(Array.from({ length: 1 + Math.floor(g.rnd() * 4) }, () => g.escolher(campanhas)))]
    const alternativa = g.rnd() < 0.3 ? multiplicar(cheio, g.escolher(['0.9', '0.97', '0.5'])) : null
    return { chave: String(i + 1), cheio, quantidade: quantidade(g), campanhas: minhas, alternativa }
  })
}

describe('incremental assignment search against the search over decimal texts', () => {
  const sementes = [3, 17, 29, 101, 211, 306, 401, 503, 603, 701, 809, 909, 1009, 2004, 3001, 4002]
  it.each(sementes)('seed %i: the same assignment and prices', (semente) => {
    const linhas = vendaAleatoria(semente)
    expect(buscarAtribuicao(linhas)).toEqual(buscarEmTexto(linhas))
  })

  it('the random sales move lines between campaigns and leave some out', () => {
    let atribuidas = 0
    let fora = 0
    for (const s of sementes) {
      const r = buscarEmTexto(vendaAleatoria(s))
      atribuidas += r.a.filter((c) => c !== null).length
      fora += r.a.filter((c) => c === null).length
    }
    expect(atribuidas).toBeGreaterThan(300)
    expect(fora).toBeGreaterThan(100)
  })
})
