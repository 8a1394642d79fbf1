import { describe, expect, it } from 'vitest'
import { buscaConsultarPreco, buscaNotificacoes, buscaPessoa } from './busca'

describe('regras de busca das rotas', () => {
  it.each([
    [{ produto: 'abc' }, {}],
    [{ produto: 7, grade: 0 }, { produto: 7 }],
    [{ produto: 7, grade: 3 }, { produto: 7, grade: 3 }],
    [{ produto: '12', grade: '4' }, { produto: 12, grade: 4 }],
    [{ grade: 3 }, {}],
    [{ produto: 0 }, {}],
    [{ produto: -2 }, {}],
    [{ produto: 2.5 }, {}],
    [{ produto: '1e3' }, {}],
    [{ produto: 7, grade: 'x', outro: 1 }, { produto: 7 }],
  ])('consultar-preco %j → %j', (entrada, saida) => {
    expect(buscaConsultarPreco(entrada)).toEqual(saida)
  })

  it.each([
    [{ id: 5 }, { id: 5 }],
    [{ id: '9' }, { id: 9 }],
    [{ id: 0 }, {}],
    [{ id: 'abc' }, {}],
    [{ id: null }, {}],
    [{}, {}],
  ])('notificacoes %j → %j', (entrada, saida) => {
    expect(buscaNotificacoes(entrada)).toEqual(saida)
  })

  it.each([
    [{ historico: true }, { historico: true }],
    [{ historico: 1 }, { historico: true }],
    [{ historico: '1' }, { historico: true }],
    [{ historico: false }, {}],
    [{ historico: 0 }, {}],
    [{ historico: 'sim' }, {}],
    [{}, {}],
  ])('pessoas/$id %j → %j', (entrada, saida) => {
    expect(buscaPessoa(entrada)).toEqual(saida)
  })
})
