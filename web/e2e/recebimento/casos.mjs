// The pending sales and the receivables dialog in Chromium over the program's real
// command table, with the simulator as the back office: two pending sales of one customer
// settled with cash and change and an NFC-e the back office rejects for one of them, and
// a title paid in part from the keyboard, its rest left open on the server.
import { strictEqual as mesmo } from 'node:assert/strict'
import { fotos } from '../hostDeTeste.mjs'
import { PRAZO, abertaComCaixa as pronta, ate, ateIgual, comCaixaAberto, toasts } from '../comSimulador.mjs'

// the page shows the screen named in the address
const comHostESimulador = (pagina, fn) =>
  comCaixaAberto(pagina, ({ consulta, ...resto }) => fn({ ...resto, consulta: (tela) => `${consulta}&tela=${tela}` }))

const focado = (pagina) =>
  pagina.evaluate(() => {
    const el = document.activeElement
    return el?.getAttribute('data-item-menu') ?? el?.getAttribute('data-forma') ?? el?.getAttribute('data-linha') ?? el?.getAttribute('data-testid') ?? el?.id ?? el?.tagName ?? null
  })
const texto = (pagina, id) => pagina.getByTestId(id).innerText()
// a row's id is its kind and number ("venda:9101"): the cases name the number
const linhasDaGrade = (pagina) =>
  pagina.evaluate(() => [...new Set([...document.querySelectorAll('.ag-row[row-id]:not(.ag-row-pinned)')].map((r) => r.getAttribute('row-id').split(':').pop()))])


/** A failure carries the page's text, and leaves a screenshot beside the others. */
async function comContexto(pagina, fn) {
  try {
    await fn()
  } catch (e) {
    const corpo = await pagina.evaluate(() => document.body.innerText.slice(0, 1500)).catch(() => '')
    await pagina.screenshot({ path: '/tmp/recebimento-falha.png' }).catch(() => {})
    throw new Error(e.message + '\n--- página:\n' + corpo)
  }
}

