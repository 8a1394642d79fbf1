// The returns screens and the sale view in Chromium over a test host and the simulator:
// the quote view with its generated sale; a return found by a shared number, filled by
// scanning and typing, recorded and shown as the server's receipt; an overdue sale that
// can still come back; the list that keeps its rows across a visit to a detail; the
// secondary search without a term.
import { deepStrictEqual as igual, strictEqual as mesmo, ok as verdade } from 'node:assert/strict'
import { ate, ateIgual } from '../espera.mjs'
import { fotos } from '../hostDeTeste.mjs'
import { comTudo } from '../comSimulador.mjs'

const abrirCom = async (abrir, pagina, sim, consulta = '') => {
  await abrir(`?sim=${encodeURIComponent(sim.url)}${consulta ? '&' + consulta : ''}`)
  await pagina.waitForFunction(() => window.__pronto === true)
}
const toast = (pagina, texto) => pagina.locator('[data-sonner-toast]').filter({ hasText: texto }).first()
const campoDetalhe = (pagina, campo) => pagina.locator(`[data-campo-detalhe="${campo}"]`)
const quantidade = (pagina, id) => pagina.locator(`[data-quantidade-item="${id}"]`)
const bipar = async (pagina, texto) => {
  const campo = pagina.getByTestId('campo-bipe-devolucao')
  await campo.fill(texto)
  await campo.press('Enter')
}

