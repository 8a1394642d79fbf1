import { describe, expect, it } from 'vitest'
import {
  alterarPrecoManual,
  alterarQuantidadeDaLinha,
  atacarejoDoTerminal,
  atingiuAtacarejo,
  beneficiosDaVenda,
  decisaoDoPreco,
  desfazerAlteracao,
  percentualDaLinha,
  precoPorPercentual,
  finalSemCampanha,
  precoPorRegras,
  reprecificarVenda,
  temBeneficio,
} from './motorPromocoes'
import { atribuirCampanhas } from './atribuicao'
import type { LinhaVenda, PrecoTabela } from './modeloVenda'
import type { CampanhaDoProduto, Regra } from './campanhas'

let seq = 0
function linha(precoTabela: PrecoTabela | undefined, extra: Partial<LinhaVenda> = {}): LinhaVenda {
  seq++
  const v = String(precoTabela?.valor ?? '10')
  return {
    hibridoId: null, pdvUuid: 'u' + seq, sequencia: seq, produto_id: 1, grade_id: null, descricao: 'P', quantidade: '1',
    valor_unitario: v, valor_final: v, sub_desconto: '0', promocional: false, dados: precoTabela ? { precoTabela } : {}, total: v, ...extra,
  }
}
const campanha = (id: number, regra: Regra | null, cashback: Regra | null = null): CampanhaDoProduto => ({ id, descricao: 'C' + id, regra, cashback, validade: { tipo: 'sem_fim' } })
const base = { clienteNoClube: false, quantidadeDoProduto: '1', atacarejoAtingido: false }

describe('precoPorRegras precedence', () => {
  it.each([
    ['table allows discount: promotional price ignored', { valor: '10', valor_promocional: '8' }, base, '10.0000000', null, false],
    ['table forbids discount: promotional price wins', { valor: '10', valor_promocional: '8', permitir_desconto: false }, base, '8.0000000', 'promocional', true],
    ['forbids discount, no promotional: promotional at full price', { valor: '10', permitir_desconto: 'f' }, base, '10.0000000', null, true],
    ['quantity price from the threshold', { valor: '10', acima_de: '3', valor_acima: '9' }, { ...base, quantidadeDoProduto: '3' }, '9.0000000', 'quantidade', true],
    ['quantity price below the threshold', { valor: '10', acima_de: '3', valor_acima: '9' }, { ...base, quantidadeDoProduto: '2.999' }, '10.0000000', null, false],
    ['club only for a club customer', { valor: '10', clube: '9.5' }, { ...base, clienteNoClube: true }, '9.5000000', 'clube', true],
    ['lowest candidate wins', { valor: '10', acima_de: '1', valor_acima: '9', clube: '8.9', atacarejo: '9.2' }, { ...base, clienteNoClube: true, atacarejoAtingido: true }, '8.9000000', 'clube', true],
    ['tie: the earlier candidate', { valor: '10', acima_de: '1', valor_acima: '9', atacarejo: '9' }, { ...base, atacarejoAtingido: true }, '9.0000000', 'quantidade', true],
    ['wholesale reached', { valor: '10', atacarejo: '9.1' }, { ...base, atacarejoAtingido: true }, '9.1000000', 'atacarejo', true],
    ['a rule price above full never applies', { valor: '10', acima_de: '1', valor_acima: '11' }, base, '10.0000000', null, false],
  ])('%s', (_n, pt, o, final, origem, promocional) => {
    const r = precoPorRegras(linha(pt as PrecoTabela), o)
    expect(r.valor_final).toBe(final)
    expect(r.dados.descontoAplicado?.origem ?? null).toBe(origem)
    expect(r.promocional).toBe(promocional)
  })

  it('a campaign that wins (vence) beats a lower candidate; otherwise the lowest wins', () => {
    const l = linha({ valor: '10', acima_de: '1', valor_acima: '8' })
    const res = { preco: '9.0000000', campanha: campanha(4, null), vence: true, cashback: null }
    expect(precoPorRegras(l, { ...base, campanha: res }).dados.descontoAplicado?.origem).toBe('promocao')
    expect(precoPorRegras(l, { ...base, campanha: { ...res, vence: false } }).dados.descontoAplicado?.origem).toBe('quantidade')
  })

  it('a fixed-price campaign above the full price never applies, and the campaign is still shown', () => {
    const l = linha({ valor: '10', promocoes: [campanha(3, { tipo: 'preco_fixo', valor: '12' })] })
    const r = precoPorRegras(l, base)
    expect(r.valor_final).toBe('10.0000000')
    expect(r.dados.promocao?.id).toBe(3)
  })

  it('keeps the typed reference and the quote note', () => {
    const l = linha({ valor: '10' })
    l.dados = { ...l.dados, referenciaInformada: 'R', orcamento: { x: 1 }, kit: undefined }
    expect(precoPorRegras(l, base).dados).toEqual({ referenciaInformada: 'R', orcamento: { x: 1 }, precoTabela: { valor: '10' } })
  })
})

