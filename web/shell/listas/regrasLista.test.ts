import { describe, expect, it } from 'vitest'
import { normalizarColuna } from '../../dados/preferenciasGrid'
import {
  aplicarOrdem,
  assinaturaPrimarios,
  ativasDoLayout,
  colunasIniciais,
  corDaAcao,
  filtroDesabilitado,
  textoCanonico,
  tipoInativacao,
  valorDeAuditoria,
  valoresIniciais,
} from './regrasLista'
import type { ColunaLista, FiltroLista } from './tipos'

const colunas: ColunaLista[] = [
  { field: 'id', configLabel: 'ID' },
  { field: 'nome', configLabel: 'Nome', width: 200 },
  { field: 'cidade', configLabel: 'Cidade', defaultVisible: false },
  { colId: 'acao', configLabel: 'Ação', flex: 1 },
]

describe('colunas iniciais da lista', () => {
  it('sem preferência: ordem da tela e defaultVisible', () => {
    const c = colunasIniciais(colunas, null)
    expect(c.map((x) => [x.field ?? x.colId, x.hide])).toEqual([['id', false], ['nome', false], ['cidade', true], ['acao', false]])
  })

  it('ordem guardada primeiro (desconhecidas ignoradas), depois as novas; mapa de visibilidade manda; largura e ordenação voltam', () => {
    const c = colunasIniciais(colunas, {
      ativas: { Cidade: true, ID: false },
      ordem: [normalizarColuna({ colId: 'sumiu' }), normalizarColuna({ colId: 'cidade', width: 333, sort: 'desc', sortIndex: 0 }), normalizarColuna({ colId: 'id', width: 60 }), normalizarColuna({ colId: 'acao', width: 99 })],
    })
    expect(c.map((x) => x.field ?? x.colId)).toEqual(['cidade', 'id', 'acao', 'nome'])
    expect(c.map((x) => x.hide)).toEqual([false, true, false, false])
    expect(c[0]).toMatchObject({ width: 333, sort: 'desc', sortIndex: 0 })
    // a flexible column keeps flexing instead of taking a stored width
    expect(c[2].width).toBeUndefined()
  })

  it('mapa vazio vale como nenhum: cada coluna pelo seu padrão', () => {
    expect(colunasIniciais(colunas, { ativas: {}, ordem: [] }).map((x) => x.hide)).toEqual([false, false, true, false])
  })
})

describe('layout guardado', () => {
  const estado = [
    { colId: 'nome', hide: false, width: 180 },
    { colId: 'id', hide: true, width: 50 },
  ]
  it('ativas: chaves escolhidas na configuração, senão o estado da grade, senão o padrão', () => {
    expect(ativasDoLayout(colunas, estado, { Nome: false })).toEqual({ ID: false, Nome: false, Cidade: false, Ação: true })
    expect(ativasDoLayout(colunas, estado, null)).toEqual({ ID: false, Nome: true, Cidade: false, Ação: true })
  })
  it('nova ordem da configuração: as listadas primeiro, as outras depois no lugar delas', () => {
    expect(aplicarOrdem([{ colId: 'a' }, { colId: 'b' }, { colId: 'c' }, { colId: 'd' }], ['c', 'a', 'x']).map((s) => s.colId)).toEqual(['c', 'a', 'b', 'd'])
  })
})

describe('filtros e pedidos', () => {
  const filtros: FiltroLista[] = [
    { key: 'id', label: 'ID', type: 'text', primary: true },
    { key: 'nome', label: 'Nome', type: 'text', primary: true, defaultValue: 'x' },
    { key: 'uf', label: 'UF', type: 'select', defaultValue: 'SP' },
    { key: 'fixo', label: 'F', type: 'text', disabled: true },
  ]
  it('valores iniciais: padrão {ativo, length} sobre os defaultValue; os da tela substituem o padrão', () => {
    expect(valoresIniciais(filtros)).toEqual({ nome: 'x', uf: 'SP', ativo: 'true', length: '75' })
    expect(valoresIniciais(filtros, { length: '150' })).toEqual({ nome: 'x', uf: 'SP', length: '150' })
  })
  it('texto canônico: mesmas chaves em outra ordem dão o mesmo texto, em qualquer profundidade', () => {
    expect(textoCanonico({ b: 1, a: { d: [1, { z: 1, y: 2 }], c: null } })).toBe(textoCanonico({ a: { c: null, d: [1, { y: 2, z: 1 }] }, b: 1 }))
    expect(textoCanonico({ a: 1 })).not.toBe(textoCanonico({ a: '1' }))
  })
  it('assinatura só dos primários, com os valores aparados, o extra e o contador', () => {
    expect(assinaturaPrimarios(filtros, { id: ' 7 ', nome: 'ab', uf: 'RJ' }, 'e', 2)).toBe('id=7&nome=ab|e|2')
    expect(assinaturaPrimarios(filtros, { id: '7', nome: 'ab', uf: 'MG' }, 'e', 2)).toBe('id=7&nome=ab|e|2')
  })
  it.each([
    ['id vazio: nada desabilitado', { id: '  ' }, 'nome', false],
    ['id preenchido desabilita os outros', { id: '5' }, 'nome', true],
    ['mas não o próprio id', { id: '5' }, 'id', false],
    ['filtro desabilitado pela tela continua', { id: '' }, 'fixo', true],
  ])('%s', (_n, valores, chave, esperado) => {
    expect(filtroDesabilitado(filtros.find((f) => f.key === chave)!, valores, filtros)).toBe(esperado)
  })
  it.each([
    [{ ativo: 'false' }, 'reativar'],
    [{ ativo: 'true' }, 'inativar'],
    [{}, 'inativar'],
  ] as const)('ativo %o → %s', (valores, tipo) => {
    expect(tipoInativacao(valores)).toBe(tipo)
  })
})

describe('auditoria', () => {
  it.each([
    ['Inseriu', 'verde'],
    ['REATIVOU registro', 'verde'],
    ['Editou', 'azul'],
    ['cancelou', 'vermelho'],
    ['Excluiu', 'vermelho'],
    ['Inativou', 'vermelho'],
    ['Imprimiu', 'ambar'],
    [undefined, 'ambar'],
  ])('%s → %s', (acao, cor) => {
    expect(corDaAcao(acao)).toBe(cor)
  })
  it.each([
    [null, '—'],
    ['', '—'],
    [0, '0'],
    [false, 'false'],
    [{ a: 1 }, '{"a":1}'],
  ])('valor %o → %s', (v, texto) => {
    expect(valorDeAuditoria(v)).toBe(texto)
  })
})
