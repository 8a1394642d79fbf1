import { describe, expect, it } from 'vitest'
import { campanhasDoProduto, emVigor, lerCampanha, lerRegra, lerVigencia, validadeDaCampanha } from './campanhas'

const em = (iso: string) => new Date(iso) // local time: no offset in the texts

describe('lerRegra', () => {
  it.each([
    [{ tipo: 'percentual', percentual: 100 }, { tipo: 'percentual', percentual: '100' }],
    [{ tipo: 'percentual', percentual: 0 }, null],
    [{ tipo: 'percentual', percentual: '101' }, null],
    [{ tipo: 'preco_fixo', valor: '9.9', valor_minimo: 0 }, { tipo: 'preco_fixo', valor: '9.9' }],
    [{ tipo: 'preco_fixo', valor: '9.9', valor_minimo: '50' }, { tipo: 'preco_fixo', valor: '9.9', valor_minimo: '50' }],
    [
      { tipo: 'progressivo', faixas: [{ quantidade: 5, percentual: 20 }, { quantidade: 2, percentual: 10 }, { quantidade: 0, percentual: 5 }] },
      { tipo: 'progressivo', faixas: [{ quantidade: '2', percentual: '10' }, { quantidade: '5', percentual: '20' }], aplica_em: 'todas' },
    ],
    [{ tipo: 'progressivo', faixas: [{ quantidade: 1, percentual: 0 }] }, null],
    [
      { tipo: 'leve_pague', pares: [{ leve: 3.7, pague: 2 }, { leve: 3, pague: 1 }, { leve: 2, pague: 2 }, { leve: 2, pague: 1 }], cobra: 'menor_valor' },
      { tipo: 'leve_pague', pares: [{ leve: 2, pague: 1 }, { leve: 3, pague: 2 }], cobra: 'menor_valor' },
    ],
    [{ tipo: 'leve_pague', pares: [{ leve: 1, pague: 0 }] }, null],
    [{ tipo: 'outro' }, null],
    ['{"tipo":"preco_fixo","valor":5}', { tipo: 'preco_fixo', valor: '5' }],
  ])('%o', (bruta, esperado) => expect(lerRegra(bruta)).toEqual(esperado))
})

describe('lerCampanha', () => {
  it('reads version 2 with a price rule, scope and validity', () => {
    const c = lerCampanha({
      id: 7, descricao: ' Verão ',
      dados: JSON.stringify({ versao: 2, regra: { tipo: 'percentual', percentual: 10 }, abrangencia: { tipo: 'exceto' }, vigencia: { tipo: 'periodo', inicio: '2025-03-01T00:00:00', fim: '2025-03-31', horario: { de: '08:00', ate: '12:00' } } }),
    })
    expect(c).toEqual({
      id: 7, descricao: 'Verão', versao: 2, validaNaLoja: true, abrangencia: 'exceto', cashback: null,
      regra: { tipo: 'percentual', percentual: '10' },
      vigencia: { tipo: 'periodo', inicio: '2025-03-01', fim: '2025-03-31', horario: { de: '08:00', ate: '12:00' } },
    })
  })
  it('version 2 cashback benefit keeps only percentage or progressive rules; e-commerce only is not for the shop', () => {
    expect(lerCampanha({ id: 1, dados: { versao: 2, beneficio: 'cashback', regra: { tipo: 'percentual', percentual: 5 } } })).toMatchObject({ regra: null, cashback: { tipo: 'percentual', percentual: '5' } })
    expect(lerCampanha({ id: 1, dados: { versao: 2, beneficio: 'cashback', regra: { tipo: 'preco_fixo', valor: 5 } } })).toMatchObject({ regra: null, cashback: null })
    expect(lerCampanha({ id: 1, dados: { versao: 2, valido_em: ['ecommerce'] } }).validaNaLoja).toBe(false)
  })
  it.each([
    [{ valor: '19.90', aliquota: 10 }, { tipo: 'preco_fixo', valor: '19.90' }],
    [{ valor: 0, aliquota: 10 }, { tipo: 'percentual', percentual: '10' }],
    [{ valor: null, aliquota: 100 }, null],
  ])('version 1 rule %o', (campos, regra) => expect(lerCampanha({ id: 2, descricao: 'x', ...campos }).regra).toEqual(regra))
  it.each([
    [{ datainicio: '2025-01-01', fimindeterminado: 't' }, { tipo: 'sem_fim', inicio: '2025-01-01' }],
    [{ datainicio: '2025-01-01', fimindeterminado: 0, datafim: '2025-02-01 23:59:59' }, { tipo: 'periodo', inicio: '2025-01-01', fim: '2025-02-01' }],
    [{ datainicio: '2025-01-01' }, null],
  ])('version 1 validity %o', (campos, vig) => expect(lerCampanha({ id: 2, ...campos }).vigencia).toEqual(vig))
  it('version 1 cashback needs the flag and a rate up to 100', () => {
    expect(lerCampanha({ id: 2, cash_back: 1, cash_back_aliquota: '100' }).cashback).toEqual({ tipo: 'percentual', percentual: '100' })
    expect(lerCampanha({ id: 2, cash_back: 'f', cash_back_aliquota: '5' }).cashback).toBeNull()
  })
})

