// Data and access downloads and the version report, against the real host and the
// simulator's seeded shop: batches applied whole, acknowledged after applying, served
// again until acknowledged, and the stores reloaded in order.
import { existsSync, readFileSync } from 'node:fs'
import { join } from 'node:path'
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { dataDoLog } from '../../shell/logger'
import { versaoApp } from '../../shell/versao'
import { balancaStore } from '../../venda/balanca'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { usarSimulador } from '../../testes/simuladorDeTeste'
import { ddl } from '../ddl'
import { diarioSync } from '../diarioSync'
import { empresaStore } from '../empresa'
import { moedaStore } from '../moeda'
import { pdvHelper, pdvStore } from '../pdv'
import { obterBanco } from '../sql'
import { acesso } from './acesso'
import { download, FALHA_CONFIRMAR, SEM_TOKEN_DOWNLOAD } from './download'
import { estadoDdl } from './estadoDdl'
import { informeVersao } from './informeVersao'
import { registrosDoLote } from './lote'
import { loteDaTabela } from '../../../tools/simulador/lotes.mjs'
import { inserir } from '../../testes/sementeDaVenda'

describe('contagem do lote', () => {
  it.each([
    ['número', '12', 12],
    ['com espaços', ' 7 ', 7],
    ['ausente', null, 0],
    ['vazio', '', 0],
    ['não é número', 'muitos', 0],
    ['negativo', '-3', 0],
    ['fração', '2.5', 0],
  ])('X-Pdv-Registros %s', (_n, valor, esperado) => {
    const h = new Headers()
    if (valor !== null) h.set('X-Pdv-Registros', valor)
    expect(registrosDoLote(new Response(null, { headers: h }))).toBe(esperado)
  })
})

