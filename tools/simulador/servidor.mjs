#!/usr/bin/env node
// Starts the simulator for development and the demo run: 127.0.0.1, port from
// LUMENO_SIMULADOR_PORTA (default 8917, the web build's default back-office address; 0
// picks a free one), the seed folder from LUMENO_SIMULADOR_SEMENTE (default semente/),
// and LUMENO_SIMULADOR_CATALOGO generated products added to the seeded shop, the first
// LUMENO_SIMULADOR_IMAGENS of them with a picture each.
import { iniciarSimulador } from './simulador.mjs'

const porta = Number(process.env.LUMENO_SIMULADOR_PORTA ?? 8917)
const sim = await iniciarSimulador({
  porta,
  pastaSemente: process.env.LUMENO_SIMULADOR_SEMENTE || undefined,
  catalogo: Number(process.env.LUMENO_SIMULADOR_CATALOGO ?? 0) || undefined,
  imagensDoCatalogo: Number(process.env.LUMENO_SIMULADOR_IMAGENS ?? 0) || undefined,
})
console.log(`simulador em ${sim.url}`)
for (const sinal of ['SIGINT', 'SIGTERM'])
  process.on(sinal, () => {
    sim.parar().finally(() => process.exit(0))
  })
