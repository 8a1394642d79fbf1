// The seller's dashboard in Chromium over a test host and the simulator: the month with
// its goals, quotes, documents and customers; a quick switch of periods keeps only the
// last one's answers; a failed load shows the defaults with its strip; Esc goes back.
import { deepStrictEqual as igual, strictEqual as mesmo, ok as verdade } from 'node:assert/strict'
import { ate } from '../espera.mjs'
import { fotos } from '../hostDeTeste.mjs'
import { comTudo } from '../comSimulador.mjs'
import { readFileSync } from 'node:fs'

const semente = JSON.parse(readFileSync(new URL('../../../tools/simulador/semente/escritorio.json', import.meta.url), 'utf8'))

const tela = (pagina) => pagina.getByTestId('tela-minhas-vendas')
const pronta = (pagina) => ate(async () => (await tela(pagina).getAttribute('data-carregando')) === null && (await pagina.getByTestId('clientes-carregando').count()) === 0)
const texto = async (pagina, id) => ((await pagina.getByTestId(id).textContent()) ?? '').trim()
const documentos = (pagina) => pagina.locator('[data-venda]').evaluateAll((trs) => trs.map((tr) => [...tr.querySelectorAll('td')].slice(0, 6).map((td) => td.textContent.trim())))
const clientes = (pagina) => pagina.locator('[data-cliente]').evaluateAll((l) => l.map((x) => x.dataset.cliente))
const corpos = (sim, caminho) => sim.diario.de(caminho).map((p) => JSON.parse(p.corpo))
const reais = (n) => 'R$ ' + n.toLocaleString('pt-BR', { minimumFractionDigits: 2, maximumFractionDigits: 2 })

