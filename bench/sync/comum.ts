// What the sync benchmarks share: the simulator in its own process, and the peak
// resident size of a process, reset before the measured part.
import { spawn } from 'node:child_process'
import { readdirSync, readFileSync, writeFileSync } from 'node:fs'
import { join, resolve } from 'node:path'
import { obterBanco, sqlInsert } from '../../web/dados/sql'

const raiz = resolve(__dirname, '../..')

export function picoKb(pid: number | 'self'): number {
  const m = /VmHWM:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))
  return m ? Number(m[1]) : NaN
}
/** The resident size now. */
export function residenteKb(pid: number | 'self'): number {
  const m = /VmRSS:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))
  return m ? Number(m[1]) : NaN
}
/** Resets the peak resident size, so it measures from here on. */
export function zerarPico(pid: number | 'self'): void {
  writeFileSync(`/proc/${pid}/clear_refs`, '5')
}
export const mb = (kb: number) => (kb / 1024).toFixed(0) + ' MiB'

/** The processor time a process has used so far (user and system), in seconds. */
export function cpuS(pid: number | 'self'): number {
  const campos = readFileSync(`/proc/${pid}/stat`, 'utf8').replace(/^.*\) /s, '').split(' ')
  // utime and stime, fields 14 and 15 of stat (11 and 12 after the name), in clock ticks.
  return (Number(campos[11]) + Number(campos[12])) / 100
}

/** The simulator in a process of its own, so its memory is not the web process's. */
export async function iniciarSimulador(env: Record<string, string>): Promise<{ url: string; pid: number; parar(): void }> {
  const filho = spawn(process.execPath, ['--max-old-space-size=6144', join(raiz, 'tools/simulador/servidor.mjs')], {
    env: { ...process.env, LUMENO_SIMULADOR_PORTA: '0', ...env },
    stdio: ['ignore', 'pipe', 'inherit'],
  })
  const url = await new Promise<string>((ok, falha) => {
    let saida = ''
    filho.once('exit', (c) => falha(new Error('simulador saiu com ' + c)))
    filho.stdout!.on('data', (d: Buffer) => {
      saida += d.toString()
      const m = /simulador em (http:\/\/\S+)/.exec(saida)
      if (m) ok(m[1])
    })
  })
  return { url, pid: filho.pid ?? 0, parar: () => filho.kill('SIGTERM') }
}


/**
 * The times the threads of a process have blocked so far (voluntary context switches,
 * summed over the threads alive now): each is a wait ended by a wake-up, so the difference
 * over a run counts the hand-offs between threads and the waits on the network and disk.
 */
export function esperasDeThreads(pid: number): number {
  let total = 0
  for (const t of readdirSync(`/proc/${pid}/task`)) {
    try {
      const m = /^voluntary_ctxt_switches:\s+(\d+)/m.exec(readFileSync(`/proc/${pid}/task/${t}/status`, 'utf8'))
      if (m) total += Number(m[1])
    } catch {
      // the thread ended between the listing and the read
    }
  }
  return total
}

/** The demo shop's terminal row, stored as a registered terminal holds it; returns the row. */
export async function registrarPdvDaDemo(): Promise<Record<string, unknown>> {
  const demo = JSON.parse(readFileSync(join(raiz, 'tools/simulador/demo.json'), 'utf8'))
  const pdv = demo.linhas.pdv[0] as Record<string, unknown>
  const db = await obterBanco()
  const colunas = (await db.select<{ name: string }>('PRAGMA table_info("pdv")')).map((c) => c.name)
  const cmd = sqlInsert('pdv', pdv, colunas)!
  await db.execute(cmd.sql, cmd.params)
  return pdv
}
