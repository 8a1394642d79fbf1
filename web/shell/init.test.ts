// The boot over the real test host and the simulator's shop: every host command it sends
// is recorded with when it began and ended, so a step that starts before what it depends
// on, or a row asked for again with nothing written in between, shows in the record.
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { ddl } from '../dados/ddl'
import { diarioSync } from '../dados/diarioSync'
import { sincronizacao } from '../dados/sincronizacao'
import { pdvHelper, pdvStore } from '../dados/pdv'
import { obterBanco } from '../dados/sql'
import { sync } from '../dados/sync'
import { usarHostDeTeste } from '../testes/hostDeTeste'
import { inserir } from '../testes/sementeDaVenda'
import { usarSimulador } from '../testes/simuladorDeTeste'
import { init } from './init'

interface Chamada {
  nome: string
  args: Record<string, unknown>
  inicio: number
  fim: number
}

describe('inicialização sobre o host e o simulador', () => {
  usarHostDeTeste()
  const sim = usarSimulador()
  let chamadas: Chamada[] = []
  let relogio = 0
  let pdvDoServidor: Record<string, unknown> = {}

  beforeAll(async () => {
    const canal = (globalThis as unknown as { __lumeno: { invoke(n: string, a?: unknown): Promise<unknown> } }).__lumeno
    const original = canal.invoke.bind(canal)
    canal.invoke = async (nome, args) => {
      const c: Chamada = { nome, args: (args ?? {}) as Record<string, unknown>, inicio: ++relogio, fim: Infinity }
      chamadas.push(c)
      try {
        return await original(nome, args)
      } finally {
        c.fim = ++relogio
      }
    }
    await ddl.sincronizarEstrutura()
    pdvDoServidor = { ...(sim.dados.linhas.pdv[0] as Record<string, unknown>) }
  })

  // A terminal as the installation wizard leaves it: its record, released, first data
  // download still due.
  beforeEach(async () => {
    const db = await obterBanco()
    await db.execute('DELETE FROM "pdv"')
    await inserir('pdv', [{ ...pdvDoServidor, first_sinc: true }])
    chamadas = []
  })

  afterEach(() => {
    vi.restoreAllMocks()
    sincronizacao.parar()
    Object.assign(sim.dados.linhas.pdv[0], pdvDoServidor)
  })
  afterAll(() => sync.limpar?.())

  const consulta = (c: Chamada) => String(c.args.query ?? c.args.sql ?? '')
  const leDoPdv = (c: Chamada) => c.nome === 'plugin:sql|select' && /FROM "pdv"/.test(consulta(c))
  const leDaEmpresa = (c: Chamada) => c.nome === 'plugin:sql|select' && consulta(c) === 'SELECT * FROM "empresa" LIMIT 1'
  const assina = (trecho: string) => (c: Chamada) =>
    c.nome === 'passaporte_auth' && String(c.args.caminho).endsWith(trecho)
  // applying the definitions begins by reading the local schema
  const leEsquema = (c: Chamada) => c.nome === 'plugin:sql|select' && /sqlite_master/.test(consulta(c))
  // a batch is applied whole, or from the pieces it arrived in
  const lote = (c: Chamada) => c.nome === 'execute_sql_gz' || c.nome === 'lote_aplicar'
  const identidade = (c: Chamada) => c.nome === 'plugin:sql|execute' && /SET "pdv_uuid"/.test(consulta(c))

  const primeira = (f: (c: Chamada) => boolean) => chamadas.find(f)
  const ultima = (f: (c: Chamada) => boolean) => chamadas.findLast(f)

  // Each step that waits for another: [what starts, what it waits for, which one of those].
  const dependencias: [string, (c: Chamada) => boolean, string, (c: Chamada) => boolean, 'primeira' | 'ultima'][] = [
    ['o teste da pasta antes da atualização', (c) => c.nome === 'plugin:updater|check', 'pasta', (c) => c.nome === 'pasta_nao_gravavel', 'primeira'],
    ['as definições depois da atualização', leEsquema, 'verificar atualização', (c) => c.nome === 'plugin:updater|check', 'primeira'],
    ['as definições depois de baixadas', leEsquema, 'assinar o pedido das definições', assina('full-ddl'), 'primeira'],
    ['a situação do terminal depois das definições', leDoPdv, 'definições', leEsquema, 'ultima'],
    ['o acesso depois da situação', assina('download-acesso'), 'ler o terminal', leDoPdv, 'primeira'],
    ['os dados depois do acesso aplicado', assina('/download'), 'lote do acesso', lote, 'primeira'],
    ['as identidades depois do primeiro download', identidade, 'lotes', lote, 'ultima'],
  ]

  it('cada passo começa só depois do que ele espera, e o diário fica na ordem', async () => {
    const r = await init.run()
    expect(r.pdv.status).toBe('A')
    for (const [passo, f, dependencia, g, qual] of dependencias) {
      const depois = primeira(f)
      const antes = qual === 'primeira' ? primeira(g) : ultima(g)
      expect([passo, depois && antes && depois.inicio > antes.fim], `${passo} (${dependencia})`).toEqual([passo, true])
    }
    // The test host asks the build's update host, a fixed loopback port that this test's
    // simulator does not hold: whether anything answers there depends on the machine, and
    // the boot goes on either way (a failed check only adds its warning).
    const diario = diarioSync.snapshot().map((e) => e.chave).filter((c) => c !== 'app.atualizacaoNaoVerificada')
    expect(diario).toEqual([
      'db.connecting',
      'db.ready',
      'db.ddlDownload',
      'db.ddlCriando',
      'db.ddlIndices',
      'db.verificandoPdv',
      'db.acessoDownload',
      'acesso.executou',
      'db.download',
      'db.downloadAplicando',
      'db.downloadConfirmando',
      'db.downloadConcluido',
    ])
  })

  it('quem pede a linha do terminal enquanto ela é lida recebe a mesma leitura; quem pede depois lê de novo', async () => {
    chamadas = []
    const [a, b] = await Promise.all([pdvHelper.obter(), pdvHelper.obter()])
    expect(a).toEqual(b)
    expect(chamadas.filter(leDoPdv)).toHaveLength(1)
    // a change made outside the page (the support console, a test's SQL) is seen next time
    const cru = (globalThis as unknown as { __lumeno: { invoke(n: string, a?: unknown): Promise<unknown> } }).__lumeno
    const db = await cru.invoke('plugin:sql|load', { db: await cru.invoke('database_url', {}) })
    await cru.invoke('plugin:sql|execute', { db, query: "UPDATE pdv SET apelido = 'Mudado por fora'", values: [] })
    expect((await pdvHelper.obter())?.apelido).toBe('Mudado por fora')
    expect(chamadas.filter(leDoPdv)).toHaveLength(2)
  })

  it('uma escrita começada depois de uma leitura manda o próximo ler de novo', async () => {
    // The read under way may see the row before or after the write (the host runs them on
    // their own connections); the caller after the write must not share it.
    const lendo = pdvHelper.obter()
    await pdvStore.marcarFirstSinc(false)
    await lendo
    expect(Number((await pdvHelper.obter())?.first_sinc)).toBe(0)
    // each caller its own copy: one changing it leaves the next one's alone
    const a = await pdvHelper.obter()
    a!.status = 'C'
    expect((await pdvHelper.obter())?.status).toBe('A')
  })

  it('um terminal que o lote de acesso deixa pendente não baixa dados: a situação é lida de novo depois do lote', async () => {
    await (await obterBanco()).execute('UPDATE "pdv" SET "first_sinc" = 0')
    sim.alterar('pdv', { id: 1, status: 'P', versao: null })
    chamadas = []
    const r = await init.run()
    expect(r.pdv.status).toBe('P')
    expect(chamadas.filter(assina('/download'))).toHaveLength(0)
  })
})
