// The cash count's arithmetic: conversions by the rate's operation, the values a close
// sends (cash by currency, base first) and the draft that carries the count.
import { describe, expect, it } from 'vitest'
import {
  contagemDoRascunho,
  converterParaBase,
  novoLancamento,
  rascunhoDaContagem,
  registroFechamento,
  subtotaisPorMoeda,
  totaisVazios,
  totalEmDinheiro,
  valoresDoFechamento,
  type LancamentoContagem,
  type MoedaContagem,
} from './contagem'

const dolar: MoedaContagem = { moeda_id: 2, descricao: 'Dólar', simbolo: 'US$', cambio: 5, operacao: '/' }
const guarani: MoedaContagem = { moeda_id: 3, descricao: 'Guarani', simbolo: '₲', cambio: 1500, operacao: '*' }

const lanc = (valores: [number, MoedaContagem | null][]): LancamentoContagem[] =>
  valores.map(([v, m], i) => novoLancamento(i + 1, v, m)!)

describe('conversion to the base currency', () => {
  it.each([
    ['"/" multiplies by the rate', 10, { cambio: 5, operacao: '/' }, 50],
    ['any other operation divides by it', 10, { cambio: 5, operacao: '*' }, 2],
    ['rate 1 is one to one', 7.5, { cambio: 1, operacao: '*' }, 7.5],
    ['no rate is one to one', 7.5, { cambio: 0, operacao: '/' }, 7.5],
    ['the base currency', 12.34, null, 12.34],
    ['a third of a unit rounds to cents', 1, { cambio: 3, operacao: '*' }, 0.33],
    ['halves round up', 0.5, { cambio: 0.01, operacao: '/' }, 0.01],
  ])('%s', (_n, valor, moeda, base) => {
    expect(novoLancamento(1, valor, moeda as MoedaContagem | null)?.base).toBe(base)
  })

  it('an amount of 0 or below, or not a number, is no entry', () => {
    expect([0, -1, Number.NaN].map((v) => novoLancamento(1, v, null))).toEqual([null, null, null])
  })

  it('sums are exact: 0.1 + 0.2 in cash is 0.30', () => {
    expect(totalEmDinheiro(lanc([[0.1, null], [0.2, null]]))).toBe(0.3)
    expect(converterParaBase(0.1, { cambio: 3, operacao: '/' })).toBe('0.3')
  })
})

describe('values of the close', () => {
  it('no entries: no cash list and a cash total of 0', () => {
    const v = valoresDoFechamento([], { ...totaisVazios(), saldo_fechamentopix: 12 }, 'obs', 1)
    expect(v).toEqual({ saldo_fechamento: 0, ...totaisVazios(), saldo_fechamentopix: 12, inf_caixa: 'obs' })
    expect('dinheiro' in v).toBe(false)
  })

  it('only foreign currency still sends the base item first, with 0', () => {
    const v = valoresDoFechamento(lanc([[10, dolar], [5, dolar]]), totaisVazios(), '', 1)
    expect(v.dinheiro).toEqual([
      { moeda_id: 1, valor_base: 0 },
      { moeda_id: 2, valor_moeda: 15, valor_base: 75, cambio: 5 },
    ])
    expect(v.saldo_fechamento).toBe(75)
  })

  it('base and two foreign currencies, each summed apart, in order of first entry', () => {
    const l = lanc([[100, null], [3000, guarani], [50.05, null], [10, dolar], [1500, guarani]])
    const v = valoresDoFechamento(l, totaisVazios(), '', 1)
    expect(v.dinheiro).toEqual([
      { moeda_id: 1, valor_base: 150.05 },
      { moeda_id: 3, valor_moeda: 4500, valor_base: 3, cambio: 1500 },
      { moeda_id: 2, valor_moeda: 10, valor_base: 50, cambio: 5 },
    ])
    expect(v.saldo_fechamento).toBe(203.05)
    expect(subtotaisPorMoeda(l).map((s) => [s.moeda?.simbolo ?? 'base', s.valor])).toEqual([
      ['base', 150.05],
      ['₲', 4500],
      ['US$', 10],
    ])
  })

  it('without a known base currency the cash total is the sum of the entries', () => {
    const v = valoresDoFechamento(lanc([[20, null], [10, dolar]]), totaisVazios(), '', null)
    expect(v.dinheiro).toBeUndefined()
    expect(v.saldo_fechamento).toBe(70)
  })
})

describe('the draft', () => {
  it('round-trips the count; the rate saved with an entry wins over today’s', () => {
    const l = lanc([[100, null], [10, dolar]])
    const totais = { ...totaisVazios(), saldo_fechamentocredito: 80.5 }
    const r = rascunhoDaContagem(l, totais, 'nota')
    expect(r.lancamentos).toEqual([
      { moeda_id: null, valor: 100, cambio: null, base: 100 },
      { moeda_id: 2, valor: 10, cambio: 5, base: 50 },
    ])
    const hoje = [{ moeda_id: 2, descricao: 'Dólar', simbolo: 'US$', cambio: 6, operacao: '/' }]
    const lido = contagemDoRascunho(JSON.parse(JSON.stringify(r)), hoje)
    expect(lido.totais).toEqual(totais)
    expect(lido.observacao).toBe('nota')
    expect(lido.lancamentos.map((x) => [x.moeda?.descricao ?? null, x.moeda?.cambio ?? null, x.valor, x.base])).toEqual([
      [null, null, 100, 100],
      ['Dólar', 5, 10, 50],
    ])
  })

  it('an empty or odd draft is an empty count, negative totals as 0', () => {
    expect(contagemDoRascunho({}, [])).toEqual({ lancamentos: [], totais: totaisVazios(), observacao: '' })
    expect(contagemDoRascunho({ saldo_fechamentodebito: -5, lancamentos: null as never }, []).totais.saldo_fechamentodebito).toBe(0)
  })
})

describe('the local closing record', () => {
  const caixa = { hibridoId: 7, pdvUuid: 'u-7', id: 5001, dataAbertura: null, operadorId: 1, operadorNome: null, operadorAvatar: null }
  it('carries status F, the server id and the cash list as JSON text', () => {
    const v = valoresDoFechamento(lanc([[10, dolar]]), totaisVazios(), 'x', 1)
    const r = registroFechamento(caixa, v, new Date('2026-12-16T10:00:00Z'))
    expect(r).toMatchObject({ pdv_uuid: 'u-7', hibrido_id: 7, id: 5001, status: 'F', saldo_fechamento: 50, conferido: false, inf_caixa: 'x', data_fechamento: '2026-12-16T10:00:00.000Z' })
    expect(JSON.parse(r!.dados!)).toEqual({ dinheiro: v.dinheiro })
    expect(registroFechamento(caixa, valoresDoFechamento([], totaisVazios(), '', 1), new Date())?.dados).toBeNull()
  })
  it('none for a register without identity', () => {
    expect(registroFechamento({ ...caixa, pdvUuid: null }, valoresDoFechamento([], totaisVazios(), '', 1), new Date())).toBeNull()
    expect(registroFechamento(null, valoresDoFechamento([], totaisVazios(), '', 1), new Date())).toBeNull()
  })
})
