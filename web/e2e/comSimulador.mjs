// Cases whose page talks to a back office: a fresh simulator on a free port beside the
// test host of `comHost`, both gone after the case.
import { iniciarSimulador } from '../../tools/simulador/simulador.mjs'
import { ate as ateCurto, ateIgual as ateIgualCurto, espera } from './espera.mjs'
import { comHost } from './hostDeTeste.mjs'

// Each step of these cases crosses the page, the test host and the simulator: on a loaded
// machine a round trip takes longer than a key press, so their waits get a longer limit.
export const PRAZO = 45000
export const ate = (fn) => ateCurto(fn, PRAZO)
export const ateIgual = (obter, esperado) => ateIgualCurto(obter, esperado, PRAZO)

export async function comTudo(pagina, fn, opcoes) {
  const sim = await iniciarSimulador({ porta: 0 })
  try {
    return await comHost(pagina, () => fn(sim), opcoes)
  } finally {
    // a stop that hangs must not hold the whole run
    await Promise.race([sim.parar(), espera(15000)])
  }
}

/** As `comTudo`, with a register of this terminal open on the back office; `consulta` is the page's address query. */
export async function comCaixaAberto(pagina, fn) {
  await comTudo(pagina, async (sim) => {
    const uuid = 'caixa-navegador-' + Date.now()
    const caixa = sim.dados.caixas.definir(1, { pdv_uuid: uuid, empresa_id: 1, operador_id: 1, status: 'A', saldo_abertura: '100.00', data_abertura: new Date().toISOString(), inf_caixa: '', inf_conferencia: '' })
    await fn({ sim, caixaId: caixa.id, consulta: `?api=${encodeURIComponent(sim.url)}&caixa=${caixa.id}&uuid=${uuid}` })
  })
}

/** Opens the page and waits for its seeding; a seeding failure fails the case with its reason. */
export async function aberta(pagina, abrir, consulta, pronta) {
  await abrir(consulta)
  await ate(() => pagina.evaluate(pronta ?? (() => window.__pronto || !!document.querySelector('main[data-erro]'))))
  const erro = await pagina.locator('main[data-erro]').textContent({ timeout: 500 }).catch(() => null)
  if (erro !== null) throw new Error('semeadura: ' + erro)
}

/** `aberta` for the register's pages: ready once the register's server id is known. */
export const abertaComCaixa = (pagina, abrir, consulta) =>
  aberta(pagina, abrir, consulta, () => !!document.querySelector('main[data-erro]') || !!document.querySelector('main[data-servidor]:not([data-servidor=""])'))

export const toasts = (pagina) => pagina.locator('[data-sonner-toast]').allTextContents()
