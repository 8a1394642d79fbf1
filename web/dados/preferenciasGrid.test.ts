import { beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { passoDaSessao } from '../seguranca/abrirSessao'
import { erpAuth } from '../seguranca/erpAuth'
import { usarHostDeTeste } from '../testes/hostDeTeste'
import { usarSimulador } from '../testes/simuladorDeTeste'
import { normalizarColuna, preferenciasGrid } from './preferenciasGrid'
import { respostaApi } from './respostaApi'

describe('normalizarColuna', () => {
  it.each([
    [
      'só colId: largura 150, o resto falso ou nulo',
      { colId: 'a' },
      { colId: 'a', width: 150, hide: false, pinned: null, sort: null, sortIndex: null, aggFunc: null, rowGroup: false, rowGroupIndex: null, pivot: false, pivotIndex: null, flex: null },
    ],
    [
      'valores dados ficam; nulos voltam ao padrão; aggFunc só texto; membros estranhos saem',
      { colId: 'b', width: 80, hide: true, pinned: 'right', sort: 'desc', sortIndex: 0, aggFunc: () => 1, rowGroup: null, flex: 2, cellStyle: 'x' },
      { colId: 'b', width: 80, hide: true, pinned: 'right', sort: 'desc', sortIndex: 0, aggFunc: null, rowGroup: false, rowGroupIndex: null, pivot: false, pivotIndex: null, flex: 2 },
    ],
    ['aggFunc em texto fica', { colId: 'c', aggFunc: 'sum', width: null }, expect.objectContaining({ aggFunc: 'sum', width: 150 })],
  ])('%s', (_n, entrada, saida) => {
    expect(normalizarColuna(entrada as never)).toEqual(saida)
  })
})

describe('preferenciasGrid', () => {
  beforeEach(() => preferenciasGrid.limpar())

  it('uma leitura por grade até limpar; falha não fica guardada; sem nome nada é pedido', async () => {
    const pedidos: string[] = []
    let falhar = true
    const buscar = async (g: string): Promise<never> => {
      pedidos.push(g)
      return (falhar ? respostaApi(true, 'fora', 0) : respostaApi(false, '', 200, { itens: [{ ativas: { ID: false } }, { ordem: [normalizarColuna({ colId: 'id' })] }] })) as never
    }
    expect(await preferenciasGrid.obter('g', buscar)).toEqual({ ativas: {}, ordem: [] })
    falhar = false
    const lida = await preferenciasGrid.obter('g', buscar)
    expect(lida.ativas).toEqual({ ID: false })
    expect(lida.ordem[0].colId).toBe('id')
    expect(await preferenciasGrid.obter('g', buscar)).toBe(lida)
    expect(pedidos).toEqual(['g', 'g'])
    // logout's step forgets the cache
    passoDaSessao('limparPreferenciasDeGrade')!()
    await preferenciasGrid.obter('g', buscar)
    expect(await preferenciasGrid.obter('', buscar)).toEqual({ ativas: {}, ordem: [] })
    expect(pedidos).toEqual(['g', 'g', 'g'])
  })

  it.each([
    ['sem itens', {}],
    ['dados nulos', null],
    ['itens sem os membros', { itens: [{}, {}] }],
    ['membros de tipo errado', { itens: [{ ativas: [1] }, { ordem: 'x' }] }],
  ])('resposta %s dá as preferências vazias', async (_n, data) => {
    expect(await preferenciasGrid.obter('h', async () => respostaApi(false, '', 200, data) as never)).toEqual({ ativas: {}, ordem: [] })
  })

  describe('no back office', () => {
    usarHostDeTeste()
    const sim = usarSimulador()
    beforeAll(async () => {
      await erpAuth.autenticarInstalacao('demo@zelvor.dev', 'demo1234')
    })

    it('salvar guarda antes de enviar; outra página lê o que foi gravado, pela grade pedida', async () => {
      const prefs = { ativas: { ID: true, Nome: false }, ordem: [normalizarColuna({ colId: 'nome', width: 222 }), normalizarColuna({ colId: 'id' })] }
      const gravando = preferenciasGrid.salvar('listaX', prefs)
      // the cache answers at once, before the write reaches the server
      expect(await preferenciasGrid.obter('listaX')).toBe(prefs)
      await gravando
      const [post] = sim.diario.de('/relationship/user/preference/config', 'POST')
      expect(JSON.parse(post.corpo)).toEqual({ gridName: 'listaX', config: { itens: [{ ativas: prefs.ativas }, { ordem: prefs.ordem }] } })
      preferenciasGrid.limpar()
      expect(await preferenciasGrid.obter('listaX')).toEqual(prefs)
      expect(await preferenciasGrid.obter('outra')).toEqual({ ativas: {}, ordem: [] })
      const gets = sim.diario.de('/relationship/user/preference/config', 'GET')
      expect(gets.map((g) => g.cabecalhos.gridname)).toEqual(['listaX', 'outra'])
    })

    it('uma gravação que falha não é avisada e o cache fica à frente até recarregar', async () => {
      sim.controles.injetar({ caminho: '/relationship/user/preference/config', metodo: 'POST', status: 500, corpo: { error: 'x' } })
      const prefs = { ativas: { A: true }, ordem: [] }
      await expect(preferenciasGrid.salvar('listaY', prefs)).resolves.toBeUndefined()
      expect(await preferenciasGrid.obter('listaY')).toBe(prefs)
      preferenciasGrid.limpar()
      expect(await preferenciasGrid.obter('listaY')).toEqual({ ativas: {}, ordem: [] })
    })
  })
})
