// The product search dialog against a real test host and SQLite: the search by words,
// a size chosen from the grid with the keyboard, and the stock columns left out when the
// terminal hides stock.
import { spawn } from 'node:child_process'
import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join, resolve, dirname } from 'node:path'
import { fileURLToPath } from 'node:url'
import { deepStrictEqual as igual, ok as verdade } from 'node:assert/strict'
import { ateIgual } from '../espera.mjs'

const aqui = dirname(fileURLToPath(import.meta.url))
const binario = process.env.LUMENO_HOST_TESTE ?? resolve(aqui, '../../../build/host/shell/lumeno-host-teste')

async function hostComCatalogo({ exibirSaldo }) {
  const base = mkdtempSync(join(tmpdir(), 'lumeno-pesquisa-'))
  const filho = spawn(binario, ['--base', base], { stdio: ['ignore', 'pipe', 'inherit'] })
  const porta = await new Promise((ok, falha) => {
    let saida = ''
    filho.once('exit', (c) => falha(new Error('host saiu ' + c)))
    filho.stdout.on('data', (d) => {
      saida += d
      const m = /PORTA (\d+)/.exec(saida)
      if (m) ok(Number(m[1]))
    })
  })
  const url = `http://127.0.0.1:${porta}`
  const invocar = async (cmd, args = {}) => {
    const r = await (await fetch(url + '/invocar', { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ cmd, args }) })).json()
    if (!r.ok) throw new Error(JSON.stringify(r.valor))
    return r.valor
  }
  const db = await invocar('plugin:sql|load', { db: await invocar('database_url') })
  const sql = (query) => invocar('plugin:sql|execute', { db, query, values: [] })
  for (const q of [
    'CREATE TABLE pdv (id INTEGER PRIMARY KEY, empresa_id INTEGER, produtos_armazenamento_id INTEGER, tabela_preco_id INTEGER, exibir_saldo INTEGER)',
    `INSERT INTO pdv VALUES (1, 1, 1, 1, ${exibirSaldo ? 1 : 0})`,
    'CREATE TABLE produtos (id INTEGER PRIMARY KEY, descricao TEXT, codigo_fabricante TEXT, gtin TEXT, referencia TEXT, ativo INTEGER, ncm_id TEXT, tipo_produto TEXT, marca_id INTEGER, unidade_id INTEGER, subgrupo_id INTEGER, colecao_id INTEGER)',
    "INSERT INTO produtos VALUES (1, 'Camiseta básica', NULL, '789', 'CB-01', 1, '61091000', 'P', 1, 1, NULL, NULL), (2, 'Caneca', NULL, '790', NULL, 1, NULL, 'P', 1, 1, NULL, NULL)",
    'CREATE TABLE produtos_armazenamento (id INTEGER PRIMARY KEY, descricao TEXT, empresa_id INTEGER)',
    "INSERT INTO produtos_armazenamento VALUES (1, 'Loja', 1)",
    'CREATE TABLE tabela_preco (id INTEGER PRIMARY KEY, descricao TEXT, ativo INTEGER)',
    "INSERT INTO tabela_preco VALUES (1, 'Varejo', 1), (2, 'Atacado', 1)",
    'CREATE TABLE produtos_empresa (id INTEGER PRIMARY KEY, produto_id INTEGER, empresa_id INTEGER)',
    'INSERT INTO produtos_empresa VALUES (11, 1, 1), (12, 2, 1)',
    'CREATE TABLE produtos_preco_venda (id INTEGER PRIMARY KEY, produto_empresa_id INTEGER, tabela_id INTEGER, valor TEXT)',
    "INSERT INTO produtos_preco_venda VALUES (31, 11, 1, '39.90'), (32, 12, 1, '12.00')",
    'CREATE TABLE produtos_estoque (id INTEGER PRIMARY KEY, produto_empresa_id INTEGER, produto_armazenamento_id INTEGER, saldo_gerencial TEXT, saldo_contabil TEXT)',
    "INSERT INTO produtos_estoque VALUES (81, 11, 1, '0', '0'), (82, 12, 1, '5', '5')",
    'CREATE TABLE produtos_gradeamento (id INTEGER PRIMARY KEY, produto_id INTEGER, grade_item_id INTEGER, grade_item2_id INTEGER, gtin TEXT, gtin_grade TEXT, ativo INTEGER)',
    'INSERT INTO produtos_gradeamento VALUES (51, 1, 43, NULL, NULL, NULL, 1), (52, 1, 44, NULL, NULL, NULL, 1)',
    'CREATE TABLE produtos_estoque_grade (id INTEGER PRIMARY KEY, produto_estoque_id INTEGER, produto_gradeamento_id INTEGER, saldo_gerencial TEXT, saldo_contabil TEXT)',
    "INSERT INTO produtos_estoque_grade VALUES (91, 81, 51, '4', '4'), (92, 81, 52, '0', '0')",
    'CREATE TABLE produtos_grades_itens (id INTEGER PRIMARY KEY, descricao TEXT)',
    "INSERT INTO produtos_grades_itens VALUES (43, 'M'), (44, 'G')",
    'CREATE TABLE produtos_marcas (id INTEGER PRIMARY KEY, descricao TEXT)',
    "INSERT INTO produtos_marcas VALUES (1, 'Zelvor')",
    'CREATE TABLE produtos_unidades (id INTEGER PRIMARY KEY, descricao TEXT, tipovalor TEXT)',
    "INSERT INTO produtos_unidades VALUES (1, 'UN', 'I')",
    'CREATE TABLE produtos_subgrupos (id INTEGER PRIMARY KEY, descricao TEXT, grupo_id INTEGER)',
    'CREATE TABLE produtos_grupos (id INTEGER PRIMARY KEY, descricao TEXT)',
    'CREATE TABLE produtos_colecoes (id INTEGER PRIMARY KEY, descricao TEXT)',
  ])
    await sql(q)
  return {
    url,
    async parar() {
      filho.kill('SIGKILL')
      await new Promise((ok) => filho.once('exit', ok))
      rmSync(base, { recursive: true, force: true })
    },
  }
}

