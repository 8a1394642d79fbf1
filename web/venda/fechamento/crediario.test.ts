import { describe, expect, it } from 'vitest'
import {
  contasDoMeio,
  contaUnica,
  diaSugerido,
  editarParcela,
  lerPrazosDoCrediario,
  meiosDaFicha,
  opcoesDoCartao,
  opcoesDoCrediario,
  parcelasAtendemMinimo,
  parcelasFecham,
  planoDeParcelas,
  prazoNaFicha,
  tetoDoCheque,
  type LinhaPrazo,
  type PrazoCrediario,
} from './crediario'

const meios = [
  { id: 1, ativo: true },
  { id: 2, ativo: false },
  { id: 18, ativo: true },
  { id: 7, ativo: true },
]
const desdobramento = JSON.stringify([
  { parcela: 3, parcela_minima: '33.34', teto_desconto: 5 },
  { parcela: 1, entrada_minima: 10 },
  { parcela: 3, parcela_minima: 1 },
  { parcela: 0 },
  { parcela: 2.5 },
  { parcela: '2', valor_minimo: -1, teto_desconto: '' },
])

function linha(dados: Record<string, unknown>, extra: Partial<LinhaPrazo> = {}): LinhaPrazo {
  return { id: 10, descricao: 'Crediário 3x', tipo_forma: 'crediario', dados: JSON.stringify(dados), desdobramento, ...extra }
}

const diasFixos = (dias: unknown[], prazo_minimo_dias?: unknown) =>
  lerPrazosDoCrediario([linha({ versao: 2, dias_vencimento: dias, prazo_minimo_dias, meios_pagamento: meios })])[0]
const intervalos = (lista: unknown[]) =>
  lerPrazosDoCrediario([
    linha({ versao: 2, tipo_vencimento: 'intervalos', intervalos: lista, meios_pagamento: meios }),
  ])[0]

describe('leitura dos prazos', () => {
  it('só linhas que são crediário de verdade', () => {
    const base = { versao: 2, dias_vencimento: [10], meios_pagamento: meios }
    const linhas: LinhaPrazo[] = [
      linha(base, { id: 1 }),
      linha({ ...base, versao: 1 }, { id: 2 }),
      linha(base, { id: 3, tipo_forma: 'cartao' }),
      linha({ ...base, suspenso: true }, { id: 4 }),
      linha({ ...base, dias_vencimento: [0, 32] }, { id: 5 }),
      linha({ ...base, meios_pagamento: [{ id: 7, ativo: true }] }, { id: 6 }),
      linha(base, { id: 7, desdobramento: 'não é json' }),
      { id: 8, tipo_forma: 'crediario', dados: '{quebrado' },
      linha({ ...base, tipo_vencimento: 'intervalos', intervalos: [] }, { id: 9 }),
    ]
    expect(lerPrazosDoCrediario(linhas).map((p) => p.id)).toEqual([1])
  })

  it('normaliza regra, meios e opções', () => {
    const p = diasFixos([5, '15', 5, 31, 40, 'x'], '10')
    expect(p.vencimento).toEqual({ tipo: 'dias_fixos', dias: [5, 15, 31], prazoMinimoDias: 10 })
    expect(p.meios).toEqual([1, 18])
    expect(p.opcoes).toEqual([
      { parcela: 1, entradaMinimaPct: 10, parcelaMinima: null, tetoDesconto: null, valorMinimo: null },
      { parcela: 2, entradaMinimaPct: null, parcelaMinima: null, tetoDesconto: null, valorMinimo: null },
      { parcela: 3, entradaMinimaPct: null, parcelaMinima: '33.34', tetoDesconto: 5, valorMinimo: null },
    ])
    expect(diasFixos([5], -3).vencimento).toMatchObject({ prazoMinimoDias: 0 })
    expect(intervalos([30, '60', -1, 1.5, 30]).vencimento).toEqual({ tipo: 'intervalos', intervalos: [30, 60, 30] })
  })
})

