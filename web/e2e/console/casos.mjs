// The SQL console in Chromium over the program's real command table: each case starts
// its own test host (a fresh database) and the page reaches it through `window.__hostInvocar`.
import { deepStrictEqual as igual, strictEqual as mesmo, ok as verdade } from 'node:assert/strict'
import { ateIgual, espera } from '../espera.mjs'
import { comHost, focado, fotos } from '../hostDeTeste.mjs'

async function destravar(pagina, abrir) {
  await abrir('')
  await pagina.waitForFunction(() => window.__pronto)
  await pagina.getByTestId('portao-suporte').waitFor()
  await pagina.keyboard.type('suporte-desenvolvimento')
  await pagina.keyboard.press('Enter')
  await pagina.getByTestId('console-editor').waitFor()
  await pagina.waitForFunction(() => document.activeElement?.getAttribute('data-testid') === 'console-editor')
}

async function rodar(pagina, sql) {
  await pagina.getByTestId('console-editor').fill(sql)
  await pagina.getByTestId('console-editor').focus()
  await pagina.keyboard.press('Control+Enter')
}

const contar = (pagina) =>
  pagina.evaluate(async () => (await window.__lumeno.invoke('plugin:sql|select', { db: await window.__lumeno.invoke('database_url'), query: 'SELECT count(*) AS n, group_concat(preco) AS p FROM produto', values: [] }))[0])

export const casos = {
  async 'a query shows its rows in the grid and a double click opens the whole row'({ pagina, abrir }) {
    await comHost(pagina, async () => {
      await destravar(pagina, abrir)
      verdade(await pagina.getByText('Digite um comando e execute. SELECT mostra as linhas; UPDATE/DELETE mostram linhas afetadas.').isVisible())
      verdade(await pagina.getByText('Ctrl+Enter executa').isVisible())
      mesmo(await pagina.getByTestId('console-editor').getAttribute('placeholder'), 'SELECT * FROM pdv;')
      await rodar(pagina, '  WITH p AS (SELECT * FROM produto) SELECT id, descricao, preco, foto, extra FROM p ORDER BY id')
      await pagina.getByTestId('console-rodape').waitFor()
      mesmo(await pagina.getByTestId('console-rodape').innerText(), '3 linha(s) · duplo clique abre a linha inteira')
      const cabecalhos = await pagina.locator('[data-testid="console-grade"] .ag-header-cell-text').allInnerTexts()
      // the host hands a row's columns in name order
      igual(cabecalhos, ['descricao', 'extra', 'foto', 'id', 'preco'])
      const celula = (linha, col) => pagina.locator(`[data-testid="console-grade"] .ag-row[row-index="${linha}"] [col-id="${col}"]`)
      mesmo(await celula(0, 'foto').innerText(), '[0,1,255]')
      mesmo(await celula(1, 'foto').innerText(), '∅')
      mesmo(await celula(0, 'descricao').innerText(), 'Camiseta básica')
      await fotos(pagina, 'console-linhas')
      await celula(0, 'descricao').dblclick()
      await pagina.getByTestId('console-linha').waitFor()
      const linha = pagina.getByTestId('console-linha')
      verdade(await linha.getByText('DESCRICAO').isVisible())
      verdade((await linha.locator('pre').allInnerTexts()).includes('{\n  "cor": "azul",\n  "tam": [\n    "P",\n    "M"\n  ]\n}'))
      await pagina.context().grantPermissions(['clipboard-read', 'clipboard-write'])
      await linha.getByTestId('copiar-extra').click()
      await linha.getByText('Copiado!').waitFor()
      mesmo(await pagina.evaluate(() => navigator.clipboard.readText()), '{"cor":"azul","tam":["P","M"]}')
      await fotos(pagina, 'console-linha')
      await pagina.keyboard.press('Escape')
      await pagina.getByTestId('console-linha').waitFor({ state: 'detached' })
      await rodar(pagina, 'SELECT * FROM produto WHERE 0')
      await pagina.getByText('Consulta OK — 0 linhas.').waitFor()
    })
  },

  async 'a whole-table UPDATE asks with its warning, N keeps the data, S runs it; an INSERT runs at once'({ pagina, abrir }) {
    await comHost(pagina, async () => {
      await destravar(pagina, abrir)
      await rodar(pagina, 'UPDATE produto SET preco = 0')
      await pagina.getByText('Executar mesmo assim?').waitFor()
      verdade(await pagina.getByText('Este comando altera/remove dados e é auto-commit — não dá pra desfazer depois.').isVisible())
      mesmo(await pagina.getByTestId('console-sem-where').innerText(), 'Sem WHERE — vai afetar TODAS as linhas da tabela!')
      mesmo(await pagina.getByTestId('console-comando').innerText(), 'UPDATE produto SET preco = 0')
      await fotos(pagina, 'console-confirmar')
      await pagina.keyboard.press('n')
      await pagina.getByText('Executar mesmo assim?').waitFor({ state: 'detached' })
      igual(await contar(pagina), { n: 3, p: '49.9,129.9,9.5' })
      await ateIgual(() => focado(pagina), 'console-editor')
      // a change behind WITH asks too, here without the warning
      await rodar(pagina, 'WITH x AS (SELECT 1) DELETE FROM produto WHERE id = 3')
      await pagina.getByText('Executar mesmo assim?').waitFor()
      mesmo(await pagina.getByTestId('console-sem-where').count(), 0)
      await pagina.keyboard.press('s')
      await pagina.getByTestId('console-afetadas').waitFor()
      mesmo(await pagina.getByTestId('console-afetadas').innerText(), '1 linha(s) afetada(s). · último id inserido: 3')
      igual(await contar(pagina), { n: 2, p: '49.9,129.9' })
      await rodar(pagina, "INSERT INTO produto(descricao, preco) VALUES ('Boné', 35)")
      await pagina.waitForFunction(() => document.querySelector('[data-testid="console-afetadas"]')?.textContent === '1 linha(s) afetada(s). · último id inserido: 3')
      mesmo(await pagina.getByText('Executar mesmo assim?').count(), 0)
      await fotos(pagina, 'console-afetadas')
    })
  },

  async 'an error shows the database text; a query with a trailing change is refused and changes nothing'({ pagina, abrir }) {
    await comHost(pagina, async () => {
      await destravar(pagina, abrir)
      await rodar(pagina, 'SELECT * FROM nada')
      await pagina.getByTestId('console-erro').waitFor()
      mesmo(await pagina.getByTestId('console-erro').innerText(), 'no such table: nada')
      await fotos(pagina, 'console-erro')
      await rodar(pagina, 'SELECT 1; DELETE FROM produto')
      await pagina.getByText('Executar mesmo assim?').waitFor()
      await pagina.keyboard.press('s')
      await pagina.getByTestId('console-erro').waitFor()
      mesmo(await pagina.getByTestId('console-erro').innerText(), 'o texto SQL tem mais de uma sentença; envie uma por chamada')
      igual((await contar(pagina)).n, 3)
      // blanks only: nothing happens
      await rodar(pagina, '   ')
      await espera(200)
      mesmo(await pagina.getByTestId('console-erro').count(), 1)
      // Esc closes the console
      await pagina.keyboard.press('Escape')
      await pagina.waitForFunction(() => window.__fechou === 1)
    })
  },
}
