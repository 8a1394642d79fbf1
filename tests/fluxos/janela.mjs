// The window as the operator meets it: the login window's size and its guard, the
// question before closing, the SQL-console key, the web view's own shortcuts turned
// off, the page-not-found screen.
import { execFileSync } from 'node:child_process'
import { ate, esperar, igual } from '../ambiente.mjs'

const casos = []
const caso = (nome, fn) => casos.push({ nome, fn })
let amb

const janela = async (comando, args = {}) => {
  const r = await amb.invocar('plugin:window|' + comando, args)
  if (!r.ok) throw new Error(comando + ': ' + JSON.stringify(r.valor))
  return r.valor
}
const caminho = () => amb.script('return location.pathname')
const dialogos = () => amb.script(`return document.querySelectorAll('[role=alertdialog]').length`)

caso('o programa abre no login, na janela de login', async () => {
  await ate(async () => (await caminho()) === '/login' && (await amb.pedir('GET', `/session/${amb.idSessao}/title`)) === 'Entrar — Zelvor Orbe', 20000, 'tela de login')
  // 1366×768 without frame: the width stays at the target, the height leaves the 16-pixel margin.
  // The page makes the window resizable to size it and fixed right after, so the size is
  // reached a moment before the window is fixed: the login mode is both at once.
  await ate(async () => {
    const t = { ...(await janela('inner_size')), redimensionavel: await janela('is_resizable') }
    if (JSON.stringify(t) !== '{"height":752,"width":1280,"redimensionavel":false}') throw new Error(JSON.stringify(t))
    return true
  }, 10000, 'janela de login: tamanho e fixa')
})

caso('a janela de login volta do maximizado', async () => {
  await amb.gerenciadorDeJanelas()
  await esperar(500)
  await janela('set_resizable', { value: true })
  await janela('maximize')
  await ate(async () => (await janela('is_maximized')) === false && (await janela('inner_size')).width === 1280, 10000, 'desmaximizada')
})

caso('atalhos do web view não fazem nada; a página segue a mesma', async () => {
  await amb.script('window.__marca = 1; return 1')
  for (const combinacao of [['Control', 'r'], ['F5'], ['Control', 'Shift', 'i'], ['Control', 'p'], ['Alt', 'ArrowLeft'], ['Control', 'u'], ['F12']]) {
    await amb.teclas(...combinacao)
    await esperar(300)
    igual(await amb.script('return window.__marca ?? null'), 1, 'página recarregada por ' + combinacao.join('+'))
    igual(await caminho(), '/login', 'caminho depois de ' + combinacao.join('+'))
  }
  const cancelados = await amb.script(`
    const roda = new WheelEvent('wheel', { deltaY: -100, ctrlKey: true, cancelable: true, bubbles: true })
    const menu = new MouseEvent('contextmenu', { cancelable: true, bubbles: true })
    document.body.dispatchEvent(roda); document.body.dispatchEvent(menu)
    return [roda.defaultPrevented, menu.defaultPrevented]`)
  igual(cancelados, [true, true], 'Ctrl+roda e menu de contexto')
})

caso('Ctrl+Shift+F12 abre o console SQL, também no login', async () => {
  await amb.teclas('Control', 'Shift', 'F12')
  await ate(() => amb.script(`return !!document.querySelector('[data-testid=console-sql]')`), 10000, 'console aberto')
  await amb.teclas('Escape')
  await ate(async () => !(await amb.script(`return !!document.querySelector('[data-testid=console-sql]')`)), 5000, 'console fechado')
})

caso('um caminho fora da tabela mostra a página 404 com o link de volta', async () => {
  await amb.script(`history.pushState(null, '', '/nao-existe'); dispatchEvent(new PopStateEvent('popstate')); return 1`)
  const texto = await ate(() => amb.script(`const e = document.querySelector('[data-testid=pagina-404]'); return e && document.body.innerText`), 10000, 'página 404')
  for (const parte of ['404', 'Página não encontrada', 'A página que você procura não existe ou foi movida.', 'Voltar ao início'])
    if (!texto.includes(parte)) throw new Error('falta na página 404: ' + parte)
  await amb.script(`document.querySelector('[data-testid=voltar-inicio]').click(); return 1`)
  // Home sends an operator who is not signed in to the login screen.
  await ate(async () => (await caminho()) === '/login', 10000, 'de volta ao login')
})

caso('fechar pergunta antes; dois pedidos seguidos mostram um diálogo só', async () => {
  await janela('close')
  await janela('close')
  await ate(async () => (await dialogos()) === 1, 5000, 'um diálogo')
  await esperar(3500) // past the host's wait for an answer: the page kept the window
  igual(await dialogos(), 1, 'diálogos depois da espera')
  const texto = await amb.script(`return document.querySelector('[role=alertdialog]').innerText`)
  if (!texto.includes('Encerrar o aplicativo?') || !texto.includes('O terminal de vendas será fechado.')) throw new Error('texto: ' + texto)
  await amb.teclas('n')
  await ate(async () => (await dialogos()) === 0, 5000, 'diálogo fechado')
  igual(amb.janelas('Zelvor Orbe'), 1, 'janela mantida')
})

caso('Alt+F4 duas vezes mostra um diálogo; confirmar fecha o programa', async () => {
  // Alt+F4 belongs to the window manager: real X key presses, not the web view's.
  const x = (...args) => execFileSync('xdotool', args, { env: amb.env })
  x('search', '--sync', '--name', 'Zelvor Orbe', 'windowfocus', '--sync')
  x('key', '--clearmodifiers', 'alt+F4')
  x('key', '--clearmodifiers', 'alt+F4')
  await ate(async () => (await dialogos()) === 1, 5000, 'um diálogo')
  await esperar(300)
  igual(await dialogos(), 1, 'diálogos')
  // The window may be gone before the driver answers the key press.
  await amb.teclas('s').catch(() => {})
  await ate(() => amb.janelas('Zelvor Orbe') === 0, 10000, 'janela fechada')
})

export default {
  // A display the size of a common shop monitor: the login window must shrink to fit.
  tela: { largura: 1366, altura: 768 },
  async preparar(ambiente) {
    amb = ambiente
    const programa = amb.instalacao('pdv')
    await amb.sessao(programa)
  },
  casos,
}