export const casos = {
  async 'sale view: a quote with its items sold in part, the navigator and the sale it generated'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, pagina, sim, 'venda=504')
      await pagina.getByTestId('abrir-venda').click()
      const dialogo = pagina.locator('[data-dialogo="visualizar-venda"]').first()
      await dialogo.locator('[data-estado-venda="pronto"]').waitFor()
      mesmo(await pagina.getByTestId('titulo-visualizar-venda').first().textContent(), 'Visualizar Orçamento — #504')
      const selos = await dialogo.locator('[data-selo="vendido"]').allTextContents()
      igual(selos, ['Vendido 2 de 5', 'Não vendido'])
      verdade((await dialogo.getByTestId('condicoes').textContent()).includes('PIX R$ 224,40'))
      // Without payments or instalments there is no payment section and no button for it.
      igual(await dialogo.locator('[data-secao-botao]').evaluateAll((b) => b.map((x) => x.getAttribute('data-secao-botao'))), ['cliente', 'itens', 'entrega', 'fiscal'])
      mesmo(await dialogo.locator('[data-secao-botao][data-ativa]').getAttribute('data-secao-botao'), 'cliente')
      await dialogo.locator('[data-secao-botao="fiscal"]').click()
      await ate(async () => (await dialogo.locator('[data-secao-botao][data-ativa]').getAttribute('data-secao-botao')) === 'fiscal')
      await fotos(pagina, 'visualizar-orcamento')
      await dialogo.locator('[data-ver-venda="501"]').click()
      const segunda = pagina.locator('[data-dialogo="visualizar-venda"]').nth(1)
      await segunda.locator('[data-estado-venda="pronto"]').waitFor()
      mesmo(await pagina.getByTestId('titulo-visualizar-venda').nth(1).textContent(), 'Visualizar Venda — #501')
      // The generated sale has payments, instalments and additional data: all sections.
      igual(await segunda.locator('[data-secao-botao]').evaluateAll((b) => b.map((x) => x.getAttribute('data-secao-botao'))), ['cliente', 'itens', 'pagamento', 'entrega', 'fiscal', 'adicionais'])
      verdade((await segunda.locator('[data-campo="adicionais"]').innerText()).includes('Entregar na loja do centro.\nCliente retira no sábado.'))
      await fotos(pagina, 'visualizar-venda')
      // A DAV reprints through the A4 preview of the terminal.
      await segunda.getByRole('button', { name: 'Imprimir' }).click()
      await pagina.getByRole('menuitem', { name: 'A4' }).click()
      await pagina.getByRole('dialog', { name: /00120|120/ }).waitFor()
    })
  },

  async 'new return: a shared number lists both sales; scanning and typing fill the lines; F6 records it and shows the receipt'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, pagina, sim)
      await pagina.getByTestId('abrir-nova').click()
      const dialogo = pagina.locator('[data-dialogo="nova-devolucao"]')
      await ate(async () => (await pagina.evaluate(() => document.activeElement?.id)) === 'numero-venda')
      await pagina.keyboard.press('Enter')
      await dialogo.getByText('Informe o número da venda', { exact: true }).waitFor()
      await pagina.keyboard.type('120')
      await pagina.keyboard.press('Enter')
      await dialogo.locator('[data-passo="resultados"]').waitFor()
      await dialogo.getByText('2 venda(s) encontrada(s) — toque para devolver').waitFor()
      await fotos(pagina, 'nova-devolucao-resultados')
      await dialogo.locator('[data-resultado-venda="501"]').click()
      await pagina.getByTestId('tela-nova-devolucao').waitFor()
      await ate(async () => (await pagina.evaluate(() => document.activeElement?.getAttribute('data-testid'))) === 'campo-bipe-devolucao')
      verdade((await pagina.getByTestId('prazo-devolucao').textContent()).includes('30 dias'))
      verdade((await pagina.getByTestId('prazo-devolucao').textContent()).includes('no prazo · até'))
      // The shirt's own GTIN is on two lines (2 blue, 1 black): 3 fill both.
      await bipar(pagina, '3*7891234567895')
      await ate(async () => (await quantidade(pagina, 5011).inputValue()) === '2' && (await quantidade(pagina, 5012).inputValue()) === '1')
      await ate(async () => (await pagina.evaluate(() => document.activeElement?.getAttribute('data-testid'))) === 'campo-bipe-devolucao')
      mesmo(await pagina.getByTestId('campo-bipe-devolucao').inputValue(), '')
      await bipar(pagina, '7891234500014')
      await toast(pagina, 'Sem saldo disponível para devolver esse item').waitFor()
      await bipar(pagina, '999')
      await toast(pagina, 'Produto não está nesta venda').waitFor()
      mesmo(await pagina.getByTestId('campo-bipe-devolucao').inputValue(), '999')
      // A miss leaves the operator where they went next, even before the next frame.
      const focoDepois = await pagina.evaluate(async () => {
        const bipe = document.querySelector('[data-testid="campo-bipe-devolucao"]')
        bipe.focus()
        bipe.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true }))
        document.querySelector('[data-quantidade-item="5013"]').focus()
        await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))
        return document.activeElement?.getAttribute('data-quantidade-item')
      })
      mesmo(focoDepois, '5013')
      await pagina.getByTestId('campo-bipe-devolucao').focus()
      await pagina.keyboard.press('Escape')
      await ate(async () => (await pagina.getByTestId('campo-bipe-devolucao').inputValue()) === '')
      verdade(await pagina.getByTestId('tela-nova-devolucao').isVisible())
      // Typing 5 where 1 is left keeps 1; letters keep 0.
      await quantidade(pagina, 5013).fill('5')
      await ate(async () => (await quantidade(pagina, 5013).inputValue()) === '1')
      await quantidade(pagina, 5013).fill('ab')
      await ateIgual(() => quantidade(pagina, 5013).inputValue(), '0')
      await ate(async () => (await pagina.locator('[data-campo="valor-devolver"]').textContent()) === 'R$ 119,70')
      mesmo(await pagina.locator('[data-campo="pecas"]').textContent(), '3 peças')
      await pagina.getByTestId('obs-devolucao').fill('Troca por defeito')
      await fotos(pagina, 'nova-devolucao')
      await pagina.keyboard.press('F6')
      await toast(pagina, 'Devolução criada com sucesso').waitFor()
      await pagina.getByRole('dialog', { name: 'Comprovante' }).waitFor()
      const [pedido] = sim.diario.de('/sales/devolution', 'POST')
      igual(JSON.parse(pedido.corpo), { venda_id: 501, empresa_id: 1, obs: 'Troca por defeito', itens: [{ venda_item_id: 5011, quantidade: '2' }, { venda_item_id: 5012, quantidade: '1' }] })
      mesmo(sim.diario.de('/sales/devolution/9/pdf').at(-1).cabecalhos['kind-report'], 'cupom')
      await pagina.keyboard.press('Escape')
      await pagina.locator('[data-ver-devolucao="9"]').waitFor()
    })
  },

  async 'new return: a sale 31 days old with a 30-day term is overdue by a day and can still come back'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, pagina, sim, 'rota=/devolucao/nova/503')
      await pagina.getByTestId('tela-nova-devolucao').waitFor()
      const prazo = await pagina.locator('[data-selo="prazo"]').textContent()
      verdade(/^prazo vencido há 1 dia\(s\) · era até \d\d\/\d\d\/\d{4}$/.test(prazo), prazo)
      verdade(await pagina.getByRole('button', { name: /Devolver \(0\)/ }).isDisabled())
      await bipar(pagina, '2*3')
      await ate(async () => (await quantidade(pagina, 5031).inputValue()) === '2')
      await pagina.getByRole('button', { name: /Devolver \(2\)/ }).click()
      await toast(pagina, 'Devolução criada com sucesso').waitFor()
      await ate(() => sim.diario.de('/sales/devolution', 'POST').length === 1)
    })
  },

  async 'list: an ID disables the other filters; a visited return comes back to the same rows without a new request'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, pagina, sim, 'rota=/devolucao')
      // The first load waits for the return stores: the current one is chosen by itself.
      await ate(() => sim.diario.de('/sales/devolution/list').length === 1)
      const corpo = JSON.parse(sim.diario.de('/sales/devolution/list')[0].corpo)
      mesmo(corpo.ativo, true)
      igual(corpo.empresa_devolucao, [1])
      verdade(typeof corpo.emissao_inicial === 'string')
      // This week holds return 8 (two days ago) unless the week started yesterday.
      await pagina.getByRole('button', { name: 'Limpar filtros' }).waitFor()
      await pagina.locator('[data-filtro="id"]').fill('7')
      await pagina.locator('[data-filtro="id"]').press('Enter')
      await pagina.locator('[data-ver-devolucao="7"]').waitFor()
      verdade(await pagina.locator('[data-filtro="n_cliente"]').isDisabled())
      const pedidos = sim.diario.de('/sales/devolution/list').length
      igual(JSON.parse(sim.diario.de('/sales/devolution/list').at(-1).corpo), { id: 7, length: 75 })
      await fotos(pagina, 'lista-devolucoes')
      await pagina.locator('[data-ver-devolucao="7"]').click()
      await pagina.getByTestId('detalhe-devolucao').waitFor()
      verdade((await campoDetalhe(pagina, 'vendaOrigem').textContent()).includes('00100095'))
      await pagina.getByTestId('vale-da-devolucao').getByText('Nº 000042').waitFor()
      await fotos(pagina, 'detalhe-devolucao')
      await pagina.locator('[data-acao="fechar-detalhe"]').click()
      await pagina.locator('[data-ver-devolucao="7"]').waitFor()
      mesmo(await pagina.locator('[data-filtro="id"]').inputValue(), '7')
      await new Promise((ok) => setTimeout(ok, 700))
      mesmo(sim.diario.de('/sales/devolution/list').length, pedidos)
    })
  },

  async "detail: a return made in another store marks the sale's company"({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, pagina, sim, 'rota=/devolucao/8')
      await pagina.getByTestId('detalhe-devolucao').waitFor()
      mesmo(await campoDetalhe(pagina, 'empresaVenda').getAttribute('data-marcado'), '')
      verdade((await campoDetalhe(pagina, 'empresaVenda').textContent()).includes('Zelvor Bairro'))
      mesmo(await campoDetalhe(pagina, 'empresaDevolucao').getAttribute('data-marcado'), null)
      mesmo(await pagina.getByTestId('vale-da-devolucao').count(), 0)
      await ate(async () => (await campoDetalhe(pagina, 'prazo').count()) === 1)
      verdade((await campoDetalhe(pagina, 'prazo').textContent()).includes('feita no prazo'))
      verdade((await pagina.getByTestId('itens-detalhe-devolucao').textContent()).includes('0,5 KG'))
    })
  },

  async 'secondary search without a term starts with this week and finds nothing older'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, pagina, sim, 'semPrazo=1&rota=/devolucao/nova/501')
      await pagina.getByTestId('tela-nova-devolucao').waitFor()
      mesmo(await pagina.getByTestId('prazo-devolucao').count(), 0)
      await pagina.evaluate(() => window.__irPara('/'))
      await pagina.getByTestId('abrir-nova').click()
      const dialogo = pagina.locator('[data-dialogo="nova-devolucao"]')
      await dialogo.locator('[data-acao="busca-secundaria"]').click()
      await ate(async () => (await pagina.evaluate(() => document.activeElement?.id)) === 'produto-venda')
      verdade((await dialogo.locator('[data-passo="busca"]').textContent()).includes('Esta Semana'))
      await fotos(pagina, 'nova-devolucao-busca')
      await pagina.keyboard.type('caneca')
      await pagina.keyboard.press('Enter')
      await dialogo.locator('[data-passo="resultados"]').waitFor()
      const corpo = JSON.parse(sim.diario.de('/sales/devolution/discover-sale').at(-1).corpo)
      mesmo(corpo.produto_descricao, 'caneca')
      igual(corpo.empresas, [1])
      verdade(corpo.data_emissao_inicial <= new Date().toISOString().slice(0, 10))
    })
  },
}
