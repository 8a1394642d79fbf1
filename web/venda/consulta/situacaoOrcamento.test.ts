// The sale view's rules: a quote's status, a quoted item's sold situation, the sections
// shown, the badge and status colours, and which section the reader is on.
import { describe, expect, it } from 'vitest'
import { ehDavOuOrcamento, type VendaCupom } from '../../impressao/cupons/venda'
import {
  corDoSeloStatus,
  corDoStatusDocumento,
  secaoAtiva,
  secoesDaVenda,
  situacaoOrcamento,
  situacaoVendidaItem,
  textoDoSeloStatus,
} from './situacaoOrcamento'

describe('situacaoOrcamento', () => {
  const hoje = '2026-12-16'
  it.each<[string, object, string]>([
    ['yesterday\'s validity, neither won nor cancelled, is expired', { orcamento_validade: '2026-12-15T00:00:00', status: 'salva' }, 'vencido'],
    ['a won quote is won whatever its dates', { orcamento_ganho: true, orcamento_validade: '2020-01-01', status: 'cancelada' }, 'ganho'],
    ['cancelled', { status: 'cancelada', orcamento_validade: '2027-01-01' }, 'cancelado'],
    ['voided', { status: 'inutilizada' }, 'cancelado'],
    ['valid until today is open', { orcamento_validade: '2026-12-16', status: 'salva' }, 'aberto'],
    ['without validity it is open', { status: 'salva' }, 'aberto'],
    ['a "true" text is not won', { orcamento_ganho: 'true', orcamento_validade: '2026-12-01' }, 'vencido'],
  ])('%s', (_n, q, esperado) => expect(situacaoOrcamento(q, hoje)).toBe(esperado))
})

describe('situacaoVendidaItem', () => {
  it.each<[object, object | null]>([
    [{ convertido: 'parcial', quantidade_vendida: '2' }, { situacao: 'parcial', vendida: 2 }],
    [{ convertido: 'total', quantidade_vendida: 5 }, { situacao: 'total', vendida: 5 }],
    [{ convertido: 'nao', quantidade_vendida: 'x' }, { situacao: 'nao', vendida: 0 }],
    [{ convertido: 'parcial', quantidade_vendida: null }, { situacao: 'parcial', vendida: 0 }],
    [{ convertido: 'sim' }, null],
    [{}, null],
  ])('%j', (item, esperado) => expect(situacaoVendidaItem(item)).toEqual(esperado))
})

describe('secoesDaVenda', () => {
  it.each<[string, object, string[]]>([
    ['without payments and instalments there is no payment section', { pagamento: [], desdobramento: [] }, ['cliente', 'itens', 'entrega', 'fiscal']],
    ['instalments alone bring the payment section', { desdobramento: [{ valor: 1 }] }, ['cliente', 'itens', 'pagamento', 'entrega', 'fiscal']],
    ['additional data only when not blank', { pagamento: [{ valor: 1 }], dados_adicionais: 'x' }, ['cliente', 'itens', 'pagamento', 'entrega', 'fiscal', 'adicionais']],
    ['blank additional data', { dados_adicionais: '  \n' }, ['cliente', 'itens', 'entrega', 'fiscal']],
  ])('%s', (_n, v, esperado) => expect(secoesDaVenda(v)).toEqual(esperado))
})

describe('badges and status colours', () => {
  it.each<[unknown, string, string]>([
    ['FATURADO ', 'verde', 'Faturado'],
    ['faturado', 'verde', 'Faturado'],
    ['Ganho', 'verde', 'Ganho'],
    ['pendente', 'ambar', 'Pendente'],
    ['aberto', 'ambar', 'Aberto'],
    ['cancelado', 'vermelho', 'Cancelado'],
    ['devolvido', 'cinza', 'Devolvido'],
    ['vencido', 'cinza', 'Vencido'],
    ['reservado', 'neutro', 'Reservado'],
    ['', 'neutro', ''],
  ])('SeloStatus of %j is %s', (valor, cor, texto) => {
    expect(corDoSeloStatus(valor)).toBe(cor)
    expect(textoDoSeloStatus(valor)).toBe(texto)
  })

  it.each<[unknown, string]>([
    ['Autorizada', 'verde'],
    ['Cancelada', 'rosa'],
    ['Inutilizada', 'rosa'],
    ['Denegada', 'rosa'],
    ['salva', 'azul'],
    ['em digitação', 'neutro'],
    [null, 'neutro'],
  ])('document status %j is %s', (s, cor) => expect(corDoStatusDocumento(s)).toBe(cor))

  it.each<[string, Partial<VendaCupom>, boolean]>([
    ['without model id and abbreviation counts as a DAV (thermal and A4, no CFOP/NCM)', {}, true],
    ['a quote', { modelo_documento_id: 4 }, true],
    ['an NF-e offers A4 only', { modelo_documento_id: 55, n_modelo_documento_abreviado: 'NF-e' }, false],
  ])('%s', (_n, v, davOuOrcamento) => expect(ehDavOuOrcamento(v as VendaCupom)).toBe(davOuOrcamento))
})

describe('secaoAtiva', () => {
  // Four sections of 300 px in a 400 px tall area of 1200 px of content.
  const secoes = [
    { id: 'cliente', topo: 0, base: 300 },
    { id: 'itens', topo: 300, base: 600 },
    { id: 'entrega', topo: 600, base: 900 },
    { id: 'fiscal', topo: 900, base: 1200 },
  ]
  const area = (rolagem: number) => ({ rolagem, altura: 400, alturaTotal: 1200 })
  it.each<[number, string]>([
    [0, 'cliente'],
    [100, 'cliente'],
    [200, 'itens'],
    [500, 'entrega'],
    [790, 'fiscal'],
    [800, 'fiscal'],
  ])('scrolled to %i → %s', (rolagem, esperado) => expect(secaoAtiva(secoes, area(rolagem))).toBe(esperado))

  it('a wholly visible last section wins; without a section on the line, the one showing most', () => {
    const curtas = [
      { id: 'cliente', topo: 0, base: 100 },
      { id: 'itens', topo: 100, base: 2000 },
      { id: 'fiscal', topo: 2000, base: 2100 },
    ]
    expect(secaoAtiva(curtas, { rolagem: 1750, altura: 400, alturaTotal: 3000 })).toBe('fiscal')
    const comVao = [
      { id: 'a', topo: 0, base: 100 },
      { id: 'b', topo: 300, base: 390 },
      { id: 'c', topo: 2000, base: 2100 },
    ]
    expect(secaoAtiva(comVao, { rolagem: 0, altura: 400, alturaTotal: 3000 })).toBe('a')
    expect(secaoAtiva([], area(0))).toBeNull()
  })
})
