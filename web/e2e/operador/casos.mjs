// The operator's own screens in Chromium over a test host and the simulator:
// notifications (the notice asked in the address or the first one, marked read on
// opening; day bands; the next page at the end of the list; the filters; the kinds'
// blocks, notices of another company or product; a failed load), the terminal settings
// (upper-case nickname, the required fields outlined after a refused save, tables and
// default, the hidden pre-sale switches, what a save sends, a cancelled terminal) and the
// profile (the phone without its country code, the code dialog, the picture and the
// language of a save).
import { deepStrictEqual as igual, strictEqual as mesmo, ok as verdade } from 'node:assert/strict'
import { iniciarSimulador } from '../../../tools/simulador/simulador.mjs'
import { ate as ateCurto, ateIgual as ateIgualCurto } from '../espera.mjs'
import { comHost, fotos } from '../hostDeTeste.mjs'

// Each step crosses the page, the test host and the simulator: on a loaded machine that
// takes longer than a key press, so the waits get a longer limit.
const PRAZO = 45000
const ate = (fn) => ateCurto(fn, PRAZO)
const ateIgual = (obter, esperado) => ateIgualCurto(obter, esperado, PRAZO)

async function comTudo(pagina, fn) {
  const sim = await iniciarSimulador({ porta: 0 })
  try {
    await comHost(pagina, () => fn(sim))
  } finally {
    await sim.parar()
  }
}
async function abrirEm(pagina, abrir, sim, rota) {
  await abrir(`?sim=${encodeURIComponent(sim.url)}&em=${encodeURIComponent(rota)}`)
  const erro = await pagina.locator('main[data-erro]').textContent({ timeout: 300 }).catch(() => null)
  if (erro !== null) throw new Error('semeadura: ' + erro)
}
const toasts = (pagina) => pagina.locator('[data-sonner-toast]').allTextContents()
const temToast = (pagina, texto) => ate(async () => (await toasts(pagina)).some((t) => t.includes(texto)))
const caminho = (pagina) => pagina.evaluate(() => window.__caminho?.())

// ---- notifications ----

const DIA = 24 * 3600 * 1000
const diaSP = (ms) => new Intl.DateTimeFormat('en-CA', { timeZone: 'America/Sao_Paulo' }).format(new Date(ms))
const ddmmaaaa = (iso) => iso.split('-').reverse().join('/')
/** Noon in São Paulo (UTC-3) `dias` calendar days ago, as ISO. */
const meioDia = (dias) => new Date(Date.parse(diaSP(Date.now()) + 'T15:00:00Z') - dias * DIA).toISOString()

/** Dates that do not depend on the hour the case runs at: two today, two yesterday, one 3 and one 8 days ago. */
function datar(sim) {
  const quando = { 1: new Date(Date.now() - 1000).toISOString(), 2: new Date(Date.now() - 2000).toISOString(), 3: meioDia(1), 4: meioDia(1).replace('T15', 'T14'), 5: meioDia(3), 6: meioDia(8) }
  for (const a of sim.notificacoes.lista()) if (quando[a.id]) a.datacriacao = quando[a.id]
}
const detalhe = (pagina) => pagina.getByTestId('detalhe-notificacao')
const idsDaLista = (pagina) => pagina.locator('[data-notificacao]').evaluateAll((bs) => bs.map((b) => b.getAttribute('data-notificacao')))
const corposDaLista = (sim) => sim.diario.de('/workspace/notificacao/list', 'POST').map((e) => JSON.parse(e.corpo))
const aviso = (sim, id) => sim.notificacoes.lista().find((a) => a.id === id)

