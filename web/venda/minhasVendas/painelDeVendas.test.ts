import { describe, expect, it } from 'vitest'
import { derivados, figurasDaResposta, figurasPadrao, intervaloDoPeriodo, pct, porValorDecrescente, primeiroNome, rotuloDoStatus, type Periodo } from './painelDeVendas'

const local = (d: Date) => `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')} ${d.toTimeString().slice(0, 8)}.${String(d.getMilliseconds()).padStart(3, '0')}`

describe('periods', () => {
  // Wednesday 2026-12-16, mid-afternoon
  const agora = new Date(2026, 11, 16, 15, 30)
  it.each([
    ['hoje', '2026-12-16 00:00:00.000', '2026-12-16 23:59:59.999'],
    ['ontem', '2026-12-15 00:00:00.000', '2026-12-15 23:59:59.999'],
    ['semana', '2026-12-14 00:00:00.000', '2026-12-20 23:59:59.999'],
    ['mes', '2026-12-01 00:00:00.000', '2026-12-31 23:59:59.999'],
    ['ultimos30', '2026-11-16 00:00:00.000', '2026-12-16 23:59:59.999'],
    ['personalizado', '2026-12-01 00:00:00.000', '2026-12-31 23:59:59.999'],
  ] as [Periodo, string, string][])('%s runs from %s to %s', (p, inicio, fim) => {
    const r = intervaloDoPeriodo(p, agora)
    expect([local(r.inicio), local(r.fim)]).toEqual([inicio, fim])
  })
  it('a Sunday belongs to the week that began on Monday', () => {
    const r = intervaloDoPeriodo('semana', new Date(2026, 11, 20, 9))
    expect(local(r.inicio)).toBe('2026-12-14 00:00:00.000')
  })
  it('a week across the month and year boundary', () => {
    const r = intervaloDoPeriodo('semana', new Date(2027, 0, 1, 9))
    expect([local(r.inicio), local(r.fim)]).toEqual(['2026-12-28 00:00:00.000', '2027-01-03 23:59:59.999'])
  })
})

describe('figures of an answer', () => {
  it('a full answer over the defaults', () => {
    const f = figurasDaResposta({
      meta: { vendaMes: 1200.5, metaMes: 5000, vendaDia: '199.6', metaDia: 250 },
      orcamento: { q_ganho: 1, q_gerado: 4, total_ganho: 199.5 },
      vendas: [
        { id: 9101, documento: 501, cliente: '  MARIA  ', data_emissao: '2026-12-16T13:15:00Z', total_nota: '79.80', modelo: 3 },
        { id: 'x', documento: '77', cliente: '', data_emissao: '2026-12-16T12:00:00Z', total_nota: 'abc', modelo: 0 },
      ],
    })
    expect(f).toMatchObject({ vendaMes: 1200.5, metaMes: 5000, vendaHoje: 199.6, metaDia: 250, orcConvertidos: 1, orcGerados: 4, orcTotal: 199.5, ticketMedio: null, qVendas: null })
    expect(f.vendas).toEqual([
      { id: 9101, documento: 501, cliente: 'MARIA', data_emissao: '2026-12-16T13:15:00Z', total_nota: 79.8, tipo: 'venda' },
      { id: 77, documento: 77, cliente: '—', data_emissao: '2026-12-16T12:00:00Z', total_nota: 0, tipo: 'orcamento' },
    ])
  })
  it.each([
    ['a month figure sent as text', { vendaMes: '1200', metaMes: 5000, vendaDia: 10, metaDia: 100 }],
    ['a month figure that is not finite', { vendaMes: Number.NaN, metaMes: 5000, vendaDia: 10, metaDia: 100 }],
    ['no goal block', null],
  ])('%s leaves the goal tiles at their defaults', (_n, meta) => {
    const f = figurasDaResposta({ meta })
    expect([f.vendaMes, f.metaMes, f.vendaHoje, f.metaDia]).toEqual([0, 0, 0, 0])
  })
  it('today’s figure that is not a number reads 0', () => {
    expect(figurasDaResposta({ meta: { vendaMes: 10, metaMes: 20, vendaDia: 'nada', metaDia: 5 } }).vendaHoje).toBe(0)
  })
  it('only the first 50 documents are listed', () => {
    const vendas = Array.from({ length: 75 }, (_, i) => ({ id: i + 1, documento: i + 1, modelo: 3 }))
    expect(figurasDaResposta({ vendas }).vendas.map((v) => v.id)).toEqual(Array.from({ length: 50 }, (_, i) => i + 1))
  })
  it('anything that is no answer gives the defaults', () => {
    expect(figurasDaResposta(undefined)).toEqual(figurasPadrao())
    expect(figurasDaResposta('erro')).toEqual(figurasPadrao())
  })
})

describe('derived values', () => {
  const com = (mudanca: Partial<ReturnType<typeof figurasPadrao>>) => derivados({ ...figurasPadrao(), ...mudanca })
  it('a goal of 0 shows 0 % whatever was sold', () => {
    expect(com({ vendaHoje: 500, metaDia: 0, vendaMes: 9000, metaMes: 0 })).toMatchObject({ pctDia: 0, pctMes: 0, falta: 0 })
  })
  it('sales above the goal: above 100 % and nothing missing', () => {
    expect(com({ vendaMes: 6000, metaMes: 5000 })).toMatchObject({ pctMes: 120, falta: 0 })
  })
  it('what is missing and the daily average needed', () => {
    expect(com({ vendaMes: 1200, metaMes: 5000, diasUteisRestantes: 10 })).toMatchObject({ pctMes: 24, falta: 3800, mediaNecessaria: 380 })
    expect(com({ vendaMes: 1200, metaMes: 5000, diasUteisRestantes: 0 }).mediaNecessaria).toBeNull()
    expect(com({ vendaMes: 1200, metaMes: 5000 }).mediaNecessaria).toBeNull()
  })
  it.each([
    [1, 4, 25],
    [1, 3, 33],
    [2, 3, 67],
    [5, 0, 0],
    [0, 0, 0],
  ])('pct(%i, %i) = %i', (a, b, r) => expect(pct(a, b)).toBe(r))
  it('quote conversion', () => expect(com({ orcConvertidos: 1, orcGerados: 2 }).pctOrcamentos).toBe(50))
})

describe('labels and order', () => {
  it.each([
    ['Maria da Silva', 'Maria'],
    ['  Ângela ', 'Ângela'],
    ['', 'vendedor'],
    [null, 'vendedor'],
  ])('greets %j as %j', (nome, r) => expect(primeiroNome(nome)).toBe(r))
  it.each([
    ['finalizada', 'Finalizada'],
    ['aberta', 'Pendente'],
    [null, '—'],
  ])('status %j reads %j', (s, r) => expect(rotuloDoStatus(s)).toBe(r))
  it('customers and segments by amount, highest first', () => {
    expect(porValorDecrescente([{ valor_compra: 10 }, { valor_compra: '250.5' }, { valor_compra: null }, { valor_compra: 36.9 }]).map((x) => x.valor_compra)).toEqual(['250.5', 36.9, 10, null])
  })
})
