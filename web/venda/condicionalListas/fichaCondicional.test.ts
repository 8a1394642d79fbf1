// The customer's consignment profile: the form read from the back office, the changes
// it sends, the refusals in order, the clients list's body, and the round trip through
// the simulator.
import { beforeAll, describe, expect, it } from 'vitest'
import { erpAuth } from '../../seguranca/erpAuth'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { prepararLoja } from '../../testes/lojaDeTeste'
import { usarSimulador } from '../../testes/simuladorDeTeste'
import {
  alteracoesDaFicha,
  baseDaFicha,
  corpoDaListaClientes,
  formularioInicial,
  mudarPermissao,
  recusaDaFicha,
  type FormularioDaFicha,
} from './fichaCondicional'
import type { FichaCondicional } from '../condicional/tipos'
import { limiteCondicionalService } from '../condicional/condicionalService'

const lida: FichaCondicional = {
  permite_condicional: true,
  permite_reserva: false,
  prazo_condicional_dias: 30,
  prazo_reserva_dias: 10,
  limite_condicional_valor: '500.00',
  limite_reserva_valor: 200,
  existe: true,
}

describe('the form read from a profile', () => {
  it('keeps what was read, empties the deadline and limit of a blocked line, and counts absent permissions as allowed', () => {
    expect(formularioInicial(lida, false)).toEqual({
      condicional: { permite: true, prazo: '30', limite: 500 },
      reserva: { permite: false, prazo: '', limite: null },
    })
    expect(formularioInicial({}, false)).toEqual({ condicional: { permite: true, prazo: '', limite: null }, reserva: { permite: true, prazo: '', limite: null } })
  })

  it('a new profile of a customer without one starts with reservations blocked; an existing one as read', () => {
    expect(formularioInicial({ existe: false }, true).reserva).toEqual({ permite: false, prazo: '', limite: null })
    expect(formularioInicial({ ...lida, permite_reserva: true }, true).reserva).toEqual({ permite: true, prazo: '10', limite: 200 })
  })

  it('blocking a line empties it; allowing it again leaves it empty', () => {
    const bloqueada = mudarPermissao({ permite: true, prazo: '30', limite: 500 }, false)
    expect(bloqueada).toEqual({ permite: false, prazo: '', limite: null })
    expect(mudarPermissao(bloqueada, true)).toEqual({ permite: true, prazo: '', limite: null })
  })
})

describe('the changes sent', () => {
  const base = baseDaFicha(lida)
  const form = (): FormularioDaFicha => formularioInicial(lida, false)
  it.each<[string, (f: FormularioDaFicha) => void, Record<string, unknown>]>([
    ['nothing touched', () => {}, {}],
    ['an emptied deadline of 30 days goes back to the store default', (f) => (f.condicional.prazo = ''), { prazo_condicional_dias: null }],
    ['a deadline of 0 is no deadline', (f) => (f.condicional.prazo = '0'), { prazo_condicional_dias: null }],
    ['the same deadline typed again is no change', (f) => (f.condicional.prazo = '030'), {}],
    ['a new limit', (f) => (f.condicional.limite = 750.5), { limite_condicional_valor: 750.5 }],
    ['a limit of 0 is no limit', (f) => (f.condicional.limite = 0), { limite_condicional_valor: null }],
    ['allowing reservations with a limit', (f) => (f.reserva = { permite: true, prazo: '', limite: 100 }), { permite_reserva: true, prazo_reserva_dias: null, limite_reserva_valor: 100 }],
    ['blocking consignments', (f) => (f.condicional = mudarPermissao(f.condicional, false)), { permite_condicional: false, prazo_condicional_dias: null, limite_condicional_valor: null }],
  ])('%s', (_n, mudar, esperado) => {
    const f = form()
    mudar(f)
    expect(alteracoesDaFicha(base, f)).toEqual(esperado)
  })
})

describe('saving is refused, in order', () => {
  const motivo = 'cliente antigo da loja com histórico bom'
  const valido = (): FormularioDaFicha => ({ condicional: { permite: true, prazo: '', limite: 100 }, reserva: { permite: false, prazo: '', limite: null } })
  it.each<[string, Partial<Parameters<typeof recusaDaFicha>[0]>, ReturnType<typeof recusaDaFicha>]>([
    ['without a customer', { clienteId: null }, 'escolhaCliente'],
    ['without a change', { alteracoes: {} }, 'nadaAlterado'],
    ['consignments allowed without a limit', { form: { ...valido(), condicional: { permite: true, prazo: '', limite: null } } }, 'limiteCondicional'],
    ['reservations allowed with a limit of 0', { form: { ...valido(), reserva: { permite: true, prazo: '5', limite: 0 } } }, 'limiteReserva'],
    ['a reason of two words', { motivo: 'cliente especialíssimo' }, 'motivo'],
    ['nothing', {}, null],
  ])('%s', (_n, mudanca, esperado) => {
    expect(recusaDaFicha({ clienteId: 2, alteracoes: { permite_reserva: false }, form: valido(), motivo, ...mudanca })).toBe(esperado)
  })
})

describe('the clients list body', () => {
  it.each([
    ['the defaults', {}, { limite: 200, pagina: 1 }],
    ['every filter', { cliente_id: ' 9 ', nome: '  lucia ', permite_condicional: 'true', permite_reserva: 'false', faixa: '401-500' }, { limite: 200, pagina: 1, cliente_id: 9, nome: 'lucia', permite_condicional: true, permite_reserva: false, score_de: 401, score_ate: 500 }],
    ['"todos" and an id that is no number', { cliente_id: 'abc', permite_condicional: 'todos', faixa: 'todos' }, { limite: 200, pagina: 1 }],
  ])('%s', (_n, valores, esperado) => {
    expect(corpoDaListaClientes(valores)).toEqual(esperado)
  })
})

describe('through the back office', () => {
  usarHostDeTeste()
  usarSimulador()
  beforeAll(async () => {
    await prepararLoja()
    await erpAuth.autenticarInstalacao('demo@zelvor.dev', 'demo1234')
  })

  it('lists by permission, reads a profile, and keeps what a change does not name', async () => {
    const todos = await limiteCondicionalService.listar(corpoDaListaClientes({}))
    expect(todos.itens.map((c) => c.pessoa_id)).toEqual([3, 8, 13])
    expect((await limiteCondicionalService.listar(corpoDaListaClientes({ permite_reserva: 'false' }))).itens.map((c) => c.pessoa_id)).toEqual([3, 8])
    expect(await limiteCondicionalService.obter(11)).toMatchObject({ existe: false })
    const ficha = await limiteCondicionalService.obter(13)
    expect(formularioInicial(ficha, false).condicional).toEqual({ permite: true, prazo: '10', limite: 1000 })
    const form = formularioInicial(ficha, false)
    form.condicional.prazo = ''
    await limiteCondicionalService.definir(13, { ...alteracoesDaFicha(baseDaFicha(ficha), form), motivo: 'prazo volta ao padrão da loja' })
    expect(formularioInicial(await limiteCondicionalService.obter(13), false).condicional).toEqual({ permite: true, prazo: '', limite: 1000 })
  })

  it('a change without a proper reason fails with the back office’s text', async () => {
    await expect(limiteCondicionalService.definir(13, { permite_reserva: false, motivo: 'curto' })).rejects.toThrow('Informe o motivo (ao menos 15 caracteres e 3 palavras).')
  })
})
