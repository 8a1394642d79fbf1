// The closing against the real host and SQLite with the simulator as the back office:
// the draft, the close with its retries and the summary read after an unanswered try,
// the offline close (document and local update together), the note and the receipt.
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { obterBanco } from '../../../dados/sql'
import { sessao } from '../../../seguranca/sessao'
import { usarHostDeTeste } from '../../../testes/hostDeTeste'
import { ajustarPdv, limparTabelas, prepararLoja, semTerminal } from '../../../testes/lojaDeTeste'
import { usarSimulador } from '../../../testes/simuladorDeTeste'
import { caixaService } from '../caixaService'
import { observarMudancaCaixa } from '../mudancaCaixa'
import { caixaAbertoNosDois, entrarComoOperador } from '../testes/caixaDeTeste'
import { novoLancamento, totaisVazios, valoresDoFechamento, type MoedaContagem } from './contagem'
import { cambioService } from './cambioService'
import { fechamentoService } from './fechamentoService'

usarHostDeTeste()
const sim = usarSimulador()

const db = () => obterBanco()
const linha = async (hibridoId: number) =>
  (await (await db()).select<Record<string, unknown>>('SELECT * FROM financeiro_caixa WHERE hibrido_id = $1', [hibridoId]))[0]
const fila = async () =>
  (await db()).select<{ referencia: number; json: string }>("SELECT referencia, json FROM sincronizacao WHERE tipo = 'financeiro_caixa' ORDER BY id")
const fechamentos = (id: number) => sim.diario.lista().filter((e) => e.metodo === 'PUT' && e.caminho === `/finance/cashier/${id}/close`)
const reterEnvio = () => sim.controles.injetar({ caminho: /\/upload\/v2$/, status: 500, corpo: { error: 'retido pelo teste' } })

const dolar: MoedaContagem = { moeda_id: 2, descricao: 'Dólar', simbolo: 'US$', cambio: 5, operacao: '/' }
const contagem = (obs = '') =>
  valoresDoFechamento(
    [novoLancamento(1, 50, null)!, novoLancamento(2, 20.5, null)!, novoLancamento(3, 2, dolar)!],
    { ...totaisVazios(), saldo_fechamentopix: 30 },
    obs,
    1,
  )

beforeAll(async () => {
  await prepararLoja()
  await ajustarPdv({ active_checkout: true })
})
beforeEach(entrarComoOperador)
afterEach(async () => {
  sessao.limpar()
  await limparTabelas('financeiro_caixa', 'sincronizacao')
})

describe('draft', () => {
  it('an empty draft at first; a saved one is read back', async () => {
    const { id } = await caixaAbertoNosDois(sim)
    expect(await fechamentoService.rascunho(id)).toEqual({})
    const rascunho = { lancamentos: [{ moeda_id: null, valor: 10, cambio: null, base: 10 }], ...totaisVazios(), inf_caixa: 'n' }
    await fechamentoService.salvarRascunho(id, rascunho)
    expect(await fechamentoService.rascunho(id)).toEqual(rascunho)
  })

  it('a refused save throws the server’s message', async () => {
    const { id } = await caixaAbertoNosDois(sim)
    sim.controles.injetar({ caminho: /pre-closing$/, status: 500, corpo: { error: 'banco fora' } })
    await expect(fechamentoService.salvarRascunho(id, { lancamentos: [], ...totaisVazios(), inf_caixa: '' })).rejects.toThrow('banco fora')
  })
})

