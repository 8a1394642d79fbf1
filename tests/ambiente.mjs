// Shared by the desktop end-to-end test and the benchmarks: a private Xvfb display,
// WebKitWebDriver, and a copy of the program in a fresh folder (its own installation
// identity, so nothing collides with a program the developer runs).
import { spawn, execFileSync } from 'node:child_process'
import { chmodSync, copyFileSync, mkdtempSync, mkdirSync, readFileSync, rmSync } from 'node:fs'
import { createServer } from 'node:net'
import { tmpdir } from 'node:os'
import { join, resolve, dirname } from 'node:path'
import { fileURLToPath } from 'node:url'

const raiz = resolve(dirname(fileURLToPath(import.meta.url)), '..')
export const build = process.env.LUMENO_BUILD ?? join(raiz, 'build')
export const binario = join(build, 'host/shell/lumeno')

/** The token of the terminal the back-office simulator's seed holds. */
export const TOKEN_DA_SEMENTE = 'd20f612f-6360-4dee-ae9d-930c95dc4697'

export const esperar = (ms) => new Promise((r) => setTimeout(r, ms))

export const igual = (obtido, esperado, o_que) => {
  if (JSON.stringify(obtido) !== JSON.stringify(esperado))
    throw new Error(`${o_que}: esperado ${JSON.stringify(esperado)}, veio ${JSON.stringify(obtido)}`)
}

// A flow's cases, each leaving a screenshot of how the screen looked when it failed
// (`falha-<nome>-<n>.png`, through the flow's own `capturar`).
export function casosComFoto(nome, capturar) {
  const casos = []
  let falhas = 0
  const caso = (titulo, fn) =>
    casos.push({
      nome: titulo,
      fn: async () => {
        try {
          await fn()
        } catch (e) {
          await capturar(`falha-${nome}-${++falhas}.png`).catch(() => {})
          throw e
        }
      },
    })
  return { casos, caso }
}

export async function ate(condicao, limiteMs, descricao) {
  const fim = Date.now() + limiteMs
  let ultimo
  while (Date.now() < fim) {
    try {
      ultimo = await condicao()
      if (ultimo) return ultimo
    } catch (e) {
      ultimo = e
    }
    await esperar(100)
  }
  throw new Error(`tempo esgotado: ${descricao} (último: ${ultimo instanceof Error ? ultimo.message : JSON.stringify(ultimo)})`)
}

export function portaLivre() {
  return new Promise((ok, falha) => {
    const s = createServer()
    s.once('error', falha)
    s.listen(0, '127.0.0.1', () => {
      const p = s.address().port
      s.close(() => ok(p))
    })
  })
}

export class Ambiente {
  constructor() {
    this.pasta = mkdtempSync(join(tmpdir(), 'lumeno-e2e-'))
    this.filhos = []
    const xdg = join(this.pasta, 'xdg')
    this.env = {
      ...process.env,
      WEBKIT_DISABLE_COMPOSITING_MODE: '1',
      WEBKIT_DISABLE_DMABUF_RENDERER: '1',
      XDG_DATA_HOME: join(xdg, 'data'),
      XDG_CACHE_HOME: join(xdg, 'cache'),
      XDG_CONFIG_HOME: join(xdg, 'config'),
      NO_AT_BRIDGE: '1',
    }
  }

  iniciar(cmd, args, opcoes = {}) {
    const filho = spawn(cmd, args, { env: this.env, stdio: ['ignore', 'ignore', opcoes.stderr ?? 'ignore'], ...opcoes })
    this.filhos.push(filho)
    return filho
  }

  // A copy of the program in its own folder: one installation.
  instalacao(nome) {
    const dir = join(this.pasta, nome)
    mkdirSync(dir, { recursive: true })
    copyFileSync(binario, join(dir, 'lumeno'))
    chmodSync(join(dir, 'lumeno'), 0o755)
    return join(dir, 'lumeno')
  }

