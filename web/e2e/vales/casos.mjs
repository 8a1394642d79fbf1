// The voucher dialogs in Chromium over a test host and the simulator: the credit-voucher
// detail with its links, PDF and errors, and the gift-card statement with its
// look-up-and-clear rhythm, the empty card and a failing server.
import { deepStrictEqual as igual, strictEqual as mesmo, ok as verdade } from 'node:assert/strict'
import { ate, ateIgual } from '../espera.mjs'
import { fotos } from '../hostDeTeste.mjs'
import { comTudo } from '../comSimulador.mjs'

const abrirCom = (abrir, sim, consulta) => abrir(`?sim=${encodeURIComponent(sim.url)}&${consulta}`)
const dialogoVale = (pagina) => pagina.locator('[data-dialogo="vale-credito"]')
const dialogoPresente = (pagina) => pagina.locator('[data-dialogo="vale-presente"]')
const campoVale = (pagina, campo) => pagina.locator(`[data-campo-vale="${campo}"]`)
const focadoCampo = (pagina) => pagina.evaluate(() => document.activeElement?.getAttribute('data-campo'))
const linhasDaTabela = (pagina) =>
  pagina.locator('[data-movimento]').evaluateAll((trs) => trs.map((tr) => [...tr.querySelectorAll('td')].map((td) => td.textContent.trim())))

