// The outbox against the real host and the real simulator: order, the stop at the first
// refusal, the tiers, single flight, identities, and exactly-once delivery under faults.
import { existsSync, readFileSync } from 'node:fs'
import { join } from 'node:path'
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { dataDoLog } from '../shell/logger'
import { usarHostDeTeste } from '../testes/hostDeTeste'
import { carregarSemente, linhasDaSemente } from '../testes/sementeDaVenda'
import { usarSimulador } from '../testes/simuladorDeTeste'
import { limites, tempoLimitePadrao } from './clienteHttp'
import { atrasoRetentativa } from './retentativa'
import {
  consultasSincronizacao,
  corpoUpload,
  definirUsuarioDaSessao,
  faltandoPdvUuid,
  reiniciarSincronizacao,
  sincronizacao,
} from './sincronizacao'
import { executarEmTransacao, obterBanco } from './sql'
import { ate } from '../testes/espera'

describe('regras puras da fila', () => {
  it.each([
    ['login dispensa identidades', 'login', { usuario_id: 1 }, []],
    ['documento que não é objeto', 'venda', null, ['(documento vazio)']],
    ['lista não é objeto', 'venda', [{ pdv_uuid: 'a' }], ['(documento vazio)']],
    ['venda completa', 'venda', { pdv_uuid: 'v', itens: [{ pdv_uuid: 'i' }], pagamento: [], caixaBalcao: null }, []],
    [
      'segundo pagamento sem uuid',
      'venda',
      { pdv_uuid: 'v', pagamento: [{ pdv_uuid: 'p0' }, { valor: '1' }] },
      ['pagamento[1]'],
    ],
    [
      'raiz, listas e objetos',
      'financeiro_caixa',
      { pdv_uuid: ' ', log: [{}], financeiroBaixa: [{ pdv_uuid: 'x' }, { pdv_uuid: '' }], valeCredito: {}, sefaz: { pdv_uuid: 's' } },
      ['financeiro_caixa', 'financeiroBaixa[1]', 'log[0]', 'valeCredito'],
    ],
    ['membros fora da lista não contam', 'venda', { pdv_uuid: 'v', outros: [{}], itens: 'não é lista' }, []],
  ])('%s', (_n, tipo, doc, esperado) => {
    expect(faltandoPdvUuid(tipo, doc).sort()).toEqual([...esperado].sort())
  })

  it('o corpo do envio leva usuario_id primeiro e o membro do tipo', () => {
    const casos: [string, string][] = [
      ['venda', 'venda'],
      ['financeiro_caixa', 'caixa'],
      ['login', 'login'],
    ]
    for (const [tipo, membro] of casos) {
      const corpo = corpoUpload({ tipo, json: '{"pdv_uuid":"u","a":1}', usuario_id: 7 })
      expect(Object.keys(corpo)).toEqual(['usuario_id', membro])
      expect(JSON.stringify(corpo)).toBe(`{"usuario_id":7,"${membro}":{"pdv_uuid":"u","a":1}}`)
    }
  })

  it.each([
    [1, 30000],
    [5, 30000],
    [6, 60000],
    [10, 60000],
    [11, 300000],
    [400, 300000],
  ])('a %i.ª falha espera %i ms', (n, ms) => expect(atrasoRetentativa(n)).toBe(ms))
})

const TOKEN = String(linhasDaSemente('pdv')[0].token)
const UPLOAD = `/general/pdv/${TOKEN}/upload/v2`
let seq = 0
const venda = (extra: Record<string, unknown> = {}) => ({ pdv_uuid: `venda-${++seq}`, itens: [{ pdv_uuid: `item-${seq}` }], ...extra })

async function linhas() {
  const db = await obterBanco()
  return db.select<{ id: number; status: string; tentativas: number; ultimo_erro: string | null; usuario_id: number; json: string }>(
    'SELECT id, status, tentativas, ultimo_erro, usuario_id, json FROM sincronizacao ORDER BY id',
  )
}

