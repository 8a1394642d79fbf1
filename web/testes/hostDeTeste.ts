// The test host for test files: what hostAvulso.ts starts, stopped at the end of each
// file, and `usarHostDeTeste` for a file that wants one host before its cases.
import { afterAll, beforeAll } from 'vitest'
import { iniciarHostDeTeste, ligarCanal, pararHostsVivos, type HostDeTeste } from './hostAvulso'

export { binarioDoHost, iniciarHostDeTeste, ligarCanal, type HostDeTeste } from './hostAvulso'

afterAll(pararHostsVivos)

/** Installs `globalThis.__lumeno` against a fresh test host for the current file. */
export function usarHostDeTeste(): HostDeTeste {
  const ref = {} as HostDeTeste
  let parar: (() => Promise<void>) | undefined
  beforeAll(async () => {
    const h = await iniciarHostDeTeste()
    Object.assign(ref, h)
    parar = h.parar
    ligarCanal(h)
  })
  afterAll(async () => {
    delete (globalThis as Record<string, unknown>).__lumeno
    await parar?.()
  })
  return ref
}
