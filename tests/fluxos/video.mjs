// The tutorial video in the real program: from the people list, the player frame loads
// the simulator's player page (the loopback stand-in of the video host, let in by
// --video-local), plays and reports progress; inside it the channel answers nothing. A
// frame aimed at any other address never leaves the program, and the main frame sent to
// the video host stays on the application with what it holds natively.
import { createServer } from 'node:http'
import { ate, casosComFoto, esperar, igual, portaLivre } from '../ambiente.mjs'

const { casos, caso } = casosComFoto('video', (n) => amb.capturar(n))
let amb
let sim
let programa
let outro
let portaOutro
const pedidosOutro = []

const VIDEO_LOCAL = 'http://127.0.0.1:8917'
const PRAZO = 30000

const existe = (seletor) => amb.existe(seletor)
const pedidosDoPlayer = () => sim.diario.de('/ead/player/20', 'GET')
// Into a frame of the page by its index among the window's frames.
async function noQuadro(seletor) {
  const indice = await amb.script(`const w = document.querySelector(arguments[0]).contentWindow
     return Array.from({ length: window.frames.length }, (_, i) => window.frames[i]).indexOf(w)`, [seletor])
  if (indice < 0) throw new Error('quadro não encontrado: ' + seletor)
  await amb.pedir('POST', `/session/${amb.idSessao}/frame`, { id: indice })
}
const noTopo = () => amb.pedir('POST', `/session/${amb.idSessao}/frame`, { id: null })
async function irPara(caminho) {
  await amb.script(`history.pushState(null, '', arguments[0]); dispatchEvent(new PopStateEvent('popstate')); return 1`, [caminho])
}

caso('o tutorial da lista de pessoas toca no quadro do player e informa o progresso', async () => {
  await irPara('/pessoas')
  await ate(() => existe('[data-acao=tutorial]'), PRAZO, 'botão Tutorial')
  await amb.clicar('[data-acao=tutorial]')
  await ate(() => existe('[data-testid=dialogo-video] iframe'), PRAZO, 'quadro do player')
  await ate(() => pedidosDoPlayer().length > 0, PRAZO, 'página do player pedida ao host de vídeo')
  await noQuadro('[data-testid=dialogo-video] iframe')
  try {
    const dentro = await ate(
      () => amb.script(`return window.__player ? [document.title, location.origin, typeof window.__lumeno] : null`),
      PRAZO,
      'página do player desenhada',
    )
    igual(dentro, ['Vídeo de treinamento', VIDEO_LOCAL, 'undefined'], 'título, origem e canal da página no quadro')
    // The page in the frame reaches the message handler, but without the run's token the
    // host answers nothing.
    const tentativa = await amb.scriptAssincrono(`
      const h = window.webkit?.messageHandlers?.lumeno
      if (!h) return feito('sem manipulador')
      h.postMessage(JSON.stringify({ cmd: 'database_url', args: {} })).then((v) => feito('respondeu ' + v), (e) => feito(String(e?.message ?? e)))`)
    if (tentativa !== 'sem manipulador' && !tentativa.includes('recusada')) throw new Error('canal no quadro: ' + tentativa)
    await amb.script(`window.__player.tocar(); return 1`)
    await ate(async () => (await amb.script('return window.__player.estado().atual')) >= 2.2, PRAZO, 'vídeo tocando')
    await amb.script(`window.__player.pausar(); return 1`)
  } finally {
    await noTopo()
  }
  const progresso = await ate(() => sim.diario.de('/ead/video/20/progress', 'POST').at(-1), PRAZO, 'progresso informado')
  const { inicio, fim } = JSON.parse(progresso.corpo)
  if (inicio !== 0 || fim < 2) throw new Error('progresso: ' + progresso.corpo)
  // The player answered in time: the dialog never says that it could not load.
  igual(await amb.script(`return document.querySelector('[data-testid=dialogo-video]').innerText.includes('Não foi possível carregar o vídeo')`), false, 'aviso de falha')
  // Esc from the dialog's own document once the user clicked on it (the keys typed into
  // the player are the player's).
  const selo = Object.values(await amb.pedir('POST', `/session/${amb.idSessao}/element`, { using: 'css selector', value: '[data-testid=selo-video]' }))[0]
  await amb.pedir('POST', `/session/${amb.idSessao}/element/${selo}/click`, {})
  await amb.teclas('Escape')
  await ate(async () => !(await existe('[data-testid=dialogo-video]')), PRAZO, 'diálogo fechado')
})

