// The price check in Chromium over a test host and the simulator: a scanned code with its
// prices, pictures, grades and store stock; the arrows through the grades; the route's
// product and grade; the cost panel by level; who holds the piece; codes not found; a
// terminal that hides stock; pictures that step, enlarge and drop when they fail.
import { deepStrictEqual as igual, strictEqual as mesmo, ok as verdade } from 'node:assert/strict'
import { ate, ateIgual } from '../espera.mjs'
import { focado, fotos } from '../hostDeTeste.mjs'
import { comTudo } from '../comSimulador.mjs'


async function abrirTela(abrir, pagina, sim, consulta = '') {
  await abrir(`?sim=${encodeURIComponent(sim.url)}${consulta ? '&' + consulta : ''}`)
  await pagina.locator('[data-testid="tela-consulta-preco"]').waitFor()
  await ate(async () => (await focado(pagina)) === 'campo-codigo')
}

async function ler(pagina, codigo) {
  const campo = pagina.getByTestId('campo-codigo')
  await campo.fill(codigo)
  await campo.press('Enter')
}

const estado = (pagina) => pagina.getByTestId('tela-consulta-preco').getAttribute('data-estado')
const texto = async (pagina, id) => ((await pagina.getByTestId(id).textContent()) ?? '').trim()
const gradeSelecionada = (pagina) => pagina.locator('tr[data-grade][aria-selected="true"]').getAttribute('data-grade')
const lojas = (pagina) => pagina.locator('[data-loja]').evaluateAll((trs) => trs.map((tr) => [...tr.querySelectorAll('td')].map((td) => td.textContent.trim())))
const pedidos = (sim, caminho) => sim.diario.de(caminho).map((p) => JSON.parse(p.corpo || '{}'))
const imagemCarregada = (pagina) =>
  pagina.locator('[data-testid="foto-atual"] img').evaluate((img) => img.complete && img.naturalWidth > 0)

