// The notices against the simulator's back office and its real-time socket: the list's
// body and answers, shared requests in flight, opening marks read, and the store behind
// the bell following the socket until sign-out.
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { passoDaSessao } from '../../seguranca/abrirSessao'
import { definirFonteDaSessao, erpAuth } from '../../seguranca/erpAuth'
import { ddl } from '../../dados/ddl'
import { colunasDaTabela, obterBanco, sqlInsert } from '../../dados/sql'
import { reiniciarSocket, socket } from '../../dados/sync/socket'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { usarSimulador } from '../../testes/simuladorDeTeste'
import { corpoDaLista, notificacaoService, paginaDaResposta, paginaVazia } from './notificacaoService'
import { notificacaoStore } from './notificacaoStore'

async function ate(cond: () => boolean, ms = 10000): Promise<void> {
  const limite = performance.now() + ms
  while (!cond()) {
    if (performance.now() > limite) throw new Error('tempo esgotado')
    await new Promise((ok) => setTimeout(ok, 20))
  }
}

describe('respostas da lista', () => {
  it.each<[string, unknown, ReturnType<typeof paginaVazia>]>([
    ['nada', null, paginaVazia()],
    ['texto', 'oi', paginaVazia()],
    ['lista pura é uma página final', [{ id: 1 }, { id: 2 }], { itens: [{ id: 1 }, { id: 2 }], pagina: 1, limite: 2, total: 2, paginas: 1, fim: true }],
    ['objeto sem membros', {}, { itens: [], pagina: 1, limite: 0, total: 0, paginas: 1, fim: true }],
    ['total vem das linhas quando falta', { itens: [{ id: 3 }], pagina: 2 }, { itens: [{ id: 3 }], pagina: 2, limite: 0, total: 1, paginas: 1, fim: true }],
    ['membros do servidor ficam', { itens: [], pagina: 3, limite: 50, total: 120, paginas: 3, fim: false }, { itens: [], pagina: 3, limite: 50, total: 120, paginas: 3, fim: false }],
  ])('%s', (_n, dados, esperado) => expect(paginaDaResposta(dados)).toEqual(esperado))

  it('o corpo leva o limite 20 e só os filtros com valor', () => {
    expect(corpoDaLista({ grupo: '', apenas_nao_lidas: null, data_inicial: undefined, pagina: 2 })).toEqual({ limite: 20, pagina: 2 })
    expect(corpoDaLista({ limite: 5, grupo: 'GRP2', apenas_nao_lidas: true })).toEqual({ limite: 5, grupo: 'GRP2', apenas_nao_lidas: true })
  })
})

