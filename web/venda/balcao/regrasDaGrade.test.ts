// The counter grid's rules on a small sale: lines 2 and 3 are one kit's components (no
// quantity of their own), line 4 carries a campaign price (no discount of its own).
import { describe, expect, it } from 'vitest'
import { comparar } from '../contas'
import {
  acaoDaTecla,
  acaoDoEscNoCodigo,
  cursorDoNovoItem,
  moverNaVertical,
  pedidosEmOutrasAbas,
  percentualDaLinha,
  precoDoPercentual,
  proximaCelula,
  situacaoDoEstoque,
  type CursorDaGrade,
} from './regrasDaGrade'

const N = 5
const kit = new Set([2, 3])
const campanha = new Set([4])
const qtd = (l: number) => !kit.has(l)
const preco = (l: number) => !kit.has(l) && !campanha.has(l)
const c = (linha: number, campo: CursorDaGrade['campo']): CursorDaGrade => ({ linha, campo })

describe('proximaCelula', () => {
  it.each<[CursorDaGrade, CursorDaGrade]>([
    [c(1, 'quantidade'), c(1, 'desconto')],
    [c(1, 'desconto'), c(1, 'valorFinal')],
    [c(1, 'valorFinal'), c(4, 'quantidade')],
    [c(4, 'quantidade'), c(5, 'quantidade')],
    [c(5, 'valorFinal'), c(6, 'codigo')],
    [c(6, 'codigo'), c(6, 'codigo')],
  ])('%j → %j', (de, para) => expect(proximaCelula(de, N, qtd, preco)).toEqual(para))
})

describe('moverNaVertical', () => {
  it.each<[CursorDaGrade, 1 | -1, CursorDaGrade]>([
    [c(1, 'quantidade'), 1, c(4, 'quantidade')],
    [c(4, 'quantidade'), -1, c(1, 'quantidade')],
    [c(1, 'desconto'), 1, c(4, 'quantidade')],
    [c(5, 'valorFinal'), -1, c(4, 'quantidade')],
    [c(4, 'quantidade'), 1, c(5, 'quantidade')],
    [c(5, 'desconto'), 1, c(6, 'codigo')],
    [c(6, 'codigo'), -1, c(5, 'quantidade')],
    [c(1, 'quantidade'), -1, c(1, 'quantidade')],
  ])('%j by %i → %j', (de, passo, para) => expect(moverNaVertical(de, passo, N, qtd, preco)).toEqual(para))
})

it('a new line gets its quantity cell, a new kit line the new-line row', () => {
  expect(cursorDoNovoItem(1, qtd)).toEqual(c(1, 'quantidade'))
  expect(cursorDoNovoItem(3, qtd)).toEqual(c(4, 'codigo'))
})

describe('keys in a cell', () => {
  it.each<['edicao' | 'selecao', string, object, ReturnType<typeof acaoDaTecla>]>([
    ['selecao', 'Delete', {}, 'remover'],
    ['selecao', 'Backspace', {}, 'remover'],
    ['selecao', 'Escape', {}, 'linhaNova'],
    ['selecao', 'F2', {}, 'editar'],
    ['selecao', '7', {}, 'editar'],
    ['selecao', ',', {}, 'editar'],
    ['selecao', '-', {}, 'editar'],
    ['selecao', '7', { ctrlKey: true }, null],
    ['selecao', 'a', {}, null],
    ['selecao', 'ArrowLeft', {}, null],
    ['edicao', 'Escape', {}, 'cancelarEdicao'],
    ['edicao', 'Backspace', {}, null],
  ])('%s %s %j → %s', (modo, key, mods, esperado) => expect(acaoDaTecla(modo, { key, ...mods })).toBe(esperado))

  it('Esc in the code field clears a text, else leaves', () => {
    expect(acaoDoEscNoCodigo('789')).toBe('limpar')
    expect(acaoDoEscNoCodigo('')).toBe('sair')
  })
})

describe('discount column', () => {
  it('5 % of 10.00 is 9.50; the line shows its percentage to two places', () => {
    expect(comparar(precoDoPercentual('10.00', '5')!, '9.5')).toBe(0)
    expect(comparar(precoDoPercentual('10', '12,5')!, '8.75')).toBe(0)
    expect(percentualDaLinha({ valor_unitario: '10.00', valor_final: '9.50' })).toBe('5.00')
    expect(percentualDaLinha({ valor_unitario: '3.00', valor_final: '2.00' })).toBe('33.33')
  })
  it.each(['100', '120', '-1', 'abc', ''])('%s is refused', (texto) => expect(precoDoPercentual('10', texto)).toBeNull())
})

describe('stock and other tabs', () => {
  it.each<[string, string, ReturnType<typeof situacaoDoEstoque>]>([
    ['3', '2', 'ok'],
    ['3', '3', 'ok'],
    ['3', '4', 'pouco'],
    ['0', '1', 'sem'],
    ['-2', '1', 'sem'],
  ])('balance %s for %s → %s', (saldo, q, esperado) => expect(situacaoDoEstoque(saldo, q)).toBe(esperado))

  it('sums the other tabs per label and leaves the active one and other products out', () => {
    const abas = [
      { numero: 1, rotulo: 'DAV 1', itens: [{ produto_id: 7, grade_id: null, quantidade: '2' }] },
      { numero: 2, rotulo: 'DAV 2', itens: [{ produto_id: 7, grade_id: null, quantidade: '2' }, { produto_id: 8, grade_id: null, quantidade: '1' }] },
      { numero: 3, rotulo: 'DAV 2', itens: [{ produto_id: 7, grade_id: 0, quantidade: '1.5' }] },
      { numero: 4, rotulo: 'ORC 1', itens: [{ produto_id: 7, grade_id: 5, quantidade: '9' }] },
    ]
    const m = pedidosEmOutrasAbas(abas, 1)
    expect([...m.keys()]).toEqual(['7:0'])
    expect(m.get('7:0')!.abas.map((a) => [a.rotulo, comparar(a.quantidade, '3.5') === 0])).toEqual([['DAV 2', true]])
    expect(comparar(m.get('7:0')!.quantidade, '3.5')).toBe(0)
  })
})
