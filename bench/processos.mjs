// What the benchmarks that run the real program read of its processes in /proc: the tree
// of the program and its web processes, their processor time and memory, and the bare
// WebKitGTK window (bench/janela_nua) they are weighed against.
import { spawn } from 'node:child_process'
import { readdirSync, readFileSync, rmSync } from 'node:fs'
import { join } from 'node:path'
import { build, esperar } from '../tests/ambiente.mjs'

// The machine's load average over 1, 5 and 15 minutes.
export const carga = () => readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ')

// The fields of /proc/<pid>/stat after the command's name (which may hold spaces).
const campos = (stat) => stat.slice(stat.lastIndexOf(')') + 2).split(' ')

// Epoch milliseconds at which a process started: its start in clock ticks after boot,
// laid against the time since boot read now. (The boot time in /proc/stat is whole
// seconds, which would put the start up to a second early.)
export function inicioDoProcesso(pid) {
  const ticks = Number(campos(readFileSync(`/proc/${pid}/stat`, 'utf8'))[19])
  const desdeOBoot = Number(readFileSync('/proc/uptime', 'utf8').split(' ')[0]) * 1000
  return Date.now() - (desdeOBoot - (ticks * 1000) / 100)
}

// The process running the program's binary at that path.
export function processoDoPrograma(programa) {
  for (const d of readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue
    try {
      if (readFileSync(`/proc/${d}/cmdline`, 'utf8').split('\0')[0] === programa) return Number(d)
    } catch {}
  }
  return null
}

// Each process of a tree: its pid, descendants included.
export function arvore(raiz) {
  const paiDe = new Map()
  for (const d of readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue
    try {
      paiDe.set(Number(d), Number(campos(readFileSync(`/proc/${d}/stat`, 'utf8'))[1]))
    } catch {}
  }
  const todos = [raiz]
  for (let i = 0; i < todos.length; i++) for (const [p, pai] of paiDe) if (pai === todos[i]) todos.push(p)
  return todos
}

// Processor time (user + system, ms) of a process and all its descendants, per process
// (by name) and the threads that took 50 ms or more.
export function processadorDaArvore(raiz) {
  let total = 0
  const linhas = []
  const porProcesso = {}
  for (const p of arvore(raiz)) {
    try {
      const processo = readFileSync(`/proc/${p}/comm`, 'utf8').trim()
      const c = campos(readFileSync(`/proc/${p}/stat`, 'utf8'))
      porProcesso[processo] = (porProcesso[processo] ?? 0) + (Number(c[11]) + Number(c[12])) * 10
      for (const t of readdirSync(`/proc/${p}/task`)) {
        const st = readFileSync(`/proc/${p}/task/${t}/stat`, 'utf8')
        const c = campos(st)
        const ms = (Number(c[11]) + Number(c[12])) * 10
        total += ms
        if (ms >= 50) linhas.push(`${processo}/${st.slice(st.indexOf('(') + 1, st.lastIndexOf(')'))} ${ms}`)
      }
    } catch {}
  }
  return { total, linhas, porProcesso }
}

// Each process of a tree with its peak and current resident size (VmHWM, VmRSS, MiB).
export function memoriaDaArvore(raiz) {
  const processos = []
  for (const pid of arvore(raiz)) {
    try {
      const status = readFileSync(`/proc/${pid}/status`, 'utf8')
      const mib = (campo) => Number(new RegExp(`${campo}:\\s+(\\d+)`).exec(status)?.[1] ?? 0) / 1024
      processos.push({
        pid,
        nome: /Name:\s+(.*)/.exec(status)?.[1] ?? '?',
        pico: mib('VmHWM'),
        atual: mib('VmRSS'),
        // of the current: the process's own memory, its mapped files and the shared memory it maps
        anonima: mib('RssAnon'),
        arquivos: mib('RssFile'),
        compartilhada: mib('RssShmem'),
      })
    } catch {}
  }
  return processos
}

// The largest peak resident size (VmHWM, MiB) among a tree's processes.
export const maiorPico = (raiz) => Math.max(0, ...memoriaDaArvore(raiz).map((p) => p.pico))

// Empties the web view's storage and caches (the font cache stays): a cold start.
export function esfriar(amb) {
  rmSync(join(amb.pasta, 'xdg/data'), { recursive: true, force: true, maxRetries: 10 })
  try {
    for (const d of readdirSync(join(amb.pasta, 'xdg/cache')))
      if (d !== 'fontconfig') rmSync(join(amb.pasta, 'xdg/cache', d), { recursive: true, force: true })
  } catch {}
}

// The bare window, spawn to exit, with the environment's variables: its wall time and the
// peak resident size of its largest process over the whole run.
export async function janelaNua(amb, envExtra = {}) {
  const t0 = process.hrtime.bigint()
  const filho = spawn(join(build, 'bench/janela_nua'), [], { env: { ...amb.env, ...envExtra }, stdio: 'ignore' })
  let saiu = false
  const fim = new Promise((ok) => filho.once('exit', (c) => ((saiu = true), ok(c))))
  // the peaks only grow: the last reading before the exit is the run's peak, give or take
  // the last few milliseconds
  let memoria = 0
  while (!saiu) {
    memoria = Math.max(memoria, maiorPico(filho.pid))
    await esperar(15)
  }
  const codigo = await fim
  if (codigo !== 0) throw new Error('janela_nua saiu com ' + codigo)
  return { ms: Number(process.hrtime.bigint() - t0) / 1e6, memoria }
}
