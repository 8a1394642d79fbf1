// Starts the test-only host (the program's own command table over loopback HTTP) with a
// fresh base folder, and installs it as the page's channel, so `invocar` reaches the real
// C++ commands exactly as inside the program. Nothing here needs a test run: the
// benchmarks start their host through this module; test files use hostDeTeste.ts.
import { spawn, type ChildProcess } from 'node:child_process'
import { mkdtempSync, rmSync } from 'node:fs'
import { Agent, request } from 'node:http'
import { tmpdir } from 'node:os'
import { join, resolve } from 'node:path'

export interface HostDeTeste {
  base: string
  url: string
  /** Calls a command and answers {ok, valor} without throwing. */
  bruto(cmd: string, args?: unknown, bytes?: boolean): Promise<{ ok: boolean; valor: unknown }>
}

// A host outliving its test file keeps the file's stderr open, and with it the test run's
// pipe: the run would end but never exit. hostDeTeste.ts stops at each file's end whatever
// the file left running; a benchmark stops its own.
const vivos = new Set<ChildProcess>()

/** Stops every host this process started that is still running. */
export async function pararHostsVivos(): Promise<void> {
  await Promise.all(
    [...vivos].map(async (f) => {
      const saiu = new Promise<void>((ok) => f.once('exit', () => ok()))
      f.kill('SIGKILL')
      await saiu
    }),
  )
}

export function binarioDoHost(): string {
  return process.env.LUMENO_HOST_TESTE ?? resolve(__dirname, '../../build/host/shell/lumeno-host-teste')
}

export async function iniciarHostDeTeste(
  opcoes: { base?: string } = {},
): Promise<HostDeTeste & { pid: number; parar(): Promise<void> }> {
  const base = opcoes.base ?? mkdtempSync(join(tmpdir(), 'lumeno-base-'))
  const filho: ChildProcess = spawn(binarioDoHost(), ['--base', base], { stdio: ['ignore', 'pipe', 'inherit'] })
  vivos.add(filho)
  filho.once('exit', () => vivos.delete(filho))
  const porta = await new Promise<number>((ok, falha) => {
    let saida = ''
    filho.once('error', falha)
    filho.once('exit', (c) => falha(new Error('host de teste saiu com ' + c)))
    filho.stdout!.on('data', (d: Buffer) => {
      saida += d.toString()
      const m = /PORTA (\d+)/.exec(saida)
      if (m) ok(Number(m[1]))
    })
  })
  const url = `http://127.0.0.1:${porta}`
  // Plain node:http over kept-alive connections: a command costs the host's work and
  // little more, where fetch spent about a millisecond of this process on each, which a
  // benchmark of thousands of calls would count as the program's.
  const agente = new Agent({ keepAlive: true })
  const bruto = (cmd: string, args: unknown = {}, bytes = false) =>
    new Promise<{ ok: boolean; valor: unknown }>((ok, falha) => {
      // A Uint8Array argument travels as the request's body, as the program's channel sends it.
      const lista = !bytes && args !== null && typeof args === 'object' ? (args as Record<string, unknown>) : {}
      const chave = Object.keys(lista).find((k) => lista[k] instanceof Uint8Array)
      const corpo =
        chave === undefined ? Buffer.from(JSON.stringify({ cmd, args, bytes })) : (lista[chave] as Uint8Array)
      const cabecalhos: Record<string, string | number> =
        chave === undefined
          ? { 'content-type': 'application/json' }
          : { 'x-lumeno-chamada': encodeURIComponent(JSON.stringify({ cmd, args: { ...lista, [chave]: undefined }, corpo: chave })) }
      cabecalhos['content-length'] = corpo.byteLength
      const pedido = request(
        { host: '127.0.0.1', port: porta, path: '/invocar', method: 'POST', agent: agente, headers: cabecalhos },
        (resposta) => {
          const partes: Buffer[] = []
          resposta.on('data', (d: Buffer) => partes.push(d))
          resposta.on('end', () => {
            try {
              ok(JSON.parse(Buffer.concat(partes).toString('utf8')))
            } catch (e) {
              falha(e)
            }
          })
          resposta.on('error', falha)
        },
      )
      pedido.on('error', falha)
      pedido.end(corpo)
    })
  return {
    base,
    url,
    bruto,
    pid: filho.pid ?? 0,
    // The folder goes only once the host is gone: a host still finishing a log write
    // while it is removed would leave it non-empty and fail the file's clean-up.
    async parar() {
      agente.destroy()
      if (filho.exitCode === null && filho.signalCode === null) {
        const saiu = new Promise<void>((ok) => filho.once('exit', () => ok()))
        filho.kill('SIGKILL')
        await saiu
      }
      if (!opcoes.base) rmSync(base, { recursive: true, force: true })
    },
  }
}

/** Points the web code's channel (`globalThis.__lumeno`) at a test host. */
export function ligarCanal(h: Pick<HostDeTeste, 'bruto'>): void {
  ;(globalThis as Record<string, unknown>).__lumeno = {
    async invoke(nome: string, args?: unknown) {
      const r = await h.bruto(nome, args ?? {})
      if (!r.ok) throw r.valor
      return r.valor
    },
  }
}
