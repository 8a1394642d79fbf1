// The customer history and the title and settlement details in Chromium over a test host
// and the simulator: the tabs a person gets, periods per tab, the product filter, the
// fiscal print, the totals row, the quote and consignment columns, the settled titles'
// print formats, the column layout written only when the operator changed it, the title
// dialog (situation, countdown, reversed movements, boleto) and the settlement dialog
// (origin row, correction column, compensation day) of receivables and payables.
import { deepStrictEqual as igual, strictEqual as mesmo, ok as verdade } from 'node:assert/strict'
import { iniciarSimulador } from '../../../tools/simulador/simulador.mjs'
import { ate, ateIgual } from '../espera.mjs'
import { comHost, fotos } from '../hostDeTeste.mjs'

async function comTudo(pagina, fn) {
  const sim = await iniciarSimulador({ porta: 0 })
  try {
    await comHost(pagina, () => fn(sim))
  } finally {
    await sim.parar()
  }
}
const abrirCom = (abrir, sim, consulta) => abrir(`?sim=${encodeURIComponent(sim.url)}&${consulta}`)
const grade = (pagina, aba) => pagina.locator(`[data-grade-aba="${aba}"]`)
/** The shown cells of each data row, in row order, from the centre and pinned parts. */
const linhas = (pagina, aba) =>
  grade(pagina, aba).evaluate((g) => {
    const porIndice = new Map()
    for (const r of g.querySelectorAll('.ag-row')) {
      if (r.getAttribute('row-id') === 'rodape') continue
      const i = Number(r.getAttribute('row-index'))
      const celulas = [...r.querySelectorAll('.ag-cell')].map((c) => [c.getAttribute('col-id'), c.textContent.trim()])
      porIndice.set(i, { ...(porIndice.get(i) ?? {}), ...Object.fromEntries(celulas) })
    }
    return [...porIndice.entries()].sort((a, b) => a[0] - b[0]).map(([, v]) => v)
  })
const rodape = (pagina, aba) => grade(pagina, aba).locator('.ag-row[row-id="rodape"]').first().textContent()
const pedidos = (sim, caminho) => sim.diario.de(caminho, 'POST').map((e) => JSON.parse(e.corpo || '{}'))
const aba = (pagina, chave) => pagina.locator(`[data-aba="${chave}"]`).click()
const periodo = async (pagina, preset) => {
  await pagina.locator('[data-historico-periodo] [data-filtro-periodo]').click()
  await pagina.locator(`[data-preset-periodo="${preset}"]`).click()
}
const toast = (pagina, texto) => pagina.locator('[data-sonner-toast]', { hasText: texto }).first().waitFor()
const celula = (pagina, aba, linha, coluna) => grade(pagina, aba).locator(`.ag-row[row-index="${linha}"] [col-id="${coluna}"]`).first()

