// The item choice dialog: size order, the highlight under the arrows and the mouse,
// Enter and click choose once and close, the empty list.
import { deepStrictEqual as igual, ok as verdade } from 'node:assert/strict'
import { ateIgual } from '../espera.mjs'

const grades = (pagina) =>
  pagina.getByTestId('item-da-escolha').evaluateAll((els) => els.map((e) => [e.querySelector('.font-medium + *')?.textContent ?? '', e.getAttribute('aria-selected')]))

export const casos = {
  async 'sizes in shop order; the arrows stop at the ends; Enter chooses and closes'({ pagina, abrir, eventos }) {
    await abrir()
    await pagina.getByTestId('escolha-de-item').waitFor()
    igual(await grades(pagina), [
      ['P / Azul', 'true'],
      ['M / Azul', 'false'],
      ['G / Azul', 'false'],
      ['38 / Preto', 'false'],
      ['único', 'false'],
    ])
    for (const k of ['ArrowUp', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowUp']) await pagina.keyboard.press(k)
    igual((await grades(pagina)).map((g) => g[1]), ['false', 'false', 'false', 'true', 'false'])
    await pagina.keyboard.press('Enter')
    await pagina.getByTestId('escolha-de-item').waitFor({ state: 'detached' })
    await ateIgual(eventos, [13])
  },

  async 'the mouse highlights and a click chooses; no stock shows the badge'({ pagina, abrir, eventos }) {
    await abrir()
    const linhas = pagina.getByTestId('item-da-escolha')
    verdade((await linhas.nth(0).textContent()).includes('Sem saldo'))
    verdade((await linhas.nth(1).textContent()).includes('Saldo: 1,5'))
    await linhas.nth(2).hover()
    igual((await grades(pagina)).map((g) => g[1])[2], 'true')
    await linhas.nth(2).click()
    await pagina.getByTestId('escolha-de-item').waitFor({ state: 'detached' })
    await ateIgual(eventos, [11])
  },

  async 'Esc chooses nothing; an empty list says so'({ pagina, abrir, eventos }) {
    await abrir()
    await pagina.keyboard.press('Escape')
    await pagina.getByTestId('escolha-de-item').waitFor({ state: 'detached' })
    await abrir('?vazio=1')
    await pagina.getByText('Nenhum item para escolher.').waitFor()
    await pagina.keyboard.press('Enter')
    await ateIgual(eventos, [])
  },
}