describe('close with summary', () => {
  it('the server closes and compares; the local row is closed with the counted values', async () => {
    const { id, hibridoId } = await caixaAbertoNosDois(sim, '100.00')
    let sinais = 0
    const parar = observarMudancaCaixa(() => sinais++)
    const r = await fechamentoService.fecharEResumir(id, contagem('fim do dia'))
    parar()
    expect(r.ok).toBe(true)
    if (!r.ok) return
    // 50 + 20.50 + 2 dollars at 5 = 80.50 counted against 100 expected
    expect(r.resumo?.dinheiro).toMatchObject({ esperado: 100, informado: 80.5, tipo: 'falta', diferenca: -19.5 })
    expect(r.resumo?.caixa).toMatchObject({ id, status: 'F' })
    expect(sinais).toBe(1)
    const l = await linha(hibridoId)
    expect(l).toMatchObject({ status: 'F', saldo_fechamento: '80.5', saldo_fechamentopix: '30', inf_caixa: 'fim do dia', id })
    expect(JSON.parse(String(l.dados))).toEqual({
      dinheiro: [
        { moeda_id: 1, valor_base: 70.5 },
        { moeda_id: 2, valor_moeda: 2, valor_base: 10, cambio: 5 },
      ],
    })
    expect(await caixaService.situacao()).toEqual({ estado: 'fechado', aberto: null })
    expect(await fila()).toEqual([])
    expect(fechamentos(id)).toHaveLength(1)
  })

  it.each([
    ['no answer twice: exactly two tries, then the offline question', [{ derrubar: true }, { derrubar: true }], { ok: false, semConexao: true }, 2],
    ['no answer, then a 500: the 500’s message, no offline question', [{ derrubar: true }, { status: 500, corpo: { error: 'Falha ao fechar.' } }], { ok: false, semConexao: false, msg: 'Falha ao fechar.' }, 2],
    ['a refusal is not tried again', [{ status: 422, corpo: { error: 'Caixa com pendências.' } }], { ok: false, semConexao: false, msg: 'Caixa com pendências.' }, 1],
  ])('%s', async (_n, falhas, esperado, tentativas) => {
    const { id, hibridoId } = await caixaAbertoNosDois(sim)
    for (const f of falhas) sim.controles.injetar({ metodo: 'PUT', caminho: /\/close$/, ...f })
    // The summary read after an unanswered try gets no answer either.
    for (let i = 0; i < 2; i++) sim.controles.injetar({ caminho: /\/summary$/, derrubar: true })
    const r = await fechamentoService.fecharEResumir(id, contagem())
    expect(r).toMatchObject(esperado)
    expect(fechamentos(id)).toHaveLength(tentativas)
    expect(String((await linha(hibridoId)).status).trim()).toBe('A')
    expect(await fila()).toEqual([])
  })

  it('a close committed on the server whose answer was lost counts as closed, with no second close', async () => {
    const { id, hibridoId } = await caixaAbertoNosDois(sim, '100.00')
    sim.controles.injetar({ metodo: 'PUT', caminho: /\/close$/, derrubarDepois: true })
    const r = await fechamentoService.fecharEResumir(id, contagem())
    expect(r).toMatchObject({ ok: true, resumo: { caixa: { id, status: 'F' } } })
    expect(fechamentos(id)).toHaveLength(1)
    expect(sim.dados.caixas.linhasDoPdv(1).filter((c) => String(c.status).trim() === 'F')).toHaveLength(1)
    expect((await linha(hibridoId)).status).toBe('F')
    expect(await fila()).toEqual([])
  })

  it('a close whose answer was lost, then refused as already closed, still counts as closed', async () => {
    const { id } = await caixaAbertoNosDois(sim)
    sim.controles.injetar({ metodo: 'PUT', caminho: /\/close$/, derrubarDepois: true })
    sim.controles.injetar({ caminho: /\/summary$/, derrubar: true })
    const r = await fechamentoService.fecharEResumir(id, contagem())
    expect(r).toMatchObject({ ok: true, resumo: { caixa: { status: 'F' } } })
    expect(fechamentos(id)).toHaveLength(2)
  })

  it('a close whose answer carries no summary reads it', async () => {
    const { id } = await caixaAbertoNosDois(sim)
    sim.controles.injetar({ metodo: 'PUT', caminho: /\/close$/, status: 200, corpo: {} })
    const r = await fechamentoService.fecharEResumir(id, contagem())
    expect(r).toMatchObject({ ok: true, resumo: { caixa: { id } } })
  })
})

describe('offline close', () => {
  it('queues the closing document and closes the local row together, then sends it', async () => {
    const { id, hibridoId, pdvUuid } = await caixaAbertoNosDois(sim)
    reterEnvio()
    await fechamentoService.fecharOffline(contagem('sem internet'))
    const l = await linha(hibridoId)
    expect(l).toMatchObject({ status: 'F', saldo_fechamento: '80.5' })
    const [doc] = await fila()
    expect(doc.referencia).toBe(hibridoId)
    const documento = JSON.parse(doc.json)
    expect(documento).toMatchObject({ pdv_uuid: pdvUuid, hibrido_id: hibridoId, id, status: 'F', conferido: false, inf_caixa: 'sem internet' })
    expect(typeof documento.dados).toBe('string')
    expect(JSON.parse(documento.dados).dinheiro[0]).toEqual({ moeda_id: 1, valor_base: 70.5 })
    expect(await caixaService.situacao()).toMatchObject({ estado: 'fechado' })
  })

  it('reaches the back office, which then has the register closed with the counted cash', async () => {
    const { id } = await caixaAbertoNosDois(sim, '100.00')
    await fechamentoService.fecharOffline(contagem())
    await expect.poll(() => sim.dados.caixas.obter(id)?.status, { timeout: 5000 }).toBe('F')
    expect(sim.dados.financeiroCaixa.resumo(sim.dados.caixas.obter(id)!)).toMatchObject({ dinheiro: { informado: 80.5, tipo: 'falta' } })
  })

  it.each([
    ['a terminal without its record', (f: () => Promise<void>) => semTerminal(f), 'Terminal sem registro.'],
    ['no open register', async (f: () => Promise<void>) => {
      await limparTabelas('financeiro_caixa')
      await f()
    }, 'Não há caixa aberto neste terminal.'],
    ['a register without identity', async (f: () => Promise<void>) => {
      await (await db()).execute('UPDATE financeiro_caixa SET pdv_uuid = NULL')
      await f()
    }, 'O caixa local está sem identidade — não é possível fechar.'],
  ])('refuses %s', async (_n, cenario, texto) => {
    await caixaAbertoNosDois(sim)
    await cenario(async () => {
      await expect(fechamentoService.fecharOffline(contagem())).rejects.toThrow(texto)
    })
    expect(await fila()).toEqual([])
  })

  it('when the local update fails the document is not queued either', async () => {
    const { hibridoId } = await caixaAbertoNosDois(sim)
    const d = await db()
    await d.execute(`CREATE TRIGGER recusa_fechamento BEFORE UPDATE ON financeiro_caixa BEGIN SELECT RAISE(ABORT, 'recusado pelo teste'); END`)
    try {
      await expect(fechamentoService.fecharOffline(contagem())).rejects.toThrow(/recusado pelo teste/)
    } finally {
      await d.execute('DROP TRIGGER recusa_fechamento')
    }
    expect(await fila()).toEqual([])
    expect(String((await linha(hibridoId)).status).trim()).toBe('A')
  })
})