/** Queues inside one transaction, so nothing is dispatched on its own. */
async function enfileirarSemDespachar(docs: unknown[], tipo = 'venda'): Promise<void> {
  await executarEmTransacao(async (tx) => {
    for (const [i, d] of docs.entries()) await sincronizacao.enfileirar(tipo, i + 1, d, tx)
  })
}


describe('sincronizacao com o host e o simulador', () => {
  const host = usarHostDeTeste()
  const sim = usarSimulador()

  beforeAll(async () => {
    await carregarSemente()
  })

  beforeEach(async () => {
    reiniciarSincronizacao()
    definirUsuarioDaSessao(() => null)
    limites.padraoMs = tempoLimitePadrao
    const db = await obterBanco()
    await db.execute('DELETE FROM sincronizacao')
    await db.execute('UPDATE pdv SET token = $1', [TOKEN])
  })

  afterEach(() => {
    vi.useRealTimers()
    sincronizacao.parar()
  })

  it('envia em ordem, para na primeira recusa e arma a próxima olhada pela faixa', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] })
    await sincronizacao.iniciar() // empty queue: only the idle look is armed
    const docs = [venda(), venda(), venda()]
    await enfileirarSemDespachar(docs)
    const [a, b, c] = await linhas()
    sim.controles.injetar({ caminho: UPLOAD, depoisDe: 1, status: 422, corpo: { error: true, msg: 'Venda recusada.' } })

    const r = await sincronizacao.enviarPendentes()
    expect(r).toMatchObject({ enviados: 1, motivo: 'servidor', parouEm: { id: b.id } })
    expect(sim.diario.documentos().map((d) => d.documento.pdv_uuid)).toEqual([docs[0].pdv_uuid])
    const depois = await linhas()
    expect(depois.map((l) => [l.id, l.status, l.tentativas, l.ultimo_erro])).toEqual([
      [b.id, 'erro', 1, 'Venda recusada.'],
      [c.id, 'pendente', 0, null],
    ])
    expect(depois.some((l) => l.id === a.id)).toBe(false)
    expect(sincronizacao.estado()).toMatchObject({ rodando: false, ultimoEnvioEm: expect.any(String) })

    const envios = () => sim.diario.de(UPLOAD, 'POST').length
    const antes = envios()
    await vi.advanceTimersByTimeAsync(29999)
    expect(envios()).toBe(antes)
    await vi.advanceTimersByTimeAsync(1)
    await ate(async () => (await sincronizacao.quantidadePendente()) === 0)
    expect(sim.diario.documentos().map((d) => d.documento.pdv_uuid)).toEqual(docs.map((d) => d.pdv_uuid))
  })

  it.each([
    [0, 30],
    [5, 60],
    [10, 300],
  ])('sem token: falha de rede; com %i falhas antes, a próxima vem em %i s', async (antes, segundos) => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] })
    await sincronizacao.iniciar()
    await enfileirarSemDespachar([venda()])
    const db = await obterBanco()
    await db.execute('UPDATE sincronizacao SET tentativas = $1', [antes])
    await db.execute('UPDATE pdv SET token = NULL')

    const r = await sincronizacao.enviarPendentes()
    expect(r).toMatchObject({ enviados: 0, motivo: 'rede' })
    const [linha] = await linhas()
    expect(linha).toMatchObject({ status: 'erro', tentativas: antes + 1, ultimo_erro: 'PDV sem token' })
    expect(sim.diario.de(UPLOAD).length).toBe(0)

    await vi.advanceTimersByTimeAsync(segundos * 1000 - 1)
    expect((await linhas())[0].tentativas).toBe(antes + 1)
    await vi.advanceTimersByTimeAsync(1)
    await ate(async () => (await linhas())[0].tentativas === antes + 2)

    const log = join(host.base, 'logs', dataDoLog(new Date()), 'geral.log')
    await ate(() => existsSync(log) && readFileSync(log, 'utf8').includes(`tentativa ${antes + 1}) por rede`))
    expect(readFileSync(log, 'utf8')).toContain(
      `sincronizacao | parou em #${linha.id} (venda ref 1, tentativa ${antes + 1}) por rede; 0 enviado(s) antes; próxima em ${segundos}s`,
    )
  })

  it('cinco despachar durante um lote dão exatamente mais um lote', async () => {
    await enfileirarSemDespachar([venda()])
    const db = await obterBanco()
    const leitura = vi.spyOn(db, 'select')
    const lotes = () => leitura.mock.calls.filter(([sql]) => sql === consultasSincronizacao.lote).length
    sim.controles.injetar({ caminho: UPLOAD, atrasoMs: 300 })

    const primeiro = sincronizacao.enviarPendentes()
    await ate(() => sim.diario.de(UPLOAD).length === 1)
    for (let i = 0; i < 5; i++) sincronizacao.despachar()
    expect(await sincronizacao.enviarPendentes()).toBeNull()
    expect(await primeiro).toMatchObject({ enviados: 1 })
    await ate(() => lotes() === 2)
    await new Promise((ok) => setTimeout(ok, 200))
    expect(lotes()).toBe(2)
    leitura.mockRestore()
  })

  it('recusa documento sem identidades sem gravar nada; login passa sem pdv_uuid', async () => {
    const doc = { pdv_uuid: 'v', pagamento: [{ pdv_uuid: 'p' }, { valor: '2' }] }
    await expect(sincronizacao.enfileirar('venda', 1, doc)).rejects.toThrow('Documento sem `pdv_uuid`: pagamento[1]')
    const muitos = { itens: Array.from({ length: 8 }, () => ({})) }
    await expect(sincronizacao.enfileirar('venda', 1, muitos, undefined)).rejects.toThrow(
      /^Documento sem `pdv_uuid`: venda, itens\[0\], itens\[1\], itens\[2\], itens\[3\]$/,
    )
    expect(await linhas()).toEqual([])

    await sincronizacao.enfileirar('login', 3, { usuario_id: 3, origem_login: 'pdv', datacriacao: '2026-01-02T03:04:05.000Z' })
    await ate(() => sim.diario.documentos().length === 1)
    const [envio] = sim.diario.de(UPLOAD, 'POST')
    expect(envio.corpo).toBe('{"usuario_id":0,"login":{"usuario_id":3,"origem_login":"pdv","datacriacao":"2026-01-02T03:04:05.000Z"}}')
    await ate(async () => (await sincronizacao.quantidadePendente()) === 0)
  })

  it('usuario_id: o dado, senão o da sessão, senão 0', async () => {
    definirUsuarioDaSessao(() => 42)
    await enfileirarSemDespachar([venda()])
    await executarEmTransacao((tx) => sincronizacao.enfileirar('venda', 2, venda(), tx, 9))
    definirUsuarioDaSessao(() => null)
    await enfileirarSemDespachar([venda()])
    expect((await linhas()).map((l) => l.usuario_id)).toEqual([42, 9, 0])
  })

  it('fila dentro de uma transação desfeita não deixa linha nem venda', async () => {
    await expect(
      executarEmTransacao(async (tx) => {
        await tx.execute("INSERT INTO vendas (pdv_uuid, status) VALUES ('desfeita', 'andamento')")
        await sincronizacao.enfileirar('venda', 1, venda(), tx)
        throw new Error('falhou depois')
      }),
    ).rejects.toThrow('falhou depois')
    const db = await obterBanco()
    expect(await linhas()).toEqual([])
    expect(await db.select("SELECT * FROM vendas WHERE pdv_uuid = 'desfeita'")).toEqual([])
  })

  it('listar dá as 50 mais antigas; resumo conta e traz o último erro', async () => {
    expect(await sincronizacao.resumo()).toEqual({ pendentes: 0, comErro: 0, ultimoErro: null })
    await enfileirarSemDespachar(Array.from({ length: 70 }, () => venda()))
    const lista = await sincronizacao.listar()
    const todas = await linhas()
    expect(lista.map((l) => l.id)).toEqual(todas.slice(0, 50).map((l) => l.id))
    expect(lista[0]).toMatchObject({ tipo: 'venda', referencia: 1, status: 'pendente', tentativas: 0, ultimoErro: null })
    await sincronizacao.registrarFalha(todas[3].id, 'primeiro')
    await new Promise((ok) => setTimeout(ok, 5))
    await sincronizacao.registrarFalha(todas[1].id, 'x'.repeat(2500))
    const resumo = await sincronizacao.resumo()
    expect(resumo).toEqual({ pendentes: 70, comErro: 2, ultimoErro: 'x'.repeat(2000) })
    expect(await sincronizacao.quantidadePendente()).toBe(70)
  })

  it('observadores ouvem despachar, remoção, falha, mudanças de estado e limpar', async () => {
    const avisos = vi.fn()
    const tirar = sincronizacao.observar(avisos)
    await enfileirarSemDespachar([venda()])
    const [l] = await linhas()
    await sincronizacao.registrarFalha(l.id, 'x')
    expect(avisos).toHaveBeenCalledTimes(1)
    await sincronizacao.enviarPendentes() // rodando true, remoção, último envio, rodando false
    expect(avisos).toHaveBeenCalledTimes(5)
    expect(sincronizacao.estado().ultimoEnvioEm).not.toBeNull()
    sincronizacao.limpar()
    expect(sincronizacao.estado()).toEqual({ rodando: false, ultimoEnvioEm: null })
    expect(avisos).toHaveBeenCalledTimes(6)
    tirar()
    sincronizacao.limpar()
    expect(avisos).toHaveBeenCalledTimes(6)
  })

  it('exatamente uma vez: 500 documentos com quedas após gravar, erros 500 e travadas', async () => {
    limites.padraoMs = 250
    const regra = sim.controles.falhasAleatorias({
      caminho: UPLOAD,
      semente: 20261216,
      derrubarDepois: 0.3,
      erro500: 0.1,
      travar: 0.05,
      atrasoMs: 500,
    })
    const docs = Array.from({ length: 500 }, () => venda())
    await enfileirarSemDespachar(docs)
    let lotes = 0
    while ((await sincronizacao.quantidadePendente()) > 0) {
      await sincronizacao.enviarPendentes()
      lotes += 1
    }
    // Stalled requests still land after the terminal gave up on them.
    await new Promise((ok) => setTimeout(ok, 600))
    const recebidos = sim.diario.documentos().map((d) => String(d.documento.pdv_uuid))
    const esperados = docs.map((d) => d.pdv_uuid)
    const perdidos = esperados.filter((u) => !recebidos.includes(u)).length
    const duplicados = recebidos.length - new Set(recebidos).size
    const foraDeOrdem = recebidos.filter((u, i) => u !== esperados[i]).length
    console.log(
      `fila sob falhas: ${sim.diario.de(UPLOAD, 'POST').length} envios em ${lotes} lotes, ${recebidos.length} aceitos, ` +
        `${sim.diario.repetidos().length} repetidos recusados, perdidos ${perdidos}, fora de ordem ${foraDeOrdem}, ` +
        `duplicados ${duplicados}; falhas sorteadas ${JSON.stringify(regra.contagem)}`,
    )
    expect({ perdidos, duplicados, foraDeOrdem }).toEqual({ perdidos: 0, duplicados: 0, foraDeOrdem: 0 })
    expect(recebidos).toEqual(esperados)
    expect(regra.contagem.derrubarDepois).toBeGreaterThan(100)
    expect(sim.diario.repetidos().length).toBeGreaterThanOrEqual(regra.contagem.derrubarDepois)
    expect(await linhas()).toEqual([])
  }, 120000)
})