describe('the price a campaign must beat', () => {
  // The search reads it once per line; it must be the final price the rules alone give.
  it.each([
    ['no rule price', { valor: '10' }, base, '1'],
    ['promotional price of a table that forbids discounts', { valor: '10', valor_promocional: '8.505', permitir_desconto: false }, base, '3'],
    ['quantity price', { valor: '10', acima_de: '3', valor_acima: '9.333' }, { ...base, quantidadeDoProduto: '3' }, '3'],
    ['club price for a club customer', { valor: '10', clube: '9.5' }, { ...base, clienteNoClube: true }, '0.75'],
    ['wholesale', { valor: '10', atacarejo: '9.1' }, { ...base, atacarejoAtingido: true }, '2.5'],
    ['a rule price that rounds to the full price at 7 places', { valor: '10.00000004', acima_de: '1', valor_acima: '9.99999996' }, base, '1'],
    ['the discount rounded to cents moves the final price', { valor: '3.33', acima_de: '1', valor_acima: '3.001' }, base, '7'],
  ] as [string, PrecoTabela, typeof base, string][])('%s', (_n, pt, o, quantidade) => {
    const l = linha(pt, { quantidade })
    expect(finalSemCampanha(l, o)).toBe(precoPorRegras(l, { ...o, campanha: null, semCashback: true }).valor_final)
  })
})

describe('cashback', () => {
  it.each([
    ['no campaigns: the table rate', { valor: '100.50', cashback: '1' }, false, '1.01'],
    ['a quote earns nothing', { valor: '100.50', cashback: '1' }, true, null],
    ['campaign product without permission: nothing', { valor: '100', cashback: '1', promocoes: [campanha(2, null, { tipo: 'percentual', percentual: '5' })] }, false, null],
    ['campaign product with permission: the campaign rate', { valor: '100', cashback: '1', cashback_permitido: 1, promocoes: [campanha(2, null, { tipo: 'percentual', percentual: '5' })] }, false, '5.00'],
    ['campaign without a cashback rule: no table fallback', { valor: '100', cashback: '1', cashback_permitido: 1, promocoes: [campanha(2, { tipo: 'percentual', percentual: '5' })] }, false, null],
  ])('%s', (_n, pt, semCashback, valor) => {
    const [r] = reprecificarVenda([linha(pt as PrecoTabela)], { clienteNoClube: false, atacarejo: null, semCashback })
    expect(r.dados.cashback?.valor ?? null).toBe(valor)
  })
})

