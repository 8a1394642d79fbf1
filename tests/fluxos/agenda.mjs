// The agenda in the real program against the simulator: a week of working hours saved
// from the operator's menu (today's evening running to midnight), an appointment for a
// seeded customer made from a run of three free slots, shown as one card and concluded,
// a block of the slot that ends at midnight, and after a restart the saved week read
// back; screenshots of each screen at 1280×800.
import { execFileSync } from 'node:child_process'
import { join } from 'node:path'
import { ate, casosComFoto, esperar, igual } from '../ambiente.mjs'

const { casos, caso } = casosComFoto('agenda', (n) => capturar(n))
let amb
let sim
let programa

const TOKEN = 'd20f612f-6360-4dee-ae9d-930c95dc4697'
const TELA = { largura: 1280, altura: 800 }
const OPERADOR = 'demo@zelvor.dev'
const dois = (n) => String(n).padStart(2, '0')
const chave = (d) => `${d.getFullYear()}-${dois(d.getMonth() + 1)}-${dois(d.getDate())}`
const hoje = new Date()

const abrir = () => amb.reabrir(programa)
const caminho = () => amb.script('return location.pathname')
const existe = (seletor) => amb.existe(seletor)
const clicar = (seletor) => amb.clicar(seletor)
const focar = (seletor) => amb.script('const e = document.querySelector(arguments[0]); if (!e) return false; e.focus(); return true', [seletor])
const toasts = () => amb.script(`return [...document.querySelectorAll('[data-sonner-toast]')].map((t) => t.innerText)`)
const temToast = (texto) => ate(async () => (await toasts()).some((t) => t.includes(texto)), 20000, 'aviso: ' + texto)
const cartoes = () => amb.script(`return [...document.querySelectorAll('[data-cartoes] [data-slot]')].map((e) => e.querySelector('[data-horario]').textContent + ' ' + e.dataset.tipo)`)
const clicarCartao = (i) => amb.script(`const e = document.querySelectorAll('[data-cartoes] [data-slot]')[arguments[0]]; if (!e) return false; e.click(); return true`, [i])
const consultar = (c, v) => amb.consultar(c, v)
const estado = () => sim.dados.agenda.de(OPERADOR)

async function digitar(t) {
  for (const c of t) await amb.teclas(c)
}

async function capturar(nome) {
  await esperar(800)
  const png = join(amb.pasta, nome)
  execFileSync('sh', ['-c', `xwd -root -silent | convert xwd:- ${png}`], { env: amb.env })
  const destino = process.env.LUMENO_CAPTURAS
  if (destino) execFileSync('cp', [png, join(destino, nome)])
  return png
}

async function itemDoMenu(rotulo) {
  await focar('[data-testid=menu-usuario]')
  await amb.teclas('Enter')
  await ate(() => existe('[data-testid=menu-logout]'), 5000, 'menu do usuário')
  const ok = await amb.script(
    `const i = [...document.querySelectorAll('[role=menuitem]')].find((e) => e.innerText.trim() === arguments[0]); if (!i) return false; i.click(); return true`,
    [rotulo],
  )
  if (!ok) throw new Error('sem o item ' + rotulo)
}

const periodos = () =>
  amb.script(`return [...document.querySelectorAll('[data-dia-semana]')].map((d) => d.dataset.diaSemana + ' ' + [...d.querySelectorAll('[data-periodo]')].map((p) => [...p.querySelectorAll('[data-hora]')].map((c) => c.value).join('-')).join(','))`)

caso('Expediente no menu: hoje ganha um período da noite até a meia-noite; F6 grava a semana no back-office', async () => {
  await itemDoMenu('Expediente')
  await ate(async () => (await caminho()) === '/expediente', 10000, 'tela de expediente')
  await ate(async () => (await periodos()).length === 7, 20000, 'os sete dias')
  const dia = hoje.getDay()
  await clicar(`[data-dia-semana="${dia}"] [data-adicionar-periodo]`)
  const n = await amb.script(`return document.querySelectorAll('[data-dia-semana="${dia}"] [data-periodo]').length`)
  await focar(`[data-dia-semana="${dia}"] [data-periodo="${n - 1}"] [data-hora=inicio]`)
  await digitar('2200')
  await focar(`[data-dia-semana="${dia}"] [data-periodo="${n - 1}"] [data-hora=fim]`)
  await digitar('0000')
  await capturar('agenda-expediente-1280x800.png')
  await amb.teclas('F6')
  await temToast('Expediente salvo')
  const salvo = estado().expediente.find((d) => d.dia_semana === dia)
  igual(salvo.periodos.at(-1), { hora_inicio: '22:00:00', hora_fim: '00:00:00' }, 'período da noite gravado')
  igual(estado().expediente.filter((d) => d.periodos.length).length, 6, 'seis dias com expediente')
  await amb.teclas('Escape')
  await ate(async () => (await caminho()) === '/', 10000, 'de volta ao início')
})