const cabecalhos = (pagina) => pagina.locator('[data-testid=pesquisa-produto] .ag-header-cell-text').allTextContents()
const linhas = (pagina) => pagina.locator('.ag-row:not(.ag-row-pinned) .ag-cell[col-id="descricao"]').count()

export const casos = {
  async 'search by words, choose a size with the keyboard; the stock shows and a size without stock is red'({ pagina, abrir, eventos }) {
    const h = await hostComCatalogo({ exibirSaldo: true })
    try {
      await abrir('?host=' + encodeURIComponent(h.url))
      await pagina.getByTestId('pesquisa-descricao').waitFor()
      await pagina.waitForFunction(() => document.querySelectorAll('.ag-row:not(.ag-row-pinned) .ag-cell[col-id="descricao"]').length === 2, null, { timeout: 20000 })
      verdade((await cabecalhos(pagina)).includes('Saldo'))
      const vermelhas = await pagina.locator('.ag-row .ag-cell.text-destructive').count()
      verdade(vermelhas > 0, 'células em vermelho na grade sem saldo')
      // the advanced panel's price table says the grid's values follow it
      await pagina.locator('[data-acao="avancados"]').click()
      igual(await pagina.locator('[data-filtro="tabela_preco_id"]').locator('xpath=..').locator('label').textContent(), 'Tabela de preço (valor)')
      await pagina.locator('[data-acao="avancados"]').click()
      for (const [w, hh] of [[1280, 800], [1920, 1080]]) {
        await pagina.setViewportSize({ width: w, height: hh })
        await new Promise((r) => setTimeout(r, 400))
        if (process.env.TELAS) await pagina.screenshot({ path: `${process.env.TELAS}/pesquisa-${w}.png` })
      }
      await pagina.getByTestId('pesquisa-descricao').click()
      await pagina.keyboard.press('Enter')
      await pagina.keyboard.press('ArrowDown')
      await pagina.keyboard.press('Enter')
      await pagina.getByTestId('pesquisa-produto').waitFor({ state: 'detached' })
      await ateIgual(eventos, [[1, 51]])
    } finally {
      await h.parar()
    }
  },

  async 'a terminal that hides stock shows no stock column; the words find nothing else'({ pagina, abrir }) {
    const h = await hostComCatalogo({ exibirSaldo: false })
    try {
      await abrir('?host=' + encodeURIComponent(h.url))
      await pagina.waitForFunction(() => document.querySelectorAll('.ag-row:not(.ag-row-pinned) .ag-cell[col-id="descricao"]').length === 2, null, { timeout: 20000 })
      const titulos = await cabecalhos(pagina)
      verdade(!titulos.includes('Saldo') && !titulos.includes('Saldo Contábil'), titulos.join(','))
      await pagina.getByTestId('pesquisa-descricao').fill('caneca')
      await pagina.waitForFunction(() => document.querySelectorAll('.ag-row:not(.ag-row-pinned) .ag-cell[col-id="descricao"]').length === 1, null, { timeout: 20000 })
      igual(await linhas(pagina), 1)
    } finally {
      await h.parar()
    }
  },
}
