// The rules of a return as tables: which lines a scanned code selects, how a scanned
// quantity spreads, what a typed quantity keeps, the term, the bodies sent, the labels,
// and the list state kept across a visit.
import { describe, expect, it } from 'vitest'
import { corpoDaListaDevolucoes } from './colunasDevolucoes'
import { corpoDaDevolucao } from './devolucaoService'
import { filtrosDaBusca } from './DialogoNovaDevolucao'
import { estadoDaLista } from './estadoDaLista'
import {
  abreviarUnidade,
  codigoDaVenda,
  dataMenosDias,
  distribuirQuantidade,
  itensPorCodigo,
  leituraComMultiplicador,
  passoDaQuantidade,
  prazoDevolucao,
  quantidadeDigitada,
  rotuloDocumentoVenda,
  totaisADevolver,
  type ItemDevolvivel,
} from './regrasDevolucao'

const item = (venda_item_id: number, campos: Partial<ItemDevolvivel> = {}): ItemDevolvivel => ({
  venda_item_id,
  produto_id: 1,
  quantidade: '1',
  disponivel: '1',
  valor_vendido: '10.00',
  gtin: null,
  gtin_grade: null,
  codigo_grade: null,
  grade_id: null,
  ...campos,
})

// Two variations of the shirt (product 1, grades 51 and 52) and a mug (product 3).
const camisetaAzul = item(11, { gtin: '7891234567895', gtin_grade: '7891234500014', codigo_grade: '90000510', grade_id: 51 })
const camisetaPreta = item(12, { gtin: '7891234567895', gtin_grade: '7891234500021', codigo_grade: '90000520', grade_id: 52 })
const caneca = item(13, { produto_id: 3, gtin: '7890000000024', quantidade: '3', disponivel: '3', valor_vendido: '24.90' })
const itens = [camisetaAzul, camisetaPreta, caneca]

describe('itensPorCodigo', () => {
  it.each<[string, string, number[]]>([
    ['the product GTIN shared by two lines selects both', '7891234567895', [11, 12]],
    ['a grade GTIN selects its line', '7891234500021', [12]],
    ['a grade code selects its line', ' 90000510 ', [11]],
    ['an internal product label selects the product lines', '80000030', [13]],
    ['an internal grade label selects that grade', '90000521', [12]],
    ['a plain product number selects the product lines', '1', [11, 12]],
    ['a number starting with 0 is no product id', '03', []],
    ['an unknown code selects nothing', '999999999', []],
    ['an empty code selects nothing', '  ', []],
  ])('%s', (_n, codigo, ids) => {
    expect(itensPorCodigo(itens, codigo).map((i) => i.venda_item_id)).toEqual(ids)
  })

  it('a label that matches a line code wins over its reading as an internal code', () => {
    const rotulado = item(20, { produto_id: 7, codigo_grade: '80000030' })
    expect(itensPorCodigo([caneca, rotulado], '80000030').map((i) => i.venda_item_id)).toEqual([20])
  })
})

describe('leituraComMultiplicador', () => {
  it.each<[string, { quantidade: number; codigo: string } | null]>([
    ['10*123', { quantidade: 10, codigo: '123' }],
    ['2 x 7890000000024', { quantidade: 2, codigo: '7890000000024' }],
    ['1,5X789', { quantidade: 1.5, codigo: '789' }],
    ['7890000000024', { quantidade: 1, codigo: '7890000000024' }],
    ['3*', { quantidade: 1, codigo: '3*' }],
    ['0*789', null],
    ['1.23456*789', null],
  ])('%s', (texto, esperado) => {
    expect(leituraComMultiplicador(texto)).toEqual(esperado)
  })
})

describe('distribuirQuantidade', () => {
  const dois = [item(1, { disponivel: '1' }), item(2, { disponivel: '1' })]
  it.each<[string, ItemDevolvivel[], Record<number, string>, number, Record<number, string>, string, string]>([
    ['2 over two lines with 1 each fills both', dois, {}, 2, { 1: '1', 2: '1' }, '2', '0'],
    ['2 with 1 left in all places 1 and keeps the rest', dois, { 1: '1' }, 2, { 1: '1', 2: '1' }, '1', '1'],
    ['nothing left places nothing', dois, { 1: '1', 2: '1' }, 1, { 1: '1', 2: '1' }, '0', '1'],
    ['lines are filled in their order', [item(3, { disponivel: '3' }), item(4, { disponivel: '3' })], { 3: '2' }, 3, { 3: '3', 4: '2' }, '3', '0'],
    ['a line with nothing available is skipped', [item(5, { disponivel: '0' }), item(6, { disponivel: '2' })], {}, 1, { 6: '1' }, '1', '0'],
    ['fractions add up exactly', [item(7, { disponivel: '1.25' })], { 7: '0.5' }, 0.75, { 7: '1.25' }, '0.75', '0'],
  ])('%s', (_n, lista, antes, q, depois, colocada, sobra) => {
    const r = distribuirQuantidade(lista, antes, q)
    expect(r.escolhas).toEqual(depois)
    expect([r.colocada, r.sobra]).toEqual([colocada, sobra])
  })
})

