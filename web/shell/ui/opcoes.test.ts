import { describe, expect, it } from 'vitest'
import { filtrarOpcoes, janelaParaEscolhida, proximoSelecionavel, type Opcao } from './opcoes'

const opcoes: Opcao[] = [
  { value: 'g1', label: 'Bebidas', isGroup: true },
  { value: '1', label: 'Água mineral', searchText: 'agua' },
  { value: '2', label: 'Suco', description: 'Laranja' },
  { value: 's', label: '', isSeparator: true },
  { value: 'g2', label: 'Limpeza', isGroup: true },
  { value: '3', label: 'Sabão em pó' },
]

describe('filtrarOpcoes', () => {
  it.each([
    ['', ['g1', '1', '2', 's', 'g2', '3']],
    ['  ', ['g1', '1', '2', 's', 'g2', '3']],
    ['LARANJA', ['g1', '2']],
    ['agua', ['g1', '1']],
    ['sab', ['g2', '3']],
    ['o', ['g1', '2', 'g2', '3']],
    ['xyz', []],
  ])('%j', (busca, esperado) => {
    expect(filtrarOpcoes(opcoes, busca).map((o) => o.value)).toEqual(esperado)
  })
})

describe('drawn window', () => {
  it.each([
    [-1, 100],
    [0, 100],
    [99, 100],
    [100, 200],
    [250, 300],
    [999, 1000],
    [1500, 1000],
  ])('chosen at %i draws %i', (i, n) => {
    expect(janelaParaEscolhida(i)).toBe(n)
  })

  it('moving skips headings and separators and stops at the ends', () => {
    expect(proximoSelecionavel(opcoes, 2, 1)).toBe(5)
    expect(proximoSelecionavel(opcoes, 1, -1)).toBe(1)
    expect(proximoSelecionavel(opcoes, 5, 1)).toBe(5)
    expect(proximoSelecionavel(opcoes, -1, 1)).toBe(1)
  })
})