caso('Agenda: três slots livres viram um compromisso de um cliente semeado, um cartão só, concluído', async () => {
  // the customer field searches the local people: the first download must have come
  await ate(async () => (await consultar('SELECT COUNT(*) AS n FROM pessoas'))[0]?.n >= 16, 60000, 'pessoas baixadas')
  await itemDoMenu('Agenda')
  await ate(async () => (await caminho()) === '/agenda', 10000, 'tela da agenda')
  await ate(async () => (await cartoes()).length > 8, 20000, 'slots de hoje')
  igual((await cartoes()).slice(0, 3), ['08:00-08:30 livre', '08:30-09:00 livre', '09:00-09:30 livre'], 'começo do dia')
  await clicarCartao(0)
  await clicarCartao(2)
  await ate(async () => (await amb.script(`return document.querySelector('[data-contagem-selecao]')?.textContent`)) === '3 slots selecionados', 10000, 'três selecionados')
  await capturar('agenda-selecao-1280x800.png')
  await clicar('[data-criar-compromisso]')
  await ate(() => existe('[data-painel-compromisso] [data-busca-cliente]'), 10000, 'painel do compromisso')
  await ate(async () => (await amb.script(`return document.querySelector('[data-horario-painel]').textContent`)).endsWith('• 08:00 - 09:30'), 10000, 'horário do painel')
  await ate(async () => (await amb.script(`return document.querySelector('[data-campo-responsavel]').textContent`)).includes('Operador de Demonstração'), 15000, 'responsável padrão')
  await focar('[data-painel-compromisso] [data-busca-cliente]')
  await digitar('maria')
  await amb.teclas('Enter')
  await ate(() => existe('[data-resultados-cliente] [role=option]'), 15000, 'clientes achados')
  await amb.teclas('ArrowDown')
  await amb.teclas('Enter')
  await ate(async () => (await amb.script('return document.querySelector("[data-painel-compromisso]").innerText')).includes('MARIA DA SILVA SANTOS'), 10000, 'cliente escolhido')
  await focar('[data-campo-tipo]')
  await amb.teclas('Enter')
  await ate(() => existe('[role=listbox] [role=option]'), 5000, 'tipos')
  await amb.script(`const o = [...document.querySelectorAll('[role=listbox] [role=option]')].find((e) => e.innerText.trim() === 'Visita'); o.focus(); return 1`)
  await amb.teclas('Enter')
  await ate(async () => (await amb.script('return document.querySelector("[data-campo-tipo]").textContent')).includes('Visita'), 5000, 'tipo escolhido')
  await focar('[data-painel-compromisso] textarea')
  await digitar('Prova da coleção nova')
  await capturar('agenda-compromisso-1280x800.png')
  await clicar('[data-confirmar-compromisso]')
  await temToast('Compromisso criado!')
  const [c] = estado().compromissos
  igual([c.pessoa_id, c.tipo_id, c.duracao_estimada, c.responsavel_id, c.observacao], [13, 1, 90, 1, 'Prova da coleção nova'], 'compromisso no back-office')
  if (!c.inicio.startsWith(`${chave(hoje)}T08:00:00`)) throw new Error('início: ' + c.inicio)
  await ate(async () => (await cartoes())[0] === '08:00-09:30 ocupado', 15000, 'um cartão de 08:00 a 09:30')
  igual((await cartoes())[1], '09:30-10:00 livre', 'o slot seguinte continua livre')
  await clicarCartao(0)
  await ate(() => existe('[data-slot][data-expandido] [data-concluir]'), 10000, 'cartão aberto')
  await clicar('[data-concluir]')
  await ate(() => existe('[data-conclusao-compromisso] textarea'), 10000, 'conclusão')
  await focar('[data-conclusao-compromisso] textarea')
  await digitar('Levou duas peças')
  await clicar('[data-confirmar-conclusao]')
  await temToast('Compromisso concluído!')
  igual([estado().compromissos[0].status, estado().compromissos[0].execucao_inicio], ['concluido', `${chave(hoje)}T08:00:00`], 'concluído sem fuso')
  await clicarCartao(0)
  await ate(async () => (await amb.script(`return document.querySelector('[data-slot][data-expandido] [data-status]')?.textContent`)) === 'Concluída', 15000, 'concluída')
  await capturar('agenda-concluido-1280x800.png')
})