export const casos = {
  async 'person 1 gets only sales and returns; the others all seven tabs'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, sim, 'pessoa=1&nome=CONSUMIDOR')
      await grade(pagina, 'vendas').waitFor()
      igual(await pagina.locator('[data-aba]').evaluateAll((b) => b.map((x) => x.getAttribute('data-aba'))), ['vendas', 'devolucao'])
      await abrirCom(abrir, sim, 'pessoa=2')
      await grade(pagina, 'vendas').locator('.ag-row').first().waitFor()
      mesmo(await pagina.locator('[data-aba]').count(), 7)
    })
  },

  async 'sales: the rows and totals; no period warns and asks nothing; the product goes trimmed and only when it changed'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, sim, 'pessoa=2')
      await ateIgual(async () => (await linhas(pagina, 'vendas')).map((l) => l.id), ['5103', '5101', '5102'])
      const [primeira] = await linhas(pagina, 'vendas')
      mesmo(primeira.documento, '000517')
      mesmo((await linhas(pagina, 'vendas'))[1].documento, '1/000481')
      mesmo(await rodape(pagina, 'vendas').then((t) => t.includes('3 registros') && t.includes('R$ 574,80')), true)
      mesmo(pedidos(sim, '/relationship/person/2/sales').length, 1)
      // the fiscal mark and its tooltip
      mesmo(await celula(pagina, 'vendas', 1, 'id').locator('[data-marca-fiscal]').getAttribute('title'), 'Status: AUTORIZADA | ID: 5512')

      await periodo(pagina, 'none')
      await toast(pagina, 'Informe a data inicial para listar as vendas')
      await ateIgual(() => grade(pagina, 'vendas').getAttribute('data-linhas'), '0')
      mesmo(pedidos(sim, '/relationship/person/2/sales').length, 1)
      mesmo(await grade(pagina, 'vendas').locator('.ag-row[row-id="rodape"]').count(), 0)

      await periodo(pagina, 'ultimos_3_meses')
      await ateIgual(() => pedidos(sim, '/relationship/person/2/sales').length, 2)
      const campo = pagina.locator('[data-historico-produto]')
      await campo.fill('  camiseta  ')
      await campo.press('Enter')
      await ateIgual(async () => (await linhas(pagina, 'vendas')).map((l) => l.id), ['5101'])
      igual(pedidos(sim, '/relationship/person/2/sales')[2].produto, 'camiseta')
      // the same text, trimmed, applied again: nothing is asked
      await campo.fill('camiseta ')
      await campo.blur()
      await campo.press('Enter')
      await pagina.locator('[data-historico-atualizar]').click()
      await ateIgual(() => pedidos(sim, '/relationship/person/2/sales').length, 4)
      igual(pedidos(sim, '/relationship/person/2/sales')[3].produto, 'camiseta')
    })
  },

  async 'open titles: no period by default; a period chosen there is forgotten when the tab is left and shown again'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, sim, 'pessoa=2')
      await grade(pagina, 'vendas').locator('.ag-row').first().waitFor()
      await aba(pagina, 'aberto')
      await ateIgual(async () => (await linhas(pagina, 'aberto')).map((l) => [l.documento, l.parcela, l.dias_atraso]), [
        ['000502', '1/3', '40 d'],
        ['000502', '2/3', '10 d'],
        ['000502', '3/3', '—'],
      ])
      const corpo = () => pedidos(sim, '/relationship/person/2/bills')
      igual(corpo()[0], { status: 'A', tipo_conta: 'C', empresas: [1] })
      await periodo(pagina, 'este_mes')
      await ateIgual(() => corpo().length, 2)
      verdade('vencimento_inicial' in corpo()[1])
      await aba(pagina, 'vendas')
      await aba(pagina, 'aberto')
      await ateIgual(() => corpo().length, 3)
      igual(corpo()[2], { status: 'A', tipo_conta: 'C', empresas: [1] })
      mesmo(await pagina.locator('[data-historico-periodo] [data-filtro-periodo]').textContent(), 'Não informada')
    })
  },

  async 'the fiscal print: offered for an authorised sale with its id, not for a rejected one; it opens the DANFE'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, sim, 'pessoa=2')
      await celula(pagina, 'vendas', 2, 'n_unidade').click()
      await pagina.locator('[data-historico-opcoes]').click()
      await pagina.locator('[data-opcao="csv"]').waitFor()
      mesmo(await pagina.locator('[data-opcao="fiscal"]').count(), 0)
      await pagina.keyboard.press('Escape')
      await celula(pagina, 'vendas', 1, 'n_unidade').click()
      await pagina.locator('[data-historico-opcoes]').click()
      await pagina.locator('[data-opcao="fiscal"]').click()
      await pagina.locator('[data-visualizador-pdf] iframe').waitFor()
      mesmo(await pagina.locator('[data-visualizador-pdf] h2').textContent(), 'Vendas — JOAO PEREIRA LIMA')
      const [danfe] = sim.diario.de('/sales/order/5512/pdf', 'GET')
      igual([danfe.cabecalhos.modelo, danfe.cabecalhos['kind-report']], ['danfe', 'pdf'])
    })
  },

  async 'quotes: the situation badges; a won quote cannot be converted; the conversion hands the id and the document over'({ pagina, abrir, eventos }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, sim, 'pessoa=2&converter=1')
      await grade(pagina, 'vendas').locator('.ag-row').first().waitFor()
      await aba(pagina, 'orcamento')
      await ateIgual(async () => (await linhas(pagina, 'orcamento')).map((l) => [l.id, l.situacao]), [
        ['5113', 'Aberto'],
        ['5112', 'Ganho'],
        ['5111', 'Vencido'],
        ['5114', 'Cancelado'],
      ])
      mesmo(await celula(pagina, 'orcamento', 1, 'acoes').locator('[data-acao="converter"]').isDisabled(), true)
      mesmo(await celula(pagina, 'orcamento', 1, 'acoes').locator('span[title]:has([data-acao="converter"])').getAttribute('title'), 'Orçamento já convertido')
      await celula(pagina, 'orcamento', 0, 'acoes').locator('[data-acao="converter"]').click()
      await ateIgual(eventos, [{ converter: 5113, doc: '9/000033' }])
      // the situation filter goes as it is chosen
      await pagina.locator('[data-historico-situacao]').click()
      await pagina.getByRole('option', { name: 'Expirados' }).click()
      await ateIgual(async () => (await linhas(pagina, 'orcamento')).map((l) => l.id), ['5111'])
      igual(pedidos(sim, '/relationship/person/2/sales').at(-1).situacao_orcamento, ['expirado'])
      // quotes have no list PDF
      await pagina.locator('[data-historico-opcoes]').click()
      await pagina.locator('[data-opcao="csv"]').waitFor()
      mesmo(await pagina.locator('[data-opcao="pdf"]').count(), 0)
    })
  },

  async 'consignments: kinds 1 and 2 are asked; "%" and the summary; the pending-items PDF with its choices'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, sim, 'pessoa=2')
      await grade(pagina, 'vendas').locator('.ag-row').first().waitFor()
      await aba(pagina, 'condicional')
      // every column on screen: the grid draws only the columns in view
      await pagina.setViewportSize({ width: 1920, height: 1080 })
      await ateIgual(async () => (await linhas(pagina, 'condicional')).map((l) => [l.id, l.aproveitamento, l.atraso]), [
        ['701', '—', '1 d em atraso'],
        ['702', '66,7%', '—'],
        ['703', '100%', '—'],
      ])
      igual(pedidos(sim, '/relationship/person/2/consigned')[0].tipo_operacao, [1, 2])
      mesmo(await pagina.locator('[data-resumo="enviado"]').textContent(), 'R$ 690,00')
      igual(await pagina.locator('[data-parte-percentual]').allTextContents(), ['34,8%', '14,5%', '50,7%'])
      await pagina.locator('[data-analise-pendentes]').click()
      await pagina.locator('[data-dialogo-pendencias]').getByText('Cliente: JOAO PEREIRA LIMA').waitFor()
      await pagina.getByLabel('Incluir itens devolvidos').click()
      await pagina.locator('[data-gerar-pendencias]').click()
      await pagina.locator('[data-visualizador-pdf] iframe').waitFor()
      const [pdf] = sim.diario.de('/sales/conditional/client/2/pendencias/pdf', 'GET')
      igual([pdf.cabecalhos['incluir-devolvidos'], pdf.cabecalhos['incluir-faturados']], ['true', undefined])
    })
  },

  async 'settled titles, consignments and returns offer the thermal receipt; the thermal choice reads that record'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      const casos = [
        { pessoa: 2, chave: 'liquidadas', menu: ['A4', 'Cupom (Imprimir)'], pedido: '/finance/bill/credit/7001/paid' },
        { pessoa: 2, chave: 'condicional', menu: ['A4', 'Cupom (PDF)', 'Cupom (Imprimir)'], pedido: '/sales/conditional/701/pdf' },
        { pessoa: 9, chave: 'devolucao', menu: ['A4', 'Cupom (PDF)', 'Cupom (Imprimir)'], pedido: '/sales/devolution/7', preset: 'none' },
      ]
      for (const c of casos) {
        await abrirCom(abrir, sim, `pessoa=${c.pessoa}`)
        await grade(pagina, 'vendas').waitFor()
        await aba(pagina, c.chave)
        if (c.preset) await periodo(pagina, c.preset)
        await grade(pagina, c.chave).locator('.ag-row[row-index="0"]').first().waitFor()
        const antes = sim.diario.de(c.pedido, 'GET').length
        await celula(pagina, c.chave, 0, 'acoes').getByRole('button', { name: 'Imprimir' }).click()
        igual(await pagina.getByRole('menuitem').allTextContents(), c.menu, c.chave)
        await pagina.getByRole('menuitem', { name: 'Cupom (Imprimir)' }).click()
        await ateIgual(() => sim.diario.de(c.pedido, 'GET').length, antes + 1)
        if (c.chave === 'liquidadas') mesmo(sim.diario.de(c.pedido, 'GET')[0].cabecalhos.versao, 'v2')
        // no printer on this page's terminal: the print service says so
        await toast(pagina, 'Nenhuma')
      }
    })
  },

  async 'column layout: hidden in the configuration, found hidden on the next opening; a move is written on closing; the grid alone writes nothing'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, sim, 'pessoa=2')
      await grade(pagina, 'vendas').locator('.ag-row').first().waitFor()
      // the grid adapting to the window is not the operator's doing
      await pagina.setViewportSize({ width: 1100, height: 760 })
      await pagina.keyboard.press('Escape')
      await pagina.locator('[data-testid="abrir-historico"]').waitFor()
      await ateIgual(() => sim.diario.de('/relationship/user/preference/config', 'POST').length, 0)

      await pagina.locator('[data-testid="abrir-historico"]').click()
      await grade(pagina, 'vendas').locator('.ag-row').first().waitFor()
      await pagina.locator('[data-historico-opcoes]').click()
      await pagina.locator('[data-opcao="colunas"]').click()
      const dialogo = pagina.locator('[data-testid="dialogo-config-grade"]')
      await dialogo.getByRole('switch', { name: 'Prazo' }).click()
      await dialogo.locator('[data-testid="salvar-config"]').click()
      await toast(pagina, 'Configuração salva com sucesso!')
      await ateIgual(() => grade(pagina, 'vendas').locator('.ag-header-cell[col-id="n_prazo"]').count(), 0)
      await pagina.locator('[data-historico-cabecalho] button[title="Voltar"]').click()
      await ateIgual(() => sim.diario.de('/relationship/user/preference/config', 'POST').length, 1)
      const salvo = JSON.parse(sim.diario.de('/relationship/user/preference/config', 'POST')[0].corpo)
      mesmo(salvo.gridName, 'histPessoaVendas')
      mesmo(salvo.config.itens[0].ativas.Prazo, false)
      mesmo(salvo.config.itens[0].ativas['Venda (id)'], true)

      // a fresh page reads the layout from the back office
      await abrirCom(abrir, sim, 'pessoa=2')
      await grade(pagina, 'vendas').locator('.ag-row').first().waitFor()
      mesmo(await grade(pagina, 'vendas').locator('.ag-header-cell[col-id="n_prazo"]').count(), 0)
      // dragging a column is the operator's change: written when the history closes
      const de = await grade(pagina, 'vendas').locator('.ag-header-cell[col-id="n_vendedor"]').boundingBox()
      const para = await grade(pagina, 'vendas').locator('.ag-header-cell[col-id="id"]').boundingBox()
      await pagina.mouse.move(de.x + 20, de.y + de.height / 2)
      await pagina.mouse.down()
      for (let i = 1; i <= 12; i++) await pagina.mouse.move(de.x + 20 - ((de.x - para.x) * i) / 12, de.y + de.height / 2)
      // the columns move while the drag lasts: the column already stands first when the
      // button comes up, and the drop itself then moves nothing; the move is still the operator's
      await ateIgual(async () => (await grade(pagina, 'vendas').locator('.ag-header-cell').first().getAttribute('col-id')), 'n_vendedor')
      // The grid hands its events over on a zero-delay timer; a key pressed at once may run
      // first (Chromium puts input ahead of timers). Those timers are held back here until
      // the Escape has closed the history, so the close always comes before the grid's events.
      await pagina.evaluate(() => {
        const original = window.setTimeout
        const retidos = []
        window.setTimeout = (f, ms, ...a) => (ms ? original(f, ms, ...a) : (retidos.push(() => f(...a)), 0))
        window.__soltarTemporizadores = () => {
          window.setTimeout = original
          for (const f of retidos) f()
        }
      })
      await pagina.mouse.up()
      await pagina.keyboard.press('Escape')
      await pagina.locator('[data-testid="abrir-historico"]').waitFor()
      await pagina.evaluate(() => window.__soltarTemporizadores())
      await ateIgual(() => pagina.locator('.ag-dnd-ghost').count(), 0)
      await ateIgual(() => sim.diario.de('/relationship/user/preference/config', 'POST').length, 2)
      const ordem = JSON.parse(sim.diario.de('/relationship/user/preference/config', 'POST')[1].corpo).config.itens[1].ordem
      mesmo(ordem[0].colId, 'n_vendedor')
      mesmo(ordem.find((c) => c.colId === 'n_prazo').hide, true)
    })
  },

  async 'a language switch renames the open grid headers at once and keeps their sort'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, sim, 'pessoa=2')
      await ateIgual(async () => (await linhas(pagina, 'vendas')).map((l) => l.id), ['5103', '5101', '5102'])
      const cabecalho = (coluna) => grade(pagina, 'vendas').locator(`.ag-header-cell[col-id="${coluna}"] .ag-header-cell-text`).textContent()
      mesmo(await cabecalho('data_emissao'), 'Emissão')
      await grade(pagina, 'vendas').locator('.ag-header-cell[col-id="total_nota"] .ag-header-cell-label').click()
      const ordenadas = ['5101', '5102', '5103']
      await ateIgual(async () => (await linhas(pagina, 'vendas')).map((l) => l.id), ordenadas)
      await pagina.evaluate(() => window.__idioma('en'))
      await ateIgual(() => cabecalho('data_emissao'), 'Issued')
      mesmo(await cabecalho('total_nota'), 'Total')
      mesmo(await grade(pagina, 'vendas').locator('.ag-header-cell[col-id="total_nota"]').getAttribute('aria-sort'), 'ascending')
      igual((await linhas(pagina, 'vendas')).map((l) => l.id), ordenadas)
      await pagina.evaluate(() => window.__idioma('pt-BR'))
      await ateIgual(() => cabecalho('data_emissao'), 'Emissão')
    })
  },

  async 'title of a receivable: partial, overdue countdown, charges left out, reversed movements on request, boleto; its settlement does not open it again'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, sim, 'pessoa=2')
      await grade(pagina, 'vendas').locator('.ag-row').first().waitFor()
      await aba(pagina, 'aberto')
      await celula(pagina, 'aberto', 0, 'acoes').locator('[data-acao="ver"]').click()
      const d = pagina.locator('[data-dialogo="titulo"]')
      await d.locator('[data-etiqueta="situacao"]').waitFor()
      igual(await d.locator('[data-etiqueta="situacao"], [data-etiqueta="tipo"]').allTextContents(), ['Parcial', 'A receber'])
      mesmo(await d.locator('[data-cartao="saldo"] [data-valor]').textContent(), 'R$ 66,67')
      mesmo(await d.locator('[data-cartao="saldo"] [data-sub]').textContent(), 'sem correção/juros até novo pagamento')
      mesmo(await d.locator('[data-cartao="vencimento"] [data-sub]').textContent(), 'vencido há 40 dias')
      mesmo(await d.locator('[data-cartao="pago"] [data-valor]').textContent(), 'R$ 50,00')
      igual(await d.locator('[data-aba-detalhe]').allTextContents(), ['Dados', 'Baixas (3)', 'Extrato (1)', 'Anexos (1)'])
      await d.locator('[data-secao="boleto"]').getByText('Registrado').waitFor()
      await fotos(pagina, 'historico-titulo')
      await d.locator('[data-aba-detalhe="extrato"]').click()
      await ateIgual(() => d.locator('[data-movimento]').count(), 1)
      await d.locator('[data-alternar-estornadas]', { hasText: 'Ver baixas estornadas (2)' }).click()
      await ateIgual(() => d.locator('[data-movimento]').count(), 3)
      mesmo(await d.locator('[data-movimento="7002"]').getAttribute('class').then((c) => c.includes('line-through')), true)
      mesmo(await d.locator('[data-movimento="7002"]').getByRole('button', { name: 'Imprimir' }).count(), 0)
      await d.locator('[data-alternar-estornadas]', { hasText: 'Ocultar estornadas' }).waitFor()
      // the statement as PDF
      await d.locator('[data-extrato-pdf]').click()
      await pagina.locator('[data-visualizador-pdf] iframe').waitFor()
      mesmo(sim.diario.de('/finance/bill/9001/statement', 'GET').at(-1).cabecalhos['kind-report'], 'pdf')
      await pagina.keyboard.press('Escape')
      await ateIgual(() => pagina.locator('[data-visualizador-pdf]').count(), 0)
      // its settlement: the title it came from does not open again
      await d.locator('[data-aba-detalhe="baixas"]').click()
      await d.locator('[data-baixa="7001"]').click()
      const b = pagina.locator('[data-dialogo="baixa"]')
      await b.locator('[data-etiqueta="ativa"]').waitFor()
      await b.locator('[data-aba-detalhe="titulos"]').click()
      mesmo(await b.locator('[data-titulo-liquidado="9001"]').getAttribute('data-abre'), '0')
      // settled and compensated the same day, at different times: no compensation line
      mesmo(await b.locator('[data-cartao="quitacao"] [data-sub]').count(), 0)
    })
  },

  async 'a settlement of two titles: both open, the correction column shows, a later compensation day is told'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, sim, 'pessoa=2')
      await grade(pagina, 'vendas').locator('.ag-row').first().waitFor()
      await aba(pagina, 'liquidadas')
      await celula(pagina, 'liquidadas', 1, 'acoes').locator('[data-acao="ver"]').click()
      const b = pagina.locator('[data-dialogo="baixa"]')
      await b.locator('[data-cartao="quitacao"] [data-sub]').waitFor()
      verdade((await b.locator('[data-cartao="quitacao"] [data-sub]').textContent()).startsWith('Data Compensação'))
      mesmo(await b.locator('[data-cartao="encargos"] [data-valor]').textContent(), 'R$ 4,80')
      mesmo(await b.locator('[data-cartao="encargos"] [data-sub]').textContent(), 'juros + multa + correção')
      await b.locator('[data-aba-detalhe="titulos"]').click()
      await b.locator('[data-coluna-correcao]').waitFor()
      igual(await b.locator('[data-titulo-liquidado]').evaluateAll((r) => r.map((x) => x.getAttribute('data-abre'))), ['1', '1'])
      await fotos(pagina, 'historico-baixa')
      await b.locator('[data-titulo-liquidado="9005"]').click()
      const t = pagina.locator('[data-dialogo="titulo"][data-titulo-id="9005"]')
      await t.locator('[data-etiqueta="situacao"]', { hasText: 'Liquidado' }).waitFor()
      // settled: no countdown, the settlement day instead
      verdade((await t.locator('[data-cartao="vencimento"] [data-sub]').textContent()).startsWith('quitado em'))
    })
  },

  async 'the origin of a title from a sale opens the sale view; without the sale id "Ver venda" is disabled'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, sim, 'titulo=9004')
      const d = pagina.locator('[data-dialogo="titulo"]')
      await d.locator('[data-secao="origem"]').waitFor()
      verdade(await d.locator('[data-secao="origem"] [data-ver-venda=""] button').isDisabled())
      await d.locator('[data-secao="origem"] [data-ver-venda=""]').focus()
      await pagina.getByRole('tooltip').filter({ hasText: 'Sem vínculo com o documento de origem' }).waitFor()
      await abrirCom(abrir, sim, 'titulo=9001')
      await d.locator('[data-secao="origem"] [data-ver-venda="5102"]').click()
      await pagina.locator('[data-dialogo="visualizar-venda"] [data-estado-venda="pronto"]').waitFor()
      verdade((await pagina.getByTestId('titulo-visualizar-venda').textContent()).endsWith('#5102'))
    })
  },

  async 'a payable title reads and prints its settlements through the payable endpoints and shows no boleto'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, sim, 'titulo=9101')
      const d = pagina.locator('[data-dialogo="titulo"]')
      await d.locator('[data-etiqueta="tipo"]', { hasText: 'A pagar' }).waitFor()
      mesmo(await d.locator('[data-secao="boleto"]').count(), 0)
      await d.locator('[data-aba-detalhe="baixas"]').click()
      await d.locator('[data-baixa="7101"]').getByRole('button', { name: 'Imprimir' }).click()
      await pagina.getByRole('menuitem', { name: 'A4' }).click()
      await pagina.locator('[data-visualizador-pdf] iframe').waitFor()
      const [pdf] = sim.diario.de('/finance/bill/debit/7101/paid', 'GET')
      igual([pdf.cabecalhos['kind-report'], pdf.cabecalhos['modelo-impressao']], ['pdf', 'a4'])
      await pagina.keyboard.press('Escape')
      await ateIgual(() => pagina.locator('[data-visualizador-pdf]').count(), 0)
      await d.locator('[data-baixa="7101"]').click()
      await pagina.locator('[data-dialogo="baixa"] [data-etiqueta="tipo"]', { hasText: 'Pagamento' }).waitFor()
      mesmo(sim.diario.de('/finance/bill/debit/7101/paid', 'GET').length, 2)
      mesmo(sim.diario.de('/finance/bill/credit/7101/paid', 'GET').length, 0)
    })
  },

  async 'a sale, a quote and a return open their own view from the row, by Enter or the view button'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      const casos = [
        { pessoa: 2, chave: 'vendas', por: 'enter', dialogo: 'visualizar-venda', pedido: '/sales/order/5103/pdf' },
        { pessoa: 2, chave: 'orcamento', por: 'botao', dialogo: 'visualizar-venda', pedido: '/sales/order/5113/pdf' },
        // this customer's return is older than the tab's default period
        { pessoa: 9, chave: 'devolucao', por: 'enter', dialogo: 'detalhe-devolucao', pedido: '/sales/devolution/7', preset: 'none' },
      ]
      for (const c of casos) {
        await abrirCom(abrir, sim, `pessoa=${c.pessoa}`)
        await grade(pagina, 'vendas').waitFor()
        if (c.chave !== 'vendas') await aba(pagina, c.chave)
        if (c.preset) await periodo(pagina, c.preset)
        await grade(pagina, c.chave).locator('.ag-row[row-index="0"]').first().waitFor()
        if (c.por === 'enter') {
          await celula(pagina, c.chave, 0, c.chave === 'devolucao' ? 'id' : 'data_emissao').click()
          await pagina.keyboard.press('Enter')
        } else {
          await celula(pagina, c.chave, 0, 'acoes').locator('[data-acao="ver"]').click()
        }
        const d = pagina.locator(`[data-dialogo="${c.dialogo}"]`)
        await d.waitFor()
        await ate(() => sim.diario.de(c.pedido, "GET").length > 0)
        await pagina.keyboard.press('Escape')
        await d.waitFor({ state: 'detached' })
        // the history stays open under the closed view
        await grade(pagina, c.chave).waitFor()
      }
    })
  },

  async 'a look at every tab'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, sim, 'pessoa=2&trocar=1&converter=1')
      for (const chave of ['vendas', 'orcamento', 'condicional', 'aberto', 'liquidadas', 'devolucao', 'vale_credito']) {
        await aba(pagina, chave)
        // the returns belong to the returns area's book, which holds none of this customer's
        await grade(pagina, chave).locator(chave === 'devolucao' ? '.ag-overlay-no-rows-center, .ag-overlay' : '.ag-row').first().waitFor()
        await fotos(pagina, `historico-${chave}`)
      }
    })
  },
}
