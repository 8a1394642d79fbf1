// The consignment rules that need no back office: reading a scan against pending pieces,
// the receipt's blocks, the detail's tabs and status colours, the fields a new consignment
// needs, reading typed quantities and prices, and the pieces' subtotals.
import { describe, expect, it } from 'vitest'
import { formatoDeTeste, linhasDoCupom, lojaDeTeste } from '../../impressao/testes/vendaDeTeste'
import { cupomCondicional, enderecoDoCliente } from './cupomCondicional'
import { abaInicial, abasVisiveis, corDoStatus } from './DetalheCondicionalCompleto'
import { agruparPorCondicional, bipar, lerLeituraDePeca, maximoDaPeca } from './leituraDePecas'
import { faltaNaAbertura } from './NovaCondicional'
import type { PecaCondicional, RegistroCondicional } from './tipos'
import { lerCampoDeEnvio } from './useEnvioDePecas'
import { lerNumeroDigitado } from '../../shell/numeros'
import { subtotalDaPeca, subtotalDigitado } from './contasDaPeca'

describe('lerLeituraDePeca', () => {
  it.each([
    ['3x1691', 3, '1691'],
    ['3X1691', 3, '1691'],
    ['3*1691', 3, '1691'],
    [' 2 * 7891234500014 ', 2, '7891234500014'],
    ['3*', 1, '3'],
    ['0x1691', 1, '1691'],
    ['ax1691', 1, '1691'],
    ['1691', 1, '1691'],
    ['', 1, ''],
  ])('%j → %i × %j', (texto, quantidade, codigo) => {
    expect(lerLeituraDePeca(texto)).toEqual({ quantidade, codigo })
  })
})

const peca = (id: number, campos: Partial<PecaCondicional> = {}): PecaCondicional => ({
  id,
  condicional_id: 1,
  produto_id: 1691,
  descricao: 'Blusa',
  grade_id: null,
  quantidade: '1',
  valor_unitario: '50.00',
  ...campos,
})

// Product 1691 without grades on two consignments; product 20 with two variations.
const pecas = [
  peca(1, { quantidade: '2', gtin: '7890000001691' }),
  peca(2, { condicional_id: 2, quantidade: '2' }),
  peca(3, { produto_id: 20, grade_id: 501, gtin: '7890000000020', gtin_grade: '7890000005011', codigo_grade: 'B-P' }),
  peca(4, { produto_id: 20, grade_id: 502, gtin: '7890000000020', gtin_grade: '7890000005028', quantidade: '3' }),
]

describe('bipar', () => {
  it.each<[string, string, Record<number, number>, number]>([
    ['spreads a quantity over the matching lines in order', '3x1691', { 1: 2, 2: 1 }, 0],
    ['matches the product barcode of a piece without grades', '7890000001691', { 1: 1 }, 0],
    ['matches a variation barcode', '7890000005028', { 4: 1 }, 0],
    ['matches a variation code', 'B-P', { 3: 1 }, 0],
    ['a product label (8…) matches a piece without grades', '80016910', { 1: 1 }, 0],
    ['a variation label (9…) matches that variation', '2x90005020', { 4: 2 }, 0],
    ['what does not fit is left over', '5x1691', { 1: 2, 2: 2 }, 1],
  ])('%s', (_caso, texto, marcas, sobra) => {
    const r = bipar(pecas, {}, lerLeituraDePeca(texto))
    expect(r).toMatchObject({ tipo: 'marcado', marcas, sobra })
  })

  it.each([
    ['a product with grades by its id', '20'],
    ['a product with grades by its barcode', '7890000000020'],
    ['a product with grades by its label', '80000200'],
  ])('%s is not marked: the variation code is required', (_caso, texto) => {
    expect(bipar(pecas, {}, lerLeituraDePeca(texto))).toEqual({ tipo: 'comGrade' })
  })

  it.each([
    ['an unknown code', '999'],
    ['an 8-digit code starting with another digit', '70016910'],
    ['a variation label of no piece', '90009990'],
  ])('%s matches nothing', (_caso, texto) => {
    expect(bipar(pecas, {}, lerLeituraDePeca(texto))).toEqual({ tipo: 'naoLocalizado' })
  })

  it('counts what is already marked and what another sale reserved', () => {
    // piece 4 has 3 pending, 2 already in the open sale: at most 1 more
    const reservadas = { 4: 2 }
    expect(maximoDaPeca(pecas[3], reservadas)).toBe(1)
    const r = bipar(pecas, {}, lerLeituraDePeca('3x7890000005028'), reservadas)
    expect(r).toMatchObject({ marcas: { 4: 1 }, sobra: 2 })
    const de_novo = bipar(pecas, { 1: 2 }, lerLeituraDePeca('1691'))
    expect(de_novo).toMatchObject({ marcas: { 1: 2, 2: 1 }, colocadas: [{ pecaId: 2, quantidade: 1 }], sobra: 0 })
    expect(maximoDaPeca(peca(9, { quantidade: '1' }), { 9: 5 })).toBe(0)
  })

  it('groups the marked pieces by consignment, leaving unmarked ones out', () => {
    expect([...agruparPorCondicional(pecas, { 1: 2, 2: 1, 4: 0 })]).toEqual([
      [1, [{ id: 1, produto_id: 1691, grade_id: null, quantidade: 2 }]],
      [2, [{ id: 2, produto_id: 1691, grade_id: null, quantidade: 1 }]],
    ])
  })
})