export const casos = {
  async 'credit voucher: value, status, origin link and the PDF over the dialog'({ pagina, abrir, eventos }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, sim, 'vale=42')
      await dialogoVale(pagina).locator('[data-estado-vale="pronto"]').waitFor()
      mesmo(await campoVale(pagina, 'valor').textContent(), 'R$ 150,50')
      mesmo(await campoVale(pagina, 'status').textContent(), 'Disponível')
      verdade((await campoVale(pagina, 'pessoa').textContent()).includes('9 — LUCIA FERREIRA'))
      verdade((await campoVale(pagina, 'origem').textContent()).includes('Gerado por devolução #7'))
      mesmo(await campoVale(pagina, 'destino').count(), 0)
      await pagina.getByText('Vale Crédito #42').waitFor()
      await fotos(pagina, 'vale-credito')
      // the link opens the return's own detail over the voucher, as from every screen
      await pagina.getByRole('button', { name: 'Ver devolução' }).click()
      const devolucao = pagina.locator('[data-dialogo="detalhe-devolucao"]')
      await devolucao.getByText('Detalhe da devolução #7').waitFor()
      await ate(() => sim.diario.de('/sales/devolution/7').length === 1)
      await pagina.keyboard.press('Escape')
      await devolucao.waitFor({ state: 'detached' })
      verdade(await dialogoVale(pagina).isVisible())
      await pagina.getByRole('button', { name: 'Imprimir' }).click()
      await pagina.getByRole('menuitem', { name: 'A4' }).click()
      await pagina.getByRole('dialog', { name: 'PDF Crédito' }).waitFor()
      await ate(() => sim.diario.de('/finance/voucher-credit/42/pdf').length === 1)
      mesmo(sim.diario.de('/finance/voucher-credit/42/pdf')[0].cabecalhos['kind-report'], 'a4')
      // Esc closes the preview only, then the dialog
      await pagina.keyboard.press('Escape')
      await pagina.getByRole('dialog', { name: 'PDF Crédito' }).waitFor({ state: 'detached' })
      verdade(await dialogoVale(pagina).isVisible())
      await pagina.keyboard.press('Escape')
      await dialogoVale(pagina).waitFor({ state: 'detached' })
      await ateIgual(eventos, ['fechou-vale'])
    })
  },

  async 'credit voucher: a used one from change, with where it was spent'({ pagina, abrir, eventos }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, sim, 'vale=43')
      await dialogoVale(pagina).locator('[data-estado-vale="pronto"]').waitFor()
      mesmo(await campoVale(pagina, 'status').textContent(), 'Utilizado')
      mesmo(await campoVale(pagina, 'codigoOff').textContent(), 'Cód. Off-lineA1B2')
      verdade((await campoVale(pagina, 'origem').textContent()).includes('Troco em contra-vale · Venda #118'))
      verdade((await campoVale(pagina, 'destino').textContent()).includes('Usado na venda #131'))
      verdade((await campoVale(pagina, 'situacao').textContent()).includes('Utilizado na venda 131'))
      verdade((await campoVale(pagina, 'dataUso').textContent()).includes('20/02/2026'))
      await campoVale(pagina, 'destino').getByRole('button', { name: 'Ver venda' }).click()
      await pagina.locator('[data-dialogo="visualizar-venda"]').waitFor()
      await ate(() => sim.diario.de('/sales/order/131/pdf').length === 1)
    })
  },

  async "credit voucher: an unknown one shows the server's text"({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, sim, 'vale=999')
      await dialogoVale(pagina).locator('[data-estado-vale="erro"]').waitFor()
      mesmo(await dialogoVale(pagina).locator('[data-estado-vale="erro"]').textContent(), 'Vale-crédito não encontrado.')
      verdade(await pagina.getByRole('button', { name: 'Imprimir' }).isDisabled())
    })
  },

  async 'gift card: Enter looks up, newest first, the field empty and focused for the next card'({ pagina, abrir, eventos }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, sim, 'presente=1')
      await dialogoPresente(pagina).locator('[data-estado-extrato="aguardando"]').waitFor()
      await ateIgual(() => focadoCampo(pagina), 'codigoValePresente')
      await pagina.keyboard.type('vp-1000')
      await pagina.keyboard.press('Enter')
      await dialogoPresente(pagina).locator('[data-estado-extrato="movimentos"]').waitFor()
      await ateIgual(() => focadoCampo(pagina), 'codigoValePresente')
      mesmo(await pagina.locator('[data-campo="codigoValePresente"]').inputValue(), '')
      mesmo(await pagina.locator('[data-campo-extrato="saldo"]').textContent(), 'R$ 0,00')
      const linhas = await linhasDaTabela(pagina)
      igual(linhas.map((l) => [l[1], l[2], l[5], l[6]]), [
        ['compra', '—', 'R$ -200,00', 'R$ 0,00'],
        ['extorno', 'JOAO PEREIRA LIMA', 'R$ 74,90', 'R$ 200,00'],
        ['compra', 'JOAO PEREIRA LIMA', 'R$ -74,90', 'R$ 125,10'],
        ['recarga', 'MARIA DA SILVA SANTOS', 'R$ 200,00', 'R$ 200,00'],
      ])
      verdade((await pagina.locator('[data-movimento="0"] td').nth(5).getAttribute('class')).includes('text-destructive'))
      await fotos(pagina, 'vale-presente')
      // the next card: one nobody used
      await pagina.keyboard.type('NAO-EXISTE')
      await pagina.getByRole('button', { name: 'Consultar' }).click()
      await dialogoPresente(pagina).locator('[data-estado-extrato="vazio"]').waitFor()
      await ateIgual(() => focadoCampo(pagina), 'codigoValePresente')
      // an empty code asks nothing
      const antes = sim.diario.lista().length
      await pagina.keyboard.press('Enter')
      await dialogoPresente(pagina).locator('[data-estado-extrato="vazio"]').waitFor()
      mesmo(sim.diario.lista().length, antes)
      await pagina.keyboard.press('Escape')
      await ateIgual(eventos, ['fechou-presente'])
    })
  },

  async "gift card: a failing server shows its text and clears the last statement"({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirCom(abrir, sim, 'presente=1')
      await ateIgual(() => focadoCampo(pagina), 'codigoValePresente')
      await pagina.keyboard.type('VP-1000')
      await pagina.keyboard.press('Enter')
      await dialogoPresente(pagina).locator('[data-estado-extrato="movimentos"]').waitFor()
      sim.controles.injetar({ caminho: '/finance/gift-voucher/VP-1000/historic', status: 500, corpo: { error: true, msg: 'Falha simulada no servidor.' } })
      await pagina.keyboard.type('VP-1000')
      await pagina.keyboard.press('Enter')
      await dialogoPresente(pagina).locator('[data-estado-extrato="erro"]').waitFor()
      mesmo(await dialogoPresente(pagina).locator('[data-estado-extrato="erro"]').textContent(), 'Falha simulada no servidor.')
      mesmo(await pagina.locator('[data-movimento]').count(), 0)
      await ateIgual(() => focadoCampo(pagina), 'codigoValePresente')
    })
  },
}
