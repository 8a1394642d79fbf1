// A page over the program's real command table: `comHost` starts a test host with a fresh
// database for one case and exposes `window.__hostInvocar(cmd, args)` to the page, which
// the page's bridge calls instead of the web view's channel.
import { spawn } from 'node:child_process'
import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join, resolve, dirname } from 'node:path'
import { fileURLToPath } from 'node:url'
import { espera } from './espera.mjs'

const aqui = dirname(fileURLToPath(import.meta.url))
const binario = process.env.LUMENO_HOST_TESTE ?? resolve(aqui, '../../build/host/shell/lumeno-host-teste')

// A test host with a fresh database for the length of `fn`, which gets the host's
// address and its base folder (the program's own folder: logs, pictures, the logo); `env`
// adds variables to the host's environment alone (a CUPS server of the case).
export async function comHostEm(fn, { env } = {}) {
  const base = mkdtempSync(join(tmpdir(), 'host-e2e-'))
  const filho = spawn(binario, ['--base', base], { stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, ...env } })
  try {
    const porta = await new Promise((ok, falha) => {
      let saida = ''
      filho.once('error', falha)
      filho.once('exit', (c) => falha(new Error('host de teste saiu com ' + c)))
      filho.stdout.on('data', (d) => {
        saida += d.toString()
        const m = /PORTA (\d+)/.exec(saida)
        if (m) ok(Number(m[1]))
      })
    })
    return await fn(`http://127.0.0.1:${porta}`, base)
  } finally {
    const saiu = new Promise((ok) => filho.once('exit', ok))
    filho.kill('SIGKILL')
    await saiu
    rmSync(base, { recursive: true, force: true })
  }
}

// The page reaches the host of `comHostEm` through `window.__hostInvocar(cmd, args)`;
// `fn` gets the host's base folder.
export async function comHost(pagina, fn, opcoes) {
  await comHostEm(async (url, base) => {
    await pagina.exposeFunction('__hostInvocar', async (cmd, args) => {
      const r = await fetch(`${url}/invocar`, {
        method: 'POST',
        headers: { 'content-type': 'application/json' },
        body: JSON.stringify({ cmd, args, bytes: false }),
      })
      return await r.json()
    })
    await fn(base)
  }, opcoes)
}

/** The data-testid of the focused element. */
export const focado = (pagina) => pagina.evaluate(() => document.activeElement?.getAttribute('data-testid'))

/** Screenshots at the two window sizes every screen is looked at in, as /tmp/<nome>-WxH.png. */
export async function fotos(pagina, nome) {
  for (const [w, h] of [[1280, 800], [1920, 1080]]) {
    await pagina.setViewportSize({ width: w, height: h })
    await espera(200)
    await pagina.screenshot({ path: `/tmp/${nome}-${w}x${h}.png` })
  }
  await pagina.setViewportSize({ width: 1280, height: 800 })
}
