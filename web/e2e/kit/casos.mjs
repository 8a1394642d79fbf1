// The cases of the kit's browser run. Each receives the page, `abrir(consulta)` and
// `eventos()` (what the components reported, in order).
import { deepStrictEqual as igual, strictEqual as mesmo, ok as verdade } from 'node:assert/strict'
import { ateIgual, espera } from '../espera.mjs'

const focado = (pagina) => pagina.evaluate(() => document.activeElement?.getAttribute('data-testid') ?? document.activeElement?.tagName)

async function digitarEm(pagina, campo, texto) {
  await pagina.getByTestId(campo).click()
  await pagina.keyboard.press('Control+A')
  await pagina.keyboard.press('Backspace')
  await pagina.keyboard.type(texto)
}

async function ultimoDe(eventos, nome) {
  const lista = (await eventos()).filter((e) => Array.isArray(e) && e[0] === nome)
  return lista.length ? lista[lista.length - 1][1] : undefined
}

export const casos = {
  async 'ConfirmDialog: S twice, then N and Esc, answers once'({ pagina, abrir, eventos }) {
    await abrir('?c=confirmacao&fica=1')
    await pagina.getByTestId('abrir').click()
    await pagina.getByRole('alertdialog').waitFor()
    for (const k of ['s', 's', 'n', 'Escape']) await pagina.keyboard.press(k)
    await espera(100)
    await ateIgual(eventos, [true])
  },

  async 'ConfirmDialog: keys and buttons answer'({ pagina, abrir, eventos }) {
    await abrir('?c=confirmacao')
    const rodada = async (acao) => {
      await pagina.getByTestId('abrir').click()
      const d = pagina.getByRole('alertdialog')
      await d.waitFor()
      await acao()
      await d.waitFor({ state: 'detached' })
    }
    await rodada(() => pagina.keyboard.press('Shift+S'))
    await rodada(() => pagina.keyboard.press('y'))
    await rodada(() => pagina.keyboard.press('N'))
    await rodada(() => pagina.keyboard.press('Escape'))
    await rodada(() => pagina.getByRole('button', { name: /Sim/ }).click())
    await rodada(() => pagina.getByRole('button', { name: /Não/ }).click())
    await ateIgual(eventos, [true, true, false, false, true, false])
    // Ctrl+S is not an answer
    await pagina.getByTestId('abrir').click()
    await pagina.getByRole('alertdialog').waitFor()
    await pagina.keyboard.press('Control+s')
    await espera(100)
    mesmo((await eventos()).length, 6)
    verdade(await pagina.getByRole('alertdialog').isVisible())
    // line breaks of the description are kept
    mesmo(await pagina.getByText('linha 1').evaluate((el) => getComputedStyle(el).whiteSpace), 'pre-line')
  },

  async 'stacked dialogs: Esc closes only the top one; the initial-focus marker is honoured'({ pagina, abrir, eventos }) {
    await abrir('?c=pilha')
    await pagina.getByTestId('abrir-a').click()
    await pagina.getByTestId('dialogo-a').waitFor()
    await ateIgual(() => focado(pagina), 'campo-a-inicial')
    await pagina.getByTestId('abrir-b').click()
    await pagina.getByTestId('dialogo-b').waitFor()
    // Esc at once, before the dialog beneath has heard of the new one: the new one closes
    await pagina.keyboard.press('Escape')
    await pagina.getByTestId('dialogo-b').waitFor({ state: 'detached' })
    await ateIgual(() => pagina.getByTestId('dialogo-a').isVisible(), true)
    await pagina.keyboard.press('Escape')
    await pagina.getByTestId('dialogo-a').waitFor({ state: 'detached' })
    await ateIgual(eventos, ['b:false', 'a:false'])
  },

  async 'a layer marked above the dialogs blocks Esc and outside clicks'({ pagina, abrir, eventos }) {
    await abrir('?c=pilha')
    await pagina.getByTestId('abrir-a').click()
    await pagina.getByTestId('abrir-b').click()
    await pagina.getByTestId('camada').click()
    await pagina.getByTestId('painel-acima').waitFor()
    await pagina.keyboard.press('Escape')
    await pagina.mouse.click(5, 5)
    await espera(150)
    verdade(await pagina.getByTestId('dialogo-b').isVisible())
    verdade(await pagina.getByTestId('dialogo-a').isVisible())
    await ateIgual(eventos, [])
    // once the layer is gone, Esc works again
    await pagina.getByTestId('camada').click()
    await pagina.getByTestId('painel-acima').waitFor({ state: 'detached' })
    await pagina.keyboard.press('Escape')
    await pagina.getByTestId('dialogo-b').waitFor({ state: 'detached' })
    await ateIgual(eventos, ['b:false'])
  },

  async 'Enter moves to the next field, skips what cannot take focus, stays at the last'({ pagina, abrir, eventos }) {
    await abrir('?c=formulario')
    await pagina.getByTestId('f1').click()
    await pagina.keyboard.press('Enter')
    await ateIgual(() => focado(pagina), 'f2')
    // the text of the field reached is selected, so typing replaces it
    await pagina.keyboard.type('xy')
    await pagina.getByTestId('f1').click()
    await pagina.keyboard.press('Enter')
    await pagina.keyboard.type('z')
    mesmo(await pagina.getByTestId('f2').inputValue(), 'z')
    await pagina.keyboard.press('Enter')
    await ateIgual(() => focado(pagina), 'botao')
    const enter = async () => (await eventos()).filter((e) => String(e).startsWith('acima:Enter'))
    // each move swallowed the key: nothing above the form saw it
    igual(await enter(), [])
    await pagina.getByTestId('ultimo').click()
    await pagina.keyboard.press('Enter')
    await ateIgual(() => focado(pagina), 'ultimo')
    // at the last field Enter keeps its normal effect: not swallowed
    mesmo((await enter()).at(-1), 'acima:Enter:livre')
  },

  async 'Enter on a focused button presses it and does not move; in a text area it is a new line'({ pagina, abrir, eventos }) {
    await abrir('?c=formulario')
    await pagina.getByTestId('botao').focus()
    await pagina.keyboard.press('Enter')
    await ateIgual(() => focado(pagina), 'botao')
    verdade((await eventos()).includes('clique'))
    await pagina.getByTestId('area').click()
    await pagina.keyboard.press('Enter')
    await pagina.keyboard.type('b')
    await ateIgual(() => focado(pagina), 'area')
    mesmo(await pagina.getByTestId('area').inputValue(), '\nb')
  },

  async 'F6 concludes the screen, not under an open list or dialog; the dialog takes its own'({ pagina, abrir, eventos }) {
    await abrir('?c=concluir')
    await pagina.keyboard.press('F6')
    await ateIgual(eventos, ['tela'])
    await pagina.getByRole('combobox').first().click()
    await pagina.getByRole('listbox').waitFor()
    await pagina.keyboard.press('F6')
    await ateIgual(eventos, ['tela'])
    await pagina.keyboard.press('Escape')
    await pagina.getByRole('listbox').waitFor({ state: 'detached' })
    await pagina.getByTestId('abrir-dialogo').click()
    await pagina.getByTestId('dialogo').waitFor()
    await pagina.keyboard.press('F6')
    await ateIgual(eventos, ['tela', 'dialogo'])
    // a list opened inside the dialog lies above it: neither concludes
    await pagina.getByTestId('dialogo').getByRole('combobox').click()
    await pagina.getByRole('listbox').waitFor()
    await pagina.keyboard.press('F6')
    await ateIgual(eventos, ['tela', 'dialogo'])
  },

  async 'SearchableSelect draws 100 at a time and opens around the chosen option'({ pagina, abrir, eventos }) {
    await abrir('?c=concluir')
    await pagina.getByRole('combobox').first().click()
    const lista = pagina.getByRole('listbox')
    await lista.waitFor()
    // chosen is 150: the window grows to 200 and the chosen one is highlighted
    mesmo(await lista.getByRole('option').count(), 200)
    mesmo(await lista.locator('[aria-selected="true"]').textContent(), 'Cliente 150')
    verdade(await pagina.getByText('Mostrando 200 de 250. Role para ver mais.').isVisible())
    await espera(80)
    await pagina.keyboard.type('Cliente 2')
    // Cliente 2, 20-29, 200-249: 61 matches; the first is highlighted
    mesmo(await lista.getByRole('option').count(), 61)
    mesmo(await lista.locator('[aria-selected="true"]').textContent(), 'Cliente 2')
    await pagina.keyboard.press('ArrowDown')
    await pagina.keyboard.press('Enter')
    await lista.waitFor({ state: 'detached' })
    await ateIgual(eventos, ['escolheu:20'])
    // a printable key on the closed button opens the list with it as the search
    await pagina.getByRole('combobox').first().focus()
    await pagina.keyboard.press('9')
    await lista.waitFor()
    await espera(80)
    mesmo(await pagina.locator('[data-radix-popper-content-wrapper] input').inputValue(), '9')
  },

  async 'SearchableSelect: what is typed on the closed button before the search box takes the focus all goes to the search; Enter takes the match'({ pagina, abrir, eventos }) {
    await abrir('?c=concluir')
    await pagina.getByRole('combobox').first().focus()
    // typed at once: the search box takes the focus 50 ms after the list opens
    await pagina.keyboard.type('Cliente 24')
    await pagina.keyboard.press('Enter')
    await ateIgual(eventos, ['escolheu:24'])
  },

  async 'numeric inputs: the typing table'({ pagina, abrir, eventos }) {
    await abrir('?c=numeros')
    const tabela = [
      // field, typed, text kept while typing, last reported, shown after leaving
      ['total', '1.234,567', '1.234,56', 1234.56, '1.234,56'],
      ['total', '1234.5', '1234.5', 1234.5, '1.234,50'],
      ['total', '12.345', '12.345', 12345, '12.345,00'],
      ['total', 'abc', '', null, ''],
      ['total', '\u22125,5', '-5,5', -5.5, '-5,50'],
      ['quantidade', '0.12345', '0.12345', 0.1235, '0,1235'],
      ['quantidade', '2,5', '2,5', 2.5, '2,5'],
      ['quantidade', '3', '3', 3, '3'],
      ['quantidade', '1,23456', '1,2345', 1.2345, '1,2345'],
      ['unitario', '0.123456789', '0.123456789', 0.1234568, '0,1234568'],
      ['unitario', '1,5', '1,5', 1.5, '1,500'],
      ['percentual', '12,345', '12,34', 12.34, '12,34'],
      ['percentual', '0.005', '0.005', 0.01, '0,01'],
      ['cotacao', '5,12345678', '5,1234567', 5.1234567, '5,1234567'],
      ['cotacao', '--1', '--1', null, ''],
    ]
    for (const [campo, digitado, texto, valor, exibido] of tabela) {
      await digitarEm(pagina, campo, digitado)
      mesmo(await pagina.getByTestId(campo).inputValue(), texto, `${campo} ${digitado} (texto)`)
      mesmo(await ultimoDe(eventos, campo), valor, `${campo} ${digitado} (valor)`)
      await pagina.getByTestId('outro').click()
      mesmo(await pagina.getByTestId(campo).inputValue(), exibido, `${campo} ${digitado} (exibido)`)
      mesmo(await ultimoDe(eventos, campo), valor, `${campo} ${digitado} (ao sair)`)
    }
    // Keys that arrive before the deferred select-on-focus are kept, not selected away.
    const rapido = await pagina.getByTestId('quantidade').evaluate(async (el) => {
      el.focus()
      el.select()
      document.execCommand('insertText', false, '7')
      await new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok)))
      document.execCommand('insertText', false, '8')
      return el.value
    })
    mesmo(rapido, '78', 'quantidade digitada antes de selecionar ao focar')
  },

  async 'numeric inputs: focus shows the plain value selected; paste; outside changes'({ pagina, abrir, eventos }) {
    await abrir('?c=numeros&v=1234.5')
    mesmo(await pagina.getByTestId('total').inputValue(), '1.234,50')
    mesmo(await pagina.getByTestId('quantidade').inputValue(), '1.234,5')
    await pagina.getByTestId('total').click()
    mesmo(await pagina.getByTestId('total').inputValue(), '1234,5')
    await espera(50)
    igual(
      await pagina.getByTestId('total').evaluate((el) => [el.selectionStart, el.selectionEnd]),
      [0, 6],
    )
    // a paste replaces the selection and is cleaned like typing
    await pagina.keyboard.insertText('R$ 9.876,543')
    mesmo(await pagina.getByTestId('total').inputValue(), '9.876,54')
    mesmo(await ultimoDe(eventos, 'total'), 9876.54)
    // a value set from outside while the field is focused replaces its text
    await pagina.getByTestId('quantidade').click()
    await pagina.keyboard.type('1')
    await pagina.getByTestId('externo').evaluate((b) => b.click())
    mesmo(await pagina.getByTestId('quantidade').inputValue(), '7,25')
    // the symbol of the currency sits beside the money inputs
    verdade(await pagina.getByText('R$').first().isVisible())
    verdade(await pagina.getByText('%').isVisible())
  },

  async 'numeric inputs follow the currency places'({ pagina, abrir, eventos }) {
    await abrir('?c=numeros&casas=3&v=2.5')
    mesmo(await pagina.getByTestId('total').inputValue(), '2,500')
    await digitarEm(pagina, 'total', '1,23456')
    mesmo(await pagina.getByTestId('total').inputValue(), '1,234')
    mesmo(await ultimoDe(eventos, 'total'), 1.234)
  },

  async 'period filter: custom range calendars start the week on Sunday'({ pagina, abrir, eventos }) {
    await abrir('?c=periodo')
    await ateIgual(eventos, [[null, null]])
    await pagina.getByRole('button', { name: 'Início' }).click()
    const grade = pagina.locator('[data-radix-popper-content-wrapper] table')
    await grade.waitFor()
    const primeiro = (await grade.locator('thead th').first().textContent()).toLowerCase()
    verdade(primeiro.startsWith('d'), 'primeiro dia da semana: ' + primeiro)
    await grade.getByRole('button', { name: /\b15\b/ }).first().click()
    // noon of the 15th in the page's zone (São Paulo, UTC-3)
    const [inicio, fim] = (await eventos()).at(-1)
    verdade(/-15T15:00:00\.000Z$/.test(inicio), String(inicio))
    mesmo(fim, null)
  },
}