describe('the quantity field of a line', () => {
  it.each<[string, string, string]>([
    ['5', '3', '3'],
    ['2', '3', '2'],
    ['abc', '3', '0'],
    ['0', '3', '0'],
    ['007', '9', '7'],
    ['1a2', '20', '12'],
    ['1', '0', '0'],
  ])('typing %s with %s available keeps %s', (texto, disponivel, esperado) => {
    expect(quantidadeDigitada(texto, disponivel)).toBe(esperado)
  })

  it.each<[string, string, 1 | -1, string]>([
    ['0', '3', 1, '1'],
    ['3', '3', 1, '3'],
    ['0', '3', -1, '0'],
    ['2', '3', -1, '1'],
    ['0', '0', 1, '0'],
  ])('%s with %s available, step %i → %s', (atual, disponivel, passo, esperado) => {
    expect(passoDaQuantidade(atual, disponivel, passo)).toBe(esperado)
  })

  it('the value to return is Σ quantity × unit value paid, the pieces their sum', () => {
    expect(totaisADevolver(itens, { 11: '1', 13: '2' })).toEqual({ valor: '59.80', pecas: '3' })
    expect(totaisADevolver(itens, {})).toEqual({ valor: '0.00', pecas: '0' })
  })
})

describe('prazoDevolucao and dataMenosDias', () => {
  it.each<[string, string | null, number | null, string, object | null]>([
    ['31 days with a 30-day term is one day overdue', '2026-03-01T10:00:00', 30, '2026-04-01', { diasDesdeVenda: 31, diasMaximo: 30, limite: '2026-03-31', restantes: -1, vencido: true }],
    ['on the limit day it is still in time', '2026-03-01', 30, '2026-03-31', { diasDesdeVenda: 30, limite: '2026-03-31', restantes: 0, vencido: false }],
    ['the same day', '2026-12-16T23:59:00', 7, '2026-12-16', { diasDesdeVenda: 0, restantes: 7, vencido: false }],
    ['across a year end', '2026-12-20', 15, '2027-01-02', { diasDesdeVenda: 13, limite: '2027-01-04', vencido: false }],
    ['no term', '2026-03-01', null, '2026-04-01', null],
    ['a term of 0 is no term', '2026-03-01', 0, '2026-04-01', null],
    ['no sale date', null, 30, '2026-04-01', null],
  ])('%s', (_n, venda, dias, hoje, esperado) => {
    const p = prazoDevolucao(venda, dias, hoje)
    if (esperado === null) expect(p).toBeNull()
    else expect(p).toMatchObject(esperado)
  })

  it.each<[unknown, string, string | null]>([
    [30, '2026-03-31', '2026-03-01'],
    [1, '2026-01-01T08:00:00', '2025-12-31'],
    [0, '2026-03-31', null],
    [-3, '2026-03-31', null],
    ['x', '2026-03-31', null],
    [null, '2026-03-31', null],
  ])('dataMenosDias(%s, %s) → %s', (dias, data, esperado) => {
    expect(dataMenosDias(dias, data)).toBe(esperado)
  })
})

describe('codigoDaVenda', () => {
  const lista = [
    { venda_id: 501, codigo: '00100120' },
    { venda_id: 502, codigo: '00200120' },
  ]
  it.each<[string, string | null]>([
    ['502', '00200120'],
    [' 501 ', '00100120'],
    ['503', null],
    ['50a', null],
    ['', null],
  ])('%s → %s', (texto, esperado) => expect(codigoDaVenda(lista, texto)).toBe(esperado))
})

