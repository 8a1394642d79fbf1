// The agenda screens in Chromium over the program's real command table, with the
// simulator as the back office: the run of free slots selected by clicks (a range, a
// drop from inside, a refusal across an appointment, a new month hiding the bar), the
// cards of one appointment over three slots and of two neighbouring blocks, cancelling
// with a reason, a block's reason dictated and its removal, a past day without selection
// or editing but with "Concluir", the working week's marks and leave question, the
// interest queue's badges and the notice when the back office is away.
import { strictEqual as mesmo, ok as verdade } from 'node:assert/strict'
import { ate as ateCurto } from '../espera.mjs'
import { fotos } from '../hostDeTeste.mjs'
import { PRAZO, aberta as pronta, ateIgual, comTudo } from '../comSimulador.mjs'

// Every wait is numbered, so a time-out names the step it happened at.
let passo = 0
const ate = (fn) => {
  const n = ++passo
  return ateCurto(fn, PRAZO).catch((e) => {
    throw new Error(`${e.message} (espera ${n})`)
  })
}
const OPERADOR = 'demo@zelvor.dev'

// The page runs in São Paulo's zone; its "today" is that zone's day.
const hojeSP = () => new Intl.DateTimeFormat('en-CA', { timeZone: 'America/Sao_Paulo' }).format(new Date())
const somarDias = (chave, n) => new Date(Date.parse(chave + 'T12:00:00Z') + n * 86400000).toISOString().slice(0, 10)
const manha = (dia_semana) => ({ dia_semana, periodos: [{ hora_inicio: '08:00:00', hora_fim: '12:00:00' }] })

// A toast lives four seconds, and on a loaded machine one look at the page can take
// longer than that: the page notes every toast it shows, and a wait for a toast takes the
// first noted one with that text (each toast answers one wait), wherever it is by then.
function guardarToasts() {
  window.__toastsVistos = []
  const vistos = new WeakSet()
  const anotar = () => {
    for (const t of document.querySelectorAll('[data-sonner-toast]')) {
      if (vistos.has(t) || !t.textContent) continue
      vistos.add(t)
      window.__toastsVistos.push(t.textContent)
    }
  }
  new MutationObserver(anotar).observe(document, { childList: true, subtree: true, characterData: true })
}

async function comAgenda(pagina, fn) {
  await pagina.addInitScript(guardarToasts)
  await comTudo(pagina, async (sim) => {
    const estado = sim.dados.agenda.de(OPERADOR)
    estado.expediente = [0, 1, 2, 3, 4, 5, 6].map(manha)
    const compromisso = (id, dia, hora, duracao, campos = {}) =>
      estado.compromissos.push({ id, tipo_id: 1, inicio: `${dia}T${hora}:00-03:00`, duracao_estimada: duracao, observacao: null, responsavel_id: 1, notificar_whatsapp: false, pessoa_id: 13, status: 'aberta', conclusao: null, execucao_inicio: null, execucao_fim: null, tempo_execucao: null, ...campos })
    const bloqueio = (id, dia, de, ate, motivo) => estado.bloqueios.push({ id, inicio: `${dia}T${de}:00-03:00`, fim: `${dia}T${ate}:00-03:00`, motivo, status: 'ativo' })
    await fn({ sim, estado, compromisso, bloqueio, consulta: (rota, extra = '') => `?api=${encodeURIComponent(sim.url)}&rota=${rota}${extra}` })
  })
}
const temToast = (pagina, texto) =>
  ate(() =>
    pagina.evaluate((texto) => {
      const i = window.__toastsVistos.findIndex((t) => t.includes(texto))
      if (i >= 0) window.__toastsVistos.splice(i, 1)
      return i >= 0
    }, texto),
  )
const cartoes = (pagina) => pagina.locator('[data-cartoes] [data-slot]').evaluateAll((els) => els.map((e) => `${e.querySelector('[data-horario]').textContent} ${e.dataset.tipo}`))
const selecionados = (pagina) => pagina.locator('[data-cartoes] [data-slot]').evaluateAll((els) => els.flatMap((e, i) => (e.hasAttribute('data-selecionado') ? [i] : [])))
const cartao = (pagina, i) => pagina.locator('[data-cartoes] [data-slot]').nth(i)

