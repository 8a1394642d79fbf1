// A real CUPS server for a test: cupsd on a loopback port, in a temporary folder, with
// raw queues whose device is a loopback listener of the test, so a job the program sends
// can be read back byte for byte. Sets CUPS_SERVER in this process (start it before the
// program or the test host, which inherit the variable); `servidor` is its address.
import { spawn, spawnSync } from 'node:child_process'
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs'
import { createServer } from 'node:net'
import { tmpdir } from 'node:os'
import { dirname, join } from 'node:path'

export const filaDeTeste = 'zelvor_teste'

/** The drawer pulse of the default (Epson) dialect, as a job to the drawer carries it. */
export const pulsoDaGaveta = Buffer.from([0x1b, 0x70, 0, 50, 200])

async function portaLivre() {
  const s = createServer()
  await new Promise((ok) => s.listen(0, '127.0.0.1', ok))
  const porta = s.address().port
  await new Promise((ok) => s.close(() => ok()))
  return porta
}

export async function iniciarCupsDeTeste(filas = [filaDeTeste]) {
  if (!existsSync('/usr/sbin/cupsd')) throw new Error('cupsd não instalado (scripts/instalar)')
  const pasta = mkdtempSync(join(tmpdir(), 'lumeno-cups-web-'))
  for (const sub of ['spool', 'cache', 'state', 'tmp', 'log', 'ppd']) mkdirSync(join(pasta, sub))

  const recebidos = []
  const esperando = []
  const conexoes = new Set()
  const ouvinte = createServer((c) => {
    conexoes.add(c)
    const partes = []
    c.on('data', (d) => partes.push(d))
    c.on('close', () => {
      conexoes.delete(c)
      const tudo = Buffer.concat(partes)
      const quem = esperando.shift()
      if (quem) quem(tudo)
      else recebidos.push(tudo)
    })
  })
  await new Promise((ok) => ouvinte.listen(0, '127.0.0.1', ok))
  const portaOuvinte = ouvinte.address().port
  const portaCups = await portaLivre()

  writeFileSync(
    join(pasta, 'cups-files.conf'),
    [
      `ServerRoot ${pasta}`,
      `RequestRoot ${pasta}/spool`,
      `CacheDir ${pasta}/cache`,
      `StateDir ${pasta}/state`,
      `TempDir ${pasta}/tmp`,
      `AccessLog ${pasta}/log/access_log`,
      `ErrorLog ${pasta}/log/error_log`,
      `PageLog ${pasta}/log/page_log`,
      'SystemGroup root',
      'User lp',
      'Group lp',
      'FileDevice No',
      'Sandboxing Relaxed',
      '',
    ].join('\n'),
  )
  writeFileSync(
    join(pasta, 'cupsd.conf'),
    `Listen 127.0.0.1:${portaCups}\nLogLevel warn\nBrowsing No\nDefaultAuthType None\nWebInterface No\n` +
      'JobRetryInterval 1\n<Location />\n  Order allow,deny\n  Allow 127.0.0.1\n</Location>\n' +
      '<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n',
  )
  writeFileSync(
    join(pasta, 'printers.conf'),
    filas.map((f) => `<Printer ${f}>\nState Idle\nAccepting Yes\nDeviceURI socket://127.0.0.1:${portaOuvinte}\n</Printer>\n`).join(''),
  )

  const cupsd = spawn(
    '/usr/sbin/cupsd',
    ['-f', '-c', join(pasta, 'cupsd.conf'), '-s', join(pasta, 'cups-files.conf')],
    { stdio: 'ignore' },
  )
  const servidor = `127.0.0.1:${portaCups}`
  const limite = Date.now() + 20000
  let pronto = false
  while (Date.now() < limite) {
    if (cupsd.exitCode !== null) throw new Error('cupsd terminou ao iniciar')
    const r = spawnSync('lpstat', ['-h', servidor, '-p', filas[0]], { stdio: 'ignore' })
    if (r.status === 0) {
      pronto = true
      break
    }
    await new Promise((ok) => setTimeout(ok, 100))
  }
  if (!pronto) {
    cupsd.kill('SIGKILL')
    throw new Error('cupsd não respondeu')
  }
  process.env.CUPS_SERVER = servidor

  return {
    fila: filas[0],
    servidor,
    proximoTrabalho(limiteMs = 20000) {
      const pronto = recebidos.shift()
      if (pronto) return Promise.resolve(pronto)
      return new Promise((ok, falha) => {
        const relogio = setTimeout(() => {
          const i = esperando.indexOf(receber)
          if (i >= 0) esperando.splice(i, 1)
          falha(new Error(`nenhum trabalho chegou à fila em ${limiteMs} ms`))
        }, limiteMs)
        const receber = (b) => {
          clearTimeout(relogio)
          ok(b)
        }
        esperando.push(receber)
      })
    },
    /** The next job, as latin1 text, that `aceita` accepts; jobs before it (a drawer kick, a
     * sale's receipt) are passed over. Fails with `falta` once `limiteMs` pass. */
    async trabalhoCom(aceita, limiteMs, falta) {
      const fim = Date.now() + limiteMs
      for (;;) {
        const t = (await this.proximoTrabalho(Math.max(1000, fim - Date.now()))).toString('latin1')
        if (aceita(t)) return t
        if (Date.now() > fim) throw new Error(falta)
      }
    },
    pendentes: () => recebidos.length,
    async parar() {
      delete process.env.CUPS_SERVER
      if (cupsd.exitCode === null && cupsd.signalCode === null) {
        const saiu = new Promise((ok) => cupsd.once('exit', () => ok()))
        cupsd.kill('SIGTERM')
        const relogio = setTimeout(() => cupsd.kill('SIGKILL'), 5000)
        await saiu
        clearTimeout(relogio)
      }
      for (const c of conexoes) c.destroy()
      await new Promise((ok) => ouvinte.close(() => ok()))
      rmSync(pasta, { recursive: true, force: true })
    },
  }
}


/**
 * A flow's program that prints: a test CUPS with the raw queue (and `outrasFilas`), the driver and the
 * simulator, and an installation folder whose conf.ini names the queue and carries the
 * flow's other settings. The driver starts the program, so it starts after CUPS_SERVER is set.
 */
export async function instalacaoComImpressora(amb, nome, fila, configuracao, outrasFilas = []) {
  const cups = await iniciarCupsDeTeste([fila, ...outrasFilas])
  amb.env.CUPS_SERVER = cups.servidor
  await amb.driver()
  await amb.simulador()
  const programa = amb.instalacao(nome)
  writeFileSync(join(dirname(programa), 'conf.ini'), `IMPRESSORA_ESC_POS=${fila}\n${configuracao}`)
  await amb.sessao(programa)
  return { cups, programa }
}
