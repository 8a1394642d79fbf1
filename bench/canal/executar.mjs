#!/usr/bin/env node
// The channel through the real program (under Xvfb, driven by WebKitWebDriver):
//  1. byte arguments of 1 MiB and 8 MiB (img_salvar with a Uint8Array) against a bare
//     POST of the same bytes to the application scheme in the same page (the scheme
//     handler reads the body and refuses it: WebKit's transfer with no command behind);
//  2. a gzip batch of 200,000 rows from the page (execute_sql_gz) against
//     `zcat | sqlite3` over the same bytes;
//  3. 10,000 small inline calls (md5_hex): median, p99, p99.9 and maximum, each beside
//     a message the handler refuses at once, in the same page.
// Usage: LUMENO_BUILD=<build> bench/canal/executar.mjs [rodadas=5]
import { execFileSync } from 'node:child_process'
import { writeFileSync } from 'node:fs'
import { dirname, join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { gzipSync } from 'node:zlib'

const raiz = join(dirname(fileURLToPath(import.meta.url)), '../..')
const { Ambiente, ate } = await import(join(raiz, 'tests/ambiente.mjs'))
const rodadas = Number(process.argv[2] ?? 5)
// LUMENO_BENCH_CURTO=1 (bench/executar-curto): a batch of 20,000 rows.
const LINHAS = process.env.LUMENO_BENCH_CURTO === '1' ? 20000 : 200000

const mediana = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)]
const fmt = (ms) => ms.toFixed(2) + ' ms'

// The batch text, built the same way here and in the page.
const textoDoLote = `function textoDoLote(n) {
  const partes = ['BEGIN;', 'CREATE TABLE IF NOT EXISTS bench_lote(id INTEGER PRIMARY KEY, nome TEXT, preco REAL, codigo TEXT);']
  for (let i = 1; i <= n; i++) partes.push("INSERT INTO bench_lote VALUES(" + i + ",'produto " + i + "'," + (i % 997) / 10 + ",'" + (7890000000000 + i) + "');")
  partes.push('COMMIT;')
  return partes.join('\\n')
}`

