import { afterEach, describe, expect, it } from 'vitest'
import { definirFonteEmpresa } from '../../../shell/fontesEmpresa'
import { corDoStatusCliente, corpoDaListaPessoas } from '../lista/colunas'
import { precisaLerCliente, inicialDoCliente } from './CampoCliente'
import { filtrosDoTermo } from './SelecionarPessoaDialog'
import { filtrarVendedores } from './vendedores'

describe('corpo da lista de pessoas', () => {
  it.each<[string, Record<string, string>, unknown]>([
    ['sem filtros: só ativos, com as relações', {}, { ativo: true, tipo_pessoa: ['cliente'] }],
    ['inativos só com "false"', { ativo: 'false' }, { ativo: false, tipo_pessoa: ['cliente'] }],
    ['qualquer outro status é ativo', { ativo: 'x' }, { ativo: true, tipo_pessoa: ['cliente'] }],
    ['id e mês como números, textos como digitados', { id: '12', mes_aniversario: '3', nome: 'maria  silva', cidade: 'São Paulo' }, { ativo: true, tipo_pessoa: ['cliente'], id: 12, mes_aniversario: 3, nome: 'maria  silva', cidade: 'São Paulo' }],
    ['listas por vírgula, pedaços vazios fora', { segmentos: '1,,3', classificacoes: '2' }, { ativo: true, tipo_pessoa: ['cliente'], segmentos: [1, 3], classificacoes: [2] }],
    ['vazios não vão', { nome: '', fone: '', segmentos: '' }, { ativo: true, tipo_pessoa: ['cliente'] }],
  ])('%s', (_, valores, esperado) => {
    expect(corpoDaListaPessoas(valores, ['cliente'])).toEqual(esperado)
  })
  describe('com os períodos de criação e de atualização', () => {
    afterEach(() => definirFonteEmpresa(null))
    it('cada ponta é o dia no fuso da empresa, e uma ponta vazia não vai', () => {
      definirFonteEmpresa({ fuso: () => ({ nome: 'America/Sao_Paulo', deslocamento: '-03:00' }), subscribe: () => () => {} })
      // 01:00 UTC on the 1st is still the 28th in the shop
      const criacao = { dataInicio: new Date('2026-03-01T01:00:00Z'), dataFinal: new Date('2026-03-10T15:00:00Z') }
      const atualizacao = { dataInicio: null, dataFinal: new Date('2026-04-02T02:30:00Z') }
      expect(corpoDaListaPessoas({}, ['cliente'], criacao, atualizacao)).toEqual({
        ativo: true,
        tipo_pessoa: ['cliente'],
        data_criacao_inicial: '2026-02-28',
        data_criacao_final: '2026-03-10',
        data_atualizacao_final: '2026-04-01',
      })
    })
  })
  it('as relações vão como cópia', () => {
    const relacoes = ['cliente', 'fornecedor']
    const corpo = corpoDaListaPessoas({}, relacoes)
    corpo.tipo_pessoa.push('x')
    expect(relacoes).toEqual(['cliente', 'fornecedor'])
  })
  it.each<[string | null, string]>([
    ['Ativo', 'verde'],
    ['INATIVO HÁ 90 DIAS', 'vermelho'],
    ['Em observação', 'neutro'],
    [null, 'neutro'],
  ])('cor do status %j', (s, cor) => {
    expect(corDoStatusCliente(s)).toBe(cor)
  })
})

describe('filtro de vendedores', () => {
  const lista = [
    { id: 312, nome: 'ZÉLIA' },
    { id: 1201, nome: 'Ábner Côrtes' },
    { id: 12, nome: 'CD AB' },
    { id: 120, nome: 'abel mcdonald' },
    { id: 7, nome: 'Carla' },
  ]
  it.each<[string, string, number[]]>([
    ['em branco: todos na ordem da lista', '  ', [312, 1201, 12, 120, 7]],
    ['dígitos: ids que começam com eles, por id', '12', [12, 120, 1201]],
    ['palavras em ordem, sem acento', 'ab co', [1201]],
    ['palavras na ordem inversa não casam', 'cd ab', [12]],
    ['AB antes de CD', 'ab cd', [120]],
    ['acento no texto digitado', 'zélia', [312]],
    ['nada', 'xyz', []],
  ])('%s', (_, texto, ids) => {
    expect(filtrarVendedores(lista, texto).map((v) => v.id)).toEqual(ids)
  })
})

describe('campo de cliente', () => {
  it.each<[string, unknown, boolean]>([
    ['sem o membro fantasia: lê', { id: 5, nome: 'A' }, true],
    ['fantasia nula conta como presente', { id: 5, nome: 'A', fantasia: null }, false],
    ['fantasia vazia conta como presente', { id: 5, nome: 'A', fantasia: '' }, false],
    ['sem id não lê', { id: 0, nome: 'A' }, false],
    ['nenhum', null, false],
  ])('%s', (_, v, esperado) => {
    expect(precisaLerCliente(v as never)).toBe(esperado)
  })
  it('inicial do nome', () => {
    expect([inicialDoCliente('ésio'), inicialDoCliente('  '), inicialDoCliente(null)]).toEqual(['É', '?', '?'])
  })
  it.each<[string, Record<string, string>]>([
    ['', { ativo: 'true' }],
    ['m', { ativo: 'true' }],
    ['maria', { ativo: 'true', nome: 'maria' }],
    ['529.982', { ativo: 'true', cpf_cnpj: '529982' }],
    ['12', { ativo: 'true' }],
  ])('filtros iniciais da grade para %j', (termo, esperado) => {
    expect(filtrosDoTermo(termo)).toEqual(esperado)
  })
})
