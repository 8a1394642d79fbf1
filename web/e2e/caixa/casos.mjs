// The open register's dialogs in Chromium over the program's real command table, with
// the simulator as the back office: a new sangria from the keyboard, the movement list,
// and the closing count (a typed amount not added blocks the close, Enter adds, Delete
// removes, Esc leaves the dialog open, F6 closes) down to the summary.
import { strictEqual as mesmo, ok as verdade } from 'node:assert/strict'
import { espera } from '../espera.mjs'
import { fotos } from '../hostDeTeste.mjs'
import { PRAZO, abertaComCaixa as pronta, ate, ateIgual, comCaixaAberto, toasts } from '../comSimulador.mjs'

const focado = (pagina) => pagina.evaluate(() => document.activeElement?.id || document.activeElement?.getAttribute('data-testid') || document.activeElement?.outerHTML.slice(0, 300))

/** The movement's person field: Enter searches the local people, ArrowDown and Enter take the match, the value comes next. */
async function relacionar(pagina, busca) {
  await pagina.locator('[data-testid=dialogo-novo-movimento] [data-busca-cliente]').focus()
  await pagina.keyboard.type(busca)
  await pagina.keyboard.press('Enter')
  await pagina.locator('[data-resultados-cliente] [role=option]').first().waitFor({ timeout: PRAZO })
  await pagina.keyboard.press('ArrowDown')
  await pagina.keyboard.press('Enter')
  await ateIgual(() => focado(pagina), 'movimento-valor')
}

