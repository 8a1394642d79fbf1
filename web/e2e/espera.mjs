// Waiting in browser cases. A key press resolves once Chromium has dispatched the events,
// not once React has run the effects they cause, so every check of what a press led to
// polls until it holds (or the time runs out and the last value is reported).
import { isDeepStrictEqual } from 'node:util'
import { deepStrictEqual } from 'node:assert/strict'

export const espera = (ms) => new Promise((r) => setTimeout(r, ms))

// Generous on purpose: CI runs the browser cases beside other suites on a loaded machine.
const PRAZO = Number(process.env.E2E_PRAZO_MS ?? 15000)

// Where the wait was asked, taken before the first await loses the caller: the first frames
// outside this file, so that a wait behind a helper (a longer limit, a "page ready" check)
// still names the case's own line after the helper's.
const chamador = () =>
  (new Error().stack ?? '')
    .split('\n')
    .slice(1)
    .filter((l) => !l.includes('espera.mjs') && !l.includes('node:'))
    .slice(0, 3)
    .map((l) => l.trim().replace(/^at /, ''))
    .join(' ← ') || '?'

export async function ate(fn, ms = PRAZO) {
  const onde = chamador()
  const fim = Date.now() + ms
  for (;;) {
    const v = await fn()
    if (v) return v
    if (Date.now() > fim) throw new Error(`tempo esgotado esperando a condição (${onde})`)
    await espera(50)
  }
}

// Polls `obter()` until it deep-equals `esperado`; on time out fails with the last value.
export async function ateIgual(obter, esperado, ms = PRAZO) {
  const fim = Date.now() + ms
  for (;;) {
    const v = await obter()
    if (isDeepStrictEqual(v, esperado) || Date.now() > fim) return deepStrictEqual(v, esperado)
    await espera(50)
  }
}
