// The consignment dialogs and detail in Chromium over a test host and the simulator: the
// new-consignment keys (type arrows, F6 checks in order, created → its detail), the
// pending-pieces dialog (scanning marks and warns, F6 returns per consignment, a failure
// midway names what already went back and confirming again sends only the rest), the
// detail (scan → variation choice → already-sent question → sent, Delete takes a piece
// back, the pricing panel refuses a price of 0, F6 leaves; subtotals exact to the cent), the overdue notice, the
// read-only dialog, the list's F5, "Devolver" and thermal receipt, and screenshots.
import { deepStrictEqual as igual, strictEqual as mesmo, ok as verdade } from 'node:assert/strict'
import { iniciarCupsDeTeste } from '../../../tests/cups.mjs'
import { iniciarSimulador } from '../../../tools/simulador/simulador.mjs'
import { ate, ateIgual } from '../espera.mjs'
import { comHost, fotos } from '../hostDeTeste.mjs'

async function comTudo(pagina, fn, opcoes) {
  const sim = await iniciarSimulador({ porta: 0 })
  try {
    await comHost(pagina, () => fn(sim), opcoes)
  } finally {
    await sim.parar()
  }
}
const abrirCom = (abrir, sim, rota, extra = '') => abrir(`?sim=${encodeURIComponent(sim.url)}&rota=${encodeURIComponent(rota)}${extra ? '&' + extra : ''}`)
const toast = (pagina, texto) => pagina.locator('[data-sonner-toast]', { hasText: texto }).first().waitFor()
const focado = (pagina) =>
  pagina.evaluate(() => {
    const a = document.activeElement
    return a?.getAttribute('data-campo') ?? a?.getAttribute('data-tipo-operacao') ?? (a?.hasAttribute('data-busca-cliente') ? 'cliente' : a?.hasAttribute('data-busca-vendedor') ? 'vendedor' : a?.tagName ?? null)
  })
const marcadas = (pagina) =>
  pagina.locator('[data-dialogo="pecas-pendentes"] tr[data-peca]').evaluateAll((trs) => trs.map((tr) => [Number(tr.getAttribute('data-peca')), tr.querySelector('[data-quantidade-marcada]').textContent.trim()]))
const devolucoes = (sim) => sim.diario.lista().filter((e) => e.metodo === 'POST').filter((e) => /\/give-back$/.test(e.caminho)).map((e) => [e.caminho.split('/')[4], JSON.parse(e.corpo).itens.map((i) => [i.id, i.quantidade]), e.status])
const bipar = async (pagina, texto) => {
  const campo = pagina.locator('[data-dialogo="pecas-pendentes"] [data-campo="bipe"]')
  await campo.fill(texto)
  await campo.press('Enter')
}

