// A test host that can be killed (SIGKILL) at a chosen command of the channel and
// started again on the same base folder, so a test can cut a multi-step write at every
// point and look at what the database kept.
import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { afterAll, beforeAll } from 'vitest'
import { esquecerBancoAberto } from '../dados/sql'
import { iniciarHostDeTeste, type HostDeTeste } from './hostDeTeste'

/**
 * Where to cut (n counts from 1): before command n is sent, while it runs (the kill is
 * sent with the request), or after the host answered it but before the caller sees it.
 */
export interface Corte {
  comando: number
  quando: 'antes' | 'durante' | 'depois'
}

export interface HostInterrompido {
  base: string
  /** Commands the channel carried since the last `contar`. */
  contados(): string[]
  contar(): void
  /** Arms a cut for the next commands (counted from this call). */
  cortar(corte: Corte): void
  /** True when the last armed cut killed the host. */
  morreu(): boolean
  /** Starts the host again on the same folder (after a cut or not) and forgets the open database. */
  reiniciar(): Promise<void>
}

export function usarHostInterrompido(): HostInterrompido {
  const base = mkdtempSync(join(tmpdir(), 'lumeno-corte-'))
  let atual: (HostDeTeste & { parar(): Promise<void> }) | null = null
  let comandos: string[] = []
  let corte: Corte | null = null
  let desdeOCorte = 0
  let morto = false

  const matar = async () => {
    morto = true
    corte = null
    await atual?.parar()
  }

  const ref: HostInterrompido = {
    base,
    contados: () => [...comandos],
    contar() {
      comandos = []
    },
    cortar(c) {
      corte = c
      desdeOCorte = 0
      morto = false
    },
    morreu: () => morto,
    async reiniciar() {
      await atual?.parar()
      atual = await iniciarHostDeTeste({ base })
      morto = false
      corte = null
      esquecerBancoAberto()
    },
  }

  beforeAll(async () => {
    atual = await iniciarHostDeTeste({ base })
    ;(globalThis as Record<string, unknown>).__lumeno = {
      async invoke(nome: string, args?: unknown) {
        if (morto || !atual) throw new Error('host morto')
        comandos.push(nome)
        const n = ++desdeOCorte
        if (corte && corte.comando === n && corte.quando === 'antes') {
          await matar()
          throw new Error('host morto')
        }
        if (corte && corte.comando === n && corte.quando === 'durante') {
          const pedido = atual.bruto(nome, args ?? {}).catch(() => null)
          await matar()
          await pedido
          throw new Error('host morto')
        }
        const r = await atual.bruto(nome, args ?? {})
        if (corte && corte.comando === n && corte.quando === 'depois') {
          await matar()
          throw new Error('host morto')
        }
        if (!r.ok) throw r.valor
        return r.valor
      },
    }
  })
  afterAll(async () => {
    delete (globalThis as Record<string, unknown>).__lumeno
    await atual?.parar()
    rmSync(base, { recursive: true, force: true })
  })
  return ref
}