describe('summary, note and receipt', () => {
  it('a note after the close shows in the summary; a blank one is refused by the server', async () => {
    const { id } = await caixaAbertoNosDois(sim)
    await fechamentoService.fecharEResumir(id, contagem('contado'))
    await fechamentoService.observacao(id, 'faltou troco')
    expect((await fechamentoService.resumo(id)).caixa.inf_caixa).toBe('contado\nfaltou troco')
    await expect(fechamentoService.observacao(id, '  ')).rejects.toThrow('Observação vazia.')
  })

  it('resumoOuNulo answers null when the server fails', async () => {
    const { id } = await caixaAbertoNosDois(sim)
    sim.controles.injetar({ caminho: /\/summary$/, status: 500, corpo: { error: 'x' } })
    expect(await fechamentoService.resumoOuNulo(id)).toBeNull()
  })

  it('the receipt PDF is asked with the format header', async () => {
    const { id } = await caixaAbertoNosDois(sim)
    const url = await fechamentoService.cupomResumo(id)
    expect(url).toMatch(/^blob:/)
    const [e] = sim.diario.lista().filter((x) => x.caminho === `/finance/cashier/${id}/summary`)
    expect(e.cabecalhos['kind-report']).toBe('cupom')
  })
})

describe('exchange rates', () => {
  const cambios = async () => (await cambioService.obter()).transacoes.map((x) => [x.simbolo, x.operacao, x.cambio])

  it('the seeded rates by name; a save reaches the back office and the next download brings it', async () => {
    expect(await cambioService.obter()).toMatchObject({ moeda_base_id: 1, n_moeda_base: 'Real' })
    expect(await cambios()).toEqual([['US$', '/', 5], ['Gs', '*', 1250]])
    await cambioService.salvar(1, [{ moeda_id: 2, cambio: 5.25 }, { moeda_id: 3, cambio: 1300 }])
    const [real] = sim.dados.linhas.moeda as { transacoes: unknown }[]
    expect(real.transacoes).toEqual([{ moeda_id: 2, operacao: '/', cambio: 5.25 }, { moeda_id: 3, operacao: '*', cambio: 1300 }])
    await expect.poll(cambios, { timeout: 10000 }).toEqual([['US$', '/', 5.25], ['Gs', '*', 1300]])
  })

  it.each([
    ['a negative rate', [{ moeda_id: 2, cambio: 4 }, { moeda_id: 3, cambio: -1 }], 'Câmbio inválido.'],
    ['a currency without a rate of its own', [{ moeda_id: 2, cambio: 4 }, { moeda_id: 9, cambio: 2 }], 'Moeda sem conversão cadastrada.'],
  ])('refuses %s and keeps every stored rate', async (_n, transacoes, texto) => {
    const antes = JSON.stringify((sim.dados.linhas.moeda as { transacoes: unknown }[])[0].transacoes)
    await expect(cambioService.salvar(1, transacoes)).rejects.toThrow(texto)
    expect(JSON.stringify((sim.dados.linhas.moeda as { transacoes: unknown }[])[0].transacoes)).toBe(antes)
  })

  it('a company without rates has none to edit', async () => {
    const d = await db()
    const [{ transacoes }] = await d.select<{ transacoes: string }>('SELECT transacoes FROM moeda WHERE id = 1')
    await d.execute('UPDATE moeda SET transacoes = NULL WHERE id = 1')
    try {
      await expect(cambioService.obter()).rejects.toThrow('Câmbio não configurado para a empresa.')
    } finally {
      await d.execute('UPDATE moeda SET transacoes = $1 WHERE id = 1', [transacoes])
    }
  })
})
