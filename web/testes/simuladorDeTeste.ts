// Starts the back-office simulator for one test file on a free loopback port and points
// the web build's API and real-time addresses at it.
import { afterAll, beforeAll, beforeEach } from 'vitest'
import { ajustes } from '../shell/ajustes'
import { iniciarSimulador, type Simulador } from '../../tools/simulador/simulador.mjs'

export function usarSimulador(): Simulador {
  const ref = {} as Simulador
  let original = ajustes.baseApi
  let originalTempoReal = ajustes.tempoReal
  beforeAll(async () => {
    const s = await iniciarSimulador({ porta: 0 })
    Object.assign(ref, s)
    original = ajustes.baseApi
    originalTempoReal = ajustes.tempoReal
    ajustes.baseApi = s.url
    ajustes.tempoReal = s.url
  })
  beforeEach(() => {
    ref.controles?.limpar()
    ref.diario?.limpar()
    ref.terminais?.reiniciar()
    ref.controleTempoReal?.limpar()
    ref.dados?.caixas?.limpar()
    ref.notificacoes?.reiniciar()
    ref.perfis?.reiniciar()
    ref.dados?.financeiroCaixa?.limpar()
    ref.dados?.agenda?.reiniciar()
    ref.dados?.vendasServidor?.limpar()
    ref.dados?.recebiveis?.reiniciar()
    ref.dados?.condicionais?.reiniciar()
  })
  afterAll(async () => {
    ajustes.baseApi = original
    ajustes.tempoReal = originalTempoReal
    await ref.parar?.()
  })
  return ref
}
