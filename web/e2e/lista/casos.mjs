// The list framework over a real grid: stale answers, the id filter, reactivation with a
// reason, a resized column kept across reopening, CSV export, and screenshots.
import { readFileSync } from 'node:fs'
import { deepStrictEqual as igual, strictEqual as mesmo, ok as verdade } from 'node:assert/strict'
import { ate, espera, ateIgual } from '../espera.mjs'

const pedidos = (pagina) => pagina.evaluate(() => window.__pedidos.map((p) => p.corpo))
const textosDaColuna = (pagina, col) =>
  pagina.evaluate((c) => [...document.querySelectorAll(`.ag-row:not(.ag-row-pinned) .ag-cell[col-id="${c}"]`)].sort((a, b) => a.closest('.ag-row').getBoundingClientRect().top - b.closest('.ag-row').getBoundingClientRect().top).map((e) => e.textContent), col)


// Several edits of a filter inside one page task, as fast typing lands within the watcher's
// delay; key presses sent one by one could be spread beyond it on a loaded machine.
const digitarDeUmaVez = (pagina, filtro, valores) =>
  pagina.evaluate(([f, vs]) => {
    const e = document.querySelector(`input[data-filtro="${f}"]`)
    const definir = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set
    for (const v of vs) {
      definir.call(e, v)
      e.dispatchEvent(new Event('input', { bubbles: true }))
    }
  }, [filtro, valores])

