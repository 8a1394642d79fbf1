// Starts the back-office simulator for one test file on a free loopback port and points
// the web build's API address at it.
import { afterAll, beforeAll, beforeEach } from 'vitest'
import { ajustes } from '../shell/ajustes'
import { iniciarSimulador, type Simulador } from '../../tools/simulador/simulador.mjs'

export function usarSimulador(): Simulador {
  const ref = {} as Simulador
  let original = ajustes.baseApi
  beforeAll(async () => {
    const s = await iniciarSimulador({ porta: 0 })
    Object.assign(ref, s)
    original = ajustes.baseApi
    ajustes.baseApi = s.url
  })
  beforeEach(() => {
    ref.controles?.limpar()
    ref.diario?.limpar()
    ref.terminais?.reiniciar()
  })
  afterAll(async () => {
    ajustes.baseApi = original
    await ref.parar?.()
  })
  return ref
}