export const casos = {
  async 'the month: goal tiles and ring, quotes, the documents with a quote, customers by amount; Esc goes back'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrir(`?sim=${encodeURIComponent(sim.url)}`)
      await tela(pagina).waitFor()
      await pronta(pagina)
      await pagina.getByText('Olá, Demo! 👋').waitFor()
      mesmo(await texto(pagina, 'periodo-atual'), 'Período: Mês')
      // the month's sales: the seller's seeded sales (not quotes) dated inside this month
      const diaDoMes = Number(new Intl.DateTimeFormat('en-CA', { timeZone: 'America/Sao_Paulo', day: '2-digit' }).format(new Date()))
      const mes = Math.round(
        semente.linhas.vendas_escritorio
          .filter((v) => v.usuario === 'demo@zelvor.dev' && v.modelo !== 0 && diaDoMes - v.dias_atras >= 1)
          .reduce((s, v) => s + Number(v.total_nota) * 100, 0),
      ) / 100
      mesmo(await texto(pagina, 'venda-hoje'), 'R$ 199,60')
      mesmo(await texto(pagina, 'pct-dia'), '80% da meta')
      mesmo(await texto(pagina, 'venda-mes'), reais(mes))
      mesmo(await texto(pagina, 'pct-mes'), `${Math.round((mes / 5000) * 100)}% · Faltam ${reais(5000 - mes)}`)
      mesmo(await pagina.getByTestId('anel-meta').getAttribute('data-preenchido'), String(Math.round((mes / 5000) * 100)))
      const corpo = corpos(sim, '/sales/order/my')[0]
      igual({ tipo: corpo.tipo, status: corpo.status, length: corpo.length }, { tipo: 'vendas', status: 'salva', length: 75 })
      // the month in the terminal's own time
      const doMes = await pagina.evaluate(() => {
        const h = new Date()
        const dia = (d) => `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`
        return { inicio: new Date(h.getFullYear(), h.getMonth(), 1).toISOString(), primeiro: dia(new Date(h.getFullYear(), h.getMonth(), 1)), ultimo: dia(new Date(h.getFullYear(), h.getMonth() + 1, 0)) }
      })
      mesmo(corpo.dataInicial, doMes.inicio)
      igual(corpos(sim, '/sales/order/inf')[0], { data_venda_inicial: doMes.primeiro, data_venda_final: doMes.ultimo })
      // quotes of the period: one of two won
      mesmo(await texto(pagina, 'orc-convertidos'), 'Convertidos: 1 (50%)')
      mesmo(await texto(pagina, 'orc-total'), 'R$ 199,50')
      const docs = await documentos(pagina)
      verdade(docs.some((l) => l[0] === '77' && l[3] === 'Orçamento'))
      verdade(docs.some((l) => l[0] === '501' && l[3] === 'Venda' && l[4] === '—' && l[5] === 'R$ 79,80'))
      // customers by amount, highest first: JOAO's 119,80 of today comes before MARIA's 116,70
      const ids = await clientes(pagina)
      verdade(ids.indexOf('2') >= 0 && ids.indexOf('2') < ids.indexOf('13'))
      const valores = await pagina.locator('[data-cliente] > span').evaluateAll((l) => l.map((x) => Number(x.textContent.replace(/[^\d,]/g, '').replace(',', '.'))))
      igual(valores, [...valores].sort((a, b) => b - a))
      // the tiles without figures in the answers read "—"
      verdade((await texto(pagina, 'bloco-ticket')).includes('—'))
      await fotos(pagina, 'minhas-vendas')
      // "Personalizado" loads the current month again
      await pagina.locator('[data-periodo="personalizado"]').click()
      await ate(() => corpos(sim, '/sales/order/my').length === 2)
      mesmo(corpos(sim, '/sales/order/my')[1].dataInicial, corpo.dataInicial)
      await pronta(pagina)
      await pagina.keyboard.press('Escape')
      await ate(() => pagina.evaluate(() => window.__caminho() === '/'))
    })
  },

  async 'switching periods quickly keeps only the last period’s answers, the customers’ and the sales’'({ pagina, abrir, eventos }) {
    await comTudo(pagina, async (sim) => {
      await abrir(`?sim=${encodeURIComponent(sim.url)}`)
      await tela(pagina).waitFor()
      await pronta(pagina)
      // "Hoje" answers late, "Ontem" at once
      sim.controles.injetar({ caminho: '/sales/order/my', atrasoMs: 1500 })
      sim.controles.injetar({ caminho: '/sales/order/inf', atrasoMs: 1500 })
      await pagina.locator('[data-periodo="hoje"]').click()
      await ate(() => sim.diario.de('/sales/order/my').length === 2)
      await pagina.locator('[data-periodo="ontem"]').click()
      const inicioHoje = await pagina.evaluate(() => {
        const h = new Date()
        return new Date(h.getFullYear(), h.getMonth(), h.getDate()).toISOString()
      })
      await ate(async () => (await eventos()).filter((e) => e.inicio === inicioHoje).length === 2, 15000)
      await pronta(pagina)
      mesmo(await texto(pagina, 'periodo-atual'), 'Período: Ontem')
      igual(await clientes(pagina), ['13'])
      igual((await documentos(pagina)).map((l) => l[0]), ['488'])
    })
  },

  async 'a failed load shows the defaults with the warning strip; trying again loads'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      sim.controles.injetar({ caminho: '/sales/order/my', status: 500, corpo: { error: 'Relatório indisponível' } })
      await abrir(`?sim=${encodeURIComponent(sim.url)}`)
      await pagina.getByTestId('faixa-erro').waitFor()
      verdade((await texto(pagina, 'faixa-erro')).includes('Relatório indisponível'))
      mesmo(await texto(pagina, 'venda-mes'), 'R$ 0,00')
      mesmo(await texto(pagina, 'pct-mes'), '0% · Faltam R$ 0,00')
      mesmo(await pagina.locator('[data-venda]').count(), 0)
      await pagina.getByRole('button', { name: 'Tentar de novo' }).click()
      await pagina.getByTestId('faixa-erro').waitFor({ state: 'detached' })
      await ate(async () => (await texto(pagina, 'venda-hoje')) === 'R$ 199,60')
    })
  },
}