describe('notificações no back-office', () => {
  usarHostDeTeste()
  const sim = usarSimulador()
  beforeAll(async () => {
    // the terminal row the back-office token is asked with
    await ddl.sincronizarEstrutura()
    const pdv = sim.dados.linhas.pdv[0] as Record<string, unknown>
    const cmd = sqlInsert('pdv', pdv, await colunasDaTabela('pdv'))!
    await (await obterBanco()).execute(cmd.sql, cmd.params)
    definirFonteDaSessao(() => ({ email: 'demo@zelvor.dev', senha: 'demo1234' }) as never)
  })
  beforeEach(() => notificacaoStore.limpar())
  afterAll(() => reiniciarSocket())
  const listas = () => sim.diario.de('/workspace/notificacao/list')
  const contagens = () => sim.diario.de('/workspace/notificacao/unread')

  it('listar pagina, filtra e ordena do mais novo; a falha é a página vazia', async () => {
    const p1 = await notificacaoService.listar({ limite: 50, pagina: 1 })
    expect(p1).toMatchObject({ pagina: 1, limite: 50, total: 60, paginas: 2, fim: false })
    expect(p1.itens[0].tipo).toBe('venda_cancelada')
    const p2 = await notificacaoService.listar({ limite: 50, pagina: 2 })
    expect(p2).toMatchObject({ pagina: 2, fim: true })
    expect(p2.itens).toHaveLength(10)
    const naoLidas = await notificacaoService.listar({ apenas_nao_lidas: true, grupo: 'GRP1' })
    expect(naoLidas.itens.map((n) => n.tipo)).toEqual(['venda_cancelada', 'limite_alterado', 'liberacao_solicitada'])
    expect(JSON.parse(listas().at(-1)!.corpo)).toEqual({ limite: 20, apenas_nao_lidas: true, grupo: 'GRP1' })
    sim.controles.injetar({ caminho: '/workspace/notificacao/list', status: 500, corpo: { error: 'fora do ar' } })
    expect(await notificacaoService.listar({ pagina: 9 })).toEqual(paginaVazia())
    sim.controles.injetar({ caminho: '/workspace/notificacao/list', status: 200, corpo: [{ id: 77, assunto: 'só' }] })
    expect(await notificacaoService.listar({ pagina: 8 })).toMatchObject({ itens: [{ id: 77 }], total: 1, fim: true })
  })

  it('chamadas iguais ao mesmo tempo fazem um pedido; diferentes, dois', async () => {
    const [a, b, c] = await Promise.all([
      notificacaoService.listar({ limite: 5 }),
      notificacaoService.listar({ limite: 5 }),
      notificacaoService.listar({ limite: 6 }),
    ])
    expect(a).toBe(b)
    expect(c.itens).toHaveLength(6)
    expect(listas()).toHaveLength(2)
    const [n1, n2] = await Promise.all([notificacaoService.naoLidas(), notificacaoService.naoLidas()])
    expect([n1, n2]).toEqual([5, 5])
    expect(contagens()).toHaveLength(1)
    sim.controles.injetar({ caminho: '/workspace/notificacao/unread', status: 500, corpo: { error: 'x' } })
    expect(await notificacaoService.naoLidas()).toBe(0)
  })

  it('abrir marca lida no servidor; um id que não existe é null', async () => {
    const n = await notificacaoService.abrir(2)
    expect(n).toMatchObject({ id: 2, lida: true })
    expect(typeof n!.data_leitura).toBe('string')
    expect(await notificacaoService.naoLidas()).toBe(4)
    expect(await notificacaoService.abrir(9999)).toBeNull()
  })

  it('catálogos de produtos e tipos; listas vazias na falha', async () => {
    const c = await notificacaoService.catalogos()
    expect(c.grupos.map((g) => g.codigo)).toEqual(['GRP1', 'GRP2', 'GRP3'])
    expect(c.tipos.find((t) => t.codigo === 'termo_de_uso')?.descricao).toBe('Novos termos de uso')
    sim.controles.injetar({ caminho: '/general/short-list', status: 500, corpo: { error: 'x' } })
    expect(await notificacaoService.catalogos()).toEqual({ grupos: [], tipos: [] })
  })

  it('o store carrega uma vez, segue o socket e para de ouvir depois da saída', async () => {
    const mudancas: number[] = []
    const tirar = notificacaoStore.observar(() => mudancas.push(notificacaoStore.estado().naoLidas))
    expect(notificacaoStore.estado()).toEqual({ itens: [], naoLidas: 0, carregando: true })
    passoDaSessao('conectarNotificacoes')!()
    await ate(() => socket.conectado)
    notificacaoStore.garantirCarga()
    notificacaoStore.garantirCarga()
    await ate(() => !notificacaoStore.estado().carregando)
    expect(notificacaoStore.estado().itens).toHaveLength(5)
    expect(notificacaoStore.estado().naoLidas).toBe(5)
    expect(listas()).toHaveLength(1)
    expect(JSON.parse(listas()[0].corpo)).toEqual({ limite: 5 })

    sim.notificacoes.criar({ assunto: 'Chegou agora' })
    await ate(() => notificacaoStore.estado().naoLidas === 6)
    expect(notificacaoStore.estado().itens[0].assunto).toBe('Chegou agora')
    await new Promise((ok) => setTimeout(ok, 200))
    expect(listas()).toHaveLength(2)

    // opening from the store reloads it
    expect(await notificacaoStore.abrir(1)).toMatchObject({ id: 1, lida: true })
    expect(notificacaoStore.estado().naoLidas).toBe(5)

    passoDaSessao('desconectarNotificacoes')!()
    expect(notificacaoStore.estado()).toEqual({ itens: [], naoLidas: 0, carregando: true })
    expect(socket.conectado).toBe(false)
    const antes = listas().length
    socket.conectar(async () => {
      erpAuth.limpar()
      return erpAuth.obterToken()
    })
    await ate(() => socket.conectado)
    sim.notificacoes.criar({ assunto: 'Depois da saída' })
    await new Promise((ok) => setTimeout(ok, 300))
    expect(listas()).toHaveLength(antes)
    expect(notificacaoStore.estado().naoLidas).toBe(0)
    expect(mudancas.length).toBeGreaterThanOrEqual(3)
    tirar()
    socket.desconectar()
  })

  it('uma carga que falha tira o carregando e guarda o resto', async () => {
    sim.controles.injetar({ caminho: '/workspace/notificacao/list', derrubar: true })
    sim.controles.injetar({ caminho: '/workspace/notificacao/unread', derrubar: true })
    notificacaoStore.garantirCarga()
    await ate(() => !notificacaoStore.estado().carregando)
    expect(notificacaoStore.estado()).toEqual({ itens: [], naoLidas: 0, carregando: false })
  })
})
