// Starts the test-only host (the program's own command table over loopback HTTP) with a
// fresh base folder, and installs it as the page's channel, so `invocar` reaches the real
// C++ commands exactly as inside the program. Nothing here needs a test run: the
// benchmarks start their host through this module; test files use hostDeTeste.ts.
import { spawn, type ChildProcess } from 'node:child_process'
import { mkdtempSync, rmSync } from 'node:fs'
import { connect, type Socket } from 'node:net'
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

type Resposta = { ok: boolean; valor: unknown }

// The calls to one host, each over a connection of its own kept open between calls: the
// request written whole, the answer read by its length. Node's HTTP client spent about a
// quarter of a millisecond of this process on each command, as much as the host's own
// work on a picture, and a benchmark of thousands of calls counted it as the program's.
// The host answers every request with a length and keeps the connection, and nothing is
// sent on a connection before its last answer is in, so the answers need no more than that.
function canalDoHost(porta: number) {
  interface Conexao {
    socket: Socket
    partes: Buffer[]
    recebidos: number
    fimDoCabecalho: number
    total: number
    pendente: { ok: (r: Resposta) => void; falha: (e: unknown) => void } | null
  }
  const livres: Conexao[] = []
  const abertas = new Set<Conexao>()
  let fechado = false

  const terminar = (c: Conexao, erro: unknown) => {
    abertas.delete(c)
    const i = livres.indexOf(c)
    if (i >= 0) livres.splice(i, 1)
    const p = c.pendente
    c.pendente = null
    p?.falha(erro)
  }
  const receber = (c: Conexao, d: Buffer) => {
    c.partes.push(d)
    c.recebidos += d.length
    if (c.fimDoCabecalho < 0) {
      const tudo = c.partes.length === 1 ? c.partes[0] : Buffer.concat(c.partes)
      c.partes = [tudo]
      const fim = tudo.indexOf('\r\n\r\n')
      if (fim < 0) return
      const m = /\r\ncontent-length:\s*(\d+)/i.exec(tudo.toString('latin1', 0, fim))
      if (!m) return terminar(c, new Error('host de teste: resposta sem Content-Length'))
      c.fimDoCabecalho = fim
      c.total = fim + 4 + Number(m[1])
    }
    if (c.recebidos < c.total) return
    const tudo = c.partes.length === 1 ? c.partes[0] : Buffer.concat(c.partes)
    const { fimDoCabecalho, total, pendente } = c
    c.partes = []
    c.recebidos = 0
    c.fimDoCabecalho = -1
    c.pendente = null
    if (tudo.length > total) return terminar(c, new Error('host de teste: bytes além da resposta'))
    if (!fechado) {
      // An idle connection does not keep this process alive, as node's kept-alive agent does.
      c.socket.unref()
      livres.push(c)
    }
    try {
      pendente?.ok(JSON.parse(tudo.toString('utf8', fimDoCabecalho + 4, total)) as Resposta)
    } catch (e) {
      pendente?.falha(e)
    }
  }
  const abrir = (): Conexao => {
    // Read into one buffer of the connection's own, handed over as it fills, without
    // the readable stream around the socket (its events were a sixth of this
    // process's time on a command).
    const leitura = Buffer.allocUnsafe(64 * 1024)
    const socket = connect({
      host: '127.0.0.1',
      port: porta,
      noDelay: true,
      onread: {
        buffer: leitura,
        callback: (n: number, b: Uint8Array) => {
          receber(c, Buffer.from(b.subarray(0, n)))
          return true
        },
      },
    })
    const c: Conexao = { socket, partes: [], recebidos: 0, fimDoCabecalho: -1, total: 0, pendente: null }
    abertas.add(c)
    socket.on('error', (e) => terminar(c, e))
    socket.on('close', () => terminar(c, new Error('host de teste: conexão fechada')))
    return c
  }
  return {
    chamar(cabecalho: string, corpo: string | Uint8Array): Promise<Resposta> {
      return new Promise<Resposta>((ok, falha) => {
        if (fechado) return falha(new Error('host de teste parado'))
        const c = livres.pop() ?? abrir()
        c.socket.ref()
        c.pendente = { ok, falha }
        const tamanho = typeof corpo === 'string' ? Buffer.byteLength(corpo) : corpo.byteLength
        const cabecalhos = `POST /invocar HTTP/1.1\r\nHost: 127.0.0.1\r\n${cabecalho}\r\nContent-Length: ${tamanho}\r\n\r\n`
        if (typeof corpo === 'string') {
          c.socket.write(cabecalhos + corpo)
        } else {
          c.socket.cork()
          c.socket.write(cabecalhos)
          c.socket.write(corpo)
          c.socket.uncork()
        }
      })
    },
    fechar() {
      fechado = true
      for (const c of [...abertas]) c.socket.destroy()
    },
  }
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
  const canal = canalDoHost(porta)
  const bruto = (cmd: string, args: unknown = {}, bytes = false) => {
    // A Uint8Array argument travels as the request's body, as the program's channel sends it.
    const lista = !bytes && args !== null && typeof args === 'object' ? (args as Record<string, unknown>) : {}
    const chave = Object.keys(lista).find((k) => lista[k] instanceof Uint8Array)
    if (chave === undefined) return canal.chamar('Content-Type: application/json', JSON.stringify({ cmd, args, bytes }))
    const chamada = encodeURIComponent(JSON.stringify({ cmd, args: { ...lista, [chave]: undefined }, corpo: chave }))
    return canal.chamar('X-Lumeno-Chamada: ' + chamada, lista[chave] as Uint8Array)
  }
  return {
    base,
    url,
    bruto,
    pid: filho.pid ?? 0,
    // The folder goes only once the host is gone: a host still finishing a log write
    // while it is removed would leave it non-empty and fail the file's clean-up.
    async parar() {
      canal.fechar()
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
