// The operator's own screens in Chromium over a test host and the simulator:
// notifications (the notice asked in the address or the first one, marked read on
// opening; day bands; the next page at the end of the list; the filters; the kinds'
// blocks, notices of another company or product; a failed load), the terminal settings
// (upper-case nickname, the required fields outlined after a refused save, tables and
// default, the hidden pre-sale switches, what a save sends, a cancelled terminal) and the
// profile (the phone without its country code, the code dialog, the picture and the
// language of a save).
import { deepStrictEqual as igual, strictEqual as mesmo, ok as verdade } from 'node:assert/strict'
import { espera } from '../espera.mjs'
import { fotos } from '../hostDeTeste.mjs'
import { PRAZO, ate, ateIgual, comTudo, toasts } from '../comSimulador.mjs'
async function abrirEm(pagina, abrir, sim, rota, mais = '') {
  await abrir(`?sim=${encodeURIComponent(sim.url)}&em=${encodeURIComponent(rota)}${mais}`)
  await pagina.waitForFunction(() => window.__pronto || !!document.querySelector('main[data-erro]'), null, { timeout: PRAZO })
  const erro = await pagina.evaluate(() => document.querySelector('main[data-erro]')?.textContent ?? null)
  if (erro !== null) throw new Error('semeadura: ' + erro)
}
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

  async 'notifications: a filter changed while the previous list is still loading is the one shown'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      datar(sim)
      await abrirEm(pagina, abrir, sim, '/notificacoes')
      await ateIgual(() => detalhe(pagina).getAttribute('data-id'), '1')
      const antes = corposDaLista(sim).length
      // the unread-only list answers late; the product filter is chosen before it arrives
      sim.controles.injetar({ caminho: '/workspace/notificacao/list', atrasoMs: 1500 })
      await pagina.getByTestId('somente-nao-lidas').click()
      await ate(() => corposDaLista(sim).length > antes)
      await pagina.getByTestId('filtro-produto').click()
      await pagina.getByRole('option', { name: 'Zelvor Contábil' }).click()
      await ate(() => corposDaLista(sim).some((c) => c.apenas_nao_lidas === true && c.grupo === 'GRP2'))
      await ateIgual(() => idsDaLista(pagina), ['5'])
      // the late unread-only answer has come and gone: the newest filter's list stays
      await new Promise((ok) => setTimeout(ok, 2000))
      igual(await idsDaLista(pagina), ['5'])
    })
  },

  async "notifications: Hoje is the company's day: at 00:30 in the page's zone it is still yesterday in Manaus"({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      // 03:30 UTC of the latest day it has passed: 00:30 in São Paulo (the page), 23:30 the day before in Manaus
      const agora = new Date()
      agora.setUTCHours(3, 30, 0, 0)
      if (agora.getTime() > Date.now()) agora.setTime(agora.getTime() - DIA)
      const diaManaus = new Date(agora.getTime() - DIA).toISOString().slice(0, 10)
      await pagina.clock.install({ time: agora })
      await pagina.clock.resume()
      await abrirEm(pagina, abrir, sim, '/notificacoes', '&fuso=America/Manaus')
      await ateIgual(() => detalhe(pagina).getAttribute('data-id'), '1')
      await pagina.locator('[data-filtro-periodo]').click()
      const hoje = pagina.locator('[data-preset-periodo="hoje"]')
      // the preset's own line shows the day it stands for
      const ddmmaa = diaManaus.slice(8, 10) + '/' + diaManaus.slice(5, 7) + '/' + diaManaus.slice(2, 4)
      verdade((await hoje.textContent()).includes(`${ddmmaa} - ${ddmmaa}`), await hoje.textContent())
      await hoje.click()
      await ate(() => corposDaLista(sim).some((c) => c.data_inicial))
      const corpo = corposDaLista(sim).find((c) => c.data_inicial)
      mesmo(corpo.data_inicial, diaManaus)
      mesmo(corpo.data_final, diaManaus)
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
      await ateIgual(() => caminho(pagina), '/pessoas/13')
    })
  },

  async 'notifications: a failed load says why and keeps the list; a failed second page does not end it'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirEm(pagina, abrir, sim, '/notificacoes')
      await ateIgual(() => detalhe(pagina).getAttribute('data-id'), '1')
      // the screen's own pages (50 a page): the header's preview may reload meanwhile
      const daTela = (pagina) => (c) => c?.limite === 50 && (pagina === undefined || c.pagina === pagina)
      sim.controles.injetar({ caminho: '/workspace/notificacao/list', seCorpo: daTela(), status: 503, corpo: { error: 'Servidor em manutenção' } })
      await pagina.getByTestId('atualizar-notificacoes').click()
      await temToast(pagina, 'Servidor em manutenção')
      await ateIgual(async () => (await idsDaLista(pagina)).length, 50)
      sim.controles.injetar({ caminho: '/workspace/notificacao/list', seCorpo: daTela(2), status: 503, corpo: { error: 'Servidor em manutenção' } })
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