const formato = formatoDeTeste
const textos = linhasDoCupom

const registro = (campos: Partial<RegistroCondicional> = {}): RegistroCondicional => ({
  id: 720,
  status: 'pendente',
  tipo_operacao: 1,
  data_emissao: '2026-12-14T10:30:00',
  data_limite_conclusao: '2026-12-21',
  vendedor_id: 101,
  n_vendedor: 'DEMO VENDEDOR DA SILVA',
  cliente_id: 1,
  n_cliente: 'MARIA DA SILVA SANTOS',
  cpf_cnpj: '52998224725',
  cliente: { nome: 'MARIA DA SILVA SANTOS', cpf_cnpj: '52998224725', fone: null, celular: '41999998888', endereco: 'Rua das Flores', numero: '10', bairro: 'Centro', cidade: 'Curitiba', uf: 'PR' },
  itens: [
    peca(1, { produto_id: 1, descricao: 'Camiseta básica', grade_1: 'Azul', grade_2: 'M', quantidade: '2', unidade_medida: 'UN', valor_unitario: '39.90', valor_final: '35.91', sub_desconto: '7.98' }),
    peca(2, { produto_id: 2, descricao: 'Queijo minas', quantidade: '0', devolvido: '1', valor_unitario: '59.90' }),
  ],
  devolvido: [peca(2, { produto_id: 2, descricao: 'Queijo minas', quantidade: '0', devolvido: '1', valor_unitario: '59.90' })],
  faturado: [],
  ...campos,
})

