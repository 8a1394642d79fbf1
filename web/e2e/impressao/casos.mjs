// The sale-document print dialog, its A4 preview drawn with pdf.js, the print-format
// menu and the settings screen, in Chromium.
import { deepStrictEqual as igual, strictEqual as mesmo, ok as verdade } from 'node:assert/strict'
import { mkdirSync } from 'node:fs'
import { ateIgual, espera } from '../espera.mjs'

const dialogo = (pagina) => pagina.locator('[data-dialogo=impressao-dav]')
const modo = (pagina) => pagina.locator('[data-modo-folha]').getAttribute('data-modo-folha')
const formatoMarcado = (pagina) => pagina.locator('[data-formato-dav][data-state=checked]').getAttribute('data-formato-dav')
const contar = async (eventos, nome) => (await eventos()).filter((e) => e === nome || (Array.isArray(e) && e[0] === nome)).length
const pasta = process.env.CAPTURAS ?? '/tmp/capturas-impressao'

async function captura(pagina, nome) {
  mkdirSync(pasta, { recursive: true })
  for (const [w, h] of [[1280, 800], [1920, 1080]]) {
    await pagina.setViewportSize({ width: w, height: h })
    await espera(300)
    await pagina.screenshot({ path: `${pasta}/${nome}-${w}x${h}.png` })
  }
}