// ---- terminal settings ----

const pdvDoSim = (sim) => sim.dados.linhas.pdv[0]
const enviados = (sim) => sim.configuracoesPdv().map((c) => c.corpo)
const campo = (pagina, id) => pagina.locator(`[data-campo="${id}"]`)
async function abrirConfiguracao(pagina, abrir, sim, mudancas = {}) {
  // the seeded terminal's wholesale rule has no threshold; these cases are about other things
  Object.assign(pdvDoSim(sim), { tipo_acima_de: null, acima_de: 0, tabela_acima_de: null }, mudancas)
  await abrirEm(pagina, abrir, sim, '/configuracao-pdv')
  await pagina.getByTestId('identificacao-pdv').waitFor({ timeout: PRAZO })
}
/** Ticks or unticks allowed price tables by name, then closes the list. */
async function alternarTabelas(pagina, ...nomes) {
  await campo(pagina, 'pdv-tabelas').locator('button').first().click()
  for (const nome of nomes) {
    const caixa = pagina.locator('[role=listbox] label', { hasText: nome }).getByRole('checkbox')
    const antes = await caixa.getAttribute('data-state')
    await caixa.click()
    await ate(async () => (await caixa.getAttribute('data-state')) !== antes)
  }
  await pagina.keyboard.press('Escape')
  await ate(async () => (await pagina.locator('[role=listbox] label').count()) === 0)
}
const textoDoCampo = (pagina, id) => campo(pagina, id).locator('[role=combobox]').textContent()