export const casos = {
  async 'answers and errors of older requests are dropped; an unchanged body is not sent again'({ pagina, abrir }) {
    await abrir('?manual=1')
    await ate(async () => (await pedidos(pagina)).length === 1)
    const filtro = pagina.locator('input[data-filtro="descricao"]')
    await filtro.click()
    await digitarDeUmaVez(pagina, 'descricao', ['c', 'ca'])
    await ate(async () => (await pedidos(pagina)).length === 2)
    await digitarDeUmaVez(pagina, 'descricao', ['caf'])
    await ate(async () => (await pedidos(pagina)).length === 3)
    igual((await pedidos(pagina)).map((c) => c.descricao), [undefined, 'ca', 'caf'])
    // the newest answers first; the older success and the oldest failure arrive later
    await pagina.evaluate(() => window.__pedidos[2].responder([{ id: 9, descricao: 'Café novo', referencia: 'N', preco: '1', ativo: true }]))
    await ate(async () => (await textosDaColuna(pagina, 'descricao')).join() === 'Café novo')
    await pagina.evaluate(() => {
      window.__pedidos[1].responder([{ id: 8, descricao: 'Velho', referencia: 'V', preco: '1', ativo: true }])
      window.__pedidos[0].falhar('erro do pedido velho')
    })
    await espera(300)
    igual(await textosDaColuna(pagina, 'descricao'), ['Café novo'])
    mesmo(await pagina.getByText('erro do pedido velho').count(), 0)
    mesmo(await pagina.getByTestId('contagem').textContent(), 'Registros: 1')
    // typing a letter and erasing it within the watcher's delay asks what was last asked: nothing is sent
    await digitarDeUmaVez(pagina, 'descricao', ['cafx', 'caf'])
    await espera(1400)
    mesmo((await pedidos(pagina)).length, 3)
    // the newest request's own failure is shown, and the rows stay
    await pagina.keyboard.press('Backspace')
    await ate(async () => (await pedidos(pagina)).length === 4)
    await pagina.evaluate(() => window.__pedidos[3].falhar('Servidor fora'))
    await pagina.getByText('Servidor fora').waitFor()
    igual(await textosDaColuna(pagina, 'descricao'), ['Café novo'])
  },

  async 'a filled id filter disables the other filters until it is emptied'({ pagina, abrir }) {
    await abrir()
    const id = pagina.locator('input[data-filtro="id"]')
    const descricao = pagina.locator('input[data-filtro="descricao"]')
    const status = pagina.locator('[data-filtro="ativo"]')
    await id.fill('3')
    verdade(await descricao.isDisabled())
    verdade(await status.isDisabled())
    await ate(async () => (await pedidos(pagina)).some((c) => c.id === 3))
    await ate(async () => (await textosDaColuna(pagina, 'descricao')).join() === 'Queijo minas')
    await id.fill('')
    verdade(await descricao.isEnabled())
    verdade(await status.isEnabled())
  },

  async 'with inactive records listed the action reads Reativar and needs a reason'({ pagina, abrir }) {
    await abrir()
    await ate(async () => (await textosDaColuna(pagina, 'descricao')).length === 2)
    mesmo(await pagina.locator('[data-acao="inativar"]').textContent(), 'Inativar')
    await pagina.locator('[data-filtro="ativo"]').click()
    await pagina.getByRole('option', { name: 'Inativos' }).click()
    await ate(async () => (await textosDaColuna(pagina, 'descricao')).join() === 'Açúcar cristal 1 kg,Banana prata')
    mesmo(await pagina.locator('.ag-row.linha-inativa').count(), 2)
    mesmo(await pagina.locator('[data-acao="inativar"]').textContent(), 'Reativar')
    await pagina.locator('.ag-row .ag-cell[col-id="descricao"]', { hasText: 'Açúcar' }).click()
    await pagina.locator('[data-acao="inativar"]').click()
    const dialogo = pagina.getByTestId('dialogo-motivo')
    await dialogo.waitFor()
    mesmo(await dialogo.getByRole('heading').textContent(), 'Reativar Produtos #2')
    verdade((await dialogo.textContent()).includes('Tem certeza que deseja reativar Açúcar cristal 1 kg? O registro voltará a ficar ativo.'))
    await pagina.keyboard.press('Control+Enter')
    await dialogo.getByText('Informe o motivo.').waitFor()
    igual(await pagina.evaluate(() => window.__inativacoes), [])
    await pagina.keyboard.type('Voltou ao catálogo')
    const antes = (await pedidos(pagina)).length
    await pagina.keyboard.press('Control+Enter')
    await pagina.getByText('Reativado com sucesso!').waitFor()
    await dialogo.waitFor({ state: 'detached' })
    igual(await pagina.evaluate(() => window.__inativacoes), [[2, 'Voltou ao catálogo']])
    await ate(async () => (await pedidos(pagina)).length === antes + 1)
    await ate(async () => (await textosDaColuna(pagina, 'descricao')).join() === 'Banana prata')
  },

  async 'a column resized and the list closed keeps its width when opened again'({ pagina, abrir }) {
    await abrir()
    await ate(async () => (await textosDaColuna(pagina, 'descricao')).length === 2)
    await espera(300)
    const largura = () => pagina.locator('.ag-header-cell[col-id="referencia"]').evaluate((e) => Math.round(e.getBoundingClientRect().width))
    const antes = await largura()
    const alca = pagina.locator('.ag-header-cell[col-id="referencia"] .ag-header-cell-resize')
    const caixa = await alca.boundingBox()
    await pagina.mouse.move(caixa.x + caixa.width / 2, caixa.y + caixa.height / 2)
    await pagina.mouse.down()
    await pagina.mouse.move(caixa.x + 90, caixa.y + caixa.height / 2, { steps: 8 })
    await pagina.mouse.up()
    await espera(200)
    const depois = await largura()
    verdade(depois > antes + 60, `largura ${antes} → ${depois}`)
    await pagina.getByTestId('fechar-lista').click()
    await pagina.getByTestId('abrir-lista').click()
    await ate(async () => (await textosDaColuna(pagina, 'descricao')).length === 2)
    await espera(300)
    mesmo(await largura(), depois)
  },

  async 'CSV export writes the shown columns in the grid order and sorting'({ pagina, abrir }) {
    await abrir()
    await ate(async () => (await textosDaColuna(pagina, 'descricao')).length === 2)
    await pagina.locator('.ag-header-cell[col-id="descricao"] .ag-header-cell-label').click()
    await pagina.locator('.ag-header-cell[col-id="descricao"] .ag-header-cell-label').click()
    await ate(async () => (await textosDaColuna(pagina, 'descricao')).join() === 'Queijo minas,Café torrado 500 g')
    await pagina.locator('[data-acao="opcoes"]').click()
    const [baixado] = await Promise.all([pagina.waitForEvent('download'), pagina.getByRole('menuitem', { name: 'Exportar Excel' }).click()])
    mesmo(baixado.suggestedFilename(), 'Produtos.csv')
    const linhas = readFileSync(await baixado.path(), 'utf8').replace(/^\uFEFF/, '').trim().split(/\r?\n/)
    igual(linhas, ['"ID","Descrição","Referência","Preço","Ativo"', '"3","Queijo minas","QM","R$ 42,00","true"', '"1","Café torrado 500 g","CF-500","R$ 18,90","true"'])
  },

  async 'keys: ArrowDown from a filter selects the first row, Enter opens it, F5 opens a new one'({ pagina, abrir, eventos }) {
    await abrir()
    await ate(async () => (await textosDaColuna(pagina, 'descricao')).length === 2)
    await pagina.locator('input[data-filtro="descricao"]').click()
    await pagina.keyboard.press('ArrowDown')
    await ate(() => pagina.evaluate(() => document.querySelector('.ag-row-selected')?.getAttribute('row-index') === '0'))
    await pagina.keyboard.press('ArrowDown')
    await ate(() => pagina.evaluate(() => document.querySelector('.ag-row-selected')?.getAttribute('row-index') === '1'))
    await pagina.keyboard.press('Enter')
    await ateIgual(async () => (await eventos()).filter((e) => e[0] === 'editor'), [['editor', '3']])
    await pagina.keyboard.press('F5')
    await ateIgual(async () => (await eventos()).filter((e) => e[0] === 'editor'), [['editor', '3'], ['editor', 'new']])
  },

  async 'F5 reaches a list that sits in a dialog, and not one under an open menu'({ pagina, abrir, eventos }) {
    await abrir('?emDialogo=1')
    await ate(async () => (await textosDaColuna(pagina, 'descricao')).length === 2)
    await pagina.locator('input[data-filtro="descricao"]').click()
    await pagina.keyboard.press('F5')
    await ateIgual(async () => (await eventos()).filter((e) => e[0] === 'editor'), [['editor', 'new']])
    await pagina.locator('[data-acao="opcoes"]').click()
    await pagina.getByRole('menu').waitFor()
    await pagina.keyboard.press('F5')
    await pagina.keyboard.press('Escape')
    await pagina.getByRole('menu').waitFor({ state: 'detached' })
    await pagina.keyboard.press('F5')
    await ateIgual(async () => (await eventos()).filter((e) => e[0] === 'editor'), [['editor', 'new'], ['editor', 'new']])
  },

  async "the grid's own texts follow the interface language (pt-BR and es)"({ pagina, abrir }) {
    const filtroDaDescricao = async () => {
      await ate(async () => (await textosDaColuna(pagina, 'descricao')).length === 2)
      await pagina.locator('.ag-header-cell[col-id="descricao"] .ag-header-cell-filter-button, .ag-header-cell[col-id="descricao"] .ag-header-icon').first().click()
      const menu = pagina.locator('.ag-filter')
      await menu.waitFor()
      return menu
    }
    await abrir()
    verdade((await (await filtroDaDescricao()).textContent()).includes('Contém'))
    await pagina.addInitScript(() => localStorage.setItem('zelvor.lang', 'es'))
    await abrir()
    verdade((await (await filtroDaDescricao()).textContent()).includes('Contiene'))
    await pagina.keyboard.press('Escape')
    mesmo((await pagina.locator('[data-acao="opcoes"]').textContent()).trim(), 'Opciones')
    mesmo(await pagina.getByTestId('contagem').textContent(), 'Registros: 2')
  },

  async 'a cut cell shows its whole text on hover and on keyboard focus; a cell that fits shows nothing'({ pagina, abrir }) {
    await abrir('?longa=1')
    await ate(async () => (await textosDaColuna(pagina, 'descricao')).length === 2)
    const dica = () => pagina.locator('[data-dica-celula]').allTextContents()
    const celula = (col, texto) => pagina.locator(`.ag-row:not(.ag-row-pinned) .ag-cell[col-id="${col}"]`, { hasText: texto })
    const longa = 'Café torrado e moído extra forte 500 g, embalagem a vácuo com válvula, safra especial de montanha'
    await celula('descricao', 'Café torrado').hover()
    await ateIgual(dica, [longa])
    // under the cell, from its left edge
    const [c, d] = await Promise.all([celula('descricao', 'Café torrado').boundingBox(), pagina.locator('[data-dica-celula]').boundingBox()])
    verdade(Math.abs(d.x - c.x) < 2 && d.y >= c.y + c.height && d.y < c.y + c.height + 10, JSON.stringify({ c, d }))
    await celula('referencia', 'CF-500').hover()
    await ateIgual(dica, [])
    await pagina.mouse.move(5, 5)
    // from the filter into the grid, then along the row
    await pagina.locator('input[data-filtro="descricao"]').click()
    await pagina.keyboard.press('ArrowDown')
    await ate(() => pagina.evaluate(() => !!document.activeElement?.closest('.ag-cell')))
    const focada = () => pagina.evaluate(() => document.activeElement?.closest('.ag-cell')?.getAttribute('col-id'))
    for (let i = 0; i < 3 && (await focada()) !== 'descricao'; i++) await pagina.keyboard.press((await focada()) === 'id' ? 'ArrowRight' : 'ArrowLeft')
    await ateIgual(focada, 'descricao')
    await ateIgual(dica, [longa])
    // Esc is the screen's, not the tooltip's: it reaches the page untouched and takes the text away
    await pagina.evaluate(() => {
      window.__esc = []
      document.addEventListener('keydown', (e) => e.key === 'Escape' && window.__esc.push(e.defaultPrevented))
    })
    await pagina.keyboard.press('Escape')
    igual(await pagina.evaluate(() => window.__esc), [false])
    await ateIgual(dica, [])
    await pagina.keyboard.press('ArrowRight')
    await ateIgual(focada, 'referencia')
    await pagina.keyboard.press('ArrowLeft')
    await ateIgual(dica, [longa])
    await pagina.keyboard.press('ArrowRight')
    await ateIgual(focada, 'referencia')
    await ateIgual(dica, [])
    // leaving the grid takes the text away
    await pagina.keyboard.press('ArrowLeft')
    await ateIgual(dica, [longa])
    await pagina.locator('input[data-filtro="descricao"]').focus()
    await ateIgual(dica, [])
  },

  async 'screenshots of a list with its audit at 1280x800 and 1920x1080'({ pagina, abrir }) {
    for (const [w, h] of [[1280, 800], [1920, 1080]]) {
      await pagina.setViewportSize({ width: w, height: h })
      await abrir()
      await ate(async () => (await textosDaColuna(pagina, 'descricao')).length === 2)
      await espera(300)
      await pagina.screenshot({ path: `/tmp/lista-${w}x${h}.png` })
      await pagina.locator('.ag-row .ag-cell[col-id="descricao"]').first().click()
      await pagina.locator('[data-acao="opcoes"]').click()
      await pagina.getByRole('menuitem', { name: 'Auditoria' }).click()
      const d = pagina.getByTestId('dialogo-auditoria')
      await d.getByText('Fora de linha').waitFor()
      mesmo(await d.getByRole('heading').textContent(), 'Auditoria — Produtos #1')
      await d.getByText('Caixa Demo').click()
      await d.getByText('Valor Anterior').waitFor()
      await pagina.screenshot({ path: `/tmp/lista-auditoria-${w}x${h}.png` })
      await pagina.keyboard.press('Escape')
    }
  },
}
