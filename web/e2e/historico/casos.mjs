// The customer history in Chromium over a test host and the simulator: first a look
// (screenshots), more cases follow.
import { deepStrictEqual as igual, strictEqual as mesmo } from 'node:assert/strict'
import { iniciarSimulador } from '../../../tools/simulador/simulador.mjs'
import { ate, ateIgual } from '../espera.mjs'
import { comHost, fotos } from '../hostDeTeste.mjs'

async function comTudo(pagina, fn) {
  const sim = await iniciarSimulador({ porta: 0 })
  try {
    await comHost(pagina, () => fn(sim))
  } finally {
    await sim.parar()
  }
}
const abrirCom = (abrir, sim, consulta) => abrir(`?sim=${encodeURIComponent(sim.url)}&${consulta}`)

export const casos = {
  async 'a look at every tab'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, sim, 'pessoa=2&trocar=1&converter=1')
      for (const aba of ['vendas', 'orcamento', 'condicional', 'aberto', 'liquidadas', 'devolucao', 'vale_credito']) {
        await pagina.locator(`[data-aba="${aba}"]`).click()
        await pagina.locator(`[data-grade-aba="${aba}"] .ag-row`).first().waitFor()
        await fotos(pagina, `historico-${aba}`)
      }
    })
  },
}