describe('downloads com o host e o simulador', () => {
  const host = usarHostDeTeste()
  const sim = usarSimulador()
  let token = ''
  let pdvDoServidor: Record<string, unknown> = {}
  const chaves = () => diarioSync.snapshot().map((e) => e.chave)
  const caminho = (acao: string) => `/general/pdv/${token}/${acao}`

  async function contar(tabela: string): Promise<number> {
    const db = await obterBanco()
    return Number((await db.select<{ n: number }>(`SELECT COUNT(*) AS n FROM "${tabela}"`))[0].n)
  }
  const tabelasDoLote = (lote: string) =>
    (sim.dados.tabelas as { item: string; ddl: unknown[] }[]).filter((t) => loteDaTabela(t) === lote).map((t) => t.item)
  const tabelasDeDados = () => tabelasDoLote('dados')
  const tabelasDeAcesso = () => tabelasDoLote('acesso')

  /** A terminal as the installation leaves it: structure, its record, no data yet. */
  async function terminalNovo(): Promise<void> {
    const db = await obterBanco()
    for (const t of [...tabelasDeDados(), ...tabelasDeAcesso()]) await db.execute(`DELETE FROM "${t}"`)
    await inserir('pdv', [{ ...pdvDoServidor, first_sinc: true }])
  }

  beforeAll(async () => {
    await ddl.sincronizarEstrutura()
    pdvDoServidor = { ...(sim.dados.linhas.pdv[0] as Record<string, unknown>) }
    token = String(pdvDoServidor.token)
  })

  beforeEach(async () => {
    estadoDdl.marcarDdl(true)
    diarioSync.reset()
    await terminalNovo()
  })

  afterEach(() => {
    vi.restoreAllMocks()
    Object.assign(sim.dados.linhas.pdv[0], pdvDoServidor)
  })

  it('primeiro download: aplica a loja semeada, confirma, limpa first_sinc e recarrega as lojas em ordem', async () => {
    const ordem: string[] = []
    for (const [nome, loja] of [
      ['empresa', empresaStore],
      ['pdv', pdvStore],
      ['moeda', moedaStore],
      ['balanca', balancaStore],
    ] as const) {
      const original = loja.carregar.bind(loja)
      vi.spyOn(loja, 'carregar').mockImplementation(async () => {
        ordem.push(nome)
        return (await original()) as never
      })
    }
    const canal = (globalThis as unknown as { __lumeno: { invoke(nome: string, args?: unknown): Promise<unknown> } }).__lumeno
    const invocar = canal.invoke.bind(canal)
    const nativos: string[] = []
    const pedacos: unknown[] = []
    vi.spyOn(canal, 'invoke').mockImplementation(async (nome, args) => {
      if (nome.startsWith('lote_') || nome === 'execute_sql_gz') nativos.push(nome)
      if (nome === 'lote_acrescentar') pedacos.push((args as { gz: unknown }).gz)
      return invocar(nome, args)
    })
    await download.sincronizar()
    // The batch reaches the channel as the bytes it came in, never as a list of numbers,
    // and in pieces, never whole.
    expect(nativos).toEqual(['lote_abrir', 'lote_acrescentar', 'lote_aplicar'])
    expect(pedacos.map((gz) => gz instanceof Uint8Array)).toEqual([true])

    const esperado = tabelasDeDados().reduce((n, t) => n + (sim.dados.linhas[t]?.length ?? 0), 0)
    expect(diarioSync.snapshot()).toEqual([
      { chave: 'db.download', tipo: 'passo' },
      { chave: 'db.downloadAplicando', tipo: 'passo', registros: esperado },
      { chave: 'db.downloadConfirmando', tipo: 'passo' },
      { chave: 'db.downloadConcluido', tipo: 'ok' },
    ])
    for (const t of tabelasDeDados()) expect([t, await contar(t)]).toEqual([t, sim.dados.linhas[t]?.length ?? 0])
    expect(await pdvStore.precisaPrimeiroSync()).toBe(false)
    expect(ordem).toEqual(['empresa', 'pdv', 'moeda', 'balanca'])
    expect(empresaStore.atual()?.id).toBe(1)
    expect(sim.diario.de(caminho('confirm-download'), 'PUT')).toHaveLength(1)

    // Nothing new: 204, still acknowledged.
    diarioSync.reset()
    await pdvStore.marcarFirstSinc(true)
    await download.sincronizar()
    expect(chaves()).toEqual(['db.download', 'db.semNovidade', 'db.downloadConfirmando', 'db.downloadConcluido'])
    expect(sim.diario.de(caminho('confirm-download'), 'PUT')).toHaveLength(2)
    expect(await pdvStore.precisaPrimeiroSync()).toBe(false)

    // A changed record comes alone in the next batch.
    sim.alterar('produtos', { id: 1, descricao: 'Descrição nova' })
    diarioSync.reset()
    await download.sincronizar()
    expect(diarioSync.snapshot()[1]).toEqual({ chave: 'db.downloadAplicando', tipo: 'passo', registros: 1 })
    const db = await obterBanco()
    expect(await db.select('SELECT descricao FROM produtos WHERE id = 1')).toEqual([{ descricao: 'Descrição nova' }])
  })

  it('confirmação recusada: falha, mantém first_sinc, e o mesmo lote volta e se aplica de novo', async () => {
    sim.controles.injetar({ metodo: 'PUT', caminho: caminho('confirm-download'), status: 500, corpo: { error: true, msg: 'x' } })
    await expect(download.sincronizar()).rejects.toThrow(FALHA_CONFIRMAR)
    expect(diarioSync.snapshot().at(-1)).toEqual({ chave: 'db.confirmFalha', tipo: 'erro', detalhe: 'confirm-download: HTTP 500' })
    expect(await pdvStore.precisaPrimeiroSync()).toBe(true)
    const [primeiro] = sim.diario.de(caminho('download'), 'GET')

    diarioSync.reset()
    await download.sincronizar()
    const lotes = sim.diario.de(caminho('download'), 'GET')
    expect(lotes).toHaveLength(2)
    expect(diarioSync.snapshot()[1].registros).toBeGreaterThan(0)
    expect(await pdvStore.precisaPrimeiroSync()).toBe(false)
    expect(primeiro.status).toBe(200)
    expect(await contar('produtos')).toBe(sim.dados.linhas.produtos.length)
  })

  it('lote que falha no meio não deixa nada aplicado e, servido de novo, aplica inteiro', async () => {
    sim.controles.injetar({ metodo: 'GET', caminho: caminho('download'), quebrarLote: true })
    await expect(download.sincronizar()).rejects.toThrow(/tabela_que_nao_existe/)
    expect(diarioSync.snapshot().at(-1)).toMatchObject({ chave: 'db.downloadFalha', tipo: 'erro' })
    for (const t of tabelasDeDados()) expect([t, await contar(t)]).toEqual([t, 0])
    expect(sim.diario.de(caminho('confirm-download'))).toHaveLength(0)
    expect(await pdvStore.precisaPrimeiroSync()).toBe(true)
    const log = join(host.base, 'logs', dataDoLog(new Date()), 'inicializacao.log')
    await vi.waitFor(() => expect(existsSync(log) && readFileSync(log, 'utf8')).toContain('download/exec | '))

    await download.sincronizar()
    for (const t of tabelasDeDados()) expect([t, await contar(t)]).toEqual([t, sim.dados.linhas[t]?.length ?? 0])
    expect(await pdvStore.precisaPrimeiroSync()).toBe(false)
  })

  it.each([
    ['recusa do servidor', { status: 503, corpo: { error: 'Em manutenção.' } }, 'download: HTTP 503 — Em manutenção.'],
    ['resposta sem corpo JSON', { status: 502, texto: 'bad gateway' }, 'download: HTTP 502 — Erro 502'],
  ])('%s no lote: falha com o texto e não confirma', async (_n, injecao, texto) => {
    sim.controles.injetar({ metodo: 'GET', caminho: caminho('download'), ...injecao })
    await expect(download.sincronizar()).rejects.toThrow(texto)
    expect(diarioSync.snapshot().at(-1)).toEqual({ chave: 'db.downloadFalha', tipo: 'erro', detalhe: texto })
    expect(sim.diario.de(caminho('confirm-download'))).toHaveLength(0)
  })

  it('aplica as definições primeiro quando a inicialização não conseguiu, e só uma vez por execução', async () => {
    estadoDdl.marcarDdl(false)
    sim.controles.injetar({ caminho: '/general/pdv/table/full-ddl', status: 500, corpo: { error: 'fora' } })
    await expect(download.sincronizar()).rejects.toThrow('fora')
    expect(estadoDdl.ddlSincronizado()).toBe(false)
    expect(sim.diario.de(caminho('download'))).toHaveLength(0)

    diarioSync.reset()
    await download.sincronizar()
    expect(chaves().slice(0, 4)).toEqual(['db.ddlDownload', 'db.ddlCriando', 'db.ddlIndices', 'db.download'])
    expect(estadoDdl.ddlSincronizado()).toBe(true)
    diarioSync.reset()
    await download.sincronizar()
    expect(chaves()[0]).toBe('db.download')
    expect(sim.diario.de('/general/pdv/table/full-ddl')).toHaveLength(2)
  })

  it('sem token: o download falha com o texto e o acesso responde semToken', async () => {
    const db = await obterBanco()
    await db.execute('UPDATE pdv SET token = NULL')
    await expect(download.sincronizar()).rejects.toThrow(SEM_TOKEN_DOWNLOAD)
    expect(await acesso.sincronizar()).toEqual({ tipo: 'semToken' })
    expect(sim.diario.lista()).toHaveLength(0)
  })

  it('acesso: traz usuários e a liberação do terminal; sem novidade não confirma', async () => {
    const db = await obterBanco()
    await db.execute("UPDATE pdv SET status = 'P'")
    sim.alterar('pdv', { id: pdvDoServidor.id, status: 'P' })
    const primeiro = await acesso.sincronizar()
    const linhasDeAcesso = tabelasDeAcesso().reduce((n, t) => n + (sim.dados.linhas[t]?.length ?? 0), 0)
    expect(primeiro).toEqual({ tipo: 'atualizado', registros: linhasDeAcesso })
    for (const t of tabelasDeAcesso()) if (t !== 'pdv') expect([t, await contar(t)]).toEqual([t, sim.dados.linhas[t].length])
    expect((await pdvHelper.obter())?.status).toBe('P')
    expect(diarioSync.snapshot().at(-1)).toEqual({ chave: 'acesso.executou', tipo: 'ok', registros: primeiro.tipo === 'atualizado' ? primeiro.registros : -1 })

    expect(await acesso.sincronizar()).toEqual({ tipo: 'semNovidade' })
    expect(sim.diario.de(caminho('confirm-download-acesso'))).toHaveLength(1)

    sim.alterar('pdv', { id: pdvDoServidor.id, status: 'A' })
    expect(await acesso.sincronizar()).toEqual({ tipo: 'atualizado', registros: 1 })
    expect((await pdvStore.verificarLiberacao()).status).toBe('A')
    expect(await contar('pdv')).toBe(1)
  })

  it('acesso: confirmação recusada ainda conta como atualizado e o lote volta', async () => {
    sim.controles.injetar({ caminho: caminho('confirm-download-acesso'), status: 500, corpo: {} })
    const r = await acesso.sincronizar()
    expect(r.tipo).toBe('atualizado')
    expect(diarioSync.snapshot().at(-1)).toEqual({
      chave: 'acesso.confirmFalha',
      tipo: 'erro',
      detalhe: 'confirm-download-acesso: HTTP 500',
    })
    expect(await acesso.sincronizar()).toEqual(r)
    expect(diarioSync.snapshot().at(-1)?.chave).toBe('acesso.executou')
  })

  it.each([
    ['queda da conexão', { derrubar: true }, /fetch failed|Sem conexão/],
    ['recusa', { status: 500, corpo: { error: 'x' } }, /^download-acesso: HTTP 500$/],
  ])('acesso: %s falha e anota sem conexão', async (_n, injecao, texto) => {
    sim.controles.injetar({ caminho: caminho('download-acesso'), ...injecao })
    await expect(acesso.sincronizar()).rejects.toThrow(texto)
    expect(diarioSync.snapshot().at(-1)).toMatchObject({ chave: 'acesso.semConexao', tipo: 'erro' })
  })

  it('versão: só informa quando mudou (sem contar espaços), e a recusa só vai ao log', async () => {
    const db = await obterBanco()
    await db.execute('UPDATE pdv SET versao = $1', [`  ${versaoApp} `])
    await informeVersao.informarSeMudou()
    expect(sim.diario.de(caminho('version'))).toHaveLength(0)

    await db.execute("UPDATE pdv SET versao = 'v1.00.00'")
    sim.controles.injetar({ caminho: caminho('version'), status: 500, corpo: { error: true, msg: 'sem versão' } })
    await expect(informeVersao.informarSeMudou()).resolves.toBeUndefined()
    await informeVersao.informarSeMudou()
    const envios = sim.diario.de(caminho('version'), 'PUT')
    expect(envios).toHaveLength(2)
    expect(JSON.parse(envios[1].corpo)).toEqual({ versao: versaoApp })
    const log = join(host.base, 'logs', dataDoLog(new Date()), 'geral.log')
    await vi.waitFor(() => {
      const texto = readFileSync(log, 'utf8')
      expect(texto).toContain(`pdv/versao | não informou ${versaoApp}: sem versão`)
      expect(texto).toContain(`pdv/versao | v1.00.00 → ${versaoApp}`)
    })
    // The server keeps it, and the access batch brings it back to the terminal record.
    await acesso.sincronizar()
    expect((await pdvHelper.obter())?.versao).toBe(versaoApp)
  })
})
