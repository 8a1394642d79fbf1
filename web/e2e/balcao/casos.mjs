// The counter grid's keys and focus: a scan typed into a quantity cell is scanned, not
// stored; the discount column computes the price and refuses 100; kit components are
// skipped by the arrows and by Enter's move; Esc on the empty code field leaves. A loaded
// terminal draws late: digits typed before a cell's frame comes are kept, and that frame
// takes no focus from the cell the operator went on to.
import { ate, ateIgual } from '../espera.mjs'

const foco = (pagina) => pagina.evaluate(() => document.activeElement?.getAttribute('data-testid') ?? null)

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

// Holds the page's animation frames until `soltar()`, as a busy machine does: what a
// screen asked a frame to do happens only then, after the keys already sent.
async function segurarQuadros(pagina) {
  await pagina.evaluate(() => {
    const fila = new Map()
    let id = 0
    const { requestAnimationFrame: raf, cancelAnimationFrame: caf } = window
    window.requestAnimationFrame = (cb) => (fila.set(++id, cb), id)
    window.cancelAnimationFrame = (i) => void fila.delete(i)
    window.__soltarQuadros = () => {
      window.requestAnimationFrame = raf
      window.cancelAnimationFrame = caf
      for (const cb of fila.values()) cb(performance.now())
    }
  })
  return { soltar: () => pagina.evaluate(() => window.__soltarQuadros()) }
}

async function naCelula(pagina, abrir, testid) {
  await abrir()
  await pagina.waitForSelector('[data-testid=campo-codigo]')
  await ateIgual(() => foco(pagina), 'campo-codigo')
  await pagina.focus(`[data-testid=${testid}]`)
  await ateIgual(() => foco(pagina), testid)
}

// 5 % typed on line 1's discount (10.00 becomes 9.50), then the focus taken to line 5's
// discount; `antes` runs once the first cell is ready, and its result is handed back.
async function cincoPorCentoNaLinha1(pagina, abrir, eventos, antes = async () => undefined) {
  await naCelula(pagina, abrir, 'desc-1')
  const r = await antes()
  await digitar(pagina, '5', 0)
  await pagina.keyboard.press('Enter')
  await ateIgual(eventos, [['preco', 1, 9.5]])
  await ateIgual(() => foco(pagina), 'final-1')
  await pagina.focus('[data-testid=desc-5]')
  await ateIgual(() => foco(pagina), 'desc-5')
  return r
}

export const casos = {
  'a scanner burst into a quantity cell is scanned and the quantity stays': async ({ pagina, abrir, eventos }) => {
    await naCelula(pagina, abrir, 'qtd-1')
    await digitar(pagina, '7891234567895', 8)
    await pagina.keyboard.press('Enter')
    await ateIgual(eventos, [['bipar', '7891234567895']])
    await ateIgual(() => pagina.inputValue('[data-testid=qtd-1]'), '1')
  },
  'a quantity typed by hand is stored once and Enter moves to the discount': async ({ pagina, abrir, eventos }) => {
    await naCelula(pagina, abrir, 'qtd-1')
    await digitar(pagina, '3', 0)
    await pagina.keyboard.press('Enter')
    await ateIgual(eventos, [['quantidade', 1, '3']])
    await ateIgual(() => foco(pagina), 'desc-1')
  },
  '5 % on a line of 10.00 asks 9.50; 100 % is refused with the toast and the cell keeps the focus': async ({ pagina, abrir, eventos }) => {
    await cincoPorCentoNaLinha1(pagina, abrir, eventos)
    await digitar(pagina, '100', 150)
    await pagina.keyboard.press('Enter')
    await ate(() => pagina.getByText('Informe um desconto de 0 a 99,99%. Para acréscimo, altere o valor final.').isVisible())
    await ateIgual(() => foco(pagina), 'desc-5')
    await ateIgual(eventos, [['preco', 1, 9.5]])
  },
  'a campaign line shows its percentage as text; arrows and Enter skip the kit lines': async ({ pagina, abrir }) => {
    await naCelula(pagina, abrir, 'qtd-1')
    await ateIgual(() => pagina.locator('[data-testid=desc-4]').count(), 0)
    await ateIgual(() => pagina.textContent('[data-testid=desc-4-texto]'), '20,00')
    await pagina.keyboard.press('ArrowDown')
    await ateIgual(() => foco(pagina), 'qtd-4')
    await pagina.keyboard.press('ArrowUp')
    await ateIgual(() => foco(pagina), 'qtd-1')
    await pagina.focus('[data-testid=final-1]')
    await ateIgual(() => foco(pagina), 'final-1')
    await pagina.keyboard.press('Enter')
    await ateIgual(() => foco(pagina), 'qtd-4')
    await pagina.keyboard.press('Enter')
    await ateIgual(() => foco(pagina), 'qtd-5')
  },
  'Esc in a cell goes to the code field; Esc there clears a text, then leaves; Enter on it empty searches': async ({ pagina, abrir, eventos }) => {
    await naCelula(pagina, abrir, 'qtd-5')
    await pagina.keyboard.press('Escape')
    await ateIgual(() => foco(pagina), 'campo-codigo')
    await digitar(pagina, '12', 150)
    await pagina.keyboard.press('Escape')
    await ateIgual(() => pagina.inputValue('[data-testid=campo-codigo]'), '')
    await pagina.keyboard.press('Enter')
    await ateIgual(eventos, [['pesquisa']])
    await pagina.keyboard.press('Escape')
    await ateIgual(eventos, [['pesquisa'], ['sair']])
  },
  'Delete on a selected cell asks to remove its line; typing a code and Enter scans it': async ({ pagina, abrir, eventos }) => {
    await naCelula(pagina, abrir, 'qtd-4')
    await pagina.keyboard.press('Delete')
    await ateIgual(eventos, [['remover', 4]])
    await pagina.focus('[data-testid=campo-codigo]')
    await digitar(pagina, '7890000000017', 100)
    await pagina.keyboard.press('Enter')
    await ateIgual(eventos, [['remover', 4], ['bipar', '7890000000017']])
    await ateIgual(() => pagina.inputValue('[data-testid=campo-codigo]'), '')
  },
  'a late frame loses no digit typed before it and takes no focus from the next cell': async ({ pagina, abrir, eventos }) => {
    // final-1's and desc-5's frames are both still due when the operator types into desc-5
    const quadros = await cincoPorCentoNaLinha1(pagina, abrir, eventos, () => segurarQuadros(pagina))
    await digitar(pagina, '1', 0)
    await ateIgual(() => pagina.inputValue('[data-testid=desc-5]'), '1')
    await quadros.soltar()
    await digitar(pagina, '00', 150)
    await ateIgual(() => pagina.inputValue('[data-testid=desc-5]'), '100')
    await ateIgual(() => foco(pagina), 'desc-5')
    await pagina.keyboard.press('Enter')
    await ate(() => pagina.getByText('Informe um desconto de 0 a 99,99%. Para acréscimo, altere o valor final.').isVisible())
    await ateIgual(() => foco(pagina), 'desc-5')
    await ateIgual(eventos, [['preco', 1, 9.5]])
  },
}