const amb = new Ambiente()
try {
  await amb.display()
  await amb.driver()
  const programa = amb.instalacao('pdv')
  await amb.sessao(programa)
  await amb.pedir('POST', `/session/${amb.idSessao}/timeouts`, { script: 600000 })
  await ate(() => amb.script('return !!window.__lumeno && document.readyState === "complete"'), 20000, 'canal pronto')
  const naPagina = (corpo) => amb.scriptAssincrono(`;(async () => { ${corpo} })().then(feito, (e) => feito({ erro: String(e && e.message || e) }))`)

  // 1. Byte arguments.
  console.log('== byte arguments (median of ' + rodadas + ')')
  for (const mib of [1, 8]) {
    const r = await naPagina(`
      const n = ${mib} << 20, u = new Uint8Array(n)
      for (let i = 0; i < n; i++) u[i] = i & 255
      const nu = [], canal = [], lista = []
      for (let k = 0; k < ${rodadas}; k++) {
        let t = performance.now()
        await fetch('/__canal', { method: 'POST', body: u }).then((x) => x.text())
        nu.push(performance.now() - t)
        t = performance.now()
        await window.__lumeno.invoke('img_salvar', { produtoId: 1, arquivo: 'bench.bin', bytes: u })
        canal.push(performance.now() - t)
      }
      const numeros = Array.from(u)
      let t = performance.now()
      await window.__lumeno.invoke('img_salvar', { produtoId: 1, arquivo: 'bench.bin', bytes: numeros })
      lista.push(performance.now() - t)
      return { nu, canal, lista }`)
    if (r.erro) throw new Error(r.erro)
    const nu = mediana(r.nu), canal = mediana(r.canal)
    console.log(`${mib} MiB: bare POST ${fmt(nu)}, invoke(Uint8Array) ${fmt(canal)} (${(canal / nu).toFixed(2)}x, goal <= 3x), invoke(number array) ${fmt(r.lista[0])}`)
  }

  // 2. The gzip batch.
  const texto = new Function(textoDoLote + '; return textoDoLote')()(LINHAS)
  const gz = gzipSync(Buffer.from(texto))
  const arq = join(amb.pasta, 'lote.sql.gz')
  writeFileSync(arq, gz)
  const ref = []
  for (let k = 0; k < rodadas; k++) {
    const db = join(amb.pasta, `ref-${k}.db`)
    execFileSync('sqlite3', [db, 'PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;'])
    const t = process.hrtime.bigint()
    execFileSync('sh', ['-c', `zcat '${arq}' | sqlite3 -cmd 'PRAGMA synchronous=FULL' '${db}'`])
    ref.push(Number(process.hrtime.bigint() - t) / 1e6)
  }
  const lote = await naPagina(`
    ${textoDoLote}
    const gz = new Uint8Array(await new Response(new Blob([textoDoLote(${LINHAS})]).stream().pipeThrough(new CompressionStream('gzip'))).arrayBuffer())
    const db = await window.__lumeno.invoke('database_url', {})
    await window.__lumeno.invoke('plugin:sql|load', { db })
    const tempos = []
    for (let k = 0; k < ${rodadas}; k++) {
      await window.__lumeno.invoke('plugin:sql|execute', { db, query: 'DROP TABLE IF EXISTS bench_lote', values: [] })
      const t = performance.now()
      await window.__lumeno.invoke('execute_sql_gz', { gz })
      tempos.push(performance.now() - t)
    }
    const n = await window.__lumeno.invoke('plugin:sql|select', { db, query: 'SELECT count(*) AS n FROM bench_lote', values: [] })
    return { tempos, n: n[0].n, bytes: gz.length }`)
  if (lote.erro) throw new Error(lote.erro)
  if (lote.n !== LINHAS) throw new Error('batch rows: ' + lote.n)
  const m = mediana(lote.tempos), z = mediana(ref)
  console.log(`== gzip batch of ${LINHAS} rows (${(lote.bytes / 1024).toFixed(0)} KiB gz; median of ${rodadas})`)
  console.log(`zcat | sqlite3 ${fmt(z)}, execute_sql_gz from the page ${fmt(m)} (${(m / z).toFixed(2)}x, goal <= 1.05x)`)

  // 3. Small inline calls, each followed by one message the handler refuses at once (no
  // command, no reply value): both see the same page, heap and machine load, so a tail
  // that only the channel's calls show is the channel's own.
  const pequenas = await naPagina(`
    const t = [], nu = []
    const h = window.webkit.messageHandlers.lumeno
    for (let i = 0; i < 10000; i++) {
      let a = performance.now()
      await window.__lumeno.invoke('md5_hex', { text: 'a' })
      t.push(performance.now() - a)
      a = performance.now()
      await h.postMessage('não é json').catch(() => 0)
      nu.push(performance.now() - a)
    }
    return { t, nu }`)
  if (pequenas.erro) throw new Error(pequenas.erro)
  const resumo = (v) => {
    const o = [...v].sort((a, b) => a - b)
    const q = (p) => o[Math.min(o.length - 1, Math.floor(o.length * p))]
    return `median ${fmt(q(0.5))}, p99 ${fmt(q(0.99))}, p99.9 ${fmt(q(0.999))}, max ${fmt(o[o.length - 1])}, over 20 ms ${o.filter((x) => x > 20).length}`
  }
  console.log('== 10,000 inline calls (md5_hex), interleaved with a refused message (page timer: 1 ms steps)')
  console.log(`invoke: ${resumo(pequenas.t)} (goal p99.9 <= 5 ms)`)
  console.log(`message handler refusing at once: ${resumo(pequenas.nu)}`)
} finally {
  await amb.encerrar()
}
