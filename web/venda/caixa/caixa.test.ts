// The cash-register services against the real host and SQLite, with the simulator as
// the back office: the situation, the local reader, the opening plan, the opening and
// the store that the screens observe.
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest'
import { esquecerBancoAberto, obterBanco } from '../../dados/sql'
import { encerrarSessao } from '../../seguranca/abrirSessao'
import { sessao } from '../../seguranca/sessao'
import { definirFonteDaSessao } from '../../seguranca/erpAuth'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { ajustarPdv, limparTabelas, prepararLoja, semTerminal } from '../../testes/lojaDeTeste'
import { usarSimulador } from '../../testes/simuladorDeTeste'
import { caixaHelper } from './caixaHelper'
import { caixaService } from './caixaService'
import { caixaStore } from './caixaStore'
import { impedimentoDoMovimento, podeVender } from './estadoCaixa'
import { avisarMudancaCaixa, observarMudancaCaixa } from './mudancaCaixa'
import { sincronizarDados } from './sincronizarDados'

usarHostDeTeste()
const sim = usarSimulador()

const OPERADOR = {
  email: 'demo@zelvor.dev',
  senha: 'demo1234',
  usuarioId: 1,
  empresaId: 1,
  nome: 'Demo',
  nivelId: 1,
  nivelNome: null,
  idioma: 'pt-BR',
  avatarUrl: null,
}

const db = () => obterBanco()
const linhasDoCaixa = async () =>
  (await db()).select<Record<string, unknown>>('SELECT * FROM financeiro_caixa ORDER BY hibrido_id')
const filaDoCaixa = async () =>
  (await db()).select<{ tipo: string; referencia: number; json: string; usuario_id: number }>(
    "SELECT tipo, referencia, json, usuario_id FROM sincronizacao WHERE tipo = 'financeiro_caixa' ORDER BY id",
  )

const reterEnvio = () => sim.controles.injetar({ caminho: /\/upload\/v2$/, status: 500, corpo: { error: 'retido pelo teste' } })

beforeAll(() => {
  esquecerBancoAberto()
  definirFonteDaSessao(() => ({ email: OPERADOR.email, senha: OPERADOR.senha }))
})

describe('before the first download', () => {
  it('the reader answers no register when the table is missing', async () => {
    expect(await caixaHelper.aberto(1)).toBeNull()
  })
})