  // Xvfb claims a display number by its lock file and refuses one that a live server
  // holds; a lock left by a server that died is taken over. The socket on disk is shared
  // by every flow's namespace, so the display is ours only once the lock names our server
  // and the server answers: flows starting together (or beside another run's) would
  // otherwise all take the first number found free.
  async display({ largura = 1600, altura = 1000 } = {}) {
    const lock = (n) => `/tmp/.X${n}-lock`
    const dono = (n) => {
      try {
        return Number(readFileSync(lock(n), 'utf8').trim())
      } catch {
        return null
      }
    }
    const vivo = (pid) => {
      try {
        return process.kill(pid, 0)
      } catch (e) {
        return e.code === 'EPERM'
      }
    }
    for (;;) {
      const n = 150 + Math.floor(Math.random() * 30000)
      const atual = dono(n)
      if (atual && vivo(atual)) continue
      const x = this.iniciar('Xvfb', [`:${n}`, '-screen', '0', `${largura}x${altura}x24`, '-nolisten', 'tcp'])
      this.x = x
      const env = { ...this.env, DISPLAY: `:${n}` }
      await ate(() => {
        if (x.exitCode !== null || x.signalCode !== null) return 'perdeu'
        if (dono(n) !== x.pid) return false
        execFileSync('xprop', ['-root', 'WM_NAME'], { env, stdio: 'ignore', timeout: 5000 })
        return 'pronto'
      }, 30000, `Xvfb :${n}`)
      if (x.exitCode !== null || x.signalCode !== null) continue
      this.env.DISPLAY = `:${n}`
      return
    }
  }

