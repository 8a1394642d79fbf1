// The scanner line in Chromium over the seeded shop in a real test host: a scanner's
// burst of keys (a few ms apart) and a person's typing both end in a stored line; two
// bursts back to back lose no key and enter in order; a refused code comes back selected
// and the next key replaces it.
import { ateIgual } from '../espera.mjs'
import { comHostEm as comHost } from '../hostDeTeste.mjs'

const itens = (pagina) => pagina.locator('[data-item]').evaluateAll((ls) => ls.map((l) => l.getAttribute('data-item')))
const linha = (pagina) => pagina.getByTestId('linha').evaluate((l) => [l.textContent, l.getAttribute('data-selecionado')])

// A scan is a few dozen commands through the channel; on a machine running several suites
// at once each can take a while, so a scan's outcome gets a longer wait than a key's.
const SCAN = 60000

async function abrirComHost(abrir, pagina, url) {
  await abrir('?host=' + encodeURIComponent(url))
  await pagina.getByTestId('linha').waitFor({ timeout: 60000 })
}

export const casos = {
  async 'a scanner burst (5 ms a key) and a person typing (150 ms a key) each store their line'({ pagina, abrir }) {
    await comHost(async (url) => {
      await abrirComHost(abrir, pagina, url)
      await pagina.keyboard.type('7891234500014', { delay: 5 })
      await pagina.keyboard.press('Enter')
      await ateIgual(() => itens(pagina), ['1:1:51:1'], SCAN)
      await ateIgual(() => linha(pagina), ['', 'nao'])
      await pagina.keyboard.type('2*789000000001', { delay: 150 })
      await pagina.keyboard.press('Backspace')
      await pagina.keyboard.type('17', { delay: 150 })
      await pagina.keyboard.press('Enter')
      await ateIgual(() => itens(pagina), ['1:1:51:1', '2:2::2'], SCAN)
      await ateIgual(() => pagina.getByTestId('destaque').textContent(), '2:2', SCAN)
    })
  },

  async 'two bursts back to back lose no key and enter in scan order'({ pagina, abrir }) {
    await comHost(async (url) => {
      await abrirComHost(abrir, pagina, url)
      // The second burst arrives while the first scan is still being looked up and stored.
      await pagina.keyboard.type('7890000000017\n7891234500021\n3*7891234500014\n', { delay: 3 })
      await ateIgual(() => itens(pagina), ['1:2::1', '2:1:52:1', '3:1:51:3'], SCAN)
      await ateIgual(() => pagina.getByTestId('destaque').textContent(), '3:1', SCAN)
      await ateIgual(() => linha(pagina), ['', 'nao'])
    })
  },

  async 'a refused code comes back selected with its message; the next key replaces it'({ pagina, abrir }) {
    await comHost(async (url) => {
      await abrirComHost(abrir, pagina, url)
      await pagina.keyboard.type('999999', { delay: 5 })
      await pagina.keyboard.press('Enter')
      await pagina.getByText('Produto não encontrado: 999999').waitFor({ timeout: SCAN })
      await ateIgual(() => linha(pagina), ['999999', 'sim'])
      await pagina.keyboard.type('7890000000017', { delay: 5 })
      await ateIgual(() => linha(pagina), ['7890000000017', 'nao'])
      await pagina.keyboard.press('Enter')
      await ateIgual(() => itens(pagina), ['1:2::1'], SCAN)
    })
  },
}
