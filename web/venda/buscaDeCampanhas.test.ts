import { describe, expect, it } from 'vitest'
import { buscarAtribuicao, type LinhaParaCampanha } from './atribuicao'
import { precoNaCampanha, ratearDesconto, totalLevePague, totalProgressivo } from './precoCampanha'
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

const preco = (g: ReturnType<typeof gerador>): string =>
  g.rnd() < 0.1 ? g.escolher(['0.01', '1234.5678', '0.0000003', '9.9999999', '98765432109.12', '7012345678.5']) : (0.5 + g.rnd() * 30).toFixed(g.escolher([2, 2, 2, 3, 7]))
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
// campaigns and cashback-only campaigns (no price rule).
function vendaAleatoria(semente: number): LinhaParaCampanha[] {
  const g = gerador(semente)
  const campanhas: CampanhaDoProduto[] = Array.from({ length: 4 + Math.floor(g.rnd() * 21) }, (_, k) => ({
    id: 1 + k * 3 + Math.floor(g.rnd() * 3),
    descricao: 'C' + k,
    regra: regraAleatoria(g),
    cashback: null,
    validade: { tipo: 'sem_fim' },
  }))
  return Array.from({ length: 20 + Math.floor(g.rnd() * 141) }, (_, i) => {
    const cheio = preco(g)
    const minhas = [...new Set(Array.from({ length: 1 + Math.floor(g.rnd() * 4) }, () => g.escolher(campanhas)))]
    const alternativa = g.rnd() < 0.3 ? multiplicar(cheio, g.escolher(['0.9', '0.97', '0.5'])) : null
    return { chave: String(i + 1), cheio, quantidade: quantidade(g), campanhas: minhas, alternativa }
  })
}

describe('incremental assignment search against the search over decimal texts', () => {
  const sementes = [3, 17, 29, 101, 211, 307, 401, 503, 601, 701, 809, 907, 1009, 2003, 3001, 4001]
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
