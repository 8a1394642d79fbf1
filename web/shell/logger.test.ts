import { mkdirSync, readFileSync, rmSync, writeFileSync, existsSync } from 'node:fs'
import { join } from 'node:path'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { usarHostDeTeste } from '../testes/hostDeTeste'
import { abrirPastaLogs, linhaDeLog, logger, textoDoLog } from './logger'

describe('textoDoLog', () => {
  const ciclico: Record<string, unknown> = { a: 1 }
  ciclico.eu = ciclico
  const semProtótipo = Object.create(null) as Record<string, unknown>
  semProtótipo.eu = semProtótipo

  it.each<[string, unknown, string]>([
    ['erro: só a mensagem', new Error('falhou'), 'falhou'],
    ['texto de uma linha', 'caixa aberto', 'caixa aberto'],
    [
      'linhas de biblioteca saem e são contadas',
      'Erro: x\n    at node_modules/react/a.js:1\n    at node_modules/b.js:2',
      'Erro: x\n  (+2 linhas de biblioteca omitidas)',
    ],
    [
      'só as de biblioteca saem, as outras ficam na ordem',
      'Erro: x\n at app.ts:1\n at node_modules/b.js:2\n at venda.ts:3',
      'Erro: x\n at app.ts:1\n at venda.ts:3\n  (+1 linhas de biblioteca omitidas)',
    ],
    ['a primeira linha fica mesmo de biblioteca', 'node_modules/a.js\nfim', 'node_modules/a.js\nfim'],
    ['sem linhas de biblioteca nada muda', 'um\ndois', 'um\ndois'],
    ['objeto em JSON', { a: 1 }, '{"a":1}'],
    ['número', 42, '42'],
    ['nulo', null, 'null'],
    ['indefinido', undefined, 'undefined'],
    ['cíclico vira texto', ciclico, '[object Object]'],
    ['BigInt vira texto', 10n, '10'],
    ['sem protótipo e cíclico', semProtótipo, '[object Object]'],
  ])('%s', (_nome, valor, esperado) => {
    expect(textoDoLog(valor)).toBe(esperado)
  })
})

describe('linhaDeLog', () => {
  it('data e hora locais com dois dígitos, versão, contexto e mensagem', () => {
    expect(linhaDeLog(new Date(2026, 0, 5, 7, 8, 9), 'init/db', 'aberto')).toBe(
      '2026-01-05 07:08:09 | v1.26.08.18-beta.1 | init/db | aberto',
    )
    expect(linhaDeLog(new Date(2026, 11, 31, 23, 59, 59), 'caixaHelper.aberto', 'a\nb')).toBe(
      '2026-12-31 23:59:59 | v1.26.08.18-beta.1 | caixaHelper.aberto | a\nb',
    )
  })
})

describe('logger com o host real', () => {
  const host = usarHostDeTeste()
  const arquivo = (data: string, nome: string) => join(host.base, 'logs', data, nome + '.log')

  afterEach(() => {
    vi.useRealTimers()
    vi.restoreAllMocks()
  })

  it('cada canal grava no seu arquivo, cada entrada seguida de uma linha vazia', async () => {
    vi.useFakeTimers({ toFake: ['Date'] })
    vi.setSystemTime(new Date(2026, 0, 31, 10, 0, 5))
    await expect(logger.general('venda.salvar', new Error('falhou'))).resolves.toBeUndefined()
    await logger.boot('init/db', { a: 1 })
    await logger.request('api/get', 'GET /pdv 200')
    expect(readFileSync(arquivo('2026-01-31', 'geral'), 'utf8')).toBe(
      '2026-01-31 10:00:05 | v1.26.08.18-beta.1 | venda.salvar | falhou\n\n',
    )
    expect(readFileSync(arquivo('2026-01-31', 'inicializacao'), 'utf8')).toBe(
      '2026-01-31 10:00:05 | v1.26.08.18-beta.1 | init/db | {"a":1}\n\n',
    )
    expect(readFileSync(arquivo('2026-01-31', 'requisicao'), 'utf8')).toBe(
      '2026-01-31 10:00:05 | v1.26.08.18-beta.1 | api/get | GET /pdv 200\n\n',
    )
  })

  it('uma linha feita às 23:59:59 vai para a pasta daquele dia mesmo gravada depois', async () => {
    vi.useFakeTimers({ toFake: ['Date'] })
    vi.setSystemTime(new Date(2026, 2, 10, 23, 59, 59))
    const gravando = logger.boot('sync/dados', 'virada')
    vi.setSystemTime(new Date(2026, 2, 11, 0, 0, 1))
    await gravando
    expect(readFileSync(arquivo('2026-03-10', 'inicializacao'), 'utf8')).toBe(
      '2026-03-10 23:59:59 | v1.26.08.18-beta.1 | sync/dados | virada\n\n',
    )
    expect(existsSync(join(host.base, 'logs', '2026-03-11'))).toBe(false)
  })

  it('uma gravação recusada pelo host só vai para o console, sem rejeitar', async () => {
    vi.useFakeTimers({ toFake: ['Date'] })
    vi.setSystemTime(new Date(2030, 4, 5, 12, 0, 0))
    mkdirSync(join(host.base, 'logs'), { recursive: true })
    writeFileSync(join(host.base, 'logs', '2030-05-05'), 'um arquivo no lugar da pasta')
    const console_ = vi.spyOn(console, 'error').mockImplementation(() => {})
    await expect(logger.general('x', 'perdida')).resolves.toBeUndefined()
    expect(console_).toHaveBeenCalledWith(
      'Falha ao gravar log:',
      'Not a directory (os error 20)',
      '2030-05-05 12:00:00 | v1.26.08.18-beta.1 | x | perdida',
    )
  })

  it('fora do aplicativo escreve no console com o nome do arquivo e nada chega ao host', async () => {
    vi.useFakeTimers({ toFake: ['Date'] })
    vi.setSystemTime(new Date(2031, 6, 7, 9, 5, 3))
    const g = globalThis as Record<string, unknown>
    const canal = g.__lumeno
    delete g.__lumeno
    const console_ = vi.spyOn(console, 'error').mockImplementation(() => {})
    try {
      await logger.request('api/post', 'fora')
      await abrirPastaLogs()
    } finally {
      g.__lumeno = canal
    }
    expect(console_).toHaveBeenCalledTimes(1)
    expect(console_).toHaveBeenCalledWith('[requisicao] 2031-07-07 09:05:03 | v1.26.08.18-beta.1 | api/post | fora')
    expect(existsSync(join(host.base, 'logs', '2031-07-07'))).toBe(false)
  })

  it('abrirPastaLogs passa a falha do host a quem chamou', async () => {
    rmSync(join(host.base, 'logs'), { recursive: true, force: true })
    writeFileSync(join(host.base, 'logs'), 'um arquivo no lugar da pasta')
    try {
      await expect(abrirPastaLogs()).rejects.toBe('Not a directory (os error 20)')
    } finally {
      rmSync(join(host.base, 'logs'), { force: true })
    }
  })
})
