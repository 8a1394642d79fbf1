// A host killed between the sale write and the commit: on the next start neither the
// sale nor its outbox row may exist, and the database opens cleanly.
import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { afterAll, describe, expect, it } from 'vitest'
import { iniciarHostDeTeste, type HostDeTeste } from '../testes/hostDeTeste'
import { carregarSemente } from '../testes/sementeDaVenda'
import { sincronizacao } from './sincronizacao'
import { esquecerBancoAberto, executarEmTransacao, obterBanco } from './sql'

function instalar(h: HostDeTeste): void {
  esquecerBancoAberto()
  ;(globalThis as Record<string, unknown>).__lumeno = {
    async invoke(nome: string, args?: unknown) {
      const r = await h.bruto(nome, args ?? {})
      if (!r.ok) throw r.valor
      return r.valor
    },
  }
}

describe('queda do host no meio da transação', () => {
  const base = mkdtempSync(join(tmpdir(), 'lumeno-queda-'))
  afterAll(() => {
    delete (globalThis as Record<string, unknown>).__lumeno
    rmSync(base, { recursive: true, force: true })
  })

  it('kill -9 entre a venda e o commit não deixa venda nem linha na fila', async () => {
    const primeiro = await iniciarHostDeTeste({ base })
    instalar(primeiro)
    await carregarSemente()
    await executarEmTransacao(async (tx) => {
      await tx.execute("INSERT INTO vendas (pdv_uuid, status) VALUES ('confirmada', 'andamento')")
      await sincronizacao.enfileirar('venda', 1, { pdv_uuid: 'confirmada' }, tx)
    })
    let morto = false
    await executarEmTransacao(async (tx) => {
      await tx.execute("INSERT INTO vendas (pdv_uuid, status) VALUES ('perdida', 'andamento')")
      await sincronizacao.enfileirar('venda', 2, { pdv_uuid: 'perdida' }, tx)
      await primeiro.parar() // SIGKILL: the commit never comes
      morto = true
    }).catch(() => {})
    expect(morto).toBe(true)

    const segundo = await iniciarHostDeTeste({ base })
    try {
      instalar(segundo)
      const db = await obterBanco()
      expect(await db.select('SELECT pdv_uuid FROM vendas ORDER BY pdv_uuid')).toEqual([{ pdv_uuid: 'confirmada' }])
      expect((await db.select<{ json: string }>('SELECT json FROM sincronizacao')).map((l) => JSON.parse(l.json))).toEqual([
        { pdv_uuid: 'confirmada' },
      ])
      expect(await db.select('PRAGMA integrity_check')).toEqual([{ integrity_check: 'ok' }])
    } finally {
      await segundo.parar()
    }
    // Two host starts and the seeded tables: slow on a busy machine.
  }, 90000)
})