export const casos = {
  async 'a scanned code: price, quantity price, other tables, the picture, grades waiting for a choice, the arrows'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirTela(abrir, pagina, sim)
      mesmo(await estado(pagina), 'espera')
      await ler(pagina, '7891234567895')
      await ate(async () => (await estado(pagina)) === 'achado')
      mesmo(await pagina.getByTestId('campo-codigo').inputValue(), '')
      await ate(async () => (await focado(pagina)) === 'campo-codigo')
      mesmo(await texto(pagina, 'codigo-produto'), '000001')
      mesmo(await texto(pagina, 'descricao-produto'), 'Camiseta básica')
      mesmo(await texto(pagina, 'preco'), 'R$ 39,90')
      verdade((await texto(pagina, 'bloco-preco')).includes('Varejo'))
      mesmo(await texto(pagina, 'preco-acima'), 'A partir de 3: R$ 36,90')
      mesmo(await texto(pagina, 'alternar-precos'), 'Ver outros preços (1)')
      await pagina.getByTestId('alternar-precos').click()
      verdade((await texto(pagina, 'outros-precos')).includes('Atacado'))
      verdade((await texto(pagina, 'outros-precos')).includes('R$ 33,00'))
      mesmo(await texto(pagina, 'alternar-precos'), 'Ocultar outros preços')
      // the picture is the back office's file, as the image store serves it
      await ate(() => imagemCarregada(pagina))
      verdade((await pagina.locator('[data-testid="foto-atual"] img').getAttribute('src')).endsWith('/arquivos/img/1/produto-1.jpg'))
      // level 2 may not see the cost
      mesmo(await pagina.getByTestId('painel-custo').count(), 0)
      // grades: the consignment of Azul · M counts only the company's pending ones
      igual(await pagina.locator('tr[data-grade]').evaluateAll((trs) => trs.map((tr) => [...tr.querySelectorAll('td')].map((td) => td.textContent.trim()))), [
        ['Azul · M', '4', '3'],
        ['Preto · G', '0', '0'],
      ])
      mesmo(await pagina.locator('tr[data-grade="52"] [data-testid="grade-condicional"]').count(), 0)
      verdade((await texto(pagina, 'lojas')).includes('Toque numa variação para ver onde ela tem estoque'))
      mesmo(sim.diario.de('/inventory/product/stock').length, 0)
      // ArrowUp with none selected takes the last grade and loads its store stock
      await pagina.getByTestId('campo-codigo').press('ArrowUp')
      await ate(async () => (await gradeSelecionada(pagina)) === '52')
      await ate(async () => (await lojas(pagina)).length === 2)
      igual(await lojas(pagina), [
        ['Zelvor Centro', 'Loja', '0'],
        ['Zelvor Bairro', 'Loja Bairro', '-1'],
      ])
      verdade((await texto(pagina, 'lojas')).startsWith('Estoque nas lojas · Preto · G'))
      igual(pedidos(sim, '/inventory/product/stock'), [{ produtoID: 1, gradeamentoID: 52 }])
      mesmo(await pagina.locator('[data-loja] [data-testid="loja-saldo"]').nth(1).getAttribute('class').then((c) => c.includes('text-destructive')), true)
      // down on the last grade stays there; up moves one step and back down needs no new request
      await pagina.getByTestId('campo-codigo').press('ArrowDown')
      await pagina.getByTestId('campo-codigo').press('ArrowUp')
      await ate(async () => (await gradeSelecionada(pagina)) === '51')
      await ate(() => sim.diario.de('/inventory/product/stock').length === 2)
      await pagina.getByTestId('campo-codigo').press('ArrowDown')
      await ate(async () => (await gradeSelecionada(pagina)) === '52')
      // with text in the field the arrows leave the grade alone
      await pagina.getByTestId('campo-codigo').fill('78')
      await pagina.getByTestId('campo-codigo').press('ArrowUp')
      await ate(async () => (await gradeSelecionada(pagina)) === '52')
      mesmo(sim.diario.de('/inventory/product/stock').length, 2)
      await pagina.getByTestId('campo-codigo').fill('')
      await fotos(pagina, 'consulta-preco')
    })
  },

  async 'the route opens its product with its grade; the cost for a level that may see it; a new scan closes cost and prices'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirTela(abrir, pagina, sim, 'nivel=3&produto=1&grade=52')
      await ate(async () => (await estado(pagina)) === 'achado')
      verdade(sim.diario.de('/inventory/product/1/info/1').length === 1)
      await ate(async () => (await gradeSelecionada(pagina)) === '52')
      await ate(async () => (await lojas(pagina)).length === 2)
      igual(pedidos(sim, '/inventory/product/stock'), [{ produtoID: 1, gradeamentoID: 52 }])
      await pagina.getByTestId('alternar-custo').click()
      await ate(async () => (await pagina.getByTestId('painel-custo').getAttribute('data-estado-custo')) === 'aberto')
      mesmo(await texto(pagina, 'custo-valor'), 'R$ 18,40')
      mesmo(await texto(pagina, 'custo-margem'), '53,9%')
      mesmo(await texto(pagina, 'custo-markup'), '116,8%')
      mesmo(await texto(pagina, 'alternar-custo'), 'Ocultar custo')
      await pagina.getByTestId('alternar-precos').click()
      await pagina.getByTestId('outros-precos').waitFor()
      await fotos(pagina, 'consulta-preco-custo')
      // another product: no grades, so its store stock comes at once; cost and prices closed
      await ler(pagina, '7890000000017')
      await ate(async () => (await texto(pagina, 'descricao-produto')) === 'Queijo minas')
      mesmo(await pagina.getByTestId('painel-custo').getAttribute('data-estado-custo'), 'fechado')
      mesmo(await texto(pagina, 'alternar-custo'), 'Ver custo')
      mesmo(await pagina.getByTestId('outros-precos').count(), 0)
      mesmo(await pagina.getByTestId('grades').count(), 0)
      await ate(async () => (await lojas(pagina)).length === 3)
      igual(await lojas(pagina), [
        ['Zelvor Centro', 'Loja', '12,35'],
        ['Zelvor Bairro', 'Loja Bairro', '3,5'],
        ['Zelvor Bairro', 'Depósito Bairro', '40'],
      ])
      igual(pedidos(sim, '/inventory/product/stock').at(-1), { produtoID: 2 })
      // a product without a cost row
      await ler(pagina, '7890000000024')
      await ate(async () => (await texto(pagina, 'descricao-produto')) === 'Caneca esmaltada')
      await pagina.getByTestId('alternar-custo').click()
      await pagina.getByTestId('sem-custo').waitFor()
      mesmo(await texto(pagina, 'sem-custo'), 'Sem custo cadastrado')
    })
  },

  async 'who holds the piece: a grade’s pending consignments, an unnamed customer, the whole product'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirTela(abrir, pagina, sim)
      await ler(pagina, '7891234567895')
      await ate(async () => (await estado(pagina)) === 'achado')
      await pagina.locator('tr[data-grade="51"] [data-testid="grade-condicional"]').click()
      const dialogo = pagina.getByTestId('dialogo-condicionais')
      await dialogo.locator('[data-condicional]').first().waitFor()
      // opening it does not select the row
      mesmo(await pagina.locator('tr[data-grade][aria-selected="true"]').count(), 0)
      verdade((await dialogo.textContent()).includes('Quem está com a peça'))
      verdade((await dialogo.textContent()).includes('Azul · M'))
      igual(await dialogo.locator('[data-condicional]').evaluateAll((trs) => trs.map((tr) => [...tr.querySelectorAll('td')].map((td) => td.textContent.trim()))), [
        ['MARIA DA SILVA SANTOS #310', 'DEMO VENDEDOR', '10/12/2026', '2', 'Abrir a condicional'],
        ['Cliente sem cadastro #311', '—', '12/12/2026', '1', 'Abrir a condicional'],
      ])
      igual(pedidos(sim, '/inventory/product/1/conditional'), [{ empresa_id: 1, grade_id: 51 }])
      // a row opens its consignment read-only over the dialog; Esc closes only that
      await dialogo.locator('[data-condicional="310"]').getByRole('button', { name: 'Abrir a condicional' }).click()
      const detalhe = pagina.locator('[data-dialogo="visualizar-condicional"]')
      await detalhe.locator('tr[data-peca="3101"]').waitFor()
      mesmo(await detalhe.locator('[data-campo="bipe"]').count(), 0)
      await pagina.keyboard.press('Escape')
      await detalhe.waitFor({ state: 'detached' })
      await dialogo.waitFor()
      await pagina.keyboard.press('Escape')
      await dialogo.waitFor({ state: 'detached' })
      // Esc closed the dialog, not the screen
      mesmo(await pagina.getByTestId('tela-consulta-preco').count(), 1)
      await ate(async () => (await focado(pagina)) === 'campo-codigo')
      await pagina.getByTestId('condicional-produto').click()
      await dialogo.locator('[data-condicional]').first().waitFor()
      igual(pedidos(sim, '/inventory/product/1/conditional').at(-1), { empresa_id: 1 })
      verdade((await dialogo.textContent()).includes('Camiseta básica'))
      await fotos(pagina, 'consulta-preco-condicionais')
      await pagina.keyboard.press('Escape')
      await dialogo.waitFor({ state: 'detached' })
      // a failing back office shows its message in the dialog
      sim.controles.injetar({ caminho: '/inventory/product/1/conditional', status: 500, corpo: { message: 'Base indisponível' } })
      await pagina.getByTestId('condicional-produto').click()
      await dialogo.getByTestId('condicionais-erro').waitFor()
      verdade((await dialogo.getByTestId('condicionais-erro').textContent()).length > 0)
    })
  },

  async 'codes not found and the leading-zero hint; a terminal that hides stock asks for none'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirTela(abrir, pagina, sim, 'semSaldo=1')
      await ler(pagina, '0123')
      await ate(async () => (await estado(pagina)) === 'erro')
      mesmo(await texto(pagina, 'erro-texto'), 'Produto não encontrado — Produto não encontrado.')
      await pagina.getByTestId('dica-zero').waitFor()
      mesmo(await pagina.getByTestId('campo-codigo').inputValue(), '')
      await fotos(pagina, 'consulta-preco-erro')
      await ler(pagina, '01234567')
      await ate(async () => sim.diario.de('/inventory/product/01234567/info/1').length === 1)
      await ate(async () => (await estado(pagina)) === 'erro')
      mesmo(await pagina.getByTestId('dica-zero').count(), 0)
      await ler(pagina, '7891234567895')
      await ate(async () => (await estado(pagina)) === 'achado')
      mesmo(await pagina.getByTestId('bloco-saldo').count(), 0)
      mesmo(await pagina.getByTestId('lojas').count(), 0)
      mesmo(await pagina.locator('[data-testid="grade-saldo"]').count(), 0)
      await pagina.locator('tr[data-grade="51"]').click()
      await ate(async () => (await gradeSelecionada(pagina)) === '51')
      mesmo(sim.diario.de('/inventory/product/stock').length, 0)
    })
  },

  async 'pictures: in sequence order, stepping around, the enlarged view with its keys, a failed one dropped'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      sim.dados.imagens.push(
        { produto_id: 2, filename: 'queijo-b.png', sequencia: 3, img_ativa: true, arquivo_id: 700 },
        { produto_id: 2, filename: 'queijo-falha.png', sequencia: 2, img_ativa: true, arquivo_id: 701 },
      )
      sim.controles.injetar({ caminho: '/arquivos/img/2/queijo-falha.png', status: 404, corpo: { message: 'sumiu' } })
      await abrirTela(abrir, pagina, sim)
      await ler(pagina, '7890000000017')
      await ate(async () => (await estado(pagina)) === 'achado')
      const src = () => pagina.locator('[data-testid="foto-atual"] img').getAttribute('src')
      await ate(async () => (await src()).endsWith('produto-2.png'))
      // the failed one leaves the set as it fails
      await ate(async () => (await pagina.getByTestId('miniaturas').locator('button').count()) === 2)
      mesmo(await texto(pagina, 'foto-contador'), '1 / 2')
      await pagina.getByTestId('foto-proxima').click()
      await ate(async () => (await src()).endsWith('queijo-b.png'))
      await pagina.getByTestId('foto-proxima').click()
      await ate(async () => (await src()).endsWith('produto-2.png'))
      await pagina.getByTestId('foto-anterior').click()
      await ate(async () => (await texto(pagina, 'foto-contador')) === '2 / 2')
      await pagina.getByTestId('foto-atual').click()
      const ampliada = pagina.getByTestId('foto-ampliada')
      await ampliada.waitFor()
      mesmo(await texto(pagina, 'ampliada-contador'), '2 / 2')
      await pagina.keyboard.press('ArrowRight')
      await ate(async () => (await texto(pagina, 'ampliada-contador')) === '1 / 2')
      await pagina.keyboard.press('ArrowLeft')
      await ate(async () => (await texto(pagina, 'ampliada-contador')) === '2 / 2')
      await fotos(pagina, 'consulta-preco-ampliada')
      await pagina.keyboard.press('Escape')
      await ampliada.waitFor({ state: 'detached' })
      mesmo(await pagina.getByTestId('tela-consulta-preco').count(), 1)
      await ate(async () => (await focado(pagina)) === 'campo-codigo')
      // a product without pictures shows the placeholder
      sim.dados.imagens.splice(0, sim.dados.imagens.length, ...sim.dados.imagens.filter((e) => e.produto_id !== 3))
      await ler(pagina, '7890000000024')
      await pagina.getByTestId('foto-vazia').waitFor()
      mesmo(await texto(pagina, 'foto-vazia'), 'Sem imagem')
    })
  },
}
