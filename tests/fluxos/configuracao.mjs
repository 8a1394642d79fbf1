// The settings screen in the real program: the printer lists of the machine (a CUPS
// server of the test with two queues), a saved printer that is gone, the steppers'
// limits, F6 and the saved dialog, and what conf.ini holds after each save.
import { readFileSync, statSync, writeFileSync } from 'node:fs'
import { dirname, join } from 'node:path'
import { ate, esperar, igual } from '../ambiente.mjs'
import { iniciarCupsDeTeste } from '../cups.mjs'

const casos = []
const caso = (nome, fn) => casos.push({ nome, fn })
let amb
let cups
let confIni

const chaves = () => {
  const mapa = {}
  for (const linha of readFileSync(confIni, 'utf8').split('\n')) {
    const i = linha.indexOf('=')
    if (i > 0 && !linha.startsWith(';')) mapa[linha.slice(0, i).trim()] = linha.slice(i + 1).trim()
  }
  return mapa
}
const texto = (seletor) => amb.script(`return document.querySelector(arguments[0])?.innerText.trim() ?? null`, [seletor])
const clicar = (seletor) => amb.script(`document.querySelector(arguments[0]).click(); return 1`, [seletor])
const dialogo = () => amb.script(`return document.querySelector('[role=alertdialog]')?.innerText ?? null`)
// Radix selects open on pointer down; WebDriver's click gives the real sequence.
async function escolher(campo, opcao) {
  const el = await amb.pedir('POST', `/session/${amb.idSessao}/element`, { using: 'css selector', value: `[data-campo=${campo}]` })
  await amb.pedir('POST', `/session/${amb.idSessao}/element/${Object.values(el)[0]}/click`, {})
  await ate(() => amb.script(`return !!document.querySelector('[role=listbox]')`), 5000, 'lista aberta de ' + campo)
  const ok = await amb.script(
    `const o = [...document.querySelectorAll('[role=option]')].find((x) => x.innerText.trim() === arguments[0]); if (!o) return [...document.querySelectorAll('[role=option]')].map((x) => x.innerText.trim()); o.scrollIntoView(); return true`,
    [opcao],
  )
  if (ok !== true) throw new Error(`opção "${opcao}" ausente em ${campo}: ${JSON.stringify(ok)}`)
  const item = await amb.pedir('POST', `/session/${amb.idSessao}/element`, { using: 'xpath', value: `//*[@role='option'][normalize-space(.)='${opcao}']` })
  await amb.pedir('POST', `/session/${amb.idSessao}/element/${Object.values(item)[0]}/click`, {})
  await ate(async () => !(await amb.script(`return !!document.querySelector('[role=listbox]')`)), 5000, 'lista fechada')
}
async function digitarNoPasso(campo, valor) {
  const el = await amb.pedir('POST', `/session/${amb.idSessao}/element`, { using: 'css selector', value: `[data-campo=${campo}] input` })
  await amb.pedir('POST', `/session/${amb.idSessao}/element/${Object.values(el)[0]}/click`, {})
  // real key presses, one by one, as an operator types them
  await amb.teclas('Control', 'a')
  await amb.teclas('\uE003')
  for (const c of valor) await amb.teclas(c)
  await amb.script(`document.querySelector('[data-campo=${campo}] input').blur(); return 1`)
  return amb.script(`return document.querySelector('[data-campo=${campo}] input').value`)
}

caso('abre com a impressora salva que sumiu em "Configurada", as filas do sistema e o modelo desconhecido vazio', async () => {
  await ate(async () => (await amb.script('return location.pathname')) === '/login', 20000, 'tela de login')
  await amb.script(`localStorage.setItem('zelvor.auth', JSON.stringify({ name: 'Teste', user: 'teste@zelvor.dev' })); history.pushState(null, '', '/configuracao'); dispatchEvent(new PopStateEvent('popstate')); return 1`)
  await ate(() => amb.script(`return !!document.querySelector('[data-tela=configuracao]')`), 20000, 'tela de configuração')
  igual(await texto('[data-testid=titulo-tela]'), 'Configuração', 'título')
  await ate(async () => (await amb.script(`return !!document.querySelector('[data-estado-lista]')`)) === false, 15000, 'listas recebidas')
  igual(await texto('[data-campo=impressoraEscPos]'), 'ELGIN_VELHA', 'escolha mostrada')
  igual(await texto('[data-campo=impressoraModelo]'), '', 'modelo fora da lista')
  const el = await amb.pedir('POST', `/session/${amb.idSessao}/element`, { using: 'css selector', value: '[data-campo=impressoraEscPos]' })
  await amb.pedir('POST', `/session/${amb.idSessao}/element/${Object.values(el)[0]}/click`, {})
  await ate(() => amb.script(`return !!document.querySelector('[role=listbox]')`), 5000, 'lista de impressoras')
  const opcoes = await amb.script(`return document.querySelector('[role=listbox]').innerText.split('\\n').map((l) => l.trim()).filter(Boolean)`)
  const i = (t) => opcoes.indexOf(t)
  if (i('Nenhuma') !== 0 || i('Configurada') !== 1 || i('ELGIN_VELHA') !== 2) throw new Error('ordem: ' + JSON.stringify(opcoes))
  if (!(i('Impressoras do sistema') > i('ELGIN_VELHA') && i('Termica_Loja') > i('Impressoras do sistema') && i('Escritorio_A4') > 0)) throw new Error('filas: ' + JSON.stringify(opcoes))
  if (i('Portas (USB/serial)') >= 0 && i('Portas (USB/serial)') > i('Impressoras do sistema')) throw new Error('portas antes das filas: ' + JSON.stringify(opcoes))
  await amb.teclas('Escape')
  await ate(async () => !(await amb.script(`return !!document.querySelector('[role=listbox]')`)), 5000, 'lista fechada')
})