caso('um quadro apontado para outro endereço é recusado sem pedido algum', async () => {
  const antesSim = sim.diario.lista().length
  const alvos = [
    `http://127.0.0.1:${portaOutro}/quadro`,
    `http://localhost:${portaOutro}/quadro-localhost`,
    // the video host's own page under another name of the same machine
    'http://localhost:8917/ead/player/20',
    `data:text/html,<script>fetch('http://127.0.0.1:${portaOutro}/de-data')</script>`,
  ]
  await amb.script(
    `for (const [i, src] of arguments[0].entries()) {
       const f = document.createElement('iframe')
       f.src = src
       f.dataset.alvo = String(i)
       document.body.appendChild(f)
     }
     return 1`,
    [alvos],
  )
  // The other server is up and reachable from the page: only the frames are refused.
  await amb.script(`fetch('http://127.0.0.1:${portaOutro}/controle', { mode: 'no-cors' }); return 1`)
  await ate(() => pedidosOutro.includes('/controle'), PRAZO, 'o outro servidor responde à página')
  await esperar(1500)
  igual(pedidosOutro, ['/controle'], 'pedidos ao outro servidor')
  igual(sim.diario.lista().slice(antesSim).filter((e) => e.caminho.startsWith('/ead/')).length, 0, 'pedidos ao host de vídeo por outro nome')
  igual(await amb.script('return location.origin'), 'lumeno://localhost', 'a página continua no aplicativo')
  await amb.script(`document.querySelectorAll('iframe[data-alvo]').forEach((f) => f.remove()); return 1`)
})

caso('o quadro principal mandado ao host de vídeo fica no aplicativo com a transação aberta', async () => {
  igual((await amb.invocar('transacao_iniciar', {})).ok, true, 'transação aberta')
  const antes = await amb.script('return location.href')
  const pedidos = pedidosDoPlayer().length
  await amb.script(`setTimeout(() => { location.href = arguments[0] }, 0); return 1`, [`${VIDEO_LOCAL}/ead/player/20?principal=1`])
  // The navigation goes out (any frame may go to the video host); its answer is what
  // the main frame refuses.
  await ate(() => pedidosDoPlayer().length > pedidos, PRAZO, 'pedido do quadro principal')
  await esperar(700)
  igual(await amb.script('return [location.href, typeof window.__lumeno]'), [antes, 'object'], 'página depois')
  const consulta = await amb.invocar('transacao_consultar', { sql: 'SELECT 1 AS um', params: [] })
  igual(consulta, { ok: true, valor: [{ um: 1 }] }, 'a transação continua aberta')
  igual((await amb.invocar('transacao_desfazer', {})).ok, true, 'transação desfeita')
})

caso('os dados que a própria página faz nunca tomam o lugar do aplicativo, nem rodam num quadro', async () => {
  const antes = await amb.script('return location.href')
  const pedidos = pedidosOutro.length
  // a page of the application's own origin in a frame is saved, not run
  await amb.script(
    `const f = document.createElement('iframe')
     f.dataset.alvo = 'blob'
     f.src = URL.createObjectURL(new Blob([arguments[0]], { type: 'text/html' }))
     document.body.appendChild(f)
     return 1`,
    [`<script>fetch('http://127.0.0.1:${portaOutro}/de-blob', { mode: 'no-cors' })</script>`],
  )
  // the print preview's kind of PDF, sent to the main frame
  await amb.script(`setTimeout(() => { location.href = URL.createObjectURL(new Blob(['%PDF-1.4\\n%%EOF\\n'], { type: 'application/pdf' })) }, 0); return 1`)
  await esperar(1500)
  igual(pedidosOutro.slice(pedidos), [], 'pedidos do quadro')
  igual(await amb.script('return [location.href, typeof window.__lumeno]'), [antes, 'object'], 'página depois')
  await amb.script(`document.querySelectorAll('iframe[data-alvo]').forEach((f) => f.remove()); return 1`)
})

export default {
  async preparar(ambiente) {
    amb = ambiente
    portaOutro = await portaLivre()
    outro = createServer((req, res) => {
      pedidosOutro.push(req.url)
      res.writeHead(200, { 'content-type': 'text/html; charset=utf-8', 'access-control-allow-origin': '*' })
      res.end('<!doctype html><title>outro</title><p>outro endereço</p>')
    })
    await new Promise((ok) => outro.listen(portaOutro, '127.0.0.1', ok))
    sim = await amb.simulador()
    programa = amb.instalacao('pdv')
    await amb.abrirNoTerminalDaSemente(programa, [`--video-local=${VIDEO_LOCAL}`])
    await amb.entrar('demo@zelvor.dev', 'demo1234')
  },
  async encerrar() {
    await new Promise((ok) => outro?.close(ok) ?? ok())
  },
  casos,
}
