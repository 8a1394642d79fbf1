// The people list and the record screen in Chromium over a test host and the simulator,
// in the browser's history as the program keeps it: leaving a record, saved or not, lands
// on the list, and the list's first Esc goes back to the home.
import { strictEqual as mesmo } from 'node:assert/strict'
import { PRAZO, aberta, ateIgual, comTudo } from '../comSimulador.mjs'
import { fotos } from '../hostDeTeste.mjs'

const caminho = (pagina) => pagina.evaluate(() => window.__caminho?.() ?? location.pathname)

/** Home → list → the record of the person found by `busca`, from the keyboard; answers the record's path. */
async function abrirRegistro(pagina, busca, nome) {
  await pagina.getByTestId('ir-pessoas').click()
  await ateIgual(() => caminho(pagina), '/pessoas')
  await ateIgual(() => pagina.evaluate(() => document.activeElement?.getAttribute('data-filtro')), 'nome')
  await pagina.keyboard.type(busca)
  await pagina.keyboard.press('Enter')
  await pagina.locator('.ag-row', { hasText: nome }).first().waitFor({ timeout: PRAZO })
  await pagina.locator('input[data-filtro="nome"]').press('ArrowDown')
  await pagina.keyboard.press('Enter')
  await ateIgual(async () => /^\/pessoas\/\d+$/.test(await caminho(pagina)), true)
  await pagina.locator('[data-campo="nome"]').first().waitFor({ timeout: PRAZO })
  await ateIgual(() => pagina.locator('[data-campo="nome"]').first().inputValue(), nome)
}

const saidas = {
  'saved with F6': async (pagina) => {
    await pagina.keyboard.press('F6')
    await pagina.locator('[data-sonner-toast]', { hasText: 'Pessoa atualizada com sucesso!' }).first().waitFor({ timeout: PRAZO })
  },
  'left with Esc': (pagina) => pagina.keyboard.press('Escape'),
}

export const casos = Object.fromEntries(
  Object.entries(saidas).map(([como, sair]) => [
    `a person opened from the list and ${como} comes back to the list, whose first Esc goes home`,
    async ({ pagina, abrir }) => {
      await comTudo(pagina, async (sim) => {
        await aberta(pagina, abrir, `?sim=${encodeURIComponent(sim.url)}`)
        await abrirRegistro(pagina, 'joao pereira', 'JOAO PEREIRA LIMA')
        await sair(pagina)
        await ateIgual(() => caminho(pagina), '/pessoas')
        await pagina.locator('input[data-filtro="nome"]').waitFor({ timeout: PRAZO })
        await pagina.keyboard.press('Escape')
        await ateIgual(() => caminho(pagina), '/')
        mesmo(await pagina.getByTestId('inicio').count(), 1)
      })
    },
  ]),
)

casos['screenshots of the people list with its phones and cities at 1280x800 and 1920x1080'] = async ({ pagina, abrir }) => {
  await comTudo(pagina, async (sim) => {
    await aberta(pagina, abrir, `?sim=${encodeURIComponent(sim.url)}`)
    await pagina.getByTestId('ir-pessoas').click()
    await pagina.locator('.ag-row', { hasText: 'MARIA DA SILVA SANTOS' }).first().waitFor({ timeout: PRAZO })
    await fotos(pagina, 'lista-pessoas')
  })
}