export const casos = {
  async 'sangria from the keyboard: opens on the person search, checks in order, the person moves to the value, Ctrl+Enter saves on the back office'({ pagina, abrir }) {
    await comCaixaAberto(pagina, async ({ sim, caixaId, consulta }) => {
      await pronta(pagina, abrir, consulta)
      await pagina.getByTestId('sangria-nova').click()
      const dialogo = pagina.getByTestId('dialogo-novo-movimento')
      await dialogo.waitFor({ timeout: PRAZO })
      await fotos(pagina, 'caixa-sangria')
      // the form opens on the person search, not on the advanced search beside it
      await ateIgual(() => pagina.evaluate(() => document.activeElement?.hasAttribute('data-busca-cliente')), true)
      await pagina.keyboard.press('Control+Enter')
      await ate(async () => (await toasts(pagina)).some((t) => t.includes('Selecione a pessoa relacionada.')))
      await relacionar(pagina, 'distribuidora')
      await pagina.keyboard.press('Control+Enter')
      await ate(async () => (await toasts(pagina)).some((t) => t.includes('Informe um valor válido.')))
      await pagina.locator('#movimento-valor').focus()
      await pagina.keyboard.type('150,5')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => focado(pagina), 'movimento-obs')
      await pagina.keyboard.type('   ')
      await pagina.keyboard.press('Control+Enter')
      await ate(async () => (await toasts(pagina)).some((t) => t.includes('Informe a observação')))
      mesmo(sim.dados.financeiroCaixa.listar(caixaId, 'sangria').length, 0)
      await pagina.keyboard.type('  para o cofre ')
      await pagina.keyboard.press('Control+Enter')
      await ate(() => sim.dados.financeiroCaixa.listar(caixaId, 'sangria').length === 1)
      const [m] = sim.dados.financeiroCaixa.listar(caixaId, 'sangria')
      mesmo(m.valor, 150.5)
      mesmo(m.obs, 'para o cofre')
      mesmo(m.pessoa_id, 4)
      // no printer here: the back office's receipt opens in the viewer
      await dialogo.waitFor({ state: 'detached' })
      await ate(async () => (await toasts(pagina)).some((t) => t.includes('Sangria realizada com sucesso.')))
      await ate(() => sim.diario.lista().some((e) => /\/sangria\/\d+$/.test(e.caminho) && e.cabecalhos['kind-report'] === 'cupom'))
    })
  },

  async 'a sangria whose receipt fails is saved once: the form closes, only the receipt is reported, a second Ctrl+Enter records nothing'({ pagina, abrir }) {
    await comCaixaAberto(pagina, async ({ sim, caixaId, consulta }) => {
      await pronta(pagina, abrir, consulta)
      await pagina.getByTestId('sangria-nova').click()
      const dialogo = pagina.getByTestId('dialogo-novo-movimento')
      await dialogo.waitFor({ timeout: PRAZO })
      await relacionar(pagina, 'distribuidora')
      await pagina.keyboard.type('40')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => focado(pagina), 'movimento-obs')
      await pagina.keyboard.type('para o cofre')
      sim.controles.injetar({ metodo: 'GET', caminho: /\/sangria\/\d+$/, status: 500, corpo: { error: true, msg: 'Falha simulada no servidor.' } })
      await pagina.keyboard.press('Control+Enter')
      await ate(() => sim.dados.financeiroCaixa.listar(caixaId, 'sangria').length === 1)
      await dialogo.waitFor({ state: 'detached', timeout: PRAZO })
      await ate(async () => {
        const t = await toasts(pagina)
        return t.some((x) => x.includes('Sangria realizada com sucesso.')) && t.some((x) => x.includes('O movimento foi registrado, mas o comprovante não pôde ser gerado.'))
      })
      await pagina.keyboard.press('Control+Enter')
      await espera(500)
      mesmo(sim.dados.financeiroCaixa.listar(caixaId, 'sangria').length, 1)
    })
  },

  async 'the list: Enter opens a card’s detail, New adds one and the list reloads'({ pagina, abrir }) {
    await comCaixaAberto(pagina, async ({ sim, caixaId, consulta }) => {
      const r = sim.dados.financeiroCaixa.registrar(sim.dados.caixas.obter(caixaId), 'suprimento', { pessoa_id: 1, valor: 20, obs: 'troco do dia' }, 1)
      sim.dados.financeiroCaixa.registrar(sim.dados.caixas.obter(caixaId), 'suprimento', { pessoa_id: 3, valor: 35.9, obs: 'moedas' }, 1)
      sim.dados.financeiroCaixa.alterarMovimento(caixaId, 'suprimento', r.registro.id + 1, { ativo: false })
      await pronta(pagina, abrir, consulta)
      await pagina.getByTestId('suprimento-lista').click()
      await pagina.getByTestId('lista-movimentos').waitFor({ timeout: PRAZO })
      await ateIgual(() => pagina.getByTestId('contagem-registros').textContent(), 'Registros: 2')
      verdade(await pagina.getByText('Cancelada').isVisible())
      await fotos(pagina, 'caixa-lista')
      await pagina.locator('[data-cartao-movimento]').first().focus()
      await pagina.keyboard.press('ArrowDown')
      await ateIgual(() => pagina.evaluate(() => document.activeElement?.getAttribute('data-cartao-movimento')), String(r.registro.id + 1))
      await pagina.keyboard.press('Enter')
      await pagina.getByTestId('detalhe-movimento').waitFor({ timeout: PRAZO })
      await ate(() => pagina.getByText('Entregue').isVisible())
      await fotos(pagina, 'caixa-detalhe')
      await pagina.keyboard.press('Escape')
      await pagina.getByTestId('detalhe-movimento').waitFor({ state: 'detached' })
      // a detail the back office fails to answer says so instead of loading for ever
      sim.controles.injetar({ metodo: 'GET', caminho: /\/supply\/\d+$/, status: 500, corpo: { error: true, msg: 'Falha simulada no servidor.' } })
      await pagina.locator(`[data-cartao-movimento="${r.registro.id + 1}"]`).focus()
      await pagina.keyboard.press('Enter')
      await ateIgual(() => pagina.getByTestId('detalhe-movimento-erro').textContent(), 'Falha simulada no servidor.')
      mesmo(await pagina.getByText('Carregando…').count(), 0)
      await pagina.keyboard.press('Escape')
      await pagina.getByTestId('detalhe-movimento').waitFor({ state: 'detached' })
      await pagina.getByTestId('lista-movimentos').waitFor({ timeout: PRAZO })
    })
  },

  async 'closing: a typed amount not added blocks F6, Enter adds, Delete removes, Esc keeps it open, F6 closes to the summary'({ pagina, abrir }) {
    await comCaixaAberto(pagina, async ({ sim, caixaId, consulta }) => {
      await pronta(pagina, abrir, consulta)
      await pagina.getByTestId('fechar-caixa').click()
      const dialogo = pagina.getByTestId('dialogo-fechamento')
      await dialogo.waitFor({ timeout: PRAZO })
      await ate(async () => !(await pagina.locator('#fechamento-valor').isDisabled()))
      // the cash count takes the focus once the draft is in; its box alone carries the currency
      await ateIgual(() => focado(pagina), 'fechamento-valor')
      mesmo(await dialogo.locator('label[for=fechamento-valor]').textContent(), 'Valor')
      await pagina.locator('#fechamento-saldo_fechamentopix').focus()
      await pagina.keyboard.type('12')
      await pagina.keyboard.press('Enter')
      await ate(() => sim.dados.financeiroCaixa.estado(caixaId).rascunho?.saldo_fechamentopix === 12)
      await pagina.locator('#fechamento-valor').focus()
      await pagina.keyboard.type('50')
      await pagina.keyboard.press('F6')
      await ate(async () => (await toasts(pagina)).some((t) => t.includes('Há um valor digitado que não foi adicionado')))
      await ateIgual(() => focado(pagina), 'fechamento-valor')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => pagina.getByTestId('total-dinheiro').textContent(), 'R$ 50,00')
      // the field is emptied for the next note: type only once it is
      await ateIgual(() => pagina.locator('#fechamento-valor').inputValue(), '')
      await pagina.keyboard.type('30')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => pagina.getByTestId('total-dinheiro').textContent(), 'R$ 80,00')
      await ate(() => sim.dados.financeiroCaixa.estado(caixaId).rascunho?.lancamentos?.length === 2)
      await fotos(pagina, 'caixa-fechamento')
      await pagina.locator('[data-lancamento]').last().focus()
      await pagina.keyboard.press('Delete')
      await ate(() => pagina.getByText('Remover lançamento?').isVisible())
      await pagina.keyboard.press('s')
      await ateIgual(() => pagina.getByTestId('total-dinheiro').textContent(), 'R$ 50,00')
      await pagina.keyboard.press('Escape')
      await espera(300) // nothing to wait for: Escape must leave the dialog where it is
      verdade(await dialogo.isVisible())
      await pagina.keyboard.press('F6')
      await pagina.getByTestId('resumo-fechamento').waitFor({ timeout: PRAZO })
      await ateIgual(() => pagina.getByTestId('selo-resumo').textContent(), 'Com diferença')
      verdade(await pagina.getByText('Falta R$ 50,00').isVisible())
      mesmo(String(sim.dados.caixas.obter(caixaId).status), 'F')
      mesmo(sim.dados.caixas.obter(caixaId).saldo_fechamento, 50)
      await fotos(pagina, 'caixa-resumo')
      await pagina.locator('#resumo-nota').fill('conferido com o gerente')
      await pagina.getByTestId('fechar-resumo').click()
      await pagina.getByTestId('resumo-fechamento').waitFor({ state: 'detached' })
      await ate(() => String(sim.dados.caixas.obter(caixaId).inf_caixa).includes('conferido com o gerente'))
      await ateIgual(() => pagina.evaluate(() => document.querySelector('main')?.getAttribute('data-estado')), 'fechado')
    })
  },

  async 'exchange rates: the first rate takes the focus, Enter walks to the last, a refused save keeps the dialog, F6 saves; the gift-card statement opens from the menu too'({ pagina, abrir }) {
    await comCaixaAberto(pagina, async ({ sim, consulta }) => {
      await pronta(pagina, abrir, consulta)
      await pagina.getByTestId('vale-presente').click()
      await ate(() => pagina.getByRole('dialog', { name: 'Extrato do vale-presente' }).isVisible())
      await pagina.keyboard.press('Escape')
      await pagina.getByRole('dialog').waitFor({ state: 'detached', timeout: PRAZO })

      await pagina.getByTestId('cambio').click()
      const dialogo = pagina.getByTestId('dialogo-cambio')
      await dialogo.waitFor({ timeout: PRAZO })
      await ateIgual(() => dialogo.locator('input').evaluateAll((l) => l.map((e) => e.getAttribute('aria-label'))), ['Dólar', 'Guarani'])
      // the rates arrive after the dialog opened: the first one still takes the focus, selected
      await ateIgual(() => pagina.evaluate(() => { const e = document.activeElement; return e?.getAttribute('aria-label') + ':' + (e.selectionEnd - e.selectionStart === e.value.length && e.value !== '') }), 'Dólar:true')
      await fotos(pagina, 'caixa-cambio')
      await pagina.keyboard.type('5,4')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => pagina.evaluate(() => document.activeElement?.getAttribute('aria-label')), 'Guarani')
      sim.controles.injetar({ metodo: 'PUT', caminho: /\/general\/coin\/1\/cambio$/, status: 500, corpo: { error: 'fora do ar' } })
      await pagina.keyboard.press('Enter')
      await ate(async () => (await toasts(pagina)).some((t) => t.includes('Erro ao salvar')))
      verdade(await dialogo.isVisible())
      mesmo(sim.dados.linhas.moeda[0].transacoes[0].cambio, 5)
      await pagina.keyboard.press('F6')
      await ate(async () => (await toasts(pagina)).some((t) => t.includes('Salvo com sucesso!')))
      await dialogo.waitFor({ state: 'detached', timeout: PRAZO })
      mesmo(JSON.stringify(sim.dados.linhas.moeda[0].transacoes.map((t) => t.cambio)), '[5.4,1250]')
    })
  },

  async 'opening: no answer from the server asks a typed balance with the offline hint; a register open there only offers a sync; a last closing is inherited with F6'({ pagina, abrir }) {
    await comCaixaAberto(pagina, async ({ sim, consulta }) => {
      // the case's register stays on the server only: this terminal has none open
      sim.dados.caixas.limpar()
      const dialogo = pagina.getByTestId('dialogo-abrir-caixa')
      const abrirDialogo = async () => {
        await pagina.getByTestId('abrir-caixa').click()
        await dialogo.waitFor({ timeout: PRAZO })
        await ate(async () => !(await pagina.getByTestId('caixa-consultando').count()))
      }
      const fechar = async () => {
        await pagina.keyboard.press('Escape')
        await dialogo.waitFor({ state: 'detached', timeout: PRAZO })
      }
      await abrir(consulta + '&fechado=1')
      await ateIgual(() => pagina.evaluate(() => document.querySelector('main')?.getAttribute('data-estado') ?? document.querySelector('main[data-erro]')?.textContent), 'fechado')

      sim.controles.injetar({ caminho: /\/available$/, status: 500, corpo: { error: 'fora' } })
      await abrirDialogo()
      await ateIgual(() => focado(pagina), 'saldo-abertura')
      verdade(await pagina.getByText('Sem conexão: usando o que este terminal tem.').isVisible())
      await fechar()

      const noServidor = sim.dados.caixas.definir(1, { pdv_uuid: 'aberto-la', empresa_id: 1, operador_id: 1, status: 'A', saldo_abertura: '10.00' })
      await abrirDialogo()
      verdade(await pagina.getByText('Aberto por Demo. Não é possível abrir outro.').isVisible())
      verdade(await pagina.getByText(`O servidor já tem o caixa #${noServidor.id} aberto para este terminal.`, { exact: false }).isVisible())
      mesmo(await pagina.getByTestId('confirmar-abrir-caixa').count(), 0)
      await pagina.keyboard.press('F6')
      await espera(300) // nothing to wait for: F6 must open nothing here
      mesmo(await pagina.evaluate(() => document.querySelector('main')?.getAttribute('data-estado')), 'fechado')
      await fotos(pagina, 'caixa-abertura-servidor')
      await fechar()

      noServidor.status = 'F'
      noServidor.saldo_fechamento = ' 120.50 '
      await abrirDialogo()
      await ateIgual(() => focado(pagina), 'confirmar-abrir-caixa')
      verdade(await pagina.getByText('R$ 120,50').isVisible())
      await fotos(pagina, 'caixa-abertura-herdada')
      await pagina.keyboard.press('F6')
      await dialogo.waitFor({ state: 'detached', timeout: PRAZO })
      await ate(async () => (await toasts(pagina)).some((t) => t.includes('Caixa aberto.')))
      await ateIgual(() => pagina.evaluate(() => document.querySelector('main')?.getAttribute('data-estado')), 'aberto')
      // the inherited balance, trimmed, reaches the back office through the outbox
      await ate(() => sim.diario.documentos().some((d) => d.tipo === 'financeiro_caixa' && d.documento.saldo_abertura === '120.50' && d.documento.origem_saldo === 'herdado'))
    })
  },
}
