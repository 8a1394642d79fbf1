#!/usr/bin/env node
// Fault figures of the host against its real command table (the test host: the same
// commands, SQLite and files as the program). Each kind kills the host with SIGKILL at
// a random moment of a write, starts it again on the same folder and judges what is on
// disk; then hostile inputs, each of which must be refused with the host still alive;
// then the terminal's own services (terminal.falhas.ts): a cash opening and a sale save
// killed at a random command, and the outbox sending to a faulty simulator.
//   bench/falhas/executar.mjs [curto|longo]   (curto: 5 kills per kind and 60 outbox
//   documents; longo: 200 kills per kind and 500 documents)
// Prints one line per kind with its counts and exits non-zero when any count is not 0.
import { spawn, spawnSync } from 'node:child_process'
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { dirname, join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { gzipSync } from 'node:zlib'

const raiz = join(dirname(fileURLToPath(import.meta.url)), '../..')
const build = process.env.LUMENO_BUILD ?? join(raiz, 'build')
const hostTeste = join(build, 'host/shell/lumeno-host-teste')
const modo = process.argv[2] ?? 'curto'
const N = Number(process.env.FALHAS_N ?? (modo === 'longo' ? 200 : 5))
const pasta = mkdtempSync(join(tmpdir(), 'lumeno-falhas-'))
const esperar = (ms) => new Promise((r) => setTimeout(r, ms))

function iniciar() {
  return new Promise((ok, falha) => {
    const p = spawn(hostTeste, ['--base', pasta], { stdio: ['ignore', 'pipe', 'inherit'] })
    let saida = ''
    p.stdout.on('data', (d) => {
      saida += d
      const m = /PORTA (\d+)/.exec(saida)
      if (m) ok({ p, url: `http://127.0.0.1:${m[1]}/invocar` })
    })
    p.once('exit', (c) => falha(new Error('o host de teste saiu com ' + c)))
  })
}
async function invocar(h, cmd, args) {
  const r = await fetch(h.url, { method: 'POST', body: JSON.stringify({ cmd, args }) })
  return r.json()
}
function matar(h) {
  return new Promise((ok) => {
    if (h.p.exitCode !== null || h.p.signalCode !== null) return ok()
    h.p.once('exit', ok)
    h.p.kill('SIGKILL')
  })
}
// Runs escrever until a random moment, kills the host, restarts it and judges.
async function rodada(escrever, julgar) {
  let h = await iniciar()
  const confirmadas = []
  const pendente = escrever(h, confirmadas).catch(() => {})
  // Killed once the writes are under way (one confirmed, or a while in), at a random
  // moment of the ones that follow.
  for (let t = 0; t < 5000 && confirmadas.length === 0; t += 5) await esperar(5)
  await esperar(Math.random() * 80)
  await matar(h)
  await pendente
  h = await iniciar()
  const veredito = await julgar(h, confirmadas)
  await matar(h)
  return veredito
}

const linhas = []
let ruins = 0
function relatar(tipo, contagens) {
  const n = Object.values(contagens).reduce((a, b) => a + b, 0)
  ruins += n - (contagens.ok ?? 0)
  const { ok, ...resto } = contagens
  linhas.push(`${tipo}: ${ok ?? 0} of ${N} kills intact — ` + Object.entries(resto).map(([k, v]) => `${v} ${k}`).join(', '))
}

try {
  // conf.ini: each write is a whole new text; after the kill it is the last confirmed
  // text or the one in flight, never a mix, and no confirmed write is lost.
  {
    const c = { ok: 0, corrupt: 0, 'half-applied': 0, lost: 0 }
    for (let i = 0; i < N; i++) {
      const texto = (k) => `RODADA=${i}\nESCRITA=${k}\n` + `X=${'x'.repeat(200000)}\n`
      const v = await rodada(
        async (h, conf) => {
          for (let k = 0; ; k++) {
            const r = await invocar(h, 'write_conf_ini', { content: texto(k) })
            if (r.ok) conf.push(k)
          }
        },
        async (h, conf) => {
          const r = await invocar(h, 'read_conf_ini', {})
          const t = r.valor
          if (t === null) return conf.length ? 'lost' : 'ok'
          const m = /^RODADA=(\d+)\nESCRITA=(\d+)\n/.exec(t)
          if (!m) return 'corrupt'
          const k = Number(m[2])
          if (t !== texto(k) && Number(m[1]) === i) return 'half-applied'
          if (Number(m[1]) === i && conf.length && k < conf[conf.length - 1]) return 'lost'
          return 'ok'
        },
      )
      c[v]++
    }
    relatar('kill -9 during a settings write', c)
  }

  // Image store: each save replaces a 256 KiB file with new bytes; after the kill the
  // file is whole (one of the versions) and no .parcial shows in the listing.
  {
    const c = { ok: 0, corrupt: 0, 'half-applied': 0, lost: 0 }
    const tam = 256 * 1024
    const bytes = (k) => Array.from({ length: tam }, (_, j) => (j * 31 + k) & 255)
    for (let i = 0; i < N; i++) {
      const v = await rodada(
        async (h, conf) => {
          for (let k = 0; ; k++) {
            const r = await invocar(h, 'img_salvar', { produtoId: 7, arquivo: 'foto.jpg', bytes: bytes(k) })
            if (r.ok) conf.push(k)
          }
        },
        async (h, conf) => {
          const lista = (await invocar(h, 'img_listar', { produtoId: 7 })).valor
          const f = join(pasta, 'img/00000007/foto.jpg')
          if (!existsSync(f)) return conf.length ? 'lost' : 'ok'
          if (lista.some((n) => n.endsWith('.parcial'))) return 'corrupt'
          const b = readFileSync(f)
          if (b.length !== tam) return 'half-applied'
          const k = (b[0] - 0 + 256) % 256
          for (let j = 0; j < tam; j++) if (b[j] !== ((j * 31 + k) & 255)) return 'corrupt'
          return 'ok'
        },
      )
      c[v]++
    }
    relatar('kill -9 during an image write', c)
  }

  // Batches: a batch inside BEGIN…COMMIT is all there or not at all, the file stays
  // sound, and a batch that answered is never lost.
  {
    const c = { ok: 0, corrupt: 0, 'half-applied': 0, lost: 0, duplicated: 0 }
    const h0 = await iniciar()
    const db = (await invocar(h0, 'database_url', {})).valor
    await invocar(h0, 'plugin:sql|load', { db })
    await invocar(h0, 'plugin:sql|execute', { db, query: 'CREATE TABLE IF NOT EXISTS lote(rodada, k, PRIMARY KEY(rodada, k))', values: [] })
    await matar(h0)
    const LINHAS = 20000
    for (let i = 0; i < N; i++) {
      const partes = ['BEGIN;']
      for (let k = 0; k < LINHAS; k++) partes.push(`INSERT INTO lote VALUES(${i},${k});`)
      partes.push('COMMIT;')
      const gz = Array.from(gzipSync(partes.join('\n')))
      const v = await rodada(
        async (h, conf) => {
          const r = await invocar(h, 'execute_sql_gz', { gz })
          if (r.ok) conf.push(1)
        },
        async (h, conf) => {
          await invocar(h, 'plugin:sql|load', { db })
          const sao = await invocar(h, 'plugin:sql|select', { db, query: 'PRAGMA integrity_check', values: [] })
          if (!sao.ok || sao.valor[0].integrity_check !== 'ok') return 'corrupt'
          const n = (await invocar(h, 'plugin:sql|select', { db, query: 'SELECT count(*) AS n FROM lote WHERE rodada = $1', values: [i] })).valor[0].n
          if (n !== 0 && n !== LINHAS) return n > LINHAS ? 'duplicated' : 'half-applied'
          if (n === 0 && conf.length) return 'lost'
          return 'ok'
        },
      )
      c[v]++
    }
    relatar('kill -9 during a batch', c)
  }

  // Hostile inputs: each refused, the host still answering, and its memory bounded.
  {
    const h = await iniciar()
    const recusas = []
    const vivo = async () => (await invocar(h, 'md5_hex', { text: 'a' })).valor === '0cc175b9c0f1b6a831c399e269772661'
    const pico = () => Number(/VmHWM:\s+(\d+)/.exec(readFileSync(`/proc/${h.p.pid}/status`, 'utf8'))[1]) / 1024
    // Deep nesting.
    const fundo = '{"cmd":"transacao_executar","args":{"sql":"x","params":' + '['.repeat(100000) + ']'.repeat(100000) + '}}'
    const r1 = await (await fetch(h.url, { method: 'POST', body: fundo })).json()
    recusas.push(['message nested 100,000 deep', !r1.ok && (await vivo())])
    // A gzip bomb: 1.5 GiB of blanks in about 1.5 MiB (24 members of 64 MiB each); the
    // host inflates up to its 1 GiB cap, so only the long form runs it.
    if (modo === 'longo') {
    const membro = gzipSync(Buffer.alloc(64 << 20, 32))
    const bomba = Array.from(Buffer.concat(Array(24).fill(membro)))
    const r2 = await invocar(h, 'execute_sql_gz', { gz: bomba })
    recusas.push(['gzip bomb of 1.5 GiB', !r2.ok && /larger than/.test(r2.valor) && (await vivo())])
    }
    const mente = Array.from(gzipSync('SELECT 1;'))
    mente.splice(mente.length - 4, 4, 255, 255, 255, 255)
    const r3 = await invocar(h, 'execute_sql_gz', { gz: mente })
    recusas.push(['gzip trailer claiming 4 GiB', !r3.ok && (await vivo())])
    // Planted links in the image store.
    mkdirSync(join(pasta, 'fora'), { recursive: true })
    writeFileSync(join(pasta, 'fora/segredo'), 'segredo')
    mkdirSync(join(pasta, 'img/00000009'), { recursive: true })
    symlinkSync(join(pasta, 'fora/segredo'), join(pasta, 'img/00000009/a.jpg'))
    symlinkSync(join(pasta, 'fora'), join(pasta, 'img/00000010'))
    const r4 = await invocar(h, 'img_ler', { produtoId: 9, arquivo: 'a.jpg' })
    const r5 = await invocar(h, 'img_salvar', { produtoId: 10, arquivo: 'x.jpg', bytes: [1] })
    recusas.push(['linked image file read', !r4.ok])
    recusas.push(['write through a linked product folder', !r5.ok && !existsSync(join(pasta, 'fora/x.jpg'))])
    const memoria = pico()
    await matar(h)
    const ruinsAqui = recusas.filter(([, ok]) => !ok)
    ruins += ruinsAqui.length
    linhas.push(`hostile inputs: ${recusas.length - ruinsAqui.length} of ${recusas.length} refused with the host alive; memory peak ${memoria.toFixed(0)} MiB`)
    for (const [o, ok] of recusas) if (!ok) linhas.push(`  NOT REFUSED: ${o}`)
  }
  // The terminal's own services: cash opening, sale save, outbox sending.
  {
    const r = spawnSync(join(raiz, 'web/node_modules/.bin/vitest'), ['run', '--config', join(raiz, 'bench/falhas/vitest.config.mjs')], {
      cwd: join(raiz, 'web'),
      env: { ...process.env, FALHAS_KILLS: String(N), FALHAS_DOCUMENTOS: String(modo === 'longo' ? 500 : 60) },
      encoding: 'utf8',
      maxBuffer: 64 << 20,
    })
    const figuras = new Map()
    for (const l of (r.stdout ?? '').split('\n')) {
      const m = /^FALHAS (\{.*\})$/.exec(l.trim())
      if (m) {
        const f = JSON.parse(m[1])
        figuras.set(f.tipo, f)
      }
    }
    const tirar = (tipo) => {
      const { tipo: _t, ...f } = figuras.get(tipo)
      return f
    }
    if (r.status !== 0 || figuras.size !== 3) {
      ruins++
      linhas.push(`terminal services: the run failed (exit ${r.status})`)
      console.error((r.stdout ?? '').slice(-4000), (r.stderr ?? '').slice(-4000))
    } else {
      relatar('kill -9 during a cash opening', tirar('caixa'))
      relatar('kill -9 during a sale save', tirar('venda'))
      const f = tirar('fila')
      const errado = f.lost + f.duplicated + f.reordered + f.pending
      ruins += errado
      linhas.push(
        `outbox to a faulty back office: ${f.sent} sent of ${modo === 'longo' ? 500 : 60} — ${f.lost} lost, ${f.duplicated} duplicated, ` +
          `${f.reordered} reordered, ${f.pending} left pending (${f.requests} requests, ${f.faults} faults drawn, ${f.repeatsRefused} repeats refused)`,
      )
    }
  }
} finally {
  rmSync(pasta, { recursive: true, force: true })
}
for (const l of linhas) console.log(l)
process.exit(ruins ? 1 : 0)
