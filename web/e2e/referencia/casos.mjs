// The reference prompt tells a scanner from a hand by the key times the browser stamps on
// each key (sent with explicit timestamps, so a busy machine cannot blur a burst).
import { ateIgual, ate } from '../espera.mjs'

const GTIN = '7891234567895'

async function digitar(pagina, texto, intervaloMs) {
  const cdp = await pagina.context().newCDPSession(pagina)
  const base = Date.now() / 1000
  let i = 0
  for (const c of texto) {
    const timestamp = base + (i++ * intervaloMs) / 1000
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: c, text: c, timestamp })
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: c, timestamp })
  }
  await cdp.detach()
}

async function abrirPedido(pagina, abrir) {
  await abrir()
  await pagina.click('[data-testid="pedir"]')
  await pagina.waitForSelector('[data-testid="campo-referencia"]')
  await ate(() => pagina.evaluate(() => document.activeElement?.getAttribute('data-testid') === 'campo-referencia'))
}

export const casos = {
  'a valid GTIN typed by hand is taken as the reference': async ({ pagina, abrir, eventos }) => {
    await abrirPedido(pagina, abrir)
    await digitar(pagina, GTIN, 120)
    await pagina.keyboard.press('Enter')
    await ateIgual(eventos, [GTIN])
  },
  'the same digits as a scanner burst are refused with the barcode message and the field emptied': async ({ pagina, abrir, eventos }) => {
    await abrirPedido(pagina, abrir)
    await digitar(pagina, GTIN, 10)
    await pagina.keyboard.press('Enter')
    await ate(() => pagina.locator('[data-testid="erro-referencia"]').isVisible())
    await ateIgual(() => pagina.inputValue('[data-testid="campo-referencia"]'), '')
    await ateIgual(() => pagina.textContent('[data-testid="erro-referencia"]'), 'Isso é o código de barras de um produto, não a referência. O produto bipado NÃO entrou: informe a referência deste item e bipe o produto de novo.')
    // typing clears the message; a hand-typed reference then goes through
    await digitar(pagina, 'AZ-9', 150)
    await ate(async () => (await pagina.locator('[data-testid="erro-referencia"]').count()) === 0)
    await pagina.keyboard.press('Enter')
    await ateIgual(eventos, ['AZ-9'])
  },
  'a scanner burst that is no valid GTIN is taken; an empty field is refused; Esc answers null': async ({ pagina, abrir, eventos }) => {
    await abrirPedido(pagina, abrir)
    await pagina.keyboard.press('Enter')
    await ateIgual(() => pagina.textContent('[data-testid="erro-referencia"]'), 'A referência é obrigatória para lançar este produto.')
    await digitar(pagina, '7891234567890', 10)
    await pagina.keyboard.press('Enter')
    await ateIgual(eventos, ['7891234567890'])
    await pagina.click('[data-testid="pedir"]')
    await pagina.waitForSelector('[data-testid="campo-referencia"]')
    await pagina.keyboard.press('Escape')
    await ateIgual(eventos, ['7891234567890', null])
  },
}
