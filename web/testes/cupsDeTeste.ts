// The CUPS test server (tests/cups.mjs) for one web test file; start it before
// `usarHostDeTeste()` so the test host inherits CUPS_SERVER.
import { afterAll, beforeAll } from 'vitest'
import { iniciarCupsDeTeste, type CupsDeTeste } from '../../tests/cups.mjs'

export { filaDeTeste, type CupsDeTeste } from '../../tests/cups.mjs'

export function usarCupsDeTeste(): CupsDeTeste {
  const ref = {} as CupsDeTeste
  let parar: (() => Promise<void>) | undefined
  beforeAll(async () => {
    const c = await iniciarCupsDeTeste()
    Object.assign(ref, c)
    parar = c.parar
  })
  afterAll(async () => {
    await parar?.()
  })
  return ref
}
