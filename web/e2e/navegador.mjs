// Browser tests: every folder beside this file that holds an `index.html` and a
// `casos.mjs` is one test page (the UI kit, a screen and its fakes…). All pages are built
// with Vite into a temporary folder, served on 127.0.0.1, and each page's cases are
// driven in Debian's Chromium through playwright-core; `abrir(consulta)` opens the case's
// own page. `node e2e/navegador.mjs [filtro]` runs the cases whose "pagina: nome"
// contains the filter; `LUMENO_REPETIR=N` runs each chosen case N times (a case that fails
// once in a while shows itself). Prints "N passed, M failed" and exits non-zero on any failure.
import { createServer } from 'node:http'
import { mkdtempSync, readFileSync, readdirSync, rmSync, existsSync } from 'node:fs'
import { availableParallelism, tmpdir } from 'node:os'
import { extname, join, normalize, resolve, dirname } from 'node:path'
import { fileURLToPath } from 'node:url'
import { build } from 'vite'
import react from '@vitejs/plugin-react'
import tailwindcss from '@tailwindcss/vite'
import { chromium } from 'playwright-core'

// The pages run on the shop's clock (the contexts' time zone below); the cases, the test
// hosts and the simulators they start compute their dates on the same clock, or a case run
// between midnight UTC and midnight in São Paulo would expect the day after the page's.
process.env.TZ = 'America/Sao_Paulo'

const aqui = dirname(fileURLToPath(import.meta.url))
const saida = mkdtempSync(join(tmpdir(), 'kit-e2e-'))
const filtro = process.argv[2] ?? ''

const paginas = readdirSync(aqui, { withFileTypes: true })
  .filter((d) => d.isDirectory() && existsSync(join(aqui, d.name, 'index.html')) && existsSync(join(aqui, d.name, 'casos.mjs')))
  .map((d) => d.name)
  .sort()
const casos = {}
for (const nome of paginas) {
  const { casos: daPagina } = await import(`./${nome}/casos.mjs`)
  for (const [caso, fn] of Object.entries(daPagina)) casos[`${nome}: ${caso}`] = { pagina: nome, fn }
}

const t0 = Date.now()
await build({
  root: aqui,
  configFile: false,
  logLevel: 'warn',
  plugins: [react(), tailwindcss()],
  build: {
    outDir: saida,
    emptyOutDir: true,
    sourcemap: false,
    chunkSizeWarningLimit: 8192,
    rollupOptions: { input: Object.fromEntries(paginas.map((p) => [p, resolve(aqui, p, 'index.html')])) },
  },
})

console.log(`  page built in ${Date.now() - t0} ms`)
const tipos = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml' }
const servidor = createServer((req, res) => {
  const caminho = decodeURIComponent(new URL(req.url ?? '/', 'http://x').pathname)
  const arquivo = normalize(join(saida, caminho === '/' ? 'index.html' : caminho))
  if (!arquivo.startsWith(saida) || !existsSync(arquivo)) {
    res.writeHead(404).end()
    return
  }
  res.writeHead(200, { 'content-type': tipos[extname(arquivo)] ?? 'application/octet-stream' })
  res.end(readFileSync(arquivo))
})
await new Promise((ok) => servidor.listen(0, '127.0.0.1', ok))
const base = `http://127.0.0.1:${servidor.address().port}/`

const navegador = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
})

let passaram = 0
let falharam = 0
async function rodar(nome, { pagina: pastaDaPagina, fn }) {
  const inicioCaso = Date.now()
  const contexto = await navegador.newContext({ locale: 'pt-BR', timezoneId: 'America/Sao_Paulo' })
  // A loaded machine (CI runs suites side by side) can take long to load a page or settle it.
  contexto.setDefaultTimeout(60000)
  contexto.setDefaultNavigationTimeout(90000)
  const pagina = await contexto.newPage()
  const erros = []
  pagina.on('pageerror', (e) => erros.push(String(e)))
  const abrir = async (consulta) => {
    await pagina.goto(`${base}${pastaDaPagina}/index.html${consulta ?? ''}`)
    await pagina.waitForSelector('main')
  }
  try {
    await fn({ pagina, abrir, eventos: () => pagina.evaluate(() => window.__eventos) })
    if (erros.length) throw new Error('erro na página: ' + erros.join('; '))
    passaram++
    return `  ok   ${nome} (${Date.now() - inicioCaso} ms)`
  } catch (e) {
    falharam++
    return '  FAIL ' + nome + '\n       ' + String(e?.message ?? e).split('\n').slice(0, 6).join('\n       ')
  } finally {
    await contexto.close()
  }
}
try {
  // a few pages at once: each case has its own context, so they cannot see each other;
  // four on a small machine, up to six where the cores allow (the desktop flows run beside)
  const juntas = Number(process.env.LUMENO_PAGINAS) || Math.min(6, Math.max(4, availableParallelism() - 2))
  const vezes = Math.max(1, Number(process.env.LUMENO_REPETIR) || 1)
  const fila = Object.entries(casos)
    .filter(([nome]) => !filtro || nome.includes(filtro))
    .flatMap((caso) => Array.from({ length: vezes }, () => caso))
  const linhas = new Array(fila.length)
  let proximo = 0
  const trabalhador = async () => {
    while (proximo < fila.length) {
      const i = proximo++
      linhas[i] = await rodar(...fila[i])
    }
  }
  await Promise.all(Array.from({ length: juntas }, trabalhador))
  for (const l of linhas) console.log(l)
} finally {
  await navegador.close()
  servidor.close()
  rmSync(saida, { recursive: true, force: true })
}
console.log(`${passaram} passed, ${falharam} failed`)
process.exit(falharam > 0 || passaram === 0 ? 1 : 0)