  // A window manager on the display, for what only one can do (maximise, frames, Alt+F4).
  async gerenciadorDeJanelas() {
    const wm = this.iniciar('openbox', ['--sm-disable'])
    await ate(() => {
      if (wm.exitCode !== null) throw new Error('openbox saiu com ' + wm.exitCode)
      return execFileSync('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], { env: this.env }).toString().includes('window id')
    }, 10000, 'openbox')
    return wm
  }

  async driver() {
    const porta = await portaLivre()
    this.iniciar('WebKitWebDriver', [`--port=${porta}`, '--host=127.0.0.1'])
    this.wd = `http://127.0.0.1:${porta}`
    await ate(async () => (await fetch(this.wd + '/status')).ok, 10000, 'WebKitWebDriver')
  }

  async pedir(metodo, caminho, corpo) {
    const r = await fetch(this.wd + caminho, {
      method: metodo,
      headers: { 'content-type': 'application/json' },
      body: corpo === undefined ? undefined : JSON.stringify(corpo),
    })
    const j = await r.json()
    if (!r.ok) throw new Error(`${metodo} ${caminho}: ${JSON.stringify(j.value ?? j)}`)
    return j.value
  }

  async sessao(programa, argsExtras = []) {
    const v = await this.pedir('POST', '/session', {
      capabilities: {
        alwaysMatch: { 'webkitgtk:browserOptions': { binary: programa, args: ['--automation', ...argsExtras] } },
      },
    })
    this.idSessao = v.sessionId
    return v
  }

  script(codigo, args = []) {
    return this.pedir('POST', `/session/${this.idSessao}/execute/sync`, { script: codigo, args })
  }

  // Runs an async function body in the page; its value is what `feito(...)` receives.
  scriptAssincrono(codigo, args = []) {
    return this.pedir('POST', `/session/${this.idSessao}/execute/async`, {
      script: `const feito = arguments[arguments.length - 1]; ${codigo}`,
      args,
    })
  }

  // Calls a command through the page's channel; answers {ok, valor}.
  invocar(nome, args) {
    return this.scriptAssincrono(
      `window.__lumeno.invoke(arguments[0], arguments[1]).then((v) => feito({ ok: true, valor: v }), (e) => feito({ ok: false, valor: e }))`,
      [nome, args],
    )
  }

  // SQL on the program's own database through the page's channel: `sql` runs a change,
  // `consultar` answers the rows.
  async banco(metodo, consulta, valores = []) {
    const url = (await this.invocar('database_url', {})).valor
    const db = (await this.invocar('plugin:sql|load', { db: url })).valor
    const r = await this.invocar(`plugin:sql|${metodo}`, { db, query: consulta, values: valores })
    if (!r.ok) throw new Error('sql: ' + JSON.stringify(r.valor))
    return r.valor
  }
  sql(consulta, valores = []) {
    return this.banco('execute', consulta, valores)
  }
  consultar(consulta, valores = []) {
    return this.banco('select', consulta, valores)
  }

  // The page questions every flow asks by selector.
  existe(seletor) {
    return this.script('return !!document.querySelector(arguments[0])', [seletor])
  }
  clicar(seletor) {
    return this.script('const e = document.querySelector(arguments[0]); if (!e) return false; e.click(); return true', [seletor])
  }

  // Key events of a whole code and Enter in one WebDriver action list, with no pause: a scanner.
  async bipar(codigo) {
    const acoes = []
    for (const c of codigo) acoes.push({ type: 'keyDown', value: c }, { type: 'keyUp', value: c })
    acoes.push({ type: 'keyDown', value: '\uE007' }, { type: 'keyUp', value: '\uE007' })
    await this.pedir('POST', `/session/${this.idSessao}/actions`, { actions: [{ type: 'key', id: 'leitor', actions: acoes }] })
    await this.pedir('DELETE', `/session/${this.idSessao}/actions`).catch(() => {})
  }

  // A screenshot of the whole display once the screen settles, in the run's folder (and in
  // LUMENO_CAPTURAS when set); "{tela}" in the name becomes the screen's size.
  async capturar(nome) {
    await esperar(800)
    const [l, a] = await this.script('return [screen.width, screen.height]')
    nome = nome.replace('{tela}', `${l}x${a}`)
    const png = join(this.pasta, nome)
    execFileSync('sh', ['-c', `xwd -root -silent | convert xwd:- ${png}`], { env: this.env })
    const destino = process.env.LUMENO_CAPTURAS
    if (destino) execFileSync('cp', [png, join(destino, nome)])
    return png
  }

  // The share of dark pixels (text, rules) in what an element shows on the display, below
  // its top `acima` pixels: a frame the page cannot look into, drawn or blank. The window
  // sits at the display's corner, its page at most a title bar lower than the element's
  // own coordinates say.
  async tinta(seletor, acima = 0) {
    const r = await this.script(`const r = document.querySelector(arguments[0]).getBoundingClientRect(); return [r.x, r.y, r.width, r.height].map(Math.round)`, [seletor])
    const png = join(this.pasta, 'tinta.png')
    execFileSync('sh', ['-c', `xwd -root -silent | convert xwd:- ${png}`], { env: this.env })
    const recorte = `${r[2]}x${r[3] - acima}+${r[0]}+${r[1] + acima}`
    return Number(execFileSync('convert', [png, '-crop', recorte, '-colorspace', 'Gray', '-threshold', '40%', '-negate', '-format', '%[fx:mean]', 'info:'], { env: this.env }).toString())
  }

  // Closes the driver's session (the program with it) and starts the program again,
  // with `argsExtras` after --automation.
  async reabrir(programa, argsExtras = []) {
    if (this.idSessao) await this.pedir('DELETE', `/session/${this.idSessao}`).catch(() => {})
    this.idSessao = null
    await esperar(300)
    await this.sessao(programa, argsExtras)
  }

  // Starts the program, lets it reach the installation wizard (its database made), puts
  // the seed's terminal in place of whatever is there, and starts it again on that terminal.
  async abrirNoTerminalDaSemente(programa, argsExtras = []) {
    await this.reabrir(programa, argsExtras)
    await ate(() => this.existe('[data-testid=assistente-instalacao]'), 120000, 'instalação do terminal')
    await this.sql('DELETE FROM pdv')
    await this.sql('INSERT INTO pdv (id, token, status, first_sinc, empresa_id, apelido) VALUES (1, $1, $2, 1, 1, $3)', [TOKEN_DA_SEMENTE, 'A', 'Caixa 01'])
    await this.reabrir(programa, argsExtras)
  }

  // From the home screen, F1 to the sale screen with the register closed, and the register
  // opened there with this opening balance typed by keys.
  async abrirCaixaNaVenda(saldo) {
    await this.teclas('F1')
    await ate(async () => (await this.script('return location.pathname')) === '/checkout', 30000, 'F1 abre a venda')
    await ate(() => this.existe('[data-testid=botao-abrir-caixa]'), 30000, 'caixa fechado')
    await this.clicar('[data-testid=botao-abrir-caixa]')
    await ate(() => this.existe('#saldo-abertura'), 30000, 'diálogo de abertura')
    await this.script(`document.getElementById('saldo-abertura').focus(); return 1`)
    for (const c of saldo) await this.teclas(c)
    await this.teclas('Enter')
    await ate(() => this.existe('[data-testid=selo-livre]'), 30000, 'caixa livre')
  }

  // Signs an operator in on the login screen by keys, as a person types, and waits for the
  // home screen. The form stays locked until the terminal's first download: a long wait.
  async entrar(email, senha) {
    const existe = (seletor) => this.script('return !!document.querySelector(arguments[0])', [seletor])
    await ate(() => existe('#login-email:not([disabled])'), 90000, 'formulário de entrada')
    await this.script(`document.getElementById('login-email').focus(); return 1`)
    for (const c of email) await this.teclas(c)
    await this.teclas('Enter')
    for (const c of senha) await this.teclas(c)
    await this.teclas('Enter')
    await ate(async () => (await this.script('return location.pathname')) === '/' && existe('[data-testid=cartoes]'), 60000, 'tela inicial')
  }

  // Presses keys together through WebDriver (real key events in the web view), then
  // releases them in reverse. Names: Control, Shift, Alt, F1…F12, ArrowLeft, ArrowRight,
  // Enter, Escape, Tab, or a single character.
  async teclas(...nomes) {
    const codigo = (n) => {
      const especiais = { Control: '\uE009', Shift: '\uE008', Alt: '\uE00A', Enter: '\uE007', Escape: '\uE00C', Tab: '\uE004', ArrowLeft: '\uE012', ArrowRight: '\uE014', ArrowUp: '\uE013', ArrowDown: '\uE015' }
      if (especiais[n]) return especiais[n]
      const f = /^F(\d{1,2})$/.exec(n)
      if (f) return String.fromCharCode(0xe031 + Number(f[1]) - 1)
      return n
    }
    const acoes = [...nomes.map((n) => ({ type: 'keyDown', value: codigo(n) })), ...nomes.reverse().map((n) => ({ type: 'keyUp', value: codigo(n) }))]
    await this.pedir('POST', `/session/${this.idSessao}/actions`, { actions: [{ type: 'key', id: 'teclado', actions: acoes }] })
    await this.pedir('DELETE', `/session/${this.idSessao}/actions`).catch(() => {})
  }

  // The back-office simulator on the address the program is built against (port 8917,
  // the update host too). Another run on this machine may hold the port: wait for it.
  async simulador(opcoes = {}) {
    const { iniciarSimulador } = await import('../tools/simulador/simulador.mjs')
    const fim = Date.now() + 180000
    for (;;) {
      try {
        this.sim = await iniciarSimulador({ porta: 8917, ...opcoes })
        return this.sim
      } catch (e) {
        if (e.code !== 'EADDRINUSE' || Date.now() > fim) throw e
        await esperar(1000)
      }
    }
  }

  janelas(titulo) {
    const arvore = execFileSync('xwininfo', ['-root', '-tree'], { env: this.env }).toString()
    return arvore.split('\n').filter((l) => l.includes(`"${titulo}"`)).length
  }

  async encerrar() {
    if (this.idSessao) await this.pedir('DELETE', `/session/${this.idSessao}`).catch(() => {})
    await this.sim?.parar().catch(() => {})
    // A child that never started has no pid and will not report an exit
    const vivos = this.filhos.reverse().filter((f) => f.pid !== undefined && f.exitCode === null && f.signalCode === null)
    const saidas = vivos.map((f) => new Promise((ok) => f.once('exit', ok)))
    // Xvfb is asked to stop, so it takes its lock and socket away with it; one that does
    // not stop in time is killed like the rest.
    for (const f of vivos) f.kill(f === this.x ? 'SIGTERM' : 'SIGKILL')
    const teimoso = this.x && vivos.includes(this.x) ? setTimeout(() => this.x.kill('SIGKILL'), 10000) : null
    await Promise.all(saidas)
    clearTimeout(teimoso)
    // Web processes of the killed programs may still be writing their storage.
    try {
      rmSync(this.pasta, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 })
    } catch (e) {
      console.log(`aviso: ${this.pasta} não foi removida: ${e.message}`)
    }
  }
}

// The PDF preview's frame shows a page with its text drawn, below the viewer's toolbar:
// some dark pixels, on a page that is not dark as a whole.
export async function paginaDesenhada(amb) {
  const t = await amb.tinta('[data-visualizador-pdf] iframe', 64)
  return t > 0.0005 && t < 0.5
}