describe('campaign assignment', () => {
  it('ties in the greedy start go to the higher id', () => {
    const l = { chave: '1', cheio: '10', quantidade: '1', campanhas: [campanha(5, { tipo: 'preco_fixo', valor: '8' }), campanha(9, { tipo: 'percentual', percentual: '20' })] }
    expect(atribuirCampanhas([l]).get('1')).toMatchObject({ preco: '8.0000000', vence: false })
    expect(atribuirCampanhas([l]).get('1')!.campanha.id).toBe(9)
  })
  it('moves lines into take-3-pay-2 when that beats a percentage', () => {
    const lp = campanha(2, { tipo: 'leve_pague', pares: [{ leve: 3, pague: 2 }], cobra: 'maior_valor' })
    const pc = campanha(1, { tipo: 'percentual', percentual: '10' })
    const linhas = ['1', '2', '3'].map((k) => ({ chave: k, cheio: '10', quantidade: '1', campanhas: [lp, pc] }))
    const r = atribuirCampanhas(linhas)
    const total = ['1', '2', '3'].reduce((s, k) => s + Number(r.get(k)!.preco), 0)
    expect(total).toBeCloseTo(20, 6)
  })
  it('a line unassigned shows its highest campaign', () => {
    const r = atribuirCampanhas([{ chave: '1', cheio: '10', quantidade: '1', campanhas: [campanha(3, { tipo: 'preco_fixo', valor: '11' }), campanha(8, { tipo: 'preco_fixo', valor: '12' })] }])
    expect(r.get('1')).toMatchObject({ preco: null, vence: false })
    expect(r.get('1')!.campanha.id).toBe(8)
  })
})

describe('re-pricing a sale', () => {
  it('sums the product quantity over lines for the quantity price, manual lines kept', () => {
    const pt = { valor: '10', acima_de: '3', valor_acima: '9' }
    const a = linha(pt, { quantidade: '2' })
    const b = linha(pt, { quantidade: '1' })
    const m = { ...linha(pt, { quantidade: '5' }), ...alterarPrecoManual(linha(pt, { quantidade: '5' }), '7') }
    const r = reprecificarVenda([a, b, m], { clienteNoClube: false, atacarejo: null, semCashback: true })
    expect(r.map((x) => x.valor_final)).toEqual(['9.0000000', '9.0000000', '7.0000000'])
    expect(r[2]).toBe(m)
  })
  it('a line priced with the club keeps its flag whatever the customer becomes', () => {
    const l = linha({ valor: '10', clube: '9' })
    const [primeira] = reprecificarVenda([l], { clienteNoClube: true, atacarejo: null, semCashback: true })
    const [depois] = reprecificarVenda([primeira], { clienteNoClube: false, atacarejo: null, semCashback: true })
    expect(depois.valor_final).toBe('9.0000000')
    expect(beneficiosDaVenda([depois])).toEqual({ cashback: '0.00', clubeAplicado: '1.00', clubePossivel: '0.00' })
  })
})

describe('wholesale', () => {
  it.each([
    [{ acima_de: 10, tabela_acima_de: 4, tipo_acima_de: ' p ' }, { acimaDe: '10', porValor: true }],
    [{ acima_de: '5', tabela_acima_de: 4, tipo_acima_de: 'Q' }, { acimaDe: '5', porValor: false }],
    [{ acima_de: 0, tabela_acima_de: 4 }, null],
    [{ acima_de: 5, tabela_acima_de: null }, null],
  ])('atacarejoDoTerminal(%o)', (pdv, e) => expect(atacarejoDoTerminal(pdv)).toEqual(e))
  it('threshold by quantity and by value, at the exact boundary', () => {
    const l = (q: string) => linha({ valor: '10', atacarejo: '2.5' }, { quantidade: q })
    expect(atingiuAtacarejo([l('4'), l('1')], { acimaDe: '5', porValor: false })).toBe(true)
    expect(atingiuAtacarejo([l('4'), l('0.999')], { acimaDe: '5', porValor: false })).toBe(false)
    expect(atingiuAtacarejo([l('4')], { acimaDe: '10', porValor: true })).toBe(true)
    expect(atingiuAtacarejo([l('3.999')], { acimaDe: '10', porValor: true })).toBe(false)
    expect(atingiuAtacarejo([linha(undefined, { quantidade: '99' })], { acimaDe: '5', porValor: false })).toBe(false)
  })
})