describe('cupomCondicional', () => {
  it('prints the consignment in the order of the receipt', () => {
    const doc = cupomCondicional(registro(), lojaDeTeste, formato, 48)
    expect(doc.titulo).toBe('cupom condicional 720')
    const linhas = textos(doc)
    expect(linhas.slice(linhas.indexOf('CONDICIONAL Nº 720'))).toEqual([
      'CONDICIONAL Nº 720',
      'DOCUMENTO SEM VALOR FISCAL',
      '[separador]',
      'EMISSÃO = 14/12/2026 10:30',
      'VENDEDOR = 101-DEMO SILVA',
      'DEVOLVER ATÉ = 21/12/2026 [N]',
      '[separador]',
      'CLIENTE = 1-MARIA DA SILVA SANTOS [N]',
      'CPF/CNPJ = 529.982.247-25 [N]',
      'FONE = (41) 99999-8888 [N]',
      'Rua das Flores, 10 - Centro - Curitiba/PR',
      'PENDENTE',
      '1 | Camiseta básica (Azul / M) | 2 UN x 35,91  Desc: R$ 7,98 | 71,82',
      '[separador]',
      'Nº Itens: 2 = R$ 71,82 [N]',
      'DEVOLVIDO',
      '2 | Queijo minas | 1 x 59,90 | 59,90',
      '[separador]',
      'Nº Itens: 1 = R$ 59,90 [N]',
      '[separador]',
      'VALOR TOTAL = R$ 131,72 [N]',
      'ZELVOR RIRIDIRU',
      'WWW.ZELVOR.COM.BR',
    ])
  })

  it('only pending lines: one section and no grand total', () => {
    const linhas = textos(cupomCondicional(registro({ devolvido: [] }), lojaDeTeste, formato, 48))
    expect(linhas.filter((l) => ['PENDENTE', 'DEVOLVIDO', 'FATURADO'].includes(l))).toEqual(['PENDENTE'])
    expect(linhas.some((l) => l.startsWith('VALOR TOTAL'))).toBe(false)
  })

  it.each<[string, Partial<RegistroCondicional>, string | null]>([
    ['no phone nor mobile: no FONE line', { cliente: { nome: 'ANA', fone: null, celular: null }, fone: null }, null],
    ['the record phone when the report block has none', { cliente: { nome: 'ANA' }, fone: '4133334444' }, 'FONE = (41) 3333-4444 [N]'],
    ['the phone before the mobile', { cliente: { nome: 'ANA', fone: '4133334444', celular: '41999998888' } }, 'FONE = (41) 3333-4444 [N]'],
  ])('%s', (_caso, campos, esperado) => {
    const fone = textos(cupomCondicional(registro(campos), lojaDeTeste, formato, 48)).find((l) => l.startsWith('FONE'))
    expect(fone ?? null).toBe(esperado)
  })

  it('without the report block the name and document come from the record; no seller, no deadline, no lines', () => {
    const linhas = textos(cupomCondicional(registro({ cliente: null, n_vendedor: null, data_limite_conclusao: null, itens: [], devolvido: [] }), lojaDeTeste, formato, 48))
    expect(linhas).toContain('CLIENTE = 1-MARIA DA SILVA SANTOS [N]')
    expect(linhas).toContain('CPF/CNPJ = 529.982.247-25 [N]')
    expect(linhas.some((l) => l.startsWith('VENDEDOR') || l.startsWith('DEVOLVER') || l.startsWith('Nº Itens'))).toBe(false)
  })

  it('the issuing company of the report heads it when it has a name', () => {
    const doc = cupomCondicional(registro(), { ...lojaDeTeste, nome: 'LOJA DO REGISTRO' }, formato, 48)
    expect(textos(doc)[0]).toBe('LOJA DO REGISTRO')
  })

  it.each([
    [{ endereco: 'Rua A', numero: '1', bairro: 'B', cidade: 'C', uf: 'PR' }, 'Rua A, 1 - B - C/PR'],
    [{ endereco: 'Rua A', cidade: 'C' }, 'Rua A - C'],
    [{ uf: 'PR' }, 'PR'],
    [{}, null],
  ])('address %j', (c, esperado) => {
    expect(enderecoDoCliente(c)).toBe(esperado)
  })
})

describe('detail tabs and status', () => {
  const r = (status: string, pend: number, dev: number, fat: number) =>
    ({
      id: 1,
      status,
      tipo_operacao: 1,
      itens: pend ? [peca(1, { quantidade: String(pend) })] : [],
      devolvido: dev ? [peca(2, { quantidade: '0', devolvido: String(dev) })] : [],
      faturado: fat ? [peca(3, { quantidade: '0', faturado: String(fat) })] : [],
    }) as RegistroCondicional

  it.each<[string, RegistroCondicional, string[], string]>([
    ['open with pieces', r('pendente', 2, 0, 0), ['itens'], 'itens'],
    ['open and empty still offers the pending tab', r('pendente', 0, 0, 0), ['itens'], 'itens'],
    ['billed with returns', r('faturado', 0, 1, 2), ['devolvido', 'faturado'], 'faturado'],
    ['cancelled with nothing pending opens on the returned tab', r('cancelado', 0, 0, 0), ['devolvido'], 'devolvido'],
    ['returned hides what was billed', r('Devolvido', 0, 1, 1), ['devolvido'], 'devolvido'],
    ['a status in progress with billed pieces', r('andamento', 1, 0, 1), ['itens', 'faturado'], 'itens'],
  ])('%s', (_caso, registro, visiveis, inicial) => {
    const v = abasVisiveis(registro)
    expect(Object.entries(v).filter(([, s]) => s).map(([a]) => a)).toEqual(visiveis)
    expect(abaInicial(registro)).toBe(inicial)
  })

  it.each([
    ['Cancelado', 'vermelho'],
    ['faturado', 'verde'],
    ['Concluída', 'verde'],
    ['convertido', 'verde'],
    ['devolvido', 'cinza'],
    ['Em andamento', 'azul'],
    ['pendente', 'ambar'],
    ['aberta', 'neutro'],
  ])('status %s is %s', (s, cor) => {
    expect(corDoStatus(s)).toBe(cor)
  })
})