export const casos = {
  async 'new consignment: arrows pick the kind, F6 checks the customer then the seller, and the created one opens its detail'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, sim, '/nova', 'navegar=1')
      const dialogo = pagina.locator('[data-dialogo="nova-condicional"]')
      await dialogo.waitFor()
      await ateIgual(() => focado(pagina), 'cliente')
      await ateIgual(() => dialogo.locator('[data-campo="empresa"]').textContent(), 'Zelvor Centro')
      await pagina.keyboard.press('F6')
      await toast(pagina, 'Informe o cliente')
      mesmo(sim.diario.de('/sales/conditional', 'POST').length, 0)
      // the kind: ArrowRight chooses a reservation, ArrowLeft back to a consignment
      await dialogo.locator('[data-tipo-operacao="1"]').focus()
      await pagina.keyboard.press('ArrowRight')
      await ateIgual(() => dialogo.locator('[data-tipo-operacao="2"]').getAttribute('aria-checked'), 'true')
      await ateIgual(() => focado(pagina), '2')
      await pagina.keyboard.press('ArrowLeft')
      await ateIgual(() => dialogo.locator('[data-tipo-operacao="1"]').getAttribute('aria-checked'), 'true')
      // the customer: typed, chosen with Enter; the focus goes on to the seller
      const busca = dialogo.locator('[data-busca-cliente]')
      await busca.fill('joao pereira')
      await busca.press('Enter')
      await dialogo.locator('[data-resultado-cliente="2"]').waitFor()
      await dialogo.locator('[data-resultado-cliente="2"]').press('Enter')
      await ateIgual(() => focado(pagina), 'vendedor')
      const vendedor = dialogo.locator('[data-busca-vendedor]')
      await vendedor.fill('demo')
      await vendedor.press('Enter')
      await dialogo.locator('[data-vendedor-escolhido="101"]').waitFor()
      await fotos(pagina, 'condicional-nova')
      await pagina.keyboard.press('F6')
      await toast(pagina, 'Condicional criada')
      const [pedido] = sim.diario.de('/sales/conditional', 'POST')
      igual(JSON.parse(pedido.corpo), { cliente_id: 2, vendedor_id: 101, empresa_id: 1, estoque_id: 1, tabela_preco_id: 1, canal_venda_id: 1, tipo_operacao: 1 })
      await pagina.locator('[data-detalhe-condicional="800"]').waitFor()
      igual(await pagina.evaluate(() => window.__eventos), [{ criada: 800 }, 'fechou'])
      // a new consignment is open and empty: the scanning field waits for the first piece
      await ateIgual(() => focado(pagina), 'bipe')
      await pagina.locator('[data-grade="itens"] [data-estado="vazio"]').waitFor()
    })
  },

  async 'pending pieces: scans mark and warn, F6 returns each consignment; a failure midway names what went back and confirming again sends only the rest'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, sim, '/pecas', 'cliente=13')
      const dialogo = pagina.locator('[data-dialogo="pecas-pendentes"]')
      await ateIgual(() => marcadas(pagina), [
        [3101, '0'],
        [7201, '0'],
        [7202, '0'],
        [7211, '0'],
      ])
      await ateIgual(() => focado(pagina), 'bipe')
      // the overdue reservation's row is tinted and its chip tells the days
      await dialogo.locator('tr[data-peca="7211"][data-atraso]').getByText('3d em atraso').waitFor()
      await bipar(pagina, '7891234500014')
      await ateIgual(() => marcadas(pagina), [[3101, '1'], [7201, '0'], [7202, '0'], [7211, '0']])
      await ateIgual(() => dialogo.locator('[data-ultima-bipagem]').textContent(), 'Última bipagem: Camiseta básica ×1')
      // 4 of product 2: one on each line it is pending on, in order, and 1 left over
      await bipar(pagina, '4x2')
      await ateIgual(() => marcadas(pagina), [[3101, '1'], [7201, '1'], [7202, '0'], [7211, '2']])
      await toast(pagina, 'Quantidade superior ao esperado: 1')
      await bipar(pagina, '1')
      await toast(pagina, 'Produto com grade')
      await bipar(pagina, '70000001')
      await toast(pagina, 'Produto não localizado')
      await ateIgual(() => focado(pagina), 'bipe')
      await ateIgual(() => dialogo.locator('[data-total="marcado"]').textContent(), '4')
      await fotos(pagina, 'condicional-pecas')

      sim.controles.injetar({ caminho: '/sales/conditional/v2/720/give-back', status: 500, corpo: { error: true, msg: 'Base indisponível' } })
      await pagina.keyboard.press('F6')
      await toast(pagina, 'já devolvidas: #310')
      await ateIgual(() => devolucoes(sim), [
        ['310', [[3101, 1]], 200],
        ['720', [[7201, 1]], 500],
      ])
      // 310's mark is spent; 3101 still has one piece pending
      await ateIgual(() => marcadas(pagina), [[3101, '0'], [7201, '1'], [7202, '0'], [7211, '2']])
      await dialogo.waitFor()
      await pagina.keyboard.press('F6')
      await toast(pagina, 'Devolução concluída (2 condicionais)')
      await ateIgual(() => devolucoes(sim).slice(2), [
        ['720', [[7201, 1]], 200],
        ['721', [[7211, 2]], 200],
      ])
      await ateIgual(() => pagina.evaluate(() => window.__eventos), ['concluiu', 'fechou'])
    })
  },

  async 'pending pieces to bill: reserved quantities cap the marks and every piece goes back with its mark'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, sim, '/pecas', `cliente=13&finalidade=faturar&reservadas=${encodeURIComponent(JSON.stringify({ 7211: 1 }))}&falharFaturar=1`)
      const dialogo = pagina.locator('[data-dialogo="pecas-pendentes"]')
      await dialogo.getByText('Faturar itens na venda').waitFor()
      await ateIgual(async () => (await marcadas(pagina)).length, 4)
      await pagina.keyboard.press('F6')
      await toast(pagina, 'Nenhum item marcado para faturar')
      await bipar(pagina, '3*2')
      await ateIgual(() => marcadas(pagina), [[3101, '0'], [7201, '1'], [7202, '0'], [7211, '1']])
      verdade(await dialogo.locator('tr[data-peca="7211"] button[aria-label="+"]').isDisabled())
      await pagina.keyboard.press('F6')
      // the caller's failure keeps the dialog open
      await ateIgual(() => pagina.evaluate(() => window.__eventos), [{ faturar: [[3101, 0], [7201, 1], [7202, 0], [7211, 1]] }])
      await dialogo.waitFor()
      mesmo(devolucoes(sim).length, 0)
    })
  },

  async 'detail: a code with variations asks which, an already-sent piece asks again, Delete takes one back, F6 leaves'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, sim, '/condicional/720')
      const tela = pagina.locator('[data-detalhe-condicional="720"]')
      await tela.locator('[data-grade="itens"] tr[data-peca="7201"]').waitFor()
      await ateIgual(() => focado(pagina), 'bipe')
      await ateIgual(() => tela.locator('[data-aba]').evaluateAll((l) => l.map((b) => b.textContent)), ['Itens (2)'])
      // an empty Enter opens the product search and sends nothing
      await pagina.keyboard.press('Enter')
      await pagina.getByTestId('pesquisa-produto').waitFor()
      await pagina.keyboard.press('Escape')
      await pagina.getByTestId('pesquisa-produto').waitFor({ state: 'detached' })
      await ateIgual(() => focado(pagina), 'bipe')
      // product 1 has two variations: the choice, then the back office says the customer holds it
      await pagina.keyboard.type('1')
      await pagina.keyboard.press('Enter')
      const escolha = pagina.getByRole('dialog', { name: 'Selecione o item' })
      await escolha.waitFor()
      await pagina.keyboard.press('Enter')
      await pagina.getByRole('alertdialog').getByText('Item já enviado').waitFor()
      await pagina.keyboard.press('s')
      await toast(pagina, 'Item registrado')
      await ateIgual(async () => (await tela.locator('[data-grade="itens"] tr[data-peca]').count()), 3)
      igual(sim.diario.de('/sales/conditional/v2/720/item', 'POST').map((e) => e.cabecalhos.reenviar ?? null), [null, 'true'])
      await ateIgual(() => focado(pagina), 'bipe')
      await fotos(pagina, 'condicional-detalhe')
      // Delete on a line with one piece asks, then takes it back without concluding
      await tela.locator('[data-grade="itens"] tr[data-peca="7201"]').focus()
      await pagina.keyboard.press('Delete')
      await pagina.getByRole('alertdialog').getByText('Deseja devolver "Queijo minas"?').waitFor()
      await pagina.keyboard.press('s')
      await toast(pagina, 'Item devolvido')
      await tela.locator('[data-aba="devolvido"]').waitFor()
      const [volta] = sim.diario.de('/sales/conditional/v2/720/give-back', 'POST')
      igual(JSON.parse(volta.corpo), { itens: [{ id: 7201, produto_id: 2, grade_id: null, quantidade: 1 }], concluir: false })
      await pagina.keyboard.press('F6')
      await pagina.getByTestId('lista-condicional').waitFor()
    })
  },

  async 'detail with price editing: the panel refuses a price of 0, reads "1.234,50" and sends that price'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      sim.dados.condicionais.achar(720).permitir_editar_preco_condicional = true
      // room under the customer's limit for a piece of 1.234,50
      sim.dados.condicionais.fichaDe(13).limite_condicional_valor = '5000.00'
      await abrirCom(abrir, sim, '/condicional/720')
      const tela = pagina.locator('[data-detalhe-condicional="720"]')
      await ateIgual(() => focado(pagina), 'bipe')
      await pagina.keyboard.type('7891234500021')
      await pagina.keyboard.press('Enter')
      const painel = tela.locator('[data-painel="preco"]')
      await painel.waitFor()
      await ateIgual(() => focado(pagina), 'quantidade')
      // grade 52 has no stock: the chip says so
      await painel.locator('[data-chip="saldo"]').getByText('Saldo: -1').waitFor()
      await pagina.keyboard.press('Enter')
      await ateIgual(() => focado(pagina), 'preco')
      await pagina.keyboard.type('0')
      await pagina.keyboard.press('Enter')
      await toast(pagina, 'Informe um valor acima de zero')
      await painel.waitFor()
      mesmo(sim.diario.de('/sales/conditional/v2/720/item', 'POST').length, 0)
      await painel.locator('[data-campo="preco"]').fill('1.234,50')
      await pagina.keyboard.press('Enter')
      // one piece against no stock: asked before any request
      await pagina.getByRole('alertdialog').getByText('Sem saldo suficiente').waitFor()
      mesmo(sim.diario.de('/sales/conditional/v2/720/item', 'POST').length, 0)
      // The scanning field is disabled while the piece is sent; the moment it is usable
      // again it must already hold the focus, or the next scan, fired right then, is lost.
      await pagina.evaluate(() => {
        window.__focadoAoVoltar = []
        new MutationObserver((mudancas) => {
          for (const m of mudancas)
            if (m.target.matches('[data-campo="bipe"]') && m.oldValue !== null && !m.target.disabled) window.__focadoAoVoltar.push(document.activeElement === m.target)
        }).observe(document.body, { attributes: true, attributeFilter: ['disabled'], attributeOldValue: true, subtree: true })
      })
      await pagina.keyboard.press('s')
      await toast(pagina, 'Item registrado')
      await ateIgual(() => pagina.evaluate(() => window.__focadoAoVoltar), [true])
      const [envio] = sim.diario.de('/sales/conditional/v2/720/item', 'POST')
      igual(JSON.parse(envio.corpo), { quantidade: 1, preco_venda: 1234.5 })
      mesmo(envio.cabecalhos['permissao-venda-sem-estoque'], 'true')
      // Esc in the panel cancels it and the scanning field returns
      await pagina.keyboard.type('7891234500021')
      await pagina.keyboard.press('Enter')
      await painel.waitFor()
      await pagina.keyboard.press('Escape')
      await painel.waitFor({ state: 'detached' })
      await ateIgual(() => focado(pagina), 'bipe')
      mesmo(await pagina.getByTestId('lista-condicional').count(), 0)
    })
  },

  async 'detail: a line of 0,5 × 2,01 and the same typed in the pricing panel are worth R$ 1,01, not a cent less'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      const c = sim.dados.condicionais.achar(720)
      c.permitir_editar_preco_condicional = true
      const peca = c.pecas.find((p) => p.id === 7202)
      peca.quantidade = 500
      peca.valor_unitario = 201
      await abrirCom(abrir, sim, '/condicional/720')
      const tela = pagina.locator('[data-detalhe-condicional="720"]')
      await ateIgual(() => tela.locator('[data-grade="itens"] tr[data-peca="7202"] [data-subtotal]').innerText(), 'R$ 1,01')
      await ateIgual(() => focado(pagina), 'bipe')
      await pagina.keyboard.type('7891234500021')
      await pagina.keyboard.press('Enter')
      const painel = tela.locator('[data-painel="preco"]')
      await painel.waitFor()
      await painel.locator('[data-campo="quantidade"]').fill('0,5')
      await painel.locator('[data-campo="preco"]').fill('2,01')
      await ateIgual(() => painel.locator('[data-subtotal]').innerText(), 'R$ 1,01')
      await pagina.keyboard.press('Escape')
      await painel.waitFor({ state: 'detached' })
    })
  },

  async 'overdue: the notice instead of the field, pieces still go back; read-only: no field, no returns, F6 does nothing'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, sim, '/condicional/721')
      const tela = pagina.locator('[data-detalhe-condicional="721"]')
      await tela.locator('[data-aviso="atraso"]').getByText(/Prazo de devolução venceu em/).waitFor()
      mesmo(await tela.locator('[data-campo="bipe"]').count(), 0)
      await tela.locator('tr[data-peca="7211"] [data-acao="devolver"]').click()
      const quantidade = pagina.locator('[data-dialogo="quantidade-devolver"] [data-campo="quantidade-devolver"]')
      await ateIgual(() => quantidade.evaluate((e) => document.activeElement === e), true)
      await quantidade.fill('9')
      await quantidade.press('Enter')
      await toast(pagina, 'Item devolvido')
      igual(JSON.parse(sim.diario.de('/sales/conditional/v2/721/give-back', 'POST')[0].corpo).itens[0].quantidade, 2)

      await abrirCom(abrir, sim, '/visualizar', 'id=720')
      const dialogo = pagina.locator('[data-dialogo="visualizar-condicional"]')
      await dialogo.locator('tr[data-peca="7201"]').waitFor()
      await dialogo.getByText('Somente leitura').waitFor()
      mesmo(await dialogo.locator('[data-campo="bipe"], [data-acao="devolver"], [data-acao="concluir"]').count(), 0)
      await pagina.keyboard.press('F6')
      await dialogo.locator('[data-acao="fechar"]').click()
      await ateIgual(() => pagina.evaluate(() => window.__eventos), ['fechou'])
    })
  },

  async 'import: the anonymous customer picks whose pieces; pieces of two sellers ask how to split, Esc backs out, one sale per seller opens two tabs'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, sim, '/importar', 'cliente=1&nome=Consumidor')
      await pagina.getByTestId('importar').click()
      const escolha = pagina.getByTestId('importar-escolher-cliente')
      await escolha.getByText('Importar condicional/reserva').waitFor()
      const busca = escolha.locator('[data-busca-cliente]')
      await ate(() => busca.evaluate((e) => e === document.activeElement))
      await busca.fill('maria da silva')
      await busca.press('Enter')
      await escolha.locator('[data-resultado-cliente="13"]').press('Enter')
      const dialogo = pagina.locator('[data-dialogo="pecas-pendentes"]')
      await dialogo.getByText('Faturar itens na venda').waitFor()
      await ateIgual(async () => (await marcadas(pagina)).length, 4)
      await dialogo.locator('tr[data-peca="7201"] button[aria-label="+"]').click()
      await dialogo.locator('tr[data-peca="7211"] button[aria-label="+"]').click()
      await ateIgual(() => marcadas(pagina), [[3101, '0'], [7201, '1'], [7202, '0'], [7211, '1']])
      await pagina.keyboard.press('F6')
      const vendedores = pagina.getByTestId('escolha-de-vendedor')
      await vendedores.getByRole('heading', { name: 'Vendedores diferentes' }).waitFor()
      const opcao = () => pagina.evaluate(() => document.activeElement?.getAttribute('data-opcao-vendedor') ?? null)
      await ateIgual(opcao, 'cada')
      igual(await vendedores.locator('[data-opcao-vendedor]').evaluateAll((l) => l.map((b) => b.getAttribute('data-opcao-vendedor'))), ['cada', '101', '102', 'outro'])
      await pagina.keyboard.press('ArrowDown')
      await ateIgual(opcao, '101')
      await pagina.keyboard.press('ArrowUp')
      await pagina.keyboard.press('ArrowUp')
      await ateIgual(opcao, 'outro')
      await pagina.keyboard.press('ArrowDown')
      await ateIgual(opcao, 'cada')
      await fotos(pagina, 'condicional-importar-vendedores')
      await pagina.keyboard.press('Escape')
      await toast(pagina, 'Importação cancelada — nada foi gravado.')
      await vendedores.waitFor({ state: 'detached' })
      await dialogo.waitFor()
      igual(JSON.parse(await pagina.getByTestId('abas').textContent()), [])
      await pagina.keyboard.press('F6')
      await ateIgual(opcao, 'cada')
      await pagina.keyboard.press('Enter')
      await toast(pagina, 'Condicional importada na venda.')
      await dialogo.waitFor({ state: 'detached' })
      await ateIgual(async () => JSON.parse(await pagina.getByTestId('abas').textContent()), [
        { cliente: 13, vendedor: 101, modalidade: 3, itens: [[7201, '1']] },
        { cliente: 13, vendedor: 102, modalidade: 4, itens: [[7211, '1']] },
      ])
    })
  },

  async 'import into the open sale: pieces already in it cap the marks; its seller is locked, so only keeping it is offered'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, sim, '/importar', 'cliente=2&nome=JOAO%20PEREIRA%20LIMA&aberta=2:101&pecaNaAberta=7011:1&outraDe=2:102')
      await pagina.getByTestId('importar').click()
      const pergunta = pagina.getByRole('alertdialog')
      await pergunta.getByText('Importar a condicional/reserva de JOAO PEREIRA LIMA?').waitFor()
      await pagina.keyboard.press('s')
      const dialogo = pagina.locator('[data-dialogo="pecas-pendentes"]')
      await dialogo.getByText('Faturar itens na venda').waitFor()
      const nova = sim.dados.condicionais.achar(800).pecas[0].id
      await ateIgual(() => marcadas(pagina), [[3121, '0'], [7011, '0'], [7012, '0'], [nova, '0']])
      // 2 pending, 1 already in the open sale: one more at most
      await dialogo.locator('tr[data-peca="7011"] button[aria-label="+"]').click()
      await ateIgual(() => marcadas(pagina), [[3121, '0'], [7011, '1'], [7012, '0'], [nova, '0']])
      verdade(await dialogo.locator('tr[data-peca="7011"] button[aria-label="+"]').isDisabled())
      await dialogo.locator(`tr[data-peca="${nova}"] button[aria-label="+"]`).click()
      await pagina.keyboard.press('F6')
      await pergunta.getByText(/JOAO PEREIRA LIMA já tem a venda .+ aberta\. Inserir os itens nela\?/).waitFor()
      await pagina.keyboard.press('s')
      const vendedores = pagina.getByTestId('escolha-de-vendedor')
      await vendedores.getByRole('heading', { name: 'Vendedor diferente da venda aberta' }).waitFor()
      await vendedores.getByText(/já tem peças de condicional — o vendedor dela está travado/).waitFor()
      igual(await vendedores.locator('[data-opcao-vendedor]').evaluateAll((l) => l.map((b) => b.getAttribute('data-opcao-vendedor'))), ['manter'])
      await ateIgual(() => pagina.evaluate(() => document.activeElement?.getAttribute('data-opcao-vendedor') ?? null), 'manter')
      await fotos(pagina, 'condicional-importar-vendedor-da-aba')
      await pagina.keyboard.press('Enter')
      await toast(pagina, 'Condicional importada na venda.')
      await ateIgual(async () => JSON.parse(await pagina.getByTestId('abas').textContent()), [{ cliente: 2, vendedor: 101, modalidade: 3, itens: [[7011, '2'], [nova, '1']] }])
    })
  },
  async 'list: F5 opens a new consignment on the customer field, Esc closes it on the list; the one created opens its detail'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, sim, '/lista')
      await pagina.locator('.ag-row[row-id="721"]').waitFor()
      await ateIgual(() => pagina.evaluate(() => document.activeElement?.getAttribute('data-filtro')), 'nome_cliente')
      const dialogo = pagina.locator('[data-dialogo="nova-condicional"]')
      await pagina.keyboard.press('F5')
      await dialogo.waitFor()
      await ateIgual(() => focado(pagina), 'cliente')
      await pagina.keyboard.press('Escape')
      await ate(async () => (await dialogo.count()) === 0)
      // Esc spent on the dialog: the list stays
      await pagina.locator('.ag-row[row-id="721"]').waitFor()
      mesmo(await pagina.getByTestId('tela-inicio').count(), 0)
      await pagina.locator('[data-acao="novo"]').click()
      await dialogo.waitFor()
      await ateIgual(() => focado(pagina), 'cliente')
      const busca = dialogo.locator('[data-busca-cliente]')
      await busca.fill('joao pereira')
      await busca.press('Enter')
      await dialogo.locator('[data-resultado-cliente="2"]').press('Enter')
      await ateIgual(() => focado(pagina), 'vendedor')
      const vendedor = dialogo.locator('[data-busca-vendedor]')
      await vendedor.fill('demo')
      await vendedor.press('Enter')
      await dialogo.locator('[data-vendedor-escolhido="101"]').waitFor()
      await pagina.keyboard.press('F6')
      await toast(pagina, 'Condicional criada')
      await pagina.locator('[data-detalhe-condicional="800"]').waitFor()
      igual(JSON.parse(sim.diario.de('/sales/conditional', 'POST')[0].corpo).cliente_id, 2)
      await ateIgual(() => focado(pagina), 'bipe')
    })
  },

  async 'list: "Limpar filtros" puts the company choice back on the current store, in the filter and in the next request'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, sim, '/lista')
      await pagina.locator('.ag-row[row-id="721"]').waitFor()
      const empresas = () => JSON.parse(sim.diario.de('/sales/conditional/list/', 'POST').at(-1).corpo).empresas
      await pagina.locator('[data-acao="avancados"]').click()
      const filtro = pagina.locator('[data-filtro-empresa]')
      await ateIgual(() => filtro.locator('button').first().textContent(), 'Zelvor Centro')
      await ateIgual(empresas, [1])
      await filtro.locator('button').first().click()
      await pagina.locator('[role="listbox"] label', { hasText: 'Zelvor Bairro' }).click()
      await pagina.keyboard.press('Escape')
      await ateIgual(empresas, [1, 2])
      await pagina.locator('[data-acao="limpar"]').click()
      await ateIgual(() => filtro.locator('button').first().textContent(), 'Zelvor Centro')
      await ateIgual(empresas, [1])
    })
  },

  async 'list: Devolver takes the selected row customer pieces, F6 returns them and the list is read again; without a row it is off'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, sim, '/lista')
      await pagina.locator('.ag-row[row-id="721"]').waitFor()
      await ateIgual(() => pagina.evaluate(() => document.activeElement?.getAttribute('data-filtro')), 'nome_cliente')
      const menu = () => pagina.getByRole('menuitem', { name: 'Devolver' })
      await pagina.locator('[data-acao="opcoes"]').click()
      await ateIgual(() => menu().getAttribute('aria-disabled'), 'true')
      await pagina.keyboard.press('Escape')
      await ate(async () => (await menu().count()) === 0)
      // ArrowDown from the name filter selects the first row, 721 of customer 13
      await pagina.locator('[data-filtro="nome_cliente"]').focus()
      await pagina.keyboard.press('ArrowDown')
      await ate(() => pagina.locator('.ag-row-selected[row-id="721"]').count())
      await pagina.locator('[data-acao="opcoes"]').click()
      await ateIgual(() => menu().getAttribute('aria-disabled'), null)
      await menu().click()
      const dialogo = pagina.locator('[data-dialogo="pecas-pendentes"][data-finalidade="devolver"]')
      await dialogo.waitFor()
      await ateIgual(() => dialogo.locator('[data-campo="cliente"]').textContent(), '#000013 — MARIA DA SILVA SANTOS')
      await ateIgual(async () => (await marcadas(pagina)).map(([id]) => id), [3101, 7201, 7202, 7211])
      await ateIgual(() => focado(pagina), 'bipe')
      await fotos(pagina, 'condicional-lista-devolver')
      await bipar(pagina, '4')
      await ateIgual(() => marcadas(pagina), [[3101, '0'], [7201, '0'], [7202, '1'], [7211, '0']])
      const leituras = sim.diario.de('/sales/conditional/list/', 'POST').length
      await pagina.keyboard.press('F6')
      await toast(pagina, 'Devolução concluída (1 condicional)')
      await ateIgual(() => devolucoes(sim), [['720', [[7202, 1]], 200]])
      await ate(async () => (await dialogo.count()) === 0)
      await ate(() => sim.diario.de('/sales/conditional/list/', 'POST').length > leituras)
      // the back office holds the piece as returned
      const peca = sim.dados.condicionais.todos().find((c) => c.id === 720).pecas.find((p) => p.id === 7202)
      igual([peca.quantidade, peca.devolvido], [0, 1000], 'em milésimos')
    })
  },

  async 'list: a row receipt prints on the thermal queue and says so; A4 still opens the PDF'({ pagina, abrir }) {
    const cups = await iniciarCupsDeTeste()
    // Only this case's host prints there; hosts of cases running beside it keep theirs.
    delete process.env.CUPS_SERVER
    try {
      await comTudo(
        pagina,
        async (sim) => {
          await abrirCom(abrir, sim, '/lista', `impressora=${cups.fila}`)
          const botao = pagina.locator('.ag-row[row-id="720"] button[aria-label="Imprimir"]')
          await botao.waitFor()
          await botao.click()
          await pagina.locator('[data-formato="termica"]').getByText('Cupom (Imprimir)').waitFor()
          await fotos(pagina, 'condicional-lista-cupom')
          await pagina.locator('[data-formato="termica"]').click()
          const trabalho = (await cups.proximoTrabalho()).toString('latin1')
          verdade(trabalho.includes('CONDICIONAL N') && trabalho.includes('720'), 'o cupom da condicional 720')
          verdade(trabalho.includes('MARIA DA SILVA SANTOS'), 'o cliente no cupom')
          await toast(pagina, 'Enviado para a impressora.')
          igual(sim.diario.de('/sales/conditional/720/pdf', 'GET').length, 1)
          await botao.click()
          await pagina.locator('[data-formato="a4"]').click()
          await ate(() => sim.diario.de('/sales/conditional/720/pdf', 'GET').length === 2)
          await pagina.getByRole('dialog').getByText('Condicional').first().waitFor()
        },
        { env: { CUPS_SERVER: cups.servidor } },
      )
    } finally {
      await cups.parar()
    }
  },
}