caso('os passos seguram colunas em 20..96 e pular em 0..30', async () => {
  igual(await digitarNoPasso('impressoraColunas', '150'), '96', '150 colunas')
  igual(await digitarNoPasso('impressoraColunas', '10'), '20', '10 colunas')
  igual(await digitarNoPasso('impressoraColunas', ''), '20', 'colunas vazio')
  igual(await amb.script(`return document.querySelector('[data-campo=impressoraColunas] button').disabled`), true, 'menos no mínimo')
  igual(await digitarNoPasso('impressoraPular', '31'), '30', 'pular 31')
  igual(await amb.script(`return [...document.querySelectorAll('[data-campo=impressoraPular] button')].pop().disabled`), true, 'mais no máximo')
  igual(await digitarNoPasso('impressoraPular', '5'), '5', 'pular 5')
})

caso('F6 salva o que a tela mostra; F6 com o diálogo aberto não salva de novo', async () => {
  await escolher('impressoraEscPos', 'Termica_Loja')
  await escolher('impressoraModelo', 'Elgin')
  await escolher('impressoraPaginaCodigo', 'pc860')
  await clicar('[data-campo=tef]')
  await amb.teclas('F6')
  await ate(async () => (await dialogo())?.includes('Configurações salvas'), 10000, 'diálogo de salvo')
  const ini = chaves()
  igual(
    [ini.IMPRESSORA_ESC_POS, ini.IMPRESSORA_MODELO, ini.IMPRESSORA_PAGINA_CODIGO, ini.IMPRESSORA_COLUNAS, ini.IMPRESSORA_PULAR, ini.TEF],
    ['Termica_Loja', 'elgin', 'pc860', '20', '5', 'true'],
    'conf.ini',
  )
  igual(ini.LOGIN_1_EMAIL, 'ana@loja.com', 'login lembrado mantido')
  igual(ini.DAV_ULTIMO_FORMATO, 'a4', 'escolha do diálogo do DAV mantida')
  const antes = statSync(confIni).mtimeMs
  await esperar(50)
  await amb.teclas('F6')
  await esperar(800)
  igual(statSync(confIni).mtimeMs, antes, 'conf.ini regravado com o diálogo aberto')
  if (!(await dialogo())?.includes('Deseja fechar a tela de configuração?')) throw new Error('pergunta do diálogo')
  await amb.teclas('n')
  await ate(async () => (await dialogo()) === null, 5000, 'diálogo fechado')
  igual(await amb.script('return location.pathname'), '/configuracao', 'ficou na tela')
})

caso('"Nenhuma" salva a impressora vazia e "Sim" volta ao início', async () => {
  await escolher('impressoraEscPos', 'Nenhuma')
  await clicar('[data-acao=salvar]')
  await ate(async () => (await dialogo())?.includes('Configurações salvas'), 10000, 'diálogo de salvo')
  igual(chaves().IMPRESSORA_ESC_POS, '', 'impressora vazia')
  await amb.teclas('s')
  await ate(async () => (await amb.script('return location.pathname')) === '/', 10000, 'início')
})

export default {
  tela: { largura: 1280, altura: 800 },
  async preparar(ambiente) {
    amb = ambiente
    cups = await iniciarCupsDeTeste(['Termica_Loja', 'Escritorio_A4'])
    // The program is started by the driver and inherits its environment.
    amb.env.CUPS_SERVER = cups.servidor
    await amb.driver()
    const programa = amb.instalacao('pdv')
    confIni = join(dirname(programa), 'conf.ini')
    writeFileSync(
      confIni,
      'IMPRESSORA_ESC_POS=  ELGIN_VELHA  \nIMPRESSORA_MODELO=bixolon\nIMPRESSORA_COLUNAS=48\nDAV_ULTIMO_FORMATO=a4\n' +
        'LOGIN_1_EMAIL=ana@loja.com\nLOGIN_1_SENHA=x\nLOGIN_1_ATUALIZADO=2026-01-01\n',
    )
    await amb.sessao(programa)
  },
  async encerrar() {
    await cups?.parar()
  },
  casos,
}
