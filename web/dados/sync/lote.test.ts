// A batch handed to the real host in pieces as its body arrives: applied whole however the
// body is cut, and nothing applied nor kept when the body breaks off or the stream is bad.
import { randomBytes } from 'node:crypto'
import { gzipSync } from 'node:zlib'
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { invocar } from '../../shell/host'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { obterBanco } from '../sql'
import { aplicarLote, TAMANHO_DO_PEDACO } from './lote'

/** A response whose body comes in chunks of `corte` bytes, and breaks off at `cairEm` when given. */
function resposta(bytes: Uint8Array, corte: number, cairEm?: number): Response {
  let i = 0
  return new Response(
    new ReadableStream<Uint8Array>({
      pull(c) {
        if (cairEm !== undefined && i >= cairEm) c.error(new TypeError('terminated'))
        else if (i >= bytes.length) c.close()
        else c.enqueue(bytes.slice(i, (i += corte)))
      },
    }),
  )
}

const gz = (sql: string) => new Uint8Array(gzipSync(Buffer.from(sql, 'utf8')))

describe('lote em pedaços com o host', () => {
  usarHostDeTeste()
  const chamadas: [string, Record<string, unknown>][] = []
  const id = () => chamadas.find(([nome]) => nome === 'lote_acrescentar')?.[1].lote as string

  async function linhas(): Promise<number> {
    const [{ n }] = await (await obterBanco()).select<{ n: number }>('SELECT count(*) AS n FROM l')
    return n
  }

  // Rows of hex, which gzip cannot shrink much: a batch of several pieces.
  const sql = Array.from({ length: 20000 }, (_, i) => `INSERT INTO l VALUES (${i}, '${randomBytes(250).toString('hex')}');`).join('\n')
  const lote = gz('BEGIN;\n' + sql + '\nCOMMIT;')
  // Without a transaction of its own each statement would commit by itself: only the
  // check of the whole stream before the run keeps a bad one from applying its start.
  const semTransacao = gz(sql)

  beforeAll(async () => {
    await (await obterBanco()).execute('CREATE TABLE l(id INTEGER PRIMARY KEY, v TEXT)')
    expect(semTransacao.length).toBeGreaterThan(2 * TAMANHO_DO_PEDACO)
  })

  beforeEach(async () => {
    await (await obterBanco()).execute('DELETE FROM l')
    chamadas.length = 0
    const canal = (globalThis as unknown as { __lumeno: { invoke(nome: string, args?: unknown): Promise<unknown> } }).__lumeno
    const invocarHost = canal.invoke.bind(canal)
    vi.spyOn(canal, 'invoke').mockImplementation(async (nome, args) => {
      chamadas.push([nome, args as Record<string, unknown>])
      return invocarHost(nome, args)
    })
    return () => vi.restoreAllMocks()
  })

  it.each([
    ['em pedaços pequenos do corpo', 65537],
    ['num só pedaço do corpo', lote.length],
  ])('chega inteiro %s: pedaços do tamanho certo, em ordem, um só lote aplicado', async (_n, corte) => {
    await aplicarLote(resposta(lote, corte))
    expect(await linhas()).toBe(20000)
    const pedacos = chamadas.filter(([nome]) => nome === 'lote_acrescentar').map(([, a]) => a.gz as Uint8Array)
    expect(pedacos.every((p) => p instanceof Uint8Array)).toBe(true)
    expect(pedacos.map((p) => p.length)).toEqual([
      ...Array<number>(Math.floor(lote.length / TAMANHO_DO_PEDACO)).fill(TAMANHO_DO_PEDACO),
      lote.length % TAMANHO_DO_PEDACO,
    ])
    expect(Buffer.concat(pedacos).equals(Buffer.from(lote))).toBe(true)
    expect(chamadas.map(([nome]) => nome).filter((n) => n.startsWith('lote_') && n !== 'lote_acrescentar')).toEqual([
      'lote_abrir',
      'lote_aplicar',
    ])
    await expect(invocar('lote_aplicar', { lote: id() })).rejects.toBe('lote desconhecido')
  })

  const danificado = semTransacao.slice()
  danificado[TAMANHO_DO_PEDACO + 1000] ^= 0xff
  it.each([
    ['o corpo cai no meio', resposta(semTransacao, 65536, 3 * 1024 * 1024), 'terminated'],
    ['o gzip vem danificado no segundo pedaço', resposta(danificado, 65536), /^gunzip: /],
    ['o gzip vem cortado', resposta(semTransacao.slice(0, semTransacao.length - 100), 65536), 'gunzip: unexpected end of file'],
    ['o corpo vem vazio', new Response(null), 'gunzip: invalid gzip header'],
  ])('%s: falha, não aplica nada e o lote não fica no host', async (_n, r, erro) => {
    const falha = await aplicarLote(r).then(
      () => 'aplicou',
      (e: unknown) => (e instanceof Error ? e.message : e),
    )
    expect(falha).toMatch(erro)
    expect(await linhas()).toBe(0)
    const aberto = chamadas.find(([nome]) => nome === 'lote_abrir')
    expect(aberto).toBeDefined()
    if (id()) await expect(invocar('lote_aplicar', { lote: id() })).rejects.toBe('lote desconhecido')
  })
})