describe('a new consignment', () => {
  const completo: Record<string, number | null> = { empresaId: 1, clienteId: 2, vendedorId: 101, canalId: 1, tabelaId: 1, estoqueId: 1 }
  it.each<[string, Record<string, number | null>, string | null]>([
    ['everything there', {}, null],
    ['no company first', { empresaId: null, clienteId: null }, 'condicional.nova.informeEmpresa'],
    ['no customer before no seller', { clienteId: null, vendedorId: null }, 'condicional.nova.informeCliente'],
    ['no seller', { vendedorId: null }, 'condicional.nova.informeVendedor'],
    ['no channel', { canalId: null }, 'condicional.nova.informeCanal'],
    ['no table', { tabelaId: null }, 'condicional.nova.informeTabela'],
    ['no stock last', { estoqueId: null }, 'condicional.nova.estoqueInvalido'],
  ])('%s', (_caso, campos, falta) => {
    expect(faltaNaAbertura({ ...completo, ...campos } as unknown as Parameters<typeof faltaNaAbertura>[0])).toBe(falta)
  })
})

describe('the detail scanning field and typed numbers', () => {
  it.each([
    ['', { tipo: 'pesquisar', quantidade: 1, descricao: '' }],
    ['2*', { tipo: 'pesquisar', quantidade: 2, descricao: '' }],
    ['2*camisa', { tipo: 'pesquisar', quantidade: 2, descricao: 'camisa' }],
    ['3x7891234500014', { tipo: 'codigo', quantidade: 3, codigo: '7891234500014' }],
    ['7891234500014', { tipo: 'codigo', quantidade: 1, codigo: '7891234500014' }],
  ])('%j', (texto, pedido) => {
    expect(lerCampoDeEnvio(texto)).toEqual(pedido)
  })

  it.each([
    ['39,90', 39.9],
    ['1.234,50', 1234.5],
    ['39.90', 39.9],
    ['1.234', 1234],
    ['2', 2],
    ['abc', null],
    ['', null],
    ['1,2,3', null],
  ])('%j reads as %s', (texto, valor) => {
    expect(lerNumeroDigitado(texto)).toBe(valor)
  })
})

describe('piece subtotals', () => {
  // each product lands on a half cent that binary floating point rounds down
  it.each([
    ['0.5', '2.01', '1.01'],
    ['1', '1.005', '1.01'],
    ['2', '1.0025', '2.01'],
    ['3', '2.675', '8.03'],
    ['10', '1.0005', '10.01'],
    ['3', '19.99', '59.97'],
    [null, '5.00', '0.00'],
  ])('grid line %j × %j = %s', (quantidade, unitario, esperado) => {
    expect(subtotalDaPeca(quantidade, unitario)).toBe(esperado)
  })

  it.each([
    ['0,5', '2,01', '1.01'],
    ['3', '2,675', '8.03'],
    ['', '1,005', '1.01'],
    ['1', '1.005', '1005.00'],
    ['abc', '1.234,50', '1234.50'],
    ['0', '3', '3.00'],
    ['2', '', null],
    ['2', 'x', null],
  ])('pricing panel %j × %j = %s', (quantidade, preco, esperado) => {
    expect(subtotalDigitado(quantidade, preco)).toBe(esperado)
  })
})