Object.assign(casos, {
  async 'terminal settings: nickname in upper case; one allowed table becomes the default; dropping its permission clears it, the save is refused and outlined; then saved and home'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirConfiguracao(pagina, abrir, sim)
      // an active terminal keeps its stock origin
      verdade(await campo(pagina, 'pdv-origem').locator('[role=combobox]').isDisabled())
      await pagina.locator('#pdv-apelido').fill('')
      await pagina.locator('#pdv-apelido').pressSequentially('caixa central')
      await ateIgual(() => pagina.locator('#pdv-apelido').inputValue(), 'CAIXA CENTRAL')
      // Atacado is the only allowed table: adding Varejo and dropping Atacado leaves Varejo, which becomes the default
      await alternarTabelas(pagina, 'Varejo', 'Atacado')
      await ateIgual(() => textoDoCampo(pagina, 'pdv-tabela'), 'Varejo')
      await alternarTabelas(pagina, 'Varejo')
      await ateIgual(() => textoDoCampo(pagina, 'pdv-tabela'), 'Selecione')
      await pagina.keyboard.press('F6')
      await temToast(pagina, 'Campos obrigatórios: Tabela de Preço Padrão')
      await ateIgual(() => campo(pagina, 'pdv-tabela').getAttribute('data-invalido'), '1')
      mesmo(await campo(pagina, 'pdv-canal').getAttribute('data-invalido'), null)
      mesmo(enviados(sim).length, 0)
      await alternarTabelas(pagina, 'Atacado')
      await ateIgual(() => textoDoCampo(pagina, 'pdv-tabela'), 'Atacado')
      await ateIgual(() => campo(pagina, 'pdv-tabela').getAttribute('data-invalido'), null)
      await fotos(pagina, 'configuracao-pdv')
      await pagina.keyboard.press('F6')
      await temToast(pagina, 'Salvo com sucesso!')
      await ateIgual(() => caminho(pagina), '/')
      const [corpo] = enviados(sim)
      igual([corpo.apelido, corpo.tabela_preco_id, corpo.tabelas], ['CAIXA CENTRAL', 2, [{ tabela_id: 2, permissao: true }, { tabela_id: 1, permissao: false }]])
      igual([pdvDoSim(sim).apelido, pdvDoSim(sim).tabela_preco_id], ['CAIXA CENTRAL', 2])
    })
  },

  async 'terminal settings: a counter keeps its hidden pre-sale switches and sends no model; restaurant turns the twelve off; an inactive default document goes as the DAV'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirConfiguracao(pagina, abrir, sim, { layout: 'balcao', modelo_pre_venda: 'padrao', tabela_preco_id: 2, gaveta_automatica: true, solicitar_cadastro: true, perguntar_presente: true })
      mesmo(await pagina.getByTestId('modelo-pre-venda').count(), 0)
      mesmo(await pagina.locator('[data-flag=gaveta_automatica]').count(), 0)
      await pagina.locator('[data-flag=exibir_saldo]').waitFor()
      await pagina.keyboard.press('F6')
      await temToast(pagina, 'Salvo com sucesso!')
      const balcao = enviados(sim)[0]
      igual([balcao.layout, balcao.modelo_pre_venda, balcao.gaveta_automatica, balcao.solicitar_cadastro, balcao.perguntar_presente], ['balcao', null, true, true, true])

      await abrirConfiguracao(pagina, abrir, sim)
      await pagina.locator('[role=radiogroup] [data-valor=pdv]').click()
      await ateIgual(() => pagina.getByTestId('modelo-pre-venda').locator('[aria-checked=true]').getAttribute('data-valor'), 'nenhum')
      await pagina.locator('[data-flag=gaveta_automatica]').waitFor()
      await pagina.getByTestId('modelo-pre-venda').locator('[data-valor=restaurante]').click()
      await ate(async () => (await pagina.locator('[data-flag=gaveta_automatica]').count()) === 0)
      // NFC-e turned on and made the default, then off again: the DAV is what goes
      await pagina.locator('[data-ativo="2"]').click()
      await pagina.locator('[data-padrao="2"]').click()
      await ateIgual(() => pagina.locator('[data-padrao="3"]').getAttribute('data-state'), 'unchecked')
      await pagina.locator('[data-ativo="2"]').click()
      await ateIgual(() => pagina.locator('[data-ativo="2"]').getAttribute('data-state'), 'unchecked')
      await pagina.keyboard.press('F6')
      await temToast(pagina, 'Salvo com sucesso!')
      await ate(() => enviados(sim).length === 2)
      const r = enviados(sim)[1]
      const doze = ['active_checkout', 'permitir_vendas', 'enviar_separacao', 'gerar_controle_entrega', 'requisitar_tipo_entrega', 'venda_somente_atraves_de_pre_venda', 'participa_sorteio', 'gaveta_automatica', 'solicitar_cadastro', 'perguntar_presente', 'print_promissoria', 'print_carne']
      igual([r.layout, r.modelo_pre_venda, doze.filter((f) => r[f] !== false)], ['pdv', 'restaurante', []])
      igual([r.modelo_documento_default, r.documentos], [3, [{ modelo_documento_id: 3, ativo: true }, { modelo_documento_id: 2, ativo: false }]])
    })
  },

  async 'terminal settings: a cancelled terminal is locked with its notice and F6 sends nothing; a pending one changes its stock origin'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      sim.listasCurtas.produto_armazenamento.push({ id: 2, descricao: 'Depósito', ativo: true })
      await abrirConfiguracao(pagina, abrir, sim, { status: 'C' })
      await pagina.getByTestId('aviso-cancelado').getByText('Este PDV está cancelado. Nenhuma alteração é permitida.').waitFor()
      mesmo(await pagina.getByTestId('status-pdv').textContent(), 'Cancelado')
      verdade(await pagina.locator('#pdv-apelido').isDisabled())
      verdade(await pagina.locator('[data-flag=exibir_saldo] [role=switch]').isDisabled())
      verdade(await pagina.getByTestId('salvar-configuracao-pdv').isDisabled())
      await pagina.keyboard.press('F6')
      await espera(500)
      mesmo(sim.diario.de('/general/pdv/1', 'PUT').length, 0)

      await abrirConfiguracao(pagina, abrir, sim, { status: 'P', tabela_preco_id: 2 })
      mesmo(await pagina.getByTestId('status-pdv').textContent(), 'Pendente')
      await campo(pagina, 'pdv-origem').locator('[role=combobox]').click()
      await pagina.getByRole('option', { name: 'Depósito' }).click()
      await ateIgual(() => textoDoCampo(pagina, 'pdv-origem'), 'Depósito')
      await pagina.keyboard.press('F6')
      await temToast(pagina, 'Salvo com sucesso!')
      mesmo(pdvDoSim(sim).produtos_armazenamento_id, 2)
    })
  },
})

// ---- profile ----

const PIXEL = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII='
const perfisEnviados = (sim) => sim.diario.de('/workspace/perfil', 'PUT').map((e) => JSON.parse(e.corpo))
async function abrirPerfil(pagina, abrir, sim) {
  await abrirEm(pagina, abrir, sim, '/perfil')
  await pagina.getByTestId('dados-pessoais').waitFor({ timeout: PRAZO })
}