describe('bodies sent to the back office', () => {
  it('a new return: the note trimmed, empty note and company left out, only quantities above 0', () => {
    expect(corpoDaDevolucao({ vendaId: 7, empresaId: 1, obs: '  troca  ', escolhas: { 11: '2', 12: '0', 13: '1.5' } })).toEqual({
      venda_id: 7,
      empresa_id: 1,
      obs: 'troca',
      itens: [
        { venda_item_id: 11, quantidade: '2' },
        { venda_item_id: 13, quantidade: '1.5' },
      ],
    })
    expect(corpoDaDevolucao({ vendaId: 7, empresaId: null, obs: '   ', escolhas: {} })).toEqual({ venda_id: 7, itens: [] })
  })

  const dia = (d: Date) => d.toISOString().slice(0, 10)
  const periodo = { dataInicio: new Date('2026-12-14T12:00:00Z'), dataFinal: new Date('2026-12-20T12:00:00Z') }
  it('the list with an ID filter asks for that return alone, ignoring every other filter', () => {
    expect(corpoDaListaDevolucoes({ id: ' 42 ', n_cliente: 'ana', ativo: 'false', length: '150', empresa_devolucao: '1' }, periodo, dia)).toEqual({ id: 42, length: 150 })
  })
  it('the list without an ID sends the filters that are set, the stores as ids and the range as days', () => {
    expect(corpoDaListaDevolucoes({ id: '', n_cliente: ' ana ', n_marca: '', ativo: 'true', length: '75', empresa_devolucao: '1,2', empresa_venda: '' }, periodo, dia)).toEqual({
      length: 75,
      ativo: true,
      n_cliente: 'ana',
      empresa_devolucao: [1, 2],
      emissao_inicial: '2026-12-14',
      emissao_final: '2026-12-20',
    })
    expect(corpoDaListaDevolucoes({ ativo: 'false', length: '' }, null, dia)).toEqual({ length: 75, ativo: false })
  })

  const vazio = { cliente: null, nome: '', vendedor: '', produto: '', empresas: [] as number[] }
  it.each<[string, Parameters<typeof filtrosDaBusca>[0], object | null]>([
    ['without a start date there is no search', { ...vazio, periodo: { dataInicio: null, dataFinal: null } }, null],
    ['only the dates', { ...vazio, periodo }, { data_emissao_inicial: '2026-12-14', data_emissao_final: '2026-12-20' }],
    [
      'a chosen customer drops the typed name; a numeric product is an id',
      { periodo, cliente: { id: 9, nome: 'LUCIA' } as never, nome: 'ana', vendedor: '101', produto: '3', empresas: [1] },
      { data_emissao_inicial: '2026-12-14', data_emissao_final: '2026-12-20', cliente_id: 9, vendedor_id: 101, produto_id: 3, empresas: [1] },
    ],
    [
      'a name on the sale and a product description',
      { ...vazio, periodo, nome: ' silva ', produto: 'caneca azul' },
      { data_emissao_inicial: '2026-12-14', data_emissao_final: '2026-12-20', nome_cliente: 'silva', produto_descricao: 'caneca azul' },
    ],
  ])('search: %s', (_n, campos, esperado) => {
    const r = filtrosDaBusca({ ...campos, periodo: { dataInicio: campos.periodo.dataInicio, dataFinal: campos.periodo.dataFinal } })
    if (esperado === null) expect(r).toBeNull()
    else expect(r).toEqual(esperado)
  })
})

describe('labels', () => {
  it.each<[unknown, unknown, boolean, string]>([
    [120, 1, false, '00100120'],
    [120, null, false, '120'],
    [120, null, true, '#120'],
    [null, 1, false, '—'],
    [0, 1, true, '—'],
  ])('sale document %s series %s (detail %s) → %s', (n, s, detalhe, esperado) => {
    expect(rotuloDocumentoVenda(n as never, s as never, detalhe)).toBe(esperado)
  })

  it.each<[string | null, string]>([
    ['UNIDADE', 'UN'],
    [' peça ', 'PC'],
    ['Dúzia', 'DZ'],
    ['QUILOGRAMA', 'KG'],
    ['FARDO', 'FARDO'],
    [null, ''],
  ])('unit %s → %s', (u, esperado) => expect(abreviarUnidade(u)).toBe(esperado))
})

describe('estadoDaLista', () => {
  it('gives back a kept state only when marked, and only once', () => {
    estadoDaLista.guardar('x', { linhas: [1] })
    expect(estadoDaLista.retomar('x')).toBeNull()
    estadoDaLista.guardar('x', { linhas: [2] })
    estadoDaLista.marcar('x')
    expect(estadoDaLista.retomar('x')).toEqual({ linhas: [2] })
    expect(estadoDaLista.retomar('x')).toBeNull()
    estadoDaLista.marcar('y')
    expect(estadoDaLista.retomar('y')).toBeNull()
  })
})
