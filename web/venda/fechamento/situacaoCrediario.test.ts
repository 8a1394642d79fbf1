// The customer's crediário from the back office, the local file when it cannot answer,
// and the authorisations a closing on credit asks for, against the simulator and the
// seeded local tables.
import { beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { erpAuth } from '../../seguranca/erpAuth'
import type { PedidoLiberacao, RegistroLiberacao } from '../../seguranca/liberacao/liberacaoVenda'
import { t } from '../../shell/i18n'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { usarSimulador } from '../../testes/simuladorDeTeste'
import { prepararLoja } from '../../testes/lojaDeTeste'
import { situacaoCrediario, situacaoDoServidor, type SituacaoDoCrediario } from './situacaoCrediario'
import { creditoDoFechamento } from './useCreditoDoFechamento'

usarHostDeTeste()
const sim = usarSimulador()
const caminho = (id: number) => `/relationship/person/${id}/credit-situation`

beforeAll(async () => {
  await prepararLoja()
  await erpAuth.autenticarInstalacao('demo@zelvor.dev', 'demo1234')
})
beforeEach(() => situacaoCrediario.esquecer())

describe('situacao', () => {
  it.each<[string, number | null, (() => void) | null, Partial<SituacaoDoCrediario>]>([
    ['released file from the server', 11, null, { permitido: true, motivo: null, status: 'liberado', limiteBruto: 2500, limiteDisponivel: 2100.5, utilizado: 399.5, vencido: 0, fonte: 'servidor' }],
    ['blocked with overdue bills', 2, null, { permitido: false, motivo: 'naoLiberado', status: 'bloqueado', vencido: 350, titulosVencidos: 2, diasVencido: 40, motivoBloqueio: 'titulo_vencido', fonte: 'servidor' }],
    ['no file: the server answers 400', 3, null, { permitido: false, motivo: 'semCrediario', status: 'sem_crediario', limiteDisponivel: null, fonte: 'servidor' }],
    ['400 wins over a local file', 11, () => sim.controles.injetar({ caminho: caminho(11), status: 400, corpo: { error: true, msg: 'x' } }), { motivo: 'semCrediario', fonte: 'servidor' }],
    ['server failure: the local file', 2, () => sim.controles.injetar({ caminho: caminho(2), status: 500, corpo: { error: true, msg: 'x' } }), { permitido: false, motivo: 'naoLiberado', status: 'bloqueado', limiteBruto: 1000, limiteDisponivel: 0, vencido: null, diasVencido: null, motivoBloqueio: 'atraso', fonte: 'local' }],
    ['no connection and no local file', 3, () => sim.controles.injetar({ caminho: caminho(3), derrubar: true }), { motivo: 'semCrediario', status: 'sem_crediario', fonte: 'local' }],
    ['the consumer is never asked', 1, null, { motivo: 'semCrediario', fonte: 'local' }],
    ['no customer', null, null, { motivo: 'semCrediario', fonte: 'local' }],
  ])('%s', async (_nome, id, preparar, esperado) => {
    preparar?.()
    expect(await situacaoCrediario.situacao(id)).toMatchObject(esperado)
    if (id === null || id === 1) expect(sim.diario.lista()).toHaveLength(0)
  })

  it.each<[string, unknown, Partial<SituacaoDoCrediario>]>([
    ['no crediario member', {}, { motivo: 'semCrediario', fonte: 'servidor' }],
    ['a file that does not exist', { crediario: { existe: false, ativo: true, status: 'liberado' } }, { motivo: 'semCrediario' }],
    ['an inactive file', { crediario: { existe: true, ativo: 'true', status: 'liberado' } }, { motivo: 'semCrediario' }],
    ['defaults of a bare file', { crediario: { existe: true, ativo: true } }, { status: 'sem_crediario', motivo: 'naoLiberado', limiteDisponivel: 0, limiteBruto: null, diasVencido: 0, motivoBloqueio: null }],
    ['a released file drops the overdue reason', { crediario: { existe: true, ativo: true, status: 'liberado_manual' }, vencido: '12.5', limiteCredito: '100' }, { permitido: true, motivoBloqueio: null, vencido: 12.5, limiteBruto: 100 }],
  ])('server answer: %s', (_nome, data, esperado) => {
    expect(situacaoDoServidor(data)).toMatchObject(esperado)
  })

  it('keeps the last situation of each customer apart', async () => {
    expect(situacaoCrediario.daMemoria(11)).toBeNull()
    await situacaoCrediario.situacao(11)
    await situacaoCrediario.situacao(2)
    expect(situacaoCrediario.daMemoria(11)?.status).toBe('liberado')
    expect(situacaoCrediario.daMemoria(2)?.status).toBe('bloqueado')
    expect(situacaoCrediario.daMemoria(9)).toBeNull()
  })

  it.each<[string, number | null, string | null]>([
    ['no customer', null, 'consumidor'],
    ['the consumer', 1, 'consumidor'],
    ['no file', 3, 'semCrediario'],
    ['a file without crediário', 5, 'semCrediario'],
    ['forms without the cheque', 11, 'foraDaFicha'],
    ['no forms named: the default list holds the cheque', 2, null],
    ['unreadable file data: the default list', 9, null],
  ])('cheque refusal: %s', async (_nome, id, esperado) => {
    expect(await situacaoCrediario.recusaDoCheque(id)).toBe(esperado)
  })
})

describe('authorisations of a closing on credit', () => {
  const registro = (tipo: RegistroLiberacao['tipo']): RegistroLiberacao => ({
    tipo, flag: tipo, requerenteId: 1, autorizadorId: 2, autorizador: 'Sup', meio: 'senha', em: '2026-01-01T00:00:00.000Z', detalhe: '',
  })
  function montar(clienteId: number | null, respostas: Partial<Record<PedidoLiberacao['tipo'], boolean>> = {}) {
    const pedidos: PedidoLiberacao[] = []
    const mensagens: string[] = []
    const c = creditoDoFechamento(clienteId, {
      pedir: async (p) => {
        pedidos.push(p)
        return respostas[p.tipo] ? registro(p.tipo) : null
      },
      mostrar: (m) => void mensagens.push(m),
      t: (k, o) => t(k, o as Record<string, unknown>),
    })
    return { c, pedidos, mensagens }
  }

  it('a customer never queried opens the crediário panel unchecked', async () => {
    const { c, pedidos } = montar(2)
    expect(await c.podeAbrir('crediario')).toEqual({ ok: true, autorizacao: null })
    expect(pedidos).toEqual([])
  })

  it('a blocked crediário asks the supervisor once per closing, with its figures', async () => {
    await situacaoCrediario.situacao(2)
    const { c, pedidos } = montar(2, { crediarioBloqueado: true })
    const primeira = await c.podeAbrir('crediario')
    expect(primeira.ok).toBe(true)
    expect(primeira.autorizacao?.tipo).toBe('crediarioBloqueado')
    expect(c.liberado).toBe(true)
    expect(pedidos).toEqual([
      {
        tipo: 'crediarioBloqueado', cliente: 'JOAO PEREIRA LIMA', situacao: 'bloqueado (título vencido)',
        limite: 'R$ 1.000,00', utilizado: 'R$ 1.000,00', disponivel: 'R$ 0,00', vencido: 'R$ 350,00', titulosVencidos: 2, diasVencido: 40,
      },
    ])
    expect(await c.podeAbrir('crediario')).toEqual({ ok: true, autorizacao: null })
    expect(pedidos).toHaveLength(1)
    c.reiniciar()
    expect(c.liberado).toBe(false)
  })

  it.each<[string, number, string, Partial<Record<PedidoLiberacao['tipo'], boolean>>, string]>([
    ['a refused blocked crediário', 2, 'crediario', {}, 'O crediário deste cliente não está liberado — escolha outra forma de pagamento.'],
    ['no crediário at all', 3, 'crediario', { crediarioBloqueado: true }, 'Este cliente não tem crediário ativo — escolha outra forma de pagamento.'],
    ['a cheque outside the file', 11, 'cheque', {}, 'O cheque não está liberado na ficha do crediário deste cliente.'],
    ['a cheque without a file', 3, 'cheque', {}, 'Cheque só para cliente com crediário ativo — escolha outra forma de pagamento.'],
  ])('the panel stays closed: %s', async (_nome, id, painel, respostas, mensagem) => {
    await situacaoCrediario.situacao(id)
    const { c, mensagens } = montar(id, respostas)
    expect(await c.podeAbrir(painel)).toEqual({ ok: false, autorizacao: null })
    expect(mensagens).toEqual([mensagem])
  })

  it('other panels and a sale without customer open at once', async () => {
    expect(await montar(null).c.podeAbrir('cheque')).toEqual({ ok: true, autorizacao: null })
    expect(await montar(3).c.podeAbrir('pix')).toEqual({ ok: true, autorizacao: null })
  })

  it('finishing: nothing on credit asks nothing', async () => {
    const { c, pedidos } = montar(2)
    expect(await c.conferirAPrazo(null, [])).toEqual([])
    expect(pedidos).toEqual([])
    expect(sim.diario.de(caminho(2))).toHaveLength(0)
  })

  it('finishing within the limit of a released file asks nothing, from a fresh situation', async () => {
    const { c, pedidos } = montar(11)
    expect(await c.conferirAPrazo('2000.50', ['100.00'])).toBeNull() // the cheque is outside this file
    expect(await c.conferirAPrazo('2000.50', [])).toEqual([])
    expect(await c.conferirAPrazo('2100.50', [])).toEqual([])
    expect(pedidos).toEqual([])
    expect(sim.diario.de(caminho(11))).toHaveLength(2)
  })

  it('finishing above the available limit asks for it with the crediário and cheques together', async () => {
    const { c, pedidos } = montar(11, { limiteCredito: true })
    const r = await c.conferirAPrazo('2100.51', [])
    expect(r?.map((x) => x.tipo)).toEqual(['limiteCredito'])
    expect(pedidos).toEqual([{ tipo: 'limiteCredito', valor: '2.100,51', disponivel: '2.100,50' }])
  })

  it('finishing a blocked customer: both records, the block first; a refused limit stops', async () => {
    const aceito = montar(2, { crediarioBloqueado: true, limiteCredito: true })
    expect((await aceito.c.conferirAPrazo('10', ['5.005']))?.map((x) => x.tipo)).toEqual(['crediarioBloqueado', 'limiteCredito'])
    expect(aceito.pedidos[1]).toEqual({ tipo: 'limiteCredito', valor: '15,01', disponivel: '0,00' })

    const recusado = montar(2, { crediarioBloqueado: true })
    expect(await recusado.c.conferirAPrazo('10', [])).toBeNull()
    expect(recusado.mensagens).toEqual(['A liberação não foi dada — a venda não pode ser concluída assim.'])
  })

  it('finishing after the server found the file gone stops with the no-crediário message', async () => {
    await situacaoCrediario.situacao(11)
    sim.controles.injetar({ caminho: caminho(11), status: 400, corpo: { error: true, msg: 'x' } })
    const { c, mensagens } = montar(11, { crediarioBloqueado: true, limiteCredito: true })
    expect(await c.conferirAPrazo('10', [])).toBeNull()
    expect(mensagens).toEqual(['Este cliente não tem crediário ativo — escolha outra forma de pagamento.'])
  })
})