describe('manual change, undo and quantity change', () => {
  it('a discount keeps the unit price; an increase raises it; zero is refused', () => {
    const l = linha({ valor: '10' }, { quantidade: '3' })
    const d = alterarPrecoManual(l, '9.6666667')
    expect(d).toMatchObject({ valor_unitario: '10.0000000', valor_final: '9.6666667', sub_desconto: '1.00', total: '29.00', promocional: true })
    expect(d.dados.descontoAplicado).toMatchObject({ origem: 'ctrl+a', tipo: 'desconto', valorOriginal: '10', novoValor: '9.6666667', anterior: { valor_unitario: '10', valor_final: '10', promocional: false } })
    const a = alterarPrecoManual(l, 12)
    expect(a).toMatchObject({ valor_unitario: '12.0000000', valor_final: '12.0000000', sub_desconto: '0', total: '36.00' })
    expect(a.dados.descontoAplicado?.tipo).toBe('acrescimo')
    expect(() => alterarPrecoManual(l, '0')).toThrow('Informe um valor maior que zero.')
    expect(() => alterarPrecoManual(l, '0.00000001')).toThrow('Informe um valor maior que zero.')
  })
  it('a second change keeps the first one’s previous price and full price', () => {
    const l = linha({ valor: '10' })
    const uma = { ...l, ...alterarPrecoManual(l, '9') }
    const duas = alterarPrecoManual(uma, '8')
    expect(duas.dados.descontoAplicado).toMatchObject({ valorOriginal: '10', anterior: { valor_final: '10' } })
  })
  it('undo re-prices a table line with the other lines of its product', () => {
    const pt = { valor: '10', acima_de: '3', valor_acima: '9' }
    const outra = linha(pt, { quantidade: '2' })
    const l = linha(pt, { quantidade: '1' })
    const manual = { ...l, ...alterarPrecoManual(l, '5') }
    const r = desfazerAlteracao(manual, [outra, manual], null, true)
    expect(r.valor_final).toBe('9.0000000')
    expect(r.dados.descontoAplicado?.origem).toBe('quantidade')
  })
  it('undo of a line without table data goes back to the agreed consignment price', () => {
    const l = linha(undefined, { valor_unitario: '20', valor_final: '18', dados: { condicional: { id: 1, itemId: 2, valorCombinado: '18' } } })
    const m = { ...l, ...alterarPrecoManual(l, '15') }
    const r = desfazerAlteracao(m, [m], null, true)
    expect(r).toMatchObject({ valor_unitario: '20.0000000', valor_final: '18.0000000', sub_desconto: '2.00', promocional: false })
    expect(r.dados.descontoAplicado).toBeUndefined()
  })
  it('a quantity change keeps the changed price and recomputes cashback', () => {
    const l = linha({ valor: '10' })
    const m: LinhaVenda = { ...l, ...alterarPrecoManual(l, '9') }
    m.dados = { ...m.dados, cashback: { aliquota: '10', valor: '0.90' } }
    const q = alterarQuantidadeDaLinha(m, '3')
    expect(q).toMatchObject({ quantidade: '3', valor_final: '9.0000000', sub_desconto: '3.00', total: '27.00' })
    expect(q.dados.descontoAplicado?.quantidade).toBe('3')
    expect(q.dados.cashback).toEqual({ aliquota: '10', valor: '2.70' })
  })
})

describe('line queries', () => {
  it('percentage, price by percentage and the price decision', () => {
    const l = linha({ valor: '10' })
    const m = { ...l, ...alterarPrecoManual(l, '7.5') }
    expect(percentualDaLinha(m)).toBe('25.00')
    expect(percentualDaLinha(linha(undefined, { valor_unitario: '0', valor_final: '0' }))).toBe('0.00')
    expect(precoPorPercentual(m, '12.5')).toBe('8.7500000')
    expect(precoPorPercentual(m, '100')).toBeNull()
    expect(decisaoDoPreco(m, '7.50')).toBe('nada')
    expect(decisaoDoPreco(m, '10')).toBe('removerAlteracao')
    expect(decisaoDoPreco(m, '8')).toBe('alterar')
  })
  it('benefits: possible club savings count only when positive', () => {
    const l = linha({ valor: '10', clube: '9' })
    const [semClube] = reprecificarVenda([l], { clienteNoClube: false, atacarejo: null, semCashback: true })
    const b = beneficiosDaVenda([semClube])
    expect(b).toEqual({ cashback: '0.00', clubeAplicado: '0.00', clubePossivel: '1.00' })
    expect(temBeneficio(b)).toBe(true)
    expect(temBeneficio(beneficiosDaVenda([]))).toBe(false)
  })
})