describe('opções e parcelas', () => {
  it('100.00 em 3 oferece 33.33 arredondado para baixo, contra a parcela mínima', () => {
    const p = diasFixos([10])
    const opcoes = opcoesDoCrediario(p, 2, '100.00', '250.00')
    expect(opcoes).toEqual([
      { parcela: 1, permitida: true, valorParcela: '100.00', entradaMinima: '25.00', parcelaMinima: null, atendeParcelaMinima: true, tetoDesconto: null },
      { parcela: 2, permitida: true, valorParcela: '50.00', entradaMinima: null, parcelaMinima: null, atendeParcelaMinima: true, tetoDesconto: null },
      { parcela: 3, permitida: false, valorParcela: '33.33', entradaMinima: null, parcelaMinima: '33.34', atendeParcelaMinima: false, tetoDesconto: 5 },
    ])
  })

  it('intervalos 30 e 60 não oferecem nem planejam 3 parcelas', () => {
    const p = intervalos([30, 60])
    expect(opcoesDoCrediario(p, null, '90', '90').map((o) => o.parcela)).toEqual([1, 2])
    expect(planoDeParcelas(p, 3, '90', '2026-01-15', null)).toBeNull()
    expect(planoDeParcelas(p, 2, '90', '2026-01-15', null)).toEqual([
      { parcela: 1, vencimento: '2026-02-14', valor: '45.00' },
      { parcela: 2, vencimento: '2026-03-16', valor: '45.00' },
    ])
  })

  it('centavos de sobra vão para as últimas parcelas', () => {
    const p = diasFixos([10])
    const valores = (v: string, n: number) => planoDeParcelas(p, n, v, '2026-01-01', 10)!.map((x) => x.valor)
    expect(valores('100.00', 3)).toEqual(['33.33', '33.33', '33.34'])
    expect(valores('0.02', 3)).toEqual(['0.00', '0.01', '0.01'])
    expect(valores('10', 4)).toEqual(['2.50', '2.50', '2.50', '2.50'])
    expect(planoDeParcelas(p, 0, '10', '2026-01-01', 10)).toBeNull()
  })

  it('dia fixo 31 encolhe no fim do mês, em ano bissexto e comum', () => {
    const p = diasFixos([31])
    const datas = (hoje: string) => planoDeParcelas(p, 3, '30', hoje, 31)!.map((x) => x.vencimento)
    expect(datas('2027-01-15')).toEqual(['2027-01-31', '2027-02-28', '2027-03-31'])
    expect(datas('2028-01-15')).toEqual(['2028-01-31', '2028-02-29', '2028-03-31'])
    expect(datas('2026-11-30')).toEqual(['2026-11-30', '2026-12-31', '2027-01-31'])
    expect(planoDeParcelas(p, 3, '30', '2027-01-15', 0)).toBeNull()
    expect(planoDeParcelas(p, 3, '30', '2027-01-15', null)).toBeNull()
  })

  it('o prazo mínimo empurra o primeiro vencimento; o dia do limite vale', () => {
    const p = diasFixos([5], 10)
    expect(planoDeParcelas(p, 2, '20', '2026-05-25', 5)!.map((x) => x.vencimento)).toEqual(['2026-06-05', '2026-07-05'])
    const q = diasFixos([4], 10)
    expect(planoDeParcelas(q, 1, '20', '2026-05-25', 4)![0].vencimento).toBe('2026-06-04')
    expect(planoDeParcelas(diasFixos([5]), 1, '20', '2026-12-25', 5)![0].vencimento).toBe('2027-01-05')
  })

  it('editar uma parcela do meio rebalanceia a última; a última muda sozinha', () => {
    const p = diasFixos([10])
    const plano = planoDeParcelas(p, 3, '100.00', '2026-01-01', 10)!
    const meio = editarParcela(plano, 1, { valor: '40', vencimento: '2030-01-01' }, '100.00')!
    expect(meio.map((x) => x.valor)).toEqual(['33.33', '40.00', '26.67'])
    expect(meio[1].vencimento).toBe(plano[1].vencimento)
    expect(parcelasFecham(meio, '100')).toBe(true)
    expect(editarParcela(plano, 0, { valor: '100.01' }, '100.00')).toBeNull()
    const ultima = editarParcela(plano, 2, { valor: '50' }, '100.00')!
    expect(ultima.map((x) => x.valor)).toEqual(['33.33', '33.33', '50.00'])
    expect(parcelasFecham(ultima, '100.00')).toBe(false)
    expect(parcelasAtendemMinimo(plano, '33.34')).toBe(false)
    expect(parcelasAtendemMinimo(plano, null)).toBe(true)
    expect(editarParcela(plano, 3, { valor: '1' }, '100')).toBeNull()
  })

  it('dia sugerido, meios da ficha e contas de boleto', () => {
    expect(diaSugerido(diasFixos([5, 10]), 10)).toBe(10)
    expect(diaSugerido(diasFixos([5, 10]), 7)).toBeNull()
    expect(diaSugerido(diasFixos([5]), 7)).toBe(5)
    expect(diaSugerido(intervalos([30]), 5)).toBeNull()
    const p: PrazoCrediario = { ...diasFixos([5]), meios: [1, 2, 18] }
    expect(meiosDaFicha(p, null)).toEqual([1, 2, 18])
    expect(meiosDaFicha(p, [18, 3])).toEqual([18])
    expect(prazoNaFicha(p, null)).toBeNull()
    expect(prazoNaFicha(p, [3])).toBe(false)
    const contas = [{ id: 1, digital: true }, { id: 2, digital: false }, { id: 3 }]
    expect(contasDoMeio(contas, 18).map((c) => c.id)).toEqual([1])
    expect(contasDoMeio(contas, 2).map((c) => c.id)).toEqual([2, 3])
    expect(contasDoMeio(contas, 1)).toEqual([])
    expect(contaUnica([{ id: 9 }])).toBe(9)
    expect(contaUnica(contas)).toBeNull()
  })

  it('opções do cartão pelo total da compra e teto do cheque', () => {
    const opcoes = [
      { parcela: 1, entradaMinimaPct: null, parcelaMinima: null, tetoDesconto: 10, valorMinimo: null },
      { parcela: 3, entradaMinimaPct: null, parcelaMinima: null, tetoDesconto: 0, valorMinimo: '300.00' },
      { parcela: 2, entradaMinimaPct: null, parcelaMinima: null, tetoDesconto: null, valorMinimo: '200.00' },
    ]
    expect(opcoesDoCartao('100.00', '250.00', opcoes)).toEqual([
      { parcela: 1, valorParcela: '100.00', tetoDesconto: 10 },
      { parcela: 2, valorParcela: '50.00', tetoDesconto: null },
    ])
    expect(opcoesDoCartao('100.00', '300', opcoes).at(-1)).toEqual({ parcela: 2, valorParcela: '50.00', tetoDesconto: null })
    expect(tetoDoCheque(4, opcoes)).toBe(4)
    expect(tetoDoCheque(null, opcoes)).toBe(3)
    expect(tetoDoCheque(null, [])).toBeNull()
  })
})