/** Chooses a day in the calendar, moving month by month until it shows. */
async function escolherDia(pagina, chave) {
  for (let n = 0; n < 3 && !(await pagina.locator(`[data-dia="${chave}"]`).count()); n++) {
    const mostrado = await pagina.locator('[data-grade] [data-dia]').first().getAttribute('data-dia')
    await pagina.locator(chave < mostrado ? '[data-mes-anterior]' : '[data-mes-seguinte]').click()
    await ate(() => pagina.locator(`[data-dia="${chave}"]`).count())
  }
  await pagina.locator(`[data-dia="${chave}"]`).click()
  await ate(() => pagina.locator(`[data-dia="${chave}"][data-escolhido]`).count())
}

export const casos = {
  async 'seleção: 2 e 5 dão quatro slots, tirar o 4 deixa dois, um compromisso no meio recusa, 0 estende para trás, outro mês esconde a barra'({ pagina, abrir }) {
    await comAgenda(pagina, async ({ compromisso, consulta }) => {
      const hoje = hojeSP()
      compromisso(901, hoje, '11:00', 30)
      await pronta(pagina, abrir, consulta('/agenda'))
      await ateIgual(() => cartoes(pagina).then((c) => c.length), 8)
      mesmo((await cartoes(pagina))[6], '11:00-11:30 ocupado')
      await cartao(pagina, 2).click()
      await cartao(pagina, 5).click()
      await ateIgual(() => selecionados(pagina), [2, 3, 4, 5])
      await ateIgual(() => pagina.locator('[data-contagem-selecao]').textContent(), '4 slots selecionados')
      const [, mes, dia] = hoje.split('-')
      mesmo(await pagina.locator('[data-faixa-selecao]').textContent(), `09:00 — 11:00 • ${dia}/${mes}`)
      await fotos(pagina, 'agenda-selecao')
      await cartao(pagina, 4).click()
      await ateIgual(() => selecionados(pagina), [2, 3])
      await ateIgual(() => pagina.locator('[data-contagem-selecao]').textContent(), '2 slots selecionados')
      await cartao(pagina, 7).click()
      await temToast(pagina, 'Há compromissos entre os slots selecionados')
      await ateIgual(() => selecionados(pagina), [2, 3])
      await cartao(pagina, 0).click()
      await ateIgual(() => selecionados(pagina), [0, 1, 2])
      // the block panel takes the run's first start and last end; Esc closes it and clears the run
      await pagina.locator('[data-abrir-bloqueio]').click()
      await ateIgual(() => pagina.locator('[data-fim-bloqueio]').textContent().then((t) => t.slice(-5)), '09:30')
      await fotos(pagina, 'agenda-bloqueio')
      await pagina.keyboard.press('Escape')
      await ateIgual(() => selecionados(pagina), [])
      await cartao(pagina, 1).click()
      await ateIgual(() => selecionados(pagina), [1])
      // another month: the chosen day stays, its slots are not in the month read
      await pagina.locator('[data-mes-seguinte]').click()
      await ate(() => pagina.locator('[data-dia-vazio]').count())
      mesmo(await pagina.locator('[data-barra-selecao]').count(), 0)
      mesmo((await pagina.locator('[data-dia-vazio]').textContent()).trim(), 'Nenhum horário')
    })
  },

  async 'cartões: um compromisso em três slots é um cartão, dois bloqueios vizinhos são dois; cancelar manda o motivo; motivo ditado; remover'({ pagina, abrir }) {
    await comAgenda(pagina, async ({ sim, estado, compromisso, bloqueio, consulta }) => {
      const dia = somarDias(hojeSP(), 2)
      compromisso(901, dia, '08:00', 90, { observacao: 'Prova do terno' })
      bloqueio(902, dia, '10:00', '10:30', 'Inventário')
      bloqueio(903, dia, '10:30', '11:00', 'Reunião')
      await pronta(pagina, abrir, consulta('/agenda', '&fala=1'))
      await ate(() => pagina.locator('[data-grade] [data-dia]').count())
      await escolherDia(pagina, dia)
      await ateIgual(() => cartoes(pagina), ['08:00-09:30 ocupado', '09:30-10:00 livre', '10:00-10:30 bloqueado', '10:30-11:00 bloqueado', '11:00-11:30 livre', '11:30-12:00 livre'])
      // the day's summary in the calendar
      await ateIgual(
        () => pagina.locator(`[data-dia="${dia}"]`).evaluate((e) => [...e.querySelectorAll('span')].slice(1).map((s) => s.textContent)),
        ['1 comp.', '2 bloqueios', '3 livre'],
      )
      await cartao(pagina, 0).click()
      const detalhe = pagina.locator('[data-slot][data-expandido] [data-detalhe]')
      await ate(async () => (await detalhe.textContent()).includes('MARIA DA SILVA SANTOS'))
      const texto = await detalhe.textContent()
      for (const t of ['08:00 — 09:30', 'Aberta', 'Prova do terno', 'Visita']) verdade(texto.includes(t), `${t} em ${texto}`)
      await fotos(pagina, 'agenda-cartoes')
      await pagina.locator('[data-menu-tarefa]').click()
      await pagina.locator('[data-cancelar-tarefa]').click()
      await pagina.locator('[data-motivo-cancelamento] textarea').fill('Cliente remarcou')
      await pagina.locator('[data-confirmar-cancelamento]').click()
      await temToast(pagina, 'Compromisso cancelado')
      await ate(() => estado.compromissos[0].status === 'cancelado')
      mesmo(estado.compromissos[0].motivo_cancelamento, 'Cliente remarcou')
      mesmo(sim.diario.de('/workspace/agenda/901/inactive', 'POST')[0].corpo, '{}')
      await ateIgual(() => cartoes(pagina).then((c) => c.slice(0, 3)), ['08:00-08:30 livre', '08:30-09:00 livre', '09:00-09:30 livre'])

      // a block's reason dictated into an empty box: the first word, then the whole phrase once
      const bloq = (await cartoes(pagina)).indexOf('10:00-10:30 bloqueado')
      await cartao(pagina, bloq).click()
      await pagina.locator('[data-editar-motivo]').click()
      const campo = pagina.locator('[data-campo-motivo]')
      await ateIgual(() => campo.inputValue(), 'Inventário')
      await campo.fill('')
      await pagina.locator('[data-microfone]').click()
      await ate(() => pagina.evaluate(() => window.__fala.ativos.length === 1))
      mesmo(await pagina.evaluate(() => window.__fala.ativos[0].lang), 'pt-BR')
      await pagina.evaluate(() => window.__fala.ativos[0].ouvir([['balanço', false]]))
      await ateIgual(() => campo.inputValue(), 'balanço')
      await pagina.evaluate(() => window.__fala.ativos[0].ouvir([['balanço anual', true]]))
      await ateIgual(() => campo.inputValue(), 'balanço anual')
      await pagina.evaluate(() => window.__fala.ativos[0].ouvir([['balanço anual', true], ['da loja', false]]))
      await ateIgual(() => campo.inputValue(), 'balanço anual da loja')
      await pagina.locator('[data-microfone]').click()
      await ate(() => pagina.evaluate(() => window.__fala.ativos.length === 0))
      await pagina.locator('[data-salvar-motivo]').click()
      await temToast(pagina, 'Bloqueio atualizado com sucesso')
      await ate(() => estado.bloqueios[0].motivo === 'balanço anual da loja')

      const outro = (await cartoes(pagina)).indexOf('10:30-11:00 bloqueado')
      await cartao(pagina, outro).click()
      await pagina.locator('[data-remover-bloqueio]').click()
      await ate(() => pagina.locator('[data-confirmar-exclusao]').count())
      await pagina.locator('[data-remover-confirmado]').click()
      await temToast(pagina, 'Bloqueio removido com sucesso')
      await ateIgual(() => cartoes(pagina).then((c) => c[outro]), '10:30-11:00 livre')
      mesmo(estado.bloqueios[1].status, 'inativo')
    })
  },

  async 'editar um compromisso mantém o responsável dele, não o padrão da lista'({ pagina, abrir }) {
    await comAgenda(pagina, async ({ sim, compromisso, consulta }) => {
      const dia = somarDias(hojeSP(), 1)
      compromisso(931, dia, '09:00', 60, { responsavel_id: 2, observacao: 'Assunto antigo' })
      await pronta(pagina, abrir, consulta('/agenda'))
      await ate(() => pagina.locator('[data-grade] [data-dia]').count())
      await escolherDia(pagina, dia)
      await ateIgual(() => cartoes(pagina).then((c) => c[2]), '09:00-10:00 ocupado')
      await cartao(pagina, 2).click()
      await pagina.locator('[data-menu-tarefa]').click()
      await pagina.locator('[data-editar-tarefa]').click()
      const painel = pagina.locator('[data-painel-compromisso]')
      await ate(async () => (await painel.textContent()).includes('Editar Compromisso'))
      await ateIgual(() => pagina.locator('[data-campo-responsavel]').textContent(), 'Ângela Conceição')
      await ateIgual(() => painel.locator('[data-testid=texto-assistido]').inputValue(), 'Assunto antigo')
      await ate(async () => (await pagina.locator('[data-campo-tipo]').textContent()).includes('Visita'))
      verdade((await painel.textContent()).includes('MARIA DA SILVA SANTOS'))
      verdade((await painel.locator('[data-horario-painel]').textContent()).endsWith('• 09:00 - 10:00'))
      await fotos(pagina, 'agenda-editar')
      await painel.locator('[data-testid=texto-assistido]').fill('Assunto novo')
      await pagina.locator('[data-confirmar-compromisso]').click()
      await temToast(pagina, 'Compromisso atualizado!')
      const [pedido] = sim.diario.de('/workspace/agenda/931', 'PUT')
      const corpo = JSON.parse(pedido.corpo)
      mesmo(JSON.stringify([corpo.responsavel_id, corpo.pessoa_id, corpo.tipo_id, corpo.duracao_estimada, corpo.observacao]), JSON.stringify([2, 13, 1, 60, 'Assunto novo']))
      verdade(corpo.inicio.startsWith(`${dia}T09:00:00`), corpo.inicio)
      await ate(() => pagina.locator('[data-cartoes]').count())
    })
  },

  async 'sem reconhecimento de voz o microfone avisa e o motivo se digita'({ pagina, abrir }) {
    await comAgenda(pagina, async ({ estado, bloqueio, consulta }) => {
      const dia = somarDias(hojeSP(), 1)
      bloqueio(921, dia, '08:00', '08:30', 'Inventário')
      await pronta(pagina, abrir, consulta('/agenda'))
      await ate(() => pagina.locator('[data-grade] [data-dia]').count())
      await escolherDia(pagina, dia)
      await ateIgual(() => cartoes(pagina).then((c) => c[0]), '08:00-08:30 bloqueado')
      await cartao(pagina, 0).click()
      await pagina.locator('[data-editar-motivo]').click()
      await pagina.locator('[data-microfone]').click()
      await temToast(pagina, 'Navegador não suporta reconhecimento de voz.')
      mesmo(await pagina.locator('[data-microfone]').getAttribute('data-microfone'), '')
      await pagina.locator('[data-campo-motivo]').press('End')
      await pagina.keyboard.type(' e contagem')
      await pagina.locator('[data-salvar-motivo]').click()
      await ate(() => estado.bloqueios[0].motivo === 'Inventário e contagem')
      await ateIgual(() => pagina.locator('[data-edicao-motivo]').count(), 0)
    })
  },

  async 'dia passado: só o que houve, nada selecionável nem editável, "Concluir" continua; fim igual ao início é aceito'({ pagina, abrir }) {
    await comAgenda(pagina, async ({ estado, compromisso, bloqueio, consulta }) => {
      const dia = somarDias(hojeSP(), -2)
      compromisso(911, dia, '09:00', 30)
      bloqueio(912, dia, '10:00', '10:30', 'Feriado municipal')
      await pronta(pagina, abrir, consulta('/agenda'))
      await ate(() => pagina.locator('[data-grade] [data-dia]').count())
      await escolherDia(pagina, somarDias(hojeSP(), -3))
      await ateIgual(() => pagina.locator('[data-dia-vazio]').textContent().then((t) => t.trim()), 'Não houve compromissos')
      await escolherDia(pagina, dia)
      await ateIgual(() => cartoes(pagina), ['09:00-09:30 ocupado', '10:00-10:30 bloqueado'])
      await cartao(pagina, 1).click()
      await ate(async () => (await pagina.locator('[data-slot][data-expandido]').textContent()).includes('Feriado municipal'))
      mesmo(await pagina.locator('[data-editar-motivo], [data-remover-bloqueio]').count(), 0)
      await cartao(pagina, 0).click()
      await ateIgual(() => pagina.locator('[data-slot][data-expandido] [data-status]').textContent(), 'Atrasada')
      mesmo(await pagina.locator('[data-menu-tarefa]').count(), 0)
      await fotos(pagina, 'agenda-passado')
      await pagina.locator('[data-concluir]').click()
      const painel = pagina.locator('[data-conclusao-compromisso]')
      await painel.locator('textarea').fill('Comprou duas camisas')
      await ateIgual(() => painel.locator('[data-conclusao-inicio]').inputValue(), '09:00')
      await painel.locator('[data-conclusao-fim]').fill('0859')
      await ate(async () => (await painel.textContent()).includes('Hora fim não pode ser menor que hora início'))
      mesmo(await pagina.locator('[data-confirmar-conclusao]').isDisabled(), true)
      await painel.locator('[data-conclusao-fim]').fill('0900')
      await ate(() => pagina.locator('[data-confirmar-conclusao]').isEnabled())
      await pagina.locator('[data-confirmar-conclusao]').click()
      await temToast(pagina, 'Compromisso concluído!')
      await ate(() => estado.compromissos[0].status === 'concluido')
      mesmo(estado.compromissos[0].execucao_fim, `${dia}T09:00:00`)
      await cartao(pagina, 0).click()
      await ate(async () => (await pagina.locator('[data-slot][data-expandido]').count()) === 1)
      await ateIgual(() => pagina.locator('[data-slot][data-expandido] [data-status]').textContent(), 'Concluída')
      verdade((await pagina.locator('[data-slot][data-expandido]').textContent()).includes('09:00 — 09:00'))
    })
  },

  async 'expediente: marcas de horários vazios, pedido de saída com alterações, Esc pergunta e Sim vai ao início'({ pagina, abrir }) {
    await comAgenda(pagina, async ({ sim, estado, consulta }) => {
      estado.expediente = [manha(1), manha(2), { dia_semana: 0, periodos: [] }, { dia_semana: '3', periodos: [] }]
      await pronta(pagina, abrir, consulta('/expediente'))
      await ateIgual(() => pagina.locator('[data-dia-semana]').evaluateAll((els) => els.map((e) => e.dataset.diaSemana)), ['1', '2', '0'])
      mesmo(await pagina.locator('[data-dia-semana="1"] [data-hora="inicio"]').inputValue(), '08:00')
      // clean: a leave request goes through
      mesmo(await pagina.evaluate(() => window.dispatchEvent(new CustomEvent('nav-request', { cancelable: true, detail: { para: '/' } }))), true)
      // three periods on Sunday, saved empty: six marks; removing the first keeps the others' marks on their fields
      const domingo = pagina.locator('[data-dia-semana="0"]')
      for (let i = 0; i < 3; i++) await domingo.locator('[data-adicionar-periodo]').click()
      await domingo.locator('[data-periodo="2"] [data-hora="inicio"]').fill('1400')
      await pagina.keyboard.press('F6')
      await temToast(pagina, 'Preencha todos os horários antes de salvar')
      const marcados = () => domingo.locator('[data-periodo]').evaluateAll((els) => els.map((e) => [...e.querySelectorAll('[data-hora]')].map((c) => (c.hasAttribute('data-marcado') ? 'x' : '-')).join('')))
      await ateIgual(marcados, ['xx', 'xx', '-x'])
      mesmo(sim.diario.de('/workspace/agenda/expediente', 'POST').length, 0)
      await fotos(pagina, 'expediente-marcas')
      await domingo.locator('[data-periodo="0"] [data-remover-periodo]').click()
      await ateIgual(marcados, ['xx', '-x'])
      await domingo.locator('[data-periodo="1"] [data-hora="fim"]').fill('1800')
      await ateIgual(marcados, ['xx', '--'])
      // unsaved: the request is held and asked about; "Não" stays
      mesmo(await pagina.evaluate(() => window.dispatchEvent(new CustomEvent('nav-request', { cancelable: true, detail: { para: '/' } }))), false)
      await ate(async () => (await pagina.locator('[role=alertdialog], [role=dialog]').textContent()).includes('Alterações não salvas'))
      await pagina.keyboard.press('n')
      await ate(async () => (await pagina.locator('[role=alertdialog], [role=dialog]').count()) === 0)
      mesmo(await pagina.evaluate(() => window.__caminho()), '/expediente')
      await pagina.locator('body').click({ position: { x: 5, y: 5 } })
      await pagina.keyboard.press('Escape')
      await ate(async () => (await pagina.locator('[role=alertdialog], [role=dialog]').count()) === 1)
      await pagina.keyboard.press('s')
      await ateIgual(() => pagina.evaluate(() => window.__caminho()), '/')
    })
  },

  async 'expediente salvo: só os períodos completos; horário invertido vai como digitado'({ pagina, abrir }) {
    await comAgenda(pagina, async ({ sim, estado, consulta }) => {
      estado.expediente = [manha(1), { dia_semana: 5, periodos: [] }]
      await pronta(pagina, abrir, consulta('/expediente'))
      const sexta = pagina.locator('[data-dia-semana="5"]')
      await sexta.locator('[data-adicionar-periodo]').click()
      await sexta.locator('[data-hora="inicio"]').fill('1800')
      await sexta.locator('[data-hora="fim"]').fill('0900')
      await pagina.locator('[data-salvar-expediente]').click()
      await temToast(pagina, 'Expediente salvo')
      mesmo(sim.diario.de('/workspace/agenda/expediente', 'POST')[0].corpo, JSON.stringify({ expediente: [{ dia_semana: 1, hora_inicio: '08:00', hora_fim: '12:00' }, { dia_semana: 5, hora_inicio: '18:00', hora_fim: '09:00' }] }))
      // saved: a leave request goes through again
      mesmo(await pagina.evaluate(() => window.dispatchEvent(new CustomEvent('nav-request', { cancelable: true }))), true)
    })
  },

  async 'fila de interesse: urgente, oportunidade, sem nome e sem vendedor'({ pagina, abrir }) {
    await comAgenda(pagina, async ({ consulta }) => {
      await pronta(pagina, abrir, consulta('/interesses'))
      await ateIgual(() => pagina.locator('[data-contagem]').textContent(), '5 na fila')
      const tons = () => pagina.locator('[data-interesse]').evaluateAll((els) => els.map((e) => [e.dataset.interesse, e.dataset.tom, e.querySelector('[data-selo]')?.dataset.selo ?? '', e.querySelector('[data-posicao]').textContent]))
      mesmo(
        JSON.stringify(await tons()),
        JSON.stringify([
          ['1', 'urgente', 'urgente', '1º da fila'],
          ['2', 'oportunidade', 'oportunidade', '2º da fila'],
          ['3', '', '', '1º da fila'],
          ['4', '', '', '1º da fila'],
          ['5', '', '', '2º da fila'],
        ]),
      )
      mesmo(await pagina.locator('[data-interesse="4"] [data-cliente]').textContent(), ' #99')
      mesmo(await pagina.locator('[data-interesse="3"] [data-vendedor]').textContent(), 'Vendedor: —')
      verdade((await pagina.locator('[data-interesse="1"]').textContent()).includes('há 12 dias'))
      await fotos(pagina, 'interesses')
    })
  },

  async 'sem o back-office: a agenda e o expediente mostram o aviso no lugar do conteúdo'({ pagina, abrir }) {
    await comAgenda(pagina, async ({ sim, consulta }) => {
      sim.controles.injetar({ caminho: '/workspace/agenda/slots', status: 503, corpo: { error: 'Servidor em manutenção' } })
      await pronta(pagina, abrir, consulta('/agenda'))
      await ateIgual(() => pagina.locator('[data-aviso-erp-offline]').textContent(), 'Sem conexão com o ERPServidor em manutenção')
      await fotos(pagina, 'agenda-offline')
      sim.controles.injetar({ caminho: '/workspace/agenda/expediente', status: 502, corpo: {} })
      await pronta(pagina, abrir, consulta('/expediente'))
      await ateIgual(() => pagina.locator('[data-aviso-mensagem]').textContent(), 'Erro 502')
    })
  },
}
