// The packaged page, the command channel's round trips and refusals, the window
// commands, the close request the page prevents, the hardening, and the single-instance
// guard per folder.
import { execFileSync } from 'node:child_process'
import { join } from 'node:path'
import { ate, esperar, igual } from '../ambiente.mjs'

const casos = []
const caso = (nome, fn) => casos.push({ nome, fn })
let amb
let programa


caso('a página empacotada carrega e responde pelo canal', async () => {
  const titulo = await ate(async () => (await amb.pedir('GET', `/session/${amb.idSessao}/title`)) === 'Entrar — Zelvor Orbe' && 'ok', 20000, 'título')
  igual(titulo, 'ok', 'título')
  // The first screen is the real login screen, drawn in the packaged page.
  const sonda = await ate(
    () => amb.script(`return document.getElementById('root')?.childElementCount > 0 && location.pathname === '/login' ? { url: location.href, lang: document.documentElement.lang } : null`),
    15000,
    'página desenhada',
  )
  igual([sonda.url, sonda.lang], ['lumeno://localhost/login', 'pt-BR'], 'endereço e idioma')
  const url = await amb.invocar('database_url', {})
  if (!url.ok || !String(url.valor).startsWith('sqlite:')) throw new Error('database_url: ' + JSON.stringify(url))
})

caso('a tela do X mostra a janela pintada', async () => {
  const png = join(amb.pasta, 'tela.png')
  await ate(() => {
    execFileSync('sh', ['-c', `xwd -root -silent | convert xwd:- ${png}`], { env: amb.env })
    // A blank display has one colour; the window adds white, text and anti-aliasing.
    const cores = Number(execFileSync('convert', [png, '-format', '%k', 'info:']).toString())
    return cores > 16
  }, 10000, 'tela com conteúdo')
})

caso('comandos respondem pelo canal com os textos exatos', async () => {
  const tabela = [
    ['nao_existe', {}, { ok: false, valor: 'Command nao_existe not found' }],
    ['Append_log', { date: 'x', name: 'y', line: 'z' }, { ok: false, valor: 'Command Append_log not found' }],
    ['img_ler', { produtoId: '5', arquivo: 'a' }, { ok: false, valor: 'invalid args `produtoId` for command `img_ler`: invalid type: string "5", expected i64' }],
    ['plugin:window|minimize', {}, { ok: false, valor: 'window|minimize not allowed. Command not found or not granted: plugin:window|minimize' }],
    // the login window is fixed
    ['plugin:window|is_resizable', {}, { ok: true, valor: false }],
    ['plugin:window|set_size', { width: 'grande' }, { ok: false, valor: 'argumentos inválidos para window|set_size: width deve ser um número de 1 a 100000' }],
  ]
  for (const [nome, args, esperado] of tabela) igual(await amb.invocar(nome, args), esperado, nome)
  const bytes = await amb.scriptAssincrono(
    `window.__lumeno.invoke('append_log', new Uint8Array([1, 2, 3])).then((v) => feito({ ok: true, v }), (e) => feito({ ok: false, e }))`,
  )
  igual(bytes, { ok: false, e: 'command append_log expected a value for key date but the IPC call used a bytes payload' }, 'carga de bytes')
})

caso('chamadas imediatas respondem na ordem em que foram feitas', async () => {
  const ordem = await amb.scriptAssincrono(`
    const r = []
    const ps = []
    for (let i = 0; i < 20; i++) ps.push(window.__lumeno.invoke(i % 2 ? 'plugin:window|is_resizable' : 'nao_existe_' + i).then(() => r.push(i), () => r.push(i)))
    Promise.all(ps).then(() => feito(r))`)
  igual(ordem, [...Array(20).keys()], 'ordem')
})

caso('mensagens sem o token ou malformadas são recusadas sem derrubar o host', async () => {
  const r = await amb.scriptAssincrono(`
    const h = window.webkit.messageHandlers.lumeno
    const tentar = (m) => h.postMessage(m).then((v) => 'respondeu ' + v, (e) => String(e && e.message || e))
    Promise.all([tentar('não é json'), tentar(JSON.stringify({ cmd: 'plugin:window|is_resizable' })), tentar(42)]).then(feito)`)
  if (!r[0].includes('não é JSON') || !r[1].includes('recusada') || !r[2].includes('não é texto'))
    throw new Error('recusas: ' + JSON.stringify(r))
  igual(await amb.invocar('plugin:window|scale_factor', {}), { ok: true, valor: 1 }, 'host ainda responde')
})

