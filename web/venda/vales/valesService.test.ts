// The voucher, gift-card and cashback look-ups against the simulator: what each answers,
// which failures reach the caller and which read as nothing.
import { beforeAll, describe, expect, it } from 'vitest'
import { obterBanco } from '../../dados/sql'
import { erpAuth } from '../../seguranca/erpAuth'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { ajustarPdv, prepararLoja } from '../../testes/lojaDeTeste'
import { usarSimulador } from '../../testes/simuladorDeTeste'
import { cashbackService, valeCreditoService, valePresenteService } from './valesService'

usarHostDeTeste()
const sim = usarSimulador()
const sql = async (q: string, p: unknown[] = []) => (await obterBanco()).execute(q, p)

beforeAll(async () => {
  await prepararLoja()
  await erpAuth.autenticarInstalacao('demo@zelvor.dev', 'demo1234')
})

describe('valeCreditoService', () => {
  it.each<[string, string, number]>([
    ['the id', '42', 42],
    ['the barcode', '000000000042', 42],
    ['the offline code', 'a1b2', 43],
  ])('porCodigo by %s', async (_n, codigo, id) => {
    const v = await valeCreditoService.porCodigo(codigo)
    expect(v.id).toBe(id)
    expect(v.empresa).toMatchObject({ nomeresumido: 'Zelvor Centro' })
  })

  it('a code with a slash is sent encoded; unknown codes and failures throw their text', async () => {
    await expect(valeCreditoService.porCodigo('X/1')).rejects.toThrow('Vale-crédito não encontrado.')
    expect(sim.diario.de('/finance/voucher-credit/X%2F1')).toHaveLength(1)
    sim.controles.injetar({ caminho: '/finance/voucher-credit/42', status: 500, corpo: { error: true, msg: 'Banco fora do ar' } })
    await expect(valeCreditoService.detalhe(42)).rejects.toThrow('Banco fora do ar')
  })

  it("disponiveisDoCliente: the customer's available vouchers in the terminal's company", async () => {
    expect((await valeCreditoService.disponiveisDoCliente(9)).map((v) => v.id)).toEqual([42])
    await ajustarPdv({ empresa_id: 2 })
    try {
      expect((await valeCreditoService.disponiveisDoCliente(9)).map((v) => v.id)).toEqual([45])
    } finally {
      await ajustarPdv({ empresa_id: 1 })
    }
    expect(await valeCreditoService.disponiveisDoCliente(null)).toEqual([])
    sim.controles.injetar({ caminho: '/relationship/person/9/voucher-credit', derrubar: true })
    expect(await valeCreditoService.disponiveisDoCliente(9)).toEqual([])
  })

  it('list passes the filters through', async () => {
    expect((await valeCreditoService.list({ pessoaId: 9 })).map((v) => v.id)).toEqual([42, 43, 45, 46])
    expect((await valeCreditoService.list({ pessoaId: 9, status: ['U', 'C'] })).map((v) => v.id)).toEqual([43, 46])
  })

  it('pdf: the server document, with its kind', async () => {
    const url = await valeCreditoService.pdf(42, 'cupom')
    expect(url).toMatch(/^blob:/)
    expect(sim.diario.de('/finance/voucher-credit/42/pdf').at(-1)?.cabecalhos['kind-report']).toBe('cupom')
    await expect(valeCreditoService.pdf(999)).rejects.toThrow()
  })
})

describe('valePresenteService', () => {
  it('porCodigo: the card, null for an unknown code, other failures throw', async () => {
    expect(await valePresenteService.porCodigo('  vp-1000 ')).toMatchObject({ id: 1, codigo: 'VP-1000', saldo: '0.00' })
    expect(await valePresenteService.porCodigo('NAO-EXISTE')).toBeNull()
    sim.controles.injetar({ caminho: '/finance/gift-voucher/VP-1000', status: 200, corpo: { error: false, data: { codigo: 'VP-1000' } } })
    expect(await valePresenteService.porCodigo('VP-1000')).toBeNull()
    sim.controles.injetar({ caminho: '/finance/gift-voucher/VP-1000', status: 503, corpo: { error: true, msg: 'Manutenção' } })
    await expect(valePresenteService.porCodigo('VP-1000')).rejects.toThrow('Manutenção')
    await expect(valePresenteService.porCodigo('   ')).rejects.toThrow('Informe o código do vale-presente.')
  })

  it('extrato: the movements oldest first; concurrent calls for one card share one request', async () => {
    const [a, b] = await Promise.all([valePresenteService.extrato('VP-1000'), valePresenteService.extrato(' VP-1000')])
    expect(a.map((m) => m.saldo)).toEqual(['200.00', '125.10', '200.00', '0.00'])
    expect(b).toBe(a)
    expect(sim.diario.de('/finance/gift-voucher/VP-1000/historic')).toHaveLength(1)
    expect(await valePresenteService.extrato('NAO-EXISTE')).toEqual([])
    sim.controles.injetar({ caminho: '/finance/gift-voucher/VP-2000/historic', status: 200, corpo: { error: false, data: { nada: 1 } } })
    expect(await valePresenteService.extrato('VP-2000')).toEqual([])
  })
})

describe('cashbackService', () => {
  const saldo = (data: unknown) => () => sim.controles.injetar({ caminho: '/relationship/person/11/cashback', status: 200, corpo: { error: false, data } })
  it.each<[string, number | null, () => unknown, unknown]>([
    ['a taking-part customer with a balance', 11, () => {}, { disponivel: 18.4, aLiberar: 6 }],
    ['only an amount still to be released', 11, saldo({ participante: true, disponivel: '0', futuro: '3.5' }), { disponivel: 0, aLiberar: 3.5 }],
    ['no customer', null, () => {}, null],
    ['the consumer', 1, () => {}, null],
    ['a customer not taking part locally', 2, () => {}, null],
    ['nothing above zero', 11, saldo({ participante: true, disponivel: '0', futuro: '0' }), null],
    ['the server says not taking part', 11, saldo({ participante: false, disponivel: '9', futuro: '0' }), null],
    ['cashback off in the company', 11, () => sql('UPDATE parametros_venda SET cashback_ativo = 0'), null],
    ['an error answer', 11, () => sim.controles.injetar({ caminho: '/relationship/person/11/cashback', status: 500, corpo: { error: true } }), null],
    ['no connection', 11, () => sim.controles.injetar({ caminho: '/relationship/person/11/cashback', derrubar: true }), null],
  ])('saldoNaVenda: %s', async (_n, id, preparar, esperado) => {
    const [antes] = await (await obterBanco()).select<{ c: unknown }>('SELECT cashback_ativo AS c FROM parametros_venda LIMIT 1')
    await sql('UPDATE parametros_venda SET cashback_ativo = 1')
    await preparar()
    try {
      expect(await cashbackService.saldoNaVenda(id)).toEqual(esperado)
    } finally {
      await sql('UPDATE parametros_venda SET cashback_ativo = $1', [antes?.c ?? 0])
    }
  })

  it('extrato: the movements, shared per customer', async () => {
    const [a, b] = await Promise.all([cashbackService.extrato(11), cashbackService.extrato(11)])
    expect(a).toHaveLength(4)
    expect(b).toBe(a)
    expect(sim.diario.de('/relationship/person/11/extrato-cashback')).toHaveLength(1)
    expect(await cashbackService.pdf(11)).toMatch(/^blob:/)
    expect(sim.diario.de('/relationship/person/11/extrato-cashback').at(-1)?.cabecalhos['kind-report']).toBe('pdf')
  })
})