export const casos = {
  async 'DAV dialog: opens on the remembered A4 with preview and builds at once; Enter while building does nothing'({ pagina, abrir, eventos }) {
    await abrir('?c=dav&formato=a4&acao=visualizar&segurar=1')
    await dialogo(pagina).waitFor()
    mesmo(await formatoMarcado(pagina), 'a4')
    mesmo(await pagina.locator('[data-campo=visualizarAntes]').getAttribute('data-state'), 'checked')
    mesmo(await modo(pagina), 'montando')
    mesmo(await contar(eventos, 'gerar'), 1)
    await pagina.keyboard.press('Enter')
    await espera(200)
    mesmo(await pagina.locator('[data-visualizador-pdf]').count(), 0)
    verdade(await pagina.locator('[data-acao=confirmarDav]').isDisabled())
    await pagina.evaluate(() => window.__liberar())
    await pagina.waitForSelector('[data-modo-folha=duasNaFolha]')
    mesmo(await pagina.locator('[data-campo=segundaVia]').count(), 0)
    await captura(pagina, 'dialogo-dav')
  },

  async 'DAV dialog: 2 then 1 then 2 quickly; the first build, answering late, is dropped'({ pagina, abrir, eventos }) {
    await abrir('?c=dav&segurar=1')
    await dialogo(pagina).waitFor()
    mesmo(await formatoMarcado(pagina), 'cupom')
    mesmo(await contar(eventos, 'gerar'), 0)
    await pagina.keyboard.press('2')
    await pagina.keyboard.press('1')
    mesmo(await formatoMarcado(pagina), 'cupom')
    await pagina.keyboard.press('ArrowRight')
    mesmo(await formatoMarcado(pagina), 'a4')
    mesmo(await contar(eventos, 'gerar'), 2)
    await pagina.evaluate(() => window.__liberar()) // the first build answers
    await pagina.waitForFunction(() => window.__eventos.filter((e) => Array.isArray(e) && e[0] === 'gerado').length === 1)
    await espera(100)
    mesmo(await modo(pagina), 'montando')
    await pagina.evaluate(() => window.__liberar())
    await pagina.waitForSelector('[data-modo-folha=duasNaFolha]')
  },

  async 'DAV dialog: keys from an input are ignored; Esc calls the continuation once'({ pagina, abrir, eventos }) {
    await abrir('?c=dav')
    await dialogo(pagina).waitFor()
    await pagina.evaluate(() => {
      const i = document.createElement('input')
      i.setAttribute('data-testid', 'entrada')
      document.querySelector('[data-dialogo=impressao-dav]').appendChild(i)
      i.focus()
    })
    for (const k of ['2', 'ArrowRight', 'Enter']) await pagina.keyboard.press(k)
    mesmo(await formatoMarcado(pagina), 'cupom')
    mesmo(await contar(eventos, 'termica'), 0)
    mesmo(await pagina.locator('[data-testid=entrada]').inputValue(), '2')
    await pagina.keyboard.press('Escape')
    await dialogo(pagina).waitFor({ state: 'detached' })
    await pagina.keyboard.press('Escape')
    await espera(200)
    await ateIgual(eventos, ['terminou'])
    // closing remembers nothing
    mesmo((await pagina.evaluate(() => window.__config())).davFormato, 'cupom')
  },

  async 'DAV dialog: the thermal receipt goes to the print-after-conclude flow with the continuation'({ pagina, abrir, eventos }) {
    await abrir('?c=dav&formato=a4')
    await dialogo(pagina).waitFor()
    await pagina.keyboard.press('1')
    await pagina.keyboard.press('Enter')
    await dialogo(pagina).waitFor({ state: 'detached' })
    await ateIgual(async () => (await eventos()).filter((e) => !(Array.isArray(e) && (e[0] === 'gerar' || e[0] === 'gerado'))), [['termica', 'cupom venda 4567', true, 'o DAV'], 'terminou'])
    mesmo((await pagina.evaluate(() => window.__config())).davFormato, 'cupom')
  },

  async 'DAV dialog: A4 without a printer cannot confirm; a long sale offers the second copy'({ pagina, abrir, eventos }) {
    await abrir('?c=dav&formato=a4&itens=40&segurar=1')
    await dialogo(pagina).waitFor()
    await pagina.evaluate(() => window.__liberar())
    await pagina.waitForSelector('[data-modo-folha=umaPorFolha]', { timeout: 30000 })
    verdade(await pagina.locator('[data-acao=confirmarDav]').isDisabled())
    await pagina.keyboard.press('Enter')
    await espera(200)
    verdade(await dialogo(pagina).isVisible())
    await pagina.locator('[data-campo=segundaVia]').click()
    await pagina.waitForSelector('[data-modo-folha=montando]')
    await ateIgual(async () => (await eventos()).filter((e) => Array.isArray(e) && e[0] === 'gerar'), [['gerar', false], ['gerar', true]])
    await pagina.evaluate(() => window.__liberar())
    await pagina.waitForSelector('[data-modo-folha=umaPorFolha]', { timeout: 30000 })
  },

  async 'DAV dialog: keys in the open printer list belong to it; Enter picks the printer, then Enter prints on it'({ pagina, abrir, eventos }) {
    await abrir('?c=filas')
    await dialogo(pagina).waitFor()
    await pagina.locator('[data-campo=impressoraA4]').focus()
    await pagina.keyboard.press('Space')
    await pagina.getByRole('listbox').waitFor()
    for (const k of ['ArrowDown', '1', 'ArrowLeft', '2']) await pagina.keyboard.press(k)
    await pagina.getByRole('option', { name: 'Escritório A4' }).focus()
    await pagina.keyboard.press('Enter')
    await pagina.getByRole('listbox').waitFor({ state: 'detached' })
    mesmo(await formatoMarcado(pagina), 'a4')
    await ateIgual(eventos, [['impressora', 'Escritório A4']])
    // the closed list hands the focus back to its field after it is gone: Enter before that
    // lands outside the dialog
    await ateIgual(
      () => pagina.evaluate(() => document.activeElement?.closest('[data-campo=impressoraA4]')?.getAttribute('aria-expanded') ?? 'sem foco'),
      'false',
    )
    await pagina.keyboard.press('Enter')
    await ateIgual(eventos, [['impressora', 'Escritório A4'], ['imprimir', 'Escritório A4']])
  },

  async 'A4 preview: pdf.js draws the pages in the app; Esc closes only the preview, every choice kept'({ pagina, abrir, eventos }) {
    await abrir('?c=dav&formato=a4&acao=visualizar&itens=70')
    await dialogo(pagina).waitFor()
    await pagina.waitForSelector('[data-modo-folha=umaPorFolha]', { timeout: 30000 })
    await pagina.keyboard.press('Enter')
    const previa = pagina.locator('[data-visualizador-pdf]')
    await previa.waitFor()
    await pagina.waitForSelector('[data-pdf-estado=pronto]', { timeout: 30000 })
    const telas = await pagina.locator('canvas[data-pagina-pdf]').count()
    mesmo(telas, 2)
    // the page is drawn: the canvas holds dark pixels of text
    const tinta = await pagina.evaluate(() => {
      const c = document.querySelector('canvas[data-pagina-pdf="1"]')
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data
      let n = 0
      for (let i = 0; i < d.length; i += 4) if (d[i] < 100) n++
      return n
    })
    verdade(tinta > 2000, 'tinta ' + tinta)
    mesmo(await pagina.locator('[data-acao=imprimirPrevia]').isDisabled(), true)
    mesmo((await pagina.evaluate(() => window.__config())).davAcao, 'visualizar')
    await captura(pagina, 'previa-a4')
    await pagina.keyboard.press('Escape')
    await previa.waitFor({ state: 'detached' })
    verdade(await dialogo(pagina).isVisible())
    mesmo(await formatoMarcado(pagina), 'a4')
    mesmo(await contar(eventos, 'terminou'), 0)
    await pagina.keyboard.press('Escape')
    await dialogo(pagina).waitFor({ state: 'detached' })
    mesmo(await contar(eventos, 'terminou'), 1)
  },

  async 'print-format menu: the formats in their fixed order, only those offered'({ pagina, abrir, eventos }) {
    await abrir('?c=formatos')
    await pagina.getByRole('button', { name: 'Imprimir' }).click()
    igual(await pagina.getByRole('menuitem').allInnerTexts(), ['A4', 'Cupom (PDF)', 'Cupom (Imprimir)'])
    await pagina.getByRole('menuitem', { name: 'Cupom (PDF)' }).click()
    await ateIgual(eventos, ['cupom'])
    await abrir('?c=formatos&opcoes=termica,a4&compacto=1')
    const botao = pagina.getByRole('button', { name: 'Imprimir' })
    mesmo((await botao.innerText()).trim(), '')
    await botao.click()
    igual(await pagina.getByRole('menuitem').allInnerTexts(), ['A4', 'Cupom (Imprimir)'])
  },

  async 'settings screen: outside the program the lists are empty and "Nenhuma" is offered'({ pagina, abrir }) {
    await abrir('?c=configuracao')
    await pagina.waitForSelector('[data-estado-lista=vazia]')
    mesmo((await pagina.locator('[data-campo=impressoraEscPos]').innerText()).trim(), 'Nenhuma')
    // the printer box opens with the focus, so the keyboard starts where a new terminal does
    mesmo(await pagina.evaluate(() => document.activeElement?.getAttribute('data-campo')), 'impressoraEscPos')
    await captura(pagina, 'configuracao')
  },
}