caso('set_size muda o tamanho interno e o monitor informa a área de trabalho', async () => {
  igual(await amb.invocar('plugin:window|set_resizable', { value: true }), { ok: true, valor: null }, 'set_resizable')
  igual(await amb.invocar('plugin:window|set_size', { width: 1000, height: 700 }), { ok: true, valor: null }, 'set_size')
  await ate(async () => JSON.stringify((await amb.invocar('plugin:window|inner_size', {})).valor) === '{"height":700,"width":1000}', 5000, 'inner_size 1000x700')
  const m = (await amb.invocar('plugin:window|current_monitor', {})).valor
  igual([m.size, m.workArea.size, m.scaleFactor], [{ height: 1000, width: 1600 }, { height: 1000, width: 1600 }, 1], 'monitor')
  igual((await amb.invocar('plugin:window|scale_factor', {})).valor, 1, 'escala')
})

caso('a navegação para fora da origem do aplicativo é recusada', async () => {
  const antes = await amb.script('return location.origin + location.pathname')
  await amb.script(`setTimeout(() => { location.href = 'http://127.0.0.1:9/fora' }, 0); return 1`)
  await esperar(700)
  igual(await amb.script('return location.origin + location.pathname'), antes, 'endereço depois')
  igual(antes, 'lumeno://localhost/login', 'endereço antes')
})

caso('um pedido de fechar que a página impede mantém a janela', async () => {
  await amb.script(`window.__pedidos = 0; window.__pararDeImpedir = window.__lumeno.listen('janela-fechar-pedido', (c, ctl) => { ctl.impedir(); window.__pedidos++ }); return 1`)
  igual(await amb.invocar('plugin:window|close', {}), { ok: true, valor: null }, 'close')
  await esperar(3500) // past the host's limit for an answer
  igual(await amb.script('return window.__pedidos'), 1, 'pedidos recebidos')
  igual(amb.janelas('Zelvor Orbe'), 1, 'janelas abertas')
})

caso('uma segunda execução da mesma pasta entrega e sai com 0, sem outra janela', async () => {
  const segunda = amb.iniciar(programa, [])
  const codigo = await ate(() => segunda.exitCode !== null && { c: segunda.exitCode }, 15000, 'fim da segunda execução')
  igual(codigo.c, 0, 'código de saída')
  await esperar(500)
  igual(amb.janelas('Zelvor Orbe'), 1, 'janelas abertas')
  igual(await amb.invocar('plugin:window|scale_factor', {}), { ok: true, valor: 1 }, 'a primeira continua respondendo')
})

caso('uma cópia em outra pasta abre a sua própria janela', async () => {
  const outra = amb.iniciar(amb.instalacao('outra'), [])
  await ate(() => amb.janelas('Zelvor Orbe') === 2, 15000, 'segunda janela')
  if (outra.exitCode !== null) throw new Error('a cópia saiu com ' + outra.exitCode)
  outra.kill('SIGKILL')
})

caso('um pedido de fechar confirmado na pergunta do programa destrói a janela', async () => {
  // The program itself always asks; the answer "sim" is what lets the window go.
  await amb.script(`window.__pararDeImpedir(); return 1`)
  await amb.invocar('plugin:window|close', {}).catch(() => {})
  await ate(() => amb.script(`return document.querySelectorAll('[role=alertdialog]').length === 1`), 5000, 'pergunta de saída')
  // The click may take the window with it before the driver answers.
  await amb
    .script(`[...document.querySelectorAll('[role=alertdialog] button')].find((b) => b.textContent.startsWith('Sim')).click(); return 1`)
    .catch(() => {})
  await ate(() => amb.janelas('Zelvor Orbe') === 0, 10000, 'janela fechada')
})

export default {
  async preparar(ambiente) {
    amb = ambiente
    programa = amb.instalacao('pdv')
    await amb.sessao(programa)
  },
  casos,
}