caso('Agenda: o último slot da noite, que termina à meia-noite, é bloqueado até o dia seguinte', async () => {
  const lista = await cartoes()
  const ultimo = lista.length - 1
  igual(lista[ultimo], '23:30-00:00 livre', 'último slot do dia')
  await clicarCartao(ultimo)
  await ate(async () => (await amb.script(`return document.querySelector('[data-faixa-selecao]')?.textContent ?? ''`)).startsWith('23:30 — 00:00'), 10000, 'selecionado')
  await clicar('[data-abrir-bloqueio]')
  await ate(() => existe('[data-painel-bloqueio] textarea'), 10000, 'painel de bloqueio')
  const amanha = new Date(hoje.getFullYear(), hoje.getMonth(), hoje.getDate() + 1)
  igual(await amb.script(`return document.querySelector('[data-fim-bloqueio]').textContent`), `${dois(amanha.getDate())}/${dois(amanha.getMonth() + 1)}/${amanha.getFullYear()} 00:00`, 'fim no dia seguinte')
  await focar('[data-painel-bloqueio] textarea')
  await digitar('Inventário noturno')
  await capturar('agenda-bloqueio-1280x800.png')
  await amb.teclas('F6')
  await temToast('Agenda bloqueada com sucesso!')
  const [b] = estado().bloqueios
  if (!b.inicio.startsWith(`${chave(hoje)}T23:30:00`) || !b.fim.startsWith(`${chave(amanha)}T00:00:00`)) throw new Error('bloqueio: ' + JSON.stringify(b))
  igual(b.motivo, 'Inventário noturno', 'motivo')
  await ate(async () => (await cartoes()).at(-1) === '23:30-00:00 bloqueado', 15000, 'cartão bloqueado')
})

caso('depois de reiniciar, o expediente lê a semana gravada', async () => {
  const antes = await periodosGravados()
  await abrir()
  await ate(async () => (await existe('#login-email:not([disabled])')) || (await existe('[data-testid=cartoes]')), 60000, 'programa de volta')
  if (await existe('#login-email')) await amb.entrar(OPERADOR, 'demo1234')
  await itemDoMenu('Expediente')
  await ate(async () => (await caminho()) === '/expediente', 10000, 'tela de expediente')
  await ate(async () => JSON.stringify(await periodos()) === JSON.stringify(antes), 20000, 'a semana gravada: ' + JSON.stringify(antes))
})

/** The saved week as the screen shows it, Monday first. */
function periodosGravados() {
  return [1, 2, 3, 4, 5, 6, 0].map((d) => {
    const dia = estado().expediente.find((e) => e.dia_semana === d)
    return `${d} ${dia.periodos.map((p) => `${p.hora_inicio.slice(0, 5)}-${p.hora_fim.slice(0, 5)}`).join(',')}`
  })
}

export default {
  tela: TELA,
  async preparar(ambiente) {
    amb = ambiente
    sim = await amb.simulador()
    programa = amb.instalacao('pdv')
    await abrir()
    await ate(() => amb.script(`return !!document.querySelector('[data-testid=assistente-instalacao]')`), 120000, 'instalação do terminal')
    await amb.sql('DELETE FROM pdv')
    await amb.sql('INSERT INTO pdv (id, token, status, first_sinc, empresa_id, apelido) VALUES (1, $1, $2, 1, 1, $3)', [TOKEN, 'A', 'Caixa 01'])
    await abrir()
    await amb.gerenciadorDeJanelas()
    await amb.entrar(OPERADOR, 'demo1234')
  },
  casos,
}