Object.assign(casos, {
  async 'profile: the phone without its country code; the code dialog takes up to 8 digits, refuses a wrong code, verifies the right one and locks phone and country'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      await abrirPerfil(pagina, abrir, sim)
      // kept on the back office as 5541999887766
      await ateIgual(() => pagina.locator('#perfil-telefone').inputValue(), '(41) 99988-7766')
      mesmo(await pagina.getByTestId('situacao-whatsapp').textContent(), 'Não verificado')
      await pagina.locator('#perfil-telefone').fill('')
      await ate(() => pagina.getByTestId('enviar-codigo').isDisabled())
      verdade((await pagina.locator('#perfil-telefone').getAttribute('class')).includes('border-destructive'))
      await pagina.locator('#perfil-telefone').pressSequentially('41988776655')
      await ateIgual(() => pagina.locator('#perfil-telefone').inputValue(), '(41) 98877-6655')
      await pagina.getByTestId('enviar-codigo').click()
      await temToast(pagina, 'Código enviado')
      igual(JSON.parse(sim.diario.de('/workspace/conta/whatsapp/token', 'POST')[0].corpo), { apelido: 'Demo', numero: '41988776655', codigo_pais: '55' })
      await pagina.getByTestId('dialogo-codigo').waitFor()
      await ate(() => pagina.evaluate(() => document.activeElement?.id === 'perfil-codigo'))
      await pagina.keyboard.type('12ab345678901')
      await ateIgual(() => pagina.locator('#perfil-codigo').inputValue(), '12345678')
      await pagina.locator('#perfil-codigo').fill('123')
      await ate(() => pagina.getByTestId('confirmar-codigo').isDisabled())
      await pagina.locator('#perfil-codigo').fill('000000')
      await pagina.keyboard.press('Enter')
      await temToast(pagina, 'Código inválido.')
      verdade(await pagina.getByTestId('dialogo-codigo').isVisible())
      await pagina.locator('#perfil-codigo').fill(sim.perfis.codigos.at(-1).codigo)
      await pagina.keyboard.press('Enter')
      await temToast(pagina, 'Número verificado')
      await pagina.getByTestId('dialogo-codigo').waitFor({ state: 'detached' })
      await ateIgual(() => pagina.getByTestId('situacao-whatsapp').textContent(), 'Verificado')
      mesmo(await pagina.locator('#perfil-telefone').getAttribute('readonly'), '')
      verdade(await pagina.locator('#perfil-pais').isDisabled())
      mesmo(await pagina.getByTestId('enviar-codigo').count(), 0)
      mesmo(sim.perfis.de(1).whatsapp_confirmado, true)
      await fotos(pagina, 'perfil')
    })
  },

  async 'profile: no nickname, no save; a save without touching the picture sends no file, removing it sends none; English switches the interface'({ pagina, abrir }) {
    await comTudo(pagina, async (sim) => {
      Object.assign(sim.perfis.de(1), { avatar_id: 'a1', avatar_url: PIXEL })
      await abrirPerfil(pagina, abrir, sim)
      await pagina.locator('#perfil-apelido').fill('')
      await ate(() => pagina.getByTestId('salvar-perfil').isDisabled())
      verdade((await pagina.locator('#perfil-apelido').getAttribute('class')).includes('border-destructive'))
      await pagina.locator('#perfil-apelido').pressSequentially('caixa um')
      await ateIgual(() => pagina.locator('#perfil-apelido').inputValue(), 'CAIXA UM')
      await pagina.keyboard.press('F6')
      await temToast(pagina, 'Perfil salvo')
      igual(perfisEnviados(sim).length, 1)
      verdade(!('arquivo' in perfisEnviados(sim)[0]))
      mesmo(perfisEnviados(sim)[0].apelido, 'CAIXA UM')
      // the picture removed and the language English
      await pagina.getByTestId('dados-pessoais').getByRole('button', { name: 'Remover' }).click()
      await pagina.getByTestId('perfil-idioma').click()
      await pagina.locator('[data-idioma=en]').click()
      // the flag is a drawing the web view paints, not an emoji it shows as two letters
      await ateIgual(() => pagina.getByTestId('perfil-idioma').textContent(), 'English')
      igual(await pagina.getByTestId('perfil-idioma').locator('[data-bandeira]').getAttribute('data-bandeira'), 'us')
      await pagina.getByTestId('salvar-perfil').click()
      await temToast(pagina, 'Perfil salvo')
      await ate(() => perfisEnviados(sim).length === 2)
      igual([perfisEnviados(sim)[1].arquivo, perfisEnviados(sim)[1].idioma], [null, 'en'])
      mesmo(sim.perfis.de(1).avatar_id, null)
      await pagina.locator('header', { hasText: 'Profile' }).first().waitFor()
      await pagina.getByText('Personal data').waitFor()
      // the switch re-draws the screen in English without reading the profile and the time zones again
      await espera(800)
      mesmo(sim.diario.de('/workspace/perfil', 'GET').length, 1)
      mesmo(sim.diario.de('/platform/library/list', 'POST').length, 1)
    })
  },
})