export const casos = {
  async 'notifications: the id asked opens and is read; bands Hoje, Ontem, 3 dias atrás; 8 days old shows date and time; the end loads page 2'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      datar(sim)
      await abrirEm(pagina, abrir, sim, '/notificacoes?id=2')
      await ateIgual(() => detalhe(pagina).getAttribute('data-id'), '2')
      await ate(() => aviso(sim, 2).lida)
      await detalhe(pagina).getByTestId('lida-em').waitFor()
      await ateIgual(() => pagina.locator('[data-notificacao="2"]').getAttribute('data-lida'), '1')
      // the newest, not asked for, stays unread
      mesmo(aviso(sim, 1).lida, false)
      mesmo(sim.diario.de('/workspace/notificacao/1', 'GET').length, 0)
      await ateIgual(() => pagina.getByTestId('resumo-notificacoes').textContent(), '4 não lida(s) · 60 no total')
      const bandas = await pagina.getByTestId('banda-dia').allTextContents()
      igual(bandas.slice(0, 4), [`${ddmmaaaa(diaSP(Date.now()))} · Hoje`, `${ddmmaaaa(diaSP(Date.now() - DIA))} · Ontem`, `${ddmmaaaa(diaSP(Date.now() - 3 * DIA))} · 3 dias atrás`, ddmmaaaa(diaSP(Date.now() - 8 * DIA))])
      verdade((await pagina.locator('[data-notificacao="6"]').textContent()).includes(`${ddmmaaaa(diaSP(Date.now() - 8 * DIA))} 12:00`))
      verdade((await pagina.locator('[data-notificacao="5"]').textContent()).includes('há 3 dias'))
      await fotos(pagina, 'notificacoes')
      // the first page holds 50; scrolling to the end asks the second and the list ends
      mesmo((await idsDaLista(pagina)).length, 50)
      mesmo(await pagina.getByTestId('fim-lista').count(), 0)
      await pagina.getByTestId('lista-notificacoes').evaluate((e) => e.scrollTo(0, e.scrollHeight))
      await ateIgual(async () => (await idsDaLista(pagina)).length, 60)
      await pagina.getByTestId('fim-lista').waitFor()
      igual(corposDaLista(sim).filter((c) => c.limite === 50).map((c) => c.pagina), [1, 2])
    })
  },

  async 'notifications: an id beyond the first page opens the first notice; only unread and the product filter ask the server'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      datar(sim)
      await abrirEm(pagina, abrir, sim, '/notificacoes?id=59')
      await ateIgual(() => detalhe(pagina).getAttribute('data-id'), '1')
      await ate(() => aviso(sim, 1).lida)
      mesmo(sim.diario.de('/workspace/notificacao/59', 'GET').length, 0)
      await pagina.getByTestId('somente-nao-lidas').click()
      await ate(() => corposDaLista(sim).some((c) => c.limite === 50 && c.apenas_nao_lidas === true))
      await ateIgual(() => idsDaLista(pagina), ['2', '3', '5', '6'])
      await pagina.getByTestId('filtro-produto').click()
      await pagina.getByRole('option', { name: 'Zelvor Contábil' }).click()
      await ate(() => corposDaLista(sim).some((c) => c.limite === 50 && c.apenas_nao_lidas === true && c.grupo === 'GRP2'))
      await ateIgual(() => idsDaLista(pagina), ['5'])
      await ateIgual(() => detalhe(pagina).getAttribute('data-id'), '5')
      await detalhe(pagina).getByText('Vale para as empresas').waitFor()
      // the toggle off again: every notice of that product
      await pagina.getByTestId('somente-nao-lidas').click()
      await ate(() => corposDaLista(sim).some((c) => c.limite === 50 && !('apenas_nao_lidas' in c) && c.grupo === 'GRP2'))
      await ateIgual(() => idsDaLista(pagina), ['5'])
    })
  },

  async "notifications: another product's and another company's notices say so instead of the button; the customer button opens the record; the generic block"({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      datar(sim)
      sim.notificacoes.criar({ grupo: 'GRP2', n_grupo: 'Zelvor Contábil', tipo: 'venda_cancelada', assunto: 'Venda 7 cancelada no contábil', dados: { valor: 'R$ 1,00', numero: 7, vendaId: 7 } })
      await abrirEm(pagina, abrir, sim, '/notificacoes')
      await ateIgual(() => detalhe(pagina).getAttribute('data-id'), '61')
      await ateIgual(() => detalhe(pagina).getByTestId('linha-estrangeira').textContent(), 'Este aviso é do Zelvor Contábil — entre naquele sistema para ver o assunto.')
      mesmo(await detalhe(pagina).getByTestId('abrir-destino').count(), 0)
      await pagina.locator('[data-notificacao="4"]').click()
      await ateIgual(() => detalhe(pagina).getByTestId('linha-estrangeira').textContent(), 'Este aviso é da empresa Loja Norte — entre nela para ver os detalhes.')
      mesmo(await detalhe(pagina).getByTestId('abrir-destino').count(), 0)
      // a notice of this company: the button; for a sale it says the record opens in the back office
      await pagina.locator('[data-notificacao="1"]').click()
      await detalhe(pagina).getByTestId('abrir-destino').click()
      await temToast(pagina, 'Abra pelo ERP: este terminal não mostra esse registro.')
      // an unknown kind: its data as label and value, ids left out of the list elements
      await pagina.locator('[data-notificacao="6"]').click()
      const linhas = () =>
        detalhe(pagina).getByTestId('bloco-generico').locator('dt').evaluateAll((dts) => dts.map((dt) => [dt.textContent, [...dt.nextElementSibling.children].map((c) => c.textContent)]))
      await ateIgual(linhas, [
        ['Local reuniao', ['Sala 2']],
        ['Participante', ['4']],
        ['Inicio', ['20/12/2026 14:30']],
        ['Confirmado', ['Não']],
        ['Cpf responsavel', ['529.982.247-25']],
        ['Convidados', ['ANA', 'BRUNO']],
      ])
      // a raised limit in green; its button opens the customer's record
      await pagina.locator('[data-notificacao="2"]').click()
      verdade((await detalhe(pagina).getByTestId('limite-novo').getAttribute('class')).includes('text-emerald-600'))
      await detalhe(pagina).getByTestId('abrir-destino').click()
      await ateIgual(() => caminho(pagina), '/pessoas/1')
    })
  },

  async 'notifications: a failed load says why and keeps the list; a failed second page does not end it'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirEm(pagina, abrir, sim, '/notificacoes')
      await ateIgual(() => detalhe(pagina).getAttribute('data-id'), '1')
      sim.controles.injetar({ caminho: '/workspace/notificacao/list', status: 503, corpo: { error: 'Servidor em manutenção' } })
      await pagina.getByTestId('atualizar-notificacoes').click()
      await temToast(pagina, 'Servidor em manutenção')
      mesmo((await idsDaLista(pagina)).length, 50)
      sim.controles.injetar({ caminho: '/workspace/notificacao/list', status: 503, corpo: { error: 'Servidor em manutenção' } })
      await pagina.getByTestId('lista-notificacoes').evaluate((e) => e.scrollTo(0, e.scrollHeight))
      await ate(async () => (await toasts(pagina)).filter((t) => t.includes('Servidor em manutenção')).length >= 1 && corposDaLista(sim).some((c) => c.pagina === 2))
      mesmo(await pagina.getByTestId('fim-lista').count(), 0)
      // scrolling again asks page 2 once more, which now comes
      await pagina.getByTestId('lista-notificacoes').evaluate((e) => e.scrollTo(0, 0))
      await pagina.getByTestId('lista-notificacoes').evaluate((e) => e.scrollTo(0, e.scrollHeight))
      await ateIgual(async () => (await idsDaLista(pagina)).length, 60)
      await pagina.getByTestId('fim-lista').waitFor()
    })
  },
}
