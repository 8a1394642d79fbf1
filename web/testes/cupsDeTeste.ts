// A real CUPS server for one test file: cupsd on a loopback port, in a temporary
// folder, with one raw queue whose device is a loopback listener of the test, so a job
// the program sends can be read back byte for byte. CUPS_SERVER points libcups (and
// lpstat) at it; start it before the test host so the host inherits the variable.
import { spawn, spawnSync, type ChildProcess } from 'node:child_process'
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs'
import { createServer, type Server, type Socket } from 'node:net'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { afterAll, beforeAll } from 'vitest'

export const filaDeTeste = 'zelvor_teste'

export interface CupsDeTeste {
  fila: string
  /** The bytes of the next job the queue's device receives. */
  proximoTrabalho(limiteMs?: number): Promise<Buffer>
  /** Jobs received and not yet taken. */
  pendentes(): number
}

async function portaLivre(): Promise<number> {
  const s = createServer()
  await new Promise<void>((ok) => s.listen(0, '127.0.0.1', ok))
  const porta = (s.address() as { port: number }).port
  await new Promise<void>((ok) => s.close(() => ok()))
  return porta
}

export async function iniciarCupsDeTeste(): Promise<CupsDeTeste & { parar(): Promise<void> }> {
  if (!existsSync('/usr/sbin/cupsd')) throw new Error('cupsd não instalado (scripts/instalar)')
  const pasta = mkdtempSync(join(tmpdir(), 'lumeno-cups-web-'))
  for (const sub of ['spool', 'cache', 'state', 'tmp', 'log', 'ppd']) mkdirSync(join(pasta, sub))

  const recebidos: Buffer[] = []
  const esperando: ((b: Buffer) => void)[] = []
  const conexoes = new Set<Socket>()
  const ouvinte: Server = createServer((c) => {
    conexoes.add(c)
    const partes: Buffer[] = []
    c.on('data', (d: Buffer) => partes.push(d))
    c.on('close', () => {
      conexoes.delete(c)
      const tudo = Buffer.concat(partes)
      const quem = esperando.shift()
      if (quem) quem(tudo)
      else recebidos.push(tudo)
    })
  })
  await new Promise<void>((ok) => ouvinte.listen(0, '127.0.0.1', ok))
  const portaOuvinte = (ouvinte.address() as { port: number }).port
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
    `<Printer ${filaDeTeste}>\nState Idle\nAccepting Yes\nDeviceURI socket://127.0.0.1:${portaOuvinte}\n</Printer>\n`,
  )

  const cupsd: ChildProcess = spawn(
    '/usr/sbin/cupsd',
    ['-f', '-c', join(pasta, 'cupsd.conf'), '-s', join(pasta, 'cups-files.conf')],
    { stdio: 'ignore' },
  )
  const servidor = `127.0.0.1:${portaCups}`
  const limite = Date.now() + 20000
  let pronto = false
  while (Date.now() < limite) {
    if (cupsd.exitCode !== null) throw new Error('cupsd terminou ao iniciar')
    const r = spawnSync('lpstat', ['-h', servidor, '-p', filaDeTeste], { stdio: 'ignore' })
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
    fila: filaDeTeste,
    proximoTrabalho(limiteMs = 20000) {
      const pronto = recebidos.shift()
      if (pronto) return Promise.resolve(pronto)
      return new Promise<Buffer>((ok, falha) => {
        const relogio = setTimeout(() => {
          const i = esperando.indexOf(receber)
          if (i >= 0) esperando.splice(i, 1)
          falha(new Error(`nenhum trabalho chegou à fila em ${limiteMs} ms`))
        }, limiteMs)
        const receber = (b: Buffer) => {
          clearTimeout(relogio)
          ok(b)
        }
        esperando.push(receber)
      })
    },
    pendentes: () => recebidos.length,
    async parar() {
      delete process.env.CUPS_SERVER
      if (cupsd.exitCode === null && cupsd.signalCode === null) {
        const saiu = new Promise<void>((ok) => cupsd.once('exit', () => ok()))
        cupsd.kill('SIGTERM')
        const relogio = setTimeout(() => cupsd.kill('SIGKILL'), 5000)
        await saiu
        clearTimeout(relogio)
      }
      for (const c of conexoes) c.destroy()
      await new Promise<void>((ok) => ouvinte.close(() => ok()))
      rmSync(pasta, { recursive: true, force: true })
    },
  }
}

/** Starts the server for the current file; call it before `usarHostDeTeste()`. */
export function usarCupsDeTeste(): CupsDeTeste {
  const ref = {} as CupsDeTeste
  let parar: (() => Promise<void>) | undefined
  beforeAll(async () => {
    const c = await iniciarCupsDeTeste()
    Object.assign(ref, c)
    parar = c.parar
  })
  afterAll(async () => {
    await parar?.()
  })
  return ref
}
