// The sale's cost and the item history in Chromium over a test host and the simulator:
// profit, margin bars and markup of stored lines; the history's scopes, its product-code
// question, the customer badge, the footer, and opening a sale from a row.
import { deepStrictEqual as igual, strictEqual as mesmo, ok as verdade } from 'node:assert/strict'
import { ate, ateIgual } from '../espera.mjs'
import { fotos } from '../hostDeTeste.mjs'
import { comTudo } from '../comSimulador.mjs'

const abrirCom = (abrir, sim, consulta) => abrir(`?sim=${encodeURIComponent(sim.url)}&${consulta}`)
const celulas = (loc) => loc.evaluateAll((trs) => trs.map((tr) => [...tr.querySelectorAll('td')].map((td) => td.textContent.trim())))
const corpos = (sim) => sim.diario.de('/sales/order/item/historic').map((p) => JSON.parse(p.corpo))

export const casos = {
  async 'cost of the operation: lines by description, a loss in red, cost 0 without markup, the totals'({ pagina, abrir, eventos }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, sim, 'custo=501')
      const d = pagina.getByTestId('dialogo-custo-operacao')
      await d.locator('[data-linha-custo]').first().waitFor()
      igual(await celulas(d.locator('[data-linha-custo]')), [
        ['1Camiseta básica', 'R$ 39,90', 'R$ 18,40', 'R$ 21,50', '53,9%', '116,8%'],
        ['3Caneca esmaltada', 'R$ 20,00', 'R$ 25,00', 'R$ -5,00', '-25,0%', '-20,0%'],
        ['4Kit café da manhã', 'R$ 25,00', 'R$ 0,00', 'R$ 25,00', '100,0%', '—'],
        ['2Queijo minas', 'R$ 119,80', 'R$ 62,50', 'R$ 57,30', '47,8%', '91,7%'],
      ])
      // the loss fills its bar in red; the others by their margin
      igual(await d.locator('[data-linha-custo] [data-largura]').evaluateAll((b) => b.map((x) => [x.dataset.largura, !!x.dataset.vermelha])), [
        ['53.9', false],
        ['100', true],
        ['100', false],
        ['47.8', false],
      ])
      mesmo((await d.locator('[data-linha-custo]').nth(1).locator('td').nth(3).getAttribute('class')).includes('text-destructive'), true)
      igual(await celulas(d.locator('[data-total-custo]')), [['Total · 4 itens', 'R$ 204,70', 'R$ 105,90', 'R$ 98,80', '48,3%', '93,3%']])
      mesmo(await d.getByTestId('resumo-lucro').textContent(), 'R$ 98,80')
      await fotos(pagina, 'custo-operacao')
      await pagina.keyboard.press('Escape')
      await ateIgual(eventos, ['fechou-custo'])
      // a sale without lines
      await abrirCom(abrir, sim, 'custo=999')
      await pagina.getByTestId('custo-vazio').waitFor()
      mesmo(await pagina.getByTestId('custo-vazio').textContent(), 'Nenhum item na venda.')
    })
  },

  async 'item history: the sale’s customer first, then everybody without the customer, the badge and a sale opened'({ pagina, abrir, eventos }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, sim, 'historico=1&produto=1&cliente=13')
      const d = pagina.getByTestId('dialogo-historico-item')
      await d.locator('[data-linha-historico]').first().waitFor()
      mesmo(corpos(sim).length, 1)
      mesmo(corpos(sim)[0].clienteID, 13)
      mesmo(corpos(sim)[0].produtoID, 1)
      verdade(typeof corpos(sim)[0].dataEmissaoFinal === 'string')
      igual(await d.locator('[data-linha-historico]').evaluateAll((t) => t.map((x) => x.dataset.linhaHistorico)), ['9101', '9103', '9107'])
      // the arrow moves to "everybody": a new query without the customer
      await d.locator('[data-escopo="cliente"]').focus()
      await pagina.keyboard.press('ArrowRight')
      await ate(() => corpos(sim).length === 2)
      mesmo('clienteID' in corpos(sim)[1], false)
      await ate(async () => (await d.locator('[data-linha-historico]').count()) === 6)
      const linhas = await celulas(d.locator('[data-linha-historico]'))
      igual(linhas.map((l) => [l[1], l[2], l[3], l[4], l[5]]), [
        ['#9101 · 501', 'MARIA DA SILVA SANTOSCliente da venda', '2', 'R$ 39,90', 'R$ 79,80'],
        ['#9103 · 488', 'MARIA DA SILVA SANTOSCliente da venda', '1', 'R$ 36,90', 'R$ 36,90'],
        ['#501 · 120', 'LUCIA FERREIRA', '2', 'R$ 39,90', 'R$ 79,80'],
        ['#501 · 120', 'LUCIA FERREIRA', '1', 'R$ 39,90', 'R$ 39,90'],
        ['#9108 · 441', 'COMERCIAL ALVORADA LTDA', '10', 'R$ 36,90', 'R$ 369,00'],
        ['#9107 · 430', 'MARIA DA SILVA SANTOSCliente da venda', '1', 'R$ 33,00', 'R$ 33,00'],
      ])
      igual((await celulas(d.locator('[data-total-historico]')))[0].filter(Boolean), ['6 vendas', '17', 'R$ 638,40'])
      await fotos(pagina, 'historico-item')
      // a click selects, a double click opens the sale
      await d.locator('[data-linha-historico="9108"]').click()
      await ate(async () => (await d.locator('[data-linha-historico="9108"]').getAttribute('aria-selected')) === 'true')
      await d.locator('[data-linha-historico="9108"]').dblclick()
      await ateIgual(eventos, [{ venda: 9108 }])
      await d.locator('[data-linha-historico="9103"]').getByRole('button', { name: 'Ver venda' }).click()
      await ateIgual(eventos, [{ venda: 9108 }, { venda: 9103 }])
      // same choices again: no new query
      mesmo(corpos(sim).length, 2)
    })
  },

  async 'item history without a line asks for the code; 0 runs nothing; a customer without purchases'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, sim, 'historico=1&cliente=11')
      const d = pagina.getByTestId('dialogo-historico-item')
      const campo = d.getByTestId('historico-codigo')
      await campo.waitFor()
      await ate(() => campo.evaluate((el) => el === document.activeElement))
      await campo.fill('0')
      await campo.press('Enter')
      await d.getByTestId('historico-sem-produto').waitFor()
      mesmo(corpos(sim).length, 0)
      await campo.fill('2')
      await campo.press('Enter')
      await ate(() => corpos(sim).length === 1)
      igual(corpos(sim)[0].produtoID, 2)
      mesmo(corpos(sim)[0].clienteID, 11)
      await d.getByTestId('historico-vazio').waitFor()
      mesmo(await d.getByTestId('historico-vazio').textContent(), 'O cliente não comprou este produto no período.')
      await d.locator('[data-escopo="todos"]').click()
      await d.locator('[data-linha-historico="9102"]').waitFor()
      // a failing back office shows its message in place of the table
      sim.controles.injetar({ caminho: '/sales/order/item/historic', status: 500, corpo: { error: 'Histórico fora do ar' } })
      await d.locator('[data-escopo="cliente"]').click()
      await d.getByTestId('historico-erro').waitFor()
      mesmo(await d.getByTestId('historico-erro').textContent(), 'Histórico fora do ar')
    })
  },
}