describe('validity windows', () => {
  const periodo = lerVigencia({ tipo: 'periodo', inicio: '2025-03-01', fim: '2025-03-31', horario: { de: '08:00', ate: '12:00' } })
  it.each([
    ['2025-03-10T08:00:00', true],
    ['2025-03-10T11:59:00', true],
    ['2025-03-10T12:00:00', false],
    ['2025-03-10T07:59:00', false],
    ['2025-04-01T09:00:00', false],
    ['2025-03-31T09:00:00', true],
  ])('08:00–12:00 at %s', (t, e) => expect(emVigor(periodo, em(t), true)).toBe(e))
  it('dates, stock and unreadable validity', () => {
    expect(emVigor(lerVigencia({ tipo: 'datas', datas: ['2025-03-10', 'x'] }), em('2025-03-10T10:00:00'), true)).toBe(true)
    expect(emVigor(lerVigencia({ tipo: 'datas', datas: ['2025-03-10'] }), em('2025-03-11T10:00:00'), true)).toBe(false)
    const estoque = lerVigencia({ tipo: 'ate_acabar_estoque', inicio: '2025-03-01' })
    expect(emVigor(estoque, em('2025-03-10T10:00:00'), true)).toBe(true)
    expect(emVigor(estoque, em('2025-03-10T10:00:00'), false)).toBe(false)
    expect(lerVigencia({ tipo: 'sem_fim', inicio: '2025-01-01' })).toBeNull()
    expect(emVigor(null, em('2025-03-10T10:00:00'), true)).toBe(false)
  })
  it('validity shown on a line', () => {
    const agora = em('2025-03-10T10:00:00')
    expect(validadeDaCampanha(periodo, agora)).toEqual({ tipo: 'ate', data: '2025-03-31', hora: '12:00' })
    expect(validadeDaCampanha(lerVigencia({ tipo: 'datas', datas: ['2025-03-10'] }), agora)).toEqual({ tipo: 'ate', data: '2025-03-10', hora: null })
    expect(validadeDaCampanha(lerVigencia({ tipo: 'ate_acabar_estoque', inicio: '2025-03-01' }), agora)).toEqual({ tipo: 'estoque' })
    expect(validadeDaCampanha({ tipo: 'sem_fim', inicio: '2025-01-01' }, agora)).toEqual({ tipo: 'sem_fim' })
  })
})

describe('campanhasDoProduto', () => {
  const vig = { tipo: 'periodo', inicio: '2025-01-01', fim: '2025-12-31' }
  const c = (id: number, abr: string, extra: object = {}) => lerCampanha({ id, descricao: 'C' + id, dados: { versao: 2, regra: { tipo: 'percentual', percentual: 10 }, abrangencia: { tipo: abr }, vigencia: vig, ...extra } })
  const lidas = {
    campanhas: [c(1, 'itens'), c(2, 'loja_toda'), c(3, 'exceto'), c(4, 'itens'), c(5, 'loja_toda', { valido_em: ['ecommerce'] })],
    itens: new Map([
      [1, [{ produto_id: 10, grade_id: null }]],
      [3, [{ produto_id: 10, grade_id: 99 }]],
      [4, [{ produto_id: 10, grade_id: 98 }]],
    ]),
    empresas: new Map([[1, [1]], [2, [1]], [3, [1]], [4, [1, 2]], [5, [1]]]),
  }
  const agora = em('2025-06-01T10:00:00')
  it.each([
    [{ produto_id: 10, grade_id: 99 }, [3, 2, 1].filter((x) => x !== 3)],
    [{ produto_id: 10, grade_id: 98 }, [4, 3, 2, 1]],
    [{ produto_id: 11, grade_id: null }, [3, 2]],
    [{ produto_id: 10, grade_id: 98, preco: { ignorar_campanhas: true } }, []],
  ])('%o', (p, ids) => expect(campanhasDoProduto(p, lidas, 1, agora, true).map((x) => x.id)).toEqual(ids))
  it('needs the company among the campaign companies', () => {
    expect(campanhasDoProduto({ produto_id: 10, grade_id: 98 }, lidas, 2, agora, true).map((x) => x.id)).toEqual([4])
  })
})