export const casos = {
  async 'pending sales: F6 without a choice warns, two customers are refused, two sales of one customer settle with change and the NFC-e failure names its sale'({ pagina, abrir }) {
    await comHostESimulador(pagina, async ({ sim, consulta }) => comContexto(pagina, async () => {
      await pronta(pagina, abrir, consulta('pendentes'))
      await ateIgual(async () => (await linhasDaGrade(pagina)).sort(), ['9101', '9102', '9103', '9104', '9105'])
      await fotos(pagina, 'pendentes-lista')
      await pagina.keyboard.press('F6')
      await ate(async () => (await toasts(pagina)).some((t) => t.includes('Selecione um registro.')))
      const linha = (id) => pagina.locator(`.ag-row[row-id$=":${id}"]:not(.ag-row-pinned) [col-id="n_cliente"]`).first()
      await linha('9101').click()
      await linha('9105').click()
      await ateIgual(() => texto(pagina, 'quitar-resumo'), '2 · R$ 225,38')
      await pagina.keyboard.press('F6')
      await ate(async () => (await toasts(pagina)).some((t) => t.includes('Todos os registros devem ser do mesmo cliente.')))
      await linha('9105').click()
      await linha('9102').click()
      await ateIgual(() => texto(pagina, 'quitar-resumo'), '2 · R$ 295,10')
      await pagina.getByTestId('quitar').click()
      await ate(() => pagina.getByTestId('painel-fechamento').isVisible())
      await ateIgual(() => texto(pagina, 'cartao-total'), 'Total a pagar\nR$ 295,10')
      await ateIgual(() => texto(pagina, 'cartao-vendas'), '2 vendas\nR$ 295,10')
      await ateIgual(() => focado(pagina), 'dinheiro')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => focado(pagina), 'dinheiro-valor')
      await pagina.keyboard.type('300')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => texto(pagina, 'saldo'), 'TROCO\nR$ 4,90')
      await ateIgual(() => focado(pagina), 'dinheiro')
      // the NFC-e item, asked without a document (the consumer)
      await pagina.locator('[data-item-menu="nfce"]').click()
      await pagina.getByRole('switch', { name: 'Gerar NFC-e' }).click()
      await pagina.keyboard.press('Control+Enter')
      await ate(async () => !(await pagina.getByTestId('painel-nfce').count()))
      await fotos(pagina, 'pendentes-quitacao')
      await pagina.keyboard.press('F6')
      await ate(async () => (await toasts(pagina)).some((t) => t.includes('Recebimento gravado, mas a NFC-e não saiu:') && t.includes('Venda 501: Rejeição 778: NCM inexistente no item 1')))
      await ate(async () => !(await pagina.getByTestId('painel-fechamento').isVisible()))
      await fotos(pagina, 'pendentes-aviso-nfce')
      await ateIgual(async () => (await linhasDaGrade(pagina)).sort(), ['9103', '9104', '9105'])
      const [liq] = sim.dados.recebiveis.liquidacoes()
      mesmo(JSON.stringify(liq.itens.map((i) => [i.tipo_liquidacao, i.valor])), JSON.stringify([['efetivo', 300], ['troco', -4.9]]))
      mesmo(liq.gerar_nfc, true)
      mesmo(liq.cpf, null)
    }))
  },

  async 'a sale with a fiscal document locks the NFC-e and prints only as A4'({ pagina, abrir }) {
    await comHostESimulador(pagina, async ({ consulta }) => {
      await pronta(pagina, abrir, consulta('pendentes'))
      await ate(async () => (await linhasDaGrade(pagina)).includes('9103'))
      await pagina.locator('.ag-row[row-id$=":9103"] button[aria-label="Imprimir"]').first().click()
      await ateIgual(() => pagina.locator('[role=menuitem]').evaluateAll((l) => l.map((x) => x.getAttribute('data-formato'))), ['a4'])
      await pagina.keyboard.press('Escape')
      await pagina.locator('.ag-row[row-id$=":9103"] [col-id="n_cliente"]').first().click()
      await pagina.keyboard.press('F6')
      await ate(() => pagina.getByTestId('painel-fechamento').isVisible())
      await pagina.locator('[data-item-menu="nfce"]').click()
      await ate(async () => (await texto(pagina, 'painel-nfce')).includes('a NFC-e não pode ser gerada'))
    })
  },

  async 'receivables: a customer from the keyboard, one title paid in part, cash with change, the rest left open on the server'({ pagina, abrir }) {
    await comHostESimulador(pagina, async ({ sim, consulta }) => comContexto(pagina, async () => {
      await pronta(pagina, abrir, consulta('recebimento'))
      await pagina.getByTestId('abrir-recebimento').click()
      const dialogo = pagina.getByTestId('dialogo-recebimento')
      await dialogo.waitFor({ timeout: PRAZO })
      await ateIgual(() => texto(pagina, 'sem-titulos'), 'Selecione um cliente.')
      await pagina.getByTestId('baixar').click()
      await ate(async () => (await toasts(pagina)).some((t) => t.includes('Nenhum valor de baixa informado.')))
      await pagina.locator('[data-testid=dialogo-recebimento] [data-busca-cliente]').focus()
      await pagina.keyboard.type('joao')
      await pagina.keyboard.press('Enter')
      await pagina.locator('[data-resultados-cliente] [role=option]').first().waitFor({ timeout: PRAZO })
      await pagina.keyboard.press('ArrowDown')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => focado(pagina), '0')
      await ateIgual(() => pagina.locator('[data-titulo]').evaluateAll((l) => l.map((x) => x.getAttribute('data-titulo'))), ['7001', '7002', '7003'])
      await fotos(pagina, 'recebimento-titulos')
      await pagina.keyboard.press('Enter')
      await pagina.getByTestId('dialogo-titulo').waitFor({ timeout: PRAZO })
      await ateIgual(() => focado(pagina), 'titulo-pago')
      await ateIgual(() => texto(pagina, 'a-pagar'), 'R$ 103,32')
      await pagina.keyboard.type('50')
      await ateIgual(() => texto(pagina, 'restara'), 'Restará R$ 53,32 em aberto neste título')
      await fotos(pagina, 'recebimento-titulo')
      await pagina.keyboard.press('Enter')
      await ate(async () => !(await pagina.getByTestId('dialogo-titulo').count()))
      await ateIgual(() => focado(pagina), '1')
      await ateIgual(() => texto(pagina, 'total-selecionado'), 'R$ 50,00')
      await pagina.keyboard.press('F6')
      await pagina.getByTestId('dialogo-pagamento-recebimento').waitFor({ timeout: PRAZO })
      await ateIgual(() => focado(pagina), 'efetivo')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => focado(pagina), 'receb-valor')
      await ateIgual(() => pagina.inputValue('#receb-valor'), '50')
      // the value comes selected, so typing replaces it
      await ateIgual(() => pagina.evaluate(() => { const e = document.querySelector('#receb-valor'); return e.selectionStart === 0 && e.selectionEnd === e.value.length }), true)
      await pagina.keyboard.type('60')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => pagina.getByTestId('entrada-recebimento').count(), 1)
      await ateIgual(() => texto(pagina, 'saldo-recebimento-valor'), 'R$ 10,00')
      await fotos(pagina, 'recebimento-pagamento')
      await pagina.keyboard.press('F6')
      await ate(async () => (await toasts(pagina)).some((t) => t.includes('Recebimento efetuado com sucesso.')))
      // no thermal printer here: the settlement offers its receipt
      await pagina.getByTestId('dialogo-baixa-concluida').waitFor({ timeout: PRAZO })
      await fotos(pagina, 'recebimento-baixa')
      // the receipt's PDF fails once: the settlement stands, the dialog still answers
      sim.controles.injetar({ metodo: 'GET', caminho: /\/finance\/bill\/credit\/\d+\/paid$/, status: 500, corpo: { error: true, msg: 'Falha simulada no servidor.' } })
      await pagina.getByTestId('dialogo-baixa-concluida').getByRole('button', { name: 'Imprimir', exact: true }).click()
      await pagina.locator('[data-formato=a4]').click()
      await ate(async () => (await toasts(pagina)).some((t) => t.includes('Erro ao gerar comprovante')))
      await pagina.getByTestId('dialogo-baixa-concluida').waitFor({ timeout: PRAZO })
      await pagina.getByRole('button', { name: 'Não imprimir' }).click()
      await ate(async () => !(await pagina.getByTestId('dialogo-baixa-concluida').count()))
      const t = sim.dados.recebiveis.titulos().find((x) => x.financeiro_id === 7001)
      mesmo(t.valor, '53.32')
      const [baixa] = sim.dados.recebiveis.baixas()
      mesmo(JSON.stringify(baixa.liquidacoes.map((l) => [l.tipo_liquidacao, l.valor])), JSON.stringify([['efetivo', 60], ['troco', -10]]))
    }))
  },

  async 'receivables: the same credit voucher twice in one payment is refused'({ pagina, abrir }) {
    await comHostESimulador(pagina, async ({ consulta }) => {
      await pronta(pagina, abrir, consulta('recebimento'))
      await pagina.getByTestId('abrir-recebimento').click()
      await pagina.getByTestId('dialogo-recebimento').waitFor({ timeout: PRAZO })
      await pagina.locator('[data-testid=dialogo-recebimento] [data-busca-cliente]').focus()
      await pagina.keyboard.type('lucia')
      await pagina.keyboard.press('Enter')
      await pagina.locator('[data-resultados-cliente] [role=option]').first().waitFor({ timeout: PRAZO })
      await pagina.keyboard.press('ArrowDown')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => focado(pagina), '0')
      await pagina.keyboard.press('Enter')
      await pagina.getByTestId('dialogo-titulo').waitFor({ timeout: PRAZO })
      await pagina.keyboard.press('Enter')
      await ate(async () => !(await pagina.getByTestId('dialogo-titulo').count()))
      await pagina.keyboard.press('F6')
      await pagina.getByTestId('dialogo-pagamento-recebimento').waitFor({ timeout: PRAZO })
      for (let vez = 0; vez < 2; vez++) {
        await pagina.locator('[data-forma="vale"]').click()
        await ateIgual(() => focado(pagina), 'receb-vale')
        await pagina.keyboard.type('42')
        await pagina.keyboard.press('Enter')
        if (vez === 0) {
          await pagina.getByTestId('vale-encontrado').waitFor({ timeout: PRAZO })
          await pagina.getByTestId('adicionar-pagamento').click()
          await ateIgual(() => pagina.getByTestId('entrada-recebimento').count(), 1)
        }
      }
      await ateIgual(() => texto(pagina, 'mensagem-pagamento'), 'Vale-crédito já utilizado nesta liquidação.')
      await ateIgual(() => pagina.getByTestId('entrada-recebimento').count(), 1)
    })
  },
}