describe('on the seeded shop', () => {
  beforeAll(prepararLoja)
  afterEach(async () => {
    sessao.limpar()
    await limparTabelas('financeiro_caixa', 'sincronizacao')
    await ajustarPdv({ active_checkout: true })
  })

  it.each([
    ['1', 'fechado'],
    ['true', 'fechado'],
    ['t', 'fechado'],
    ['yes', 'fechado'],
    ['y', 'fechado'],
    ['0', 'nao-opera'],
    ['false', 'nao-opera'],
    ['f', 'nao-opera'],
    ['no', 'nao-opera'],
    ['n', 'nao-opera'],
    ['', 'nao-opera'],
    [null, 'nao-opera'],
  ])('active_checkout %j → %s', async (valor, estado) => {
    await (await db()).execute('UPDATE pdv SET active_checkout = $1', [valor])
    expect(await caixaService.situacao()).toEqual({ estado, aberto: null })
  })

  it('a terminal without its record does not operate a register', async () => {
    await semTerminal(async () => expect(await caixaService.situacao()).toEqual({ estado: 'nao-opera', aberto: null }))
  })

  it('the open register is the highest open row of this terminal, status trimmed, with its operator', async () => {
    const d = await db()
    await d.execute("INSERT INTO usuarios (id, usuario, apelido, nome_completo, avatar) VALUES (93, 'x@y', '  ', ' Xavier Lima ', NULL), (94, ' z@y ', NULL, '', '{\"url\":\"https://a/b.png\"}')")
    await d.execute(
      `INSERT INTO financeiro_caixa (hibrido_id, pdv_uuid, pdv_id, status, operador_id, data_abertura, id) VALUES
        (1, 'a', 1, ' A ', 1, '2026-01-01T10:00:00.000Z', 900),
        (2, 'b', 1, ' A ', 93, '2026-01-02T10:00:00.000Z', NULL),
        (3, 'c', 1, 'F', 1, NULL, NULL),
        (4, 'd', 2, 'A', 1, NULL, NULL)`,
    )
    expect(await caixaHelper.aberto(1)).toEqual({
      hibridoId: 2,
      pdvUuid: 'b',
      id: null,
      dataAbertura: '2026-01-02T10:00:00.000Z',
      operadorId: 93,
      operadorNome: 'Xavier Lima',
      operadorAvatar: null,
    })
    await d.execute("UPDATE financeiro_caixa SET operador_id = 94 WHERE hibrido_id = 2")
    expect(await caixaHelper.aberto(1)).toMatchObject({ operadorNome: 'z@y', operadorAvatar: '{"url":"https://a/b.png"}' })
    await d.execute("UPDATE financeiro_caixa SET operador_id = 99 WHERE hibrido_id = 2")
    expect((await caixaHelper.aberto(1))?.operadorNome).toBeNull()
    expect(await caixaHelper.aberto(5)).toBeNull()
    expect(await caixaService.situacao()).toMatchObject({ estado: 'aberto', aberto: { hibridoId: 2 } })
    await d.execute('DELETE FROM usuarios WHERE id IN (93, 94)')
  })

  describe('opening plan', () => {
    it.each([
      ['a terminal that never operated', () => {}, { tipo: 'pedir-saldo', origem: 'servidor' }],
      [
        'a last closing with balance 0',
        () => sim.dados.caixas.definir(1, { status: 'F', saldo_fechamento: '0', pdv_uuid: 'x' }),
        { tipo: 'herdar', saldo: '0', origem: 'servidor' },
      ],
      [
        'a last closing with balance, but the server says it never operated',
        () => {
          sim.dados.caixas.definir(1, { status: 'F', saldo_fechamento: '80.00', pdv_uuid: 'x' })
          sim.dados.caixas.marcarNuncaOperou(1, true)
        },
        { tipo: 'pedir-saldo', origem: 'servidor' },
      ],
      [
        'a blank last closing balance',
        () => sim.dados.caixas.definir(1, { status: 'F', saldo_fechamento: '  ', pdv_uuid: 'x' }),
        { tipo: 'pedir-saldo', origem: 'servidor' },
      ],
      [
        'a register already open on the server',
        () => sim.dados.caixas.definir(1, { status: 'A', operador_id: 2, pdv_uuid: 'y' }),
        { tipo: 'ja-aberto-no-servidor', caixaId: 5001, operador: 'Ângela' },
      ],
      ['the server answering 500', () => sim.controles.injetar({ caminho: /available$/, status: 500, corpo: { error: 'falhou' } }), { tipo: 'pedir-saldo', origem: 'local' }],
      ['an answer without caixaAberto', () => sim.controles.injetar({ caminho: /available$/, status: 200, corpo: { nuncaOperou: false } }), { tipo: 'pedir-saldo', origem: 'local' }],
      ['a dropped connection', () => sim.controles.injetar({ caminho: /available$/, derrubar: true }), { tipo: 'pedir-saldo', origem: 'local' }],
    ])('%s', async (_n, preparar, esperado) => {
      sim.dados.caixas.limpar()
      preparar()
      expect(await caixaService.planoParaAbrir()).toEqual(esperado)
    })

    it('a terminal without its record plans a typed opening without asking the server', async () => {
      await semTerminal(async () => {
        expect(await caixaService.planoParaAbrir()).toEqual({ tipo: 'pedir-saldo', origem: 'local' })
        expect(sim.diario.lista().filter((e: { caminho: string }) => e.caminho.includes('available'))).toEqual([])
      })
    })
  })

  describe('opening', () => {
    it.each([
      ['no company', async () => (await db()).execute('UPDATE pdv SET empresa_id = NULL'), 'Terminal sem registro — não há caixa para abrir.', '10'],
      ['nobody signed in', async () => sessao.limpar(), 'Sem operador logado — não há quem abra o caixa.', '10'],
      [
        'a register already open',
        async () => (await db()).execute("INSERT INTO financeiro_caixa (pdv_id, status, pdv_uuid) VALUES (1, ' A ', 'z')"),
        'Já existe um caixa aberto neste terminal.',
        '10',
      ],
      ['a negative balance', async () => {}, 'O saldo de abertura não pode ser negativo.', ' -0.01'],
      ['a blank balance', async () => {}, 'Informe o saldo de abertura.', '   '],
    ])('refuses %s', async (_n, preparar, texto, saldo) => {
      sessao.definir(OPERADOR)
      await preparar()
      try {
        await expect(caixaService.abrir(saldo)).rejects.toThrow(texto)
        expect(await linhasDoCaixa()).toHaveLength(_n === 'a register already open' ? 1 : 0)
        expect((await filaDoCaixa()).length).toBe(0)
      } finally {
        await (await db()).execute('UPDATE pdv SET empresa_id = 1')
      }
    })

    it('refuses a terminal without its record', async () => {
    sessao.definir(OPERADOR)
    await semTerminal(() => expect(caixaService.abrir('10')).rejects.toThrow('Terminal sem registro — não há caixa para abrir.'))
  })

    it('a typed balance opens the register, queues its document and raises the change signal', async () => {
      sessao.definir(OPERADOR)
      // the outbox sends at once: the back office refuses the first send, so the row stays to be read
      reterEnvio()
      let sinais = 0
      const parar = observarMudancaCaixa(() => sinais++)
      const antes = Date.now()
      const caixa = await caixaService.abrir(' 0 ')
      parar()
      expect(sinais).toBe(1)
      const [linha] = await linhasDoCaixa()
      expect(linha).toMatchObject({
        hibrido_id: caixa.hibridoId,
        pdv_uuid: caixa.pdvUuid,
        id: null,
        empresa_id: 1,
        pdv_id: 1,
        operador_id: 1,
        saldo_abertura: '0',
        conferido: 0,
        status: 'A',
        inf_caixa: '',
        inf_conferencia: '',
      })
      expect(Date.parse(String(linha.data_abertura))).toBeGreaterThanOrEqual(antes - 1)
      expect(String(linha.data_abertura)).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/)
      const fila = await filaDoCaixa()
      expect(fila).toHaveLength(1)
      expect(fila[0]).toMatchObject({ tipo: 'financeiro_caixa', referencia: caixa.hibridoId, usuario_id: 1 })
      expect(JSON.parse(fila[0].json)).toEqual({
        pdv_uuid: caixa.pdvUuid,
        empresa_id: 1,
        pdv_id: 1,
        operador_id: 1,
        data_abertura: linha.data_abertura,
        saldo_abertura: '0',
        conferido: false,
        status: 'A',
        inf_caixa: '',
        inf_conferencia: '',
        hibrido_id: caixa.hibridoId,
        origem_saldo: 'informado',
      })
      expect(caixa).toMatchObject({ id: null, operadorNome: 'Demo', operadorId: 1 })
      // Open without the server's id: selling goes on, movements wait.
      const situacao = await caixaService.situacao()
      expect(situacao.estado).toBe('aberto')
      expect(podeVender(situacao.estado)).toBe(true)
      expect(impedimentoDoMovimento(situacao.estado, situacao.aberto?.id)).toBe('naoSincronizado')
      await expect(caixaService.abrir('5')).rejects.toThrow('Já existe um caixa aberto neste terminal.')
    })

    it('an inherited balance wins, trimmed, and is marked as inherited', async () => {
      sessao.definir(OPERADOR)
      reterEnvio()
      await caixaService.abrir('999', '  120.50 ')
      expect((await linhasDoCaixa())[0].saldo_abertura).toBe('120.50')
      expect(JSON.parse((await filaDoCaixa())[0].json)).toMatchObject({ saldo_abertura: '120.50', origem_saldo: 'herdado' })
    })

    it('when the document cannot be queued the row is not kept either', async () => {
      sessao.definir(OPERADOR)
      const d = await db()
      await d.execute('ALTER TABLE sincronizacao RENAME TO sincronizacao_fora')
      try {
        await expect(caixaService.abrir('10')).rejects.toThrow(/sincronizacao/)
        expect(await linhasDoCaixa()).toEqual([])
      } finally {
        await d.execute('ALTER TABLE sincronizacao_fora RENAME TO sincronizacao')
      }
      expect((await d.select<{ r: string }>('PRAGMA integrity_check'))[0]).toEqual({ integrity_check: 'ok' })
    })

    it('the opening reaches the back office through the outbox, which then knows the register as open', async () => {
      sessao.definir(OPERADOR)
      const caixa = await caixaService.abrir('25.00')
      await vi.waitFor(async () => expect(await filaDoCaixa()).toEqual([]), { timeout: 10000 })
      const [doc] = sim.diario.documentos()
      expect(doc).toMatchObject({ tipo: 'financeiro_caixa', pdv_id: 1, usuario_id: 1 })
      expect(doc.documento).toMatchObject({ pdv_uuid: caixa.pdvUuid, hibrido_id: caixa.hibridoId, saldo_abertura: '25.00', origem_saldo: 'informado' })
      const [noServidor] = sim.dados.caixas.linhasDoPdv(1)
      expect(noServidor).toMatchObject({ id: 5001, hibrido_id: caixa.hibridoId, status: 'A' })
      expect(await caixaService.planoParaAbrir()).toEqual({ tipo: 'ja-aberto-no-servidor', caixaId: 5001, operador: 'Demo' })
    })

    it('the next data sync gives the local row the server id; the store reads it again', async () => {
      sessao.definir(OPERADOR)
      const caixa = await caixaService.abrir('25.00')
      await vi.waitFor(async () => expect(await filaDoCaixa()).toEqual([]), { timeout: 10000 })
      caixaStore.garantirCarga()
      await vi.waitFor(() => expect(caixaStore.estado().situacao?.aberto?.id).toBeNull())
      await sincronizarDados()
      await vi.waitFor(() => expect(caixaStore.estado().situacao?.aberto).toMatchObject({ hibridoId: caixa.hibridoId, id: 5001, pdvUuid: caixa.pdvUuid }))
      const situacao = caixaStore.estado().situacao!
      expect(impedimentoDoMovimento(situacao.estado, situacao.aberto?.id)).toBeNull()
      expect(await linhasDoCaixa()).toHaveLength(1)
      // A closed copy from the server removes the local row.
      sim.dados.caixas.receber({ ...sim.dados.caixas.linhasDoPdv(1)[0], status: 'F', saldo_fechamento: '30.00' })
      await sincronizarDados()
      await vi.waitFor(() => expect(caixaStore.estado().situacao).toEqual({ estado: 'fechado', aberto: null }))
      caixaStore.limpar()
      expect(await caixaService.planoParaAbrir()).toEqual({ tipo: 'herdar', saldo: '30.00', origem: 'servidor' })
    })

    it('two openings at once end with one register', async () => {
      sessao.definir(OPERADOR)
      // the queued row is read below: the first send is refused so the sender keeps it
      reterEnvio()
      const r = await Promise.allSettled([caixaService.abrir('1'), caixaService.abrir('2')])
      expect(r.filter((x) => x.status === 'fulfilled')).toHaveLength(1)
      expect(await linhasDoCaixa()).toHaveLength(1)
      expect(await filaDoCaixa()).toHaveLength(1)
    })
  })

  describe('store', () => {
    afterEach(() => {
      caixaStore.limpar()
      vi.restoreAllMocks()
    })

    it('reads on first load and again on every change signal, until cleared', async () => {
      expect(caixaStore.estado()).toEqual({ situacao: null, carregando: false })
      const leituras = vi.spyOn(caixaService, 'situacao')
      caixaStore.garantirCarga()
      caixaStore.garantirCarga()
      await vi.waitFor(() => expect(caixaStore.estado()).toEqual({ situacao: { estado: 'fechado', aberto: null }, carregando: false }))
      expect(leituras).toHaveBeenCalledTimes(1)
      await (await db()).execute("INSERT INTO financeiro_caixa (pdv_id, status, pdv_uuid) VALUES (1, 'A', 'q')")
      avisarMudancaCaixa()
      await vi.waitFor(() => expect(caixaStore.estado().situacao?.estado).toBe('aberto'))
      caixaStore.limpar()
      expect(caixaStore.estado()).toEqual({ situacao: null, carregando: false })
      avisarMudancaCaixa()
      await new Promise((r) => setTimeout(r, 50))
      expect(leituras).toHaveBeenCalledTimes(2)
      expect(caixaStore.estado().situacao).toBeNull()
    })

    it('the end of a session forgets the register and its change signal', async () => {
      const leituras = vi.spyOn(caixaService, 'situacao')
      caixaStore.garantirCarga()
      await vi.waitFor(() => expect(caixaStore.estado().situacao).toEqual({ estado: 'fechado', aberto: null }))
      encerrarSessao()
      expect(caixaStore.estado()).toEqual({ situacao: null, carregando: false })
      avisarMudancaCaixa()
      await new Promise((r) => setTimeout(r, 50))
      expect(leituras).toHaveBeenCalledTimes(1)
    })

    it('drops a read that a newer one overtook', async () => {
      const real = caixaService.situacao.bind(caixaService)
      let soltar: () => void = () => {}
      vi.spyOn(caixaService, 'situacao')
        .mockImplementationOnce(async () => {
          await new Promise<void>((r) => (soltar = r))
          return { estado: 'nao-opera', aberto: null }
        })
        .mockImplementation(real)
      const lenta = caixaStore.recarregar()
      expect(caixaStore.estado().carregando).toBe(true)
      await caixaStore.recarregar()
      soltar()
      await lenta
      expect(caixaStore.estado()).toEqual({ situacao: { estado: 'fechado', aberto: null }, carregando: false })
    })

    it('a failed read counts as a closed register, so the terminal asks for an opening', async () => {
      vi.spyOn(caixaService, 'situacao').mockRejectedValueOnce(new Error('disco cheio'))
      await caixaStore.recarregar()
      expect(caixaStore.estado()).toEqual({ situacao: { estado: 'fechado', aberto: null }, carregando: false })
    })
  })
})
