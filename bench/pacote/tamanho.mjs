#!/usr/bin/env node
// The packaged web application's size as the program carries it: every file of the
// production build compressed with Brotli at the quality the asset table uses (11), the
// total against the bound of 1.5 MB, the largest files, and what the web view must fetch
// before the sign-in form can show (the entry, what it imports statically, the sign-in
// screen's chunk and what that imports), when the home screen opens and when the sale
// screen opens.
//   bench/pacote/tamanho.mjs [dist]   (default: builds web/ into a temporary folder)
//   --limite   exits 1 when the total is over the bound
import { execFileSync } from 'node:child_process'
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { dirname, join, relative } from 'node:path'
import { fileURLToPath } from 'node:url'
import { brotliCompressSync, constants } from 'node:zlib'

const LIMITE = 1_500_000
const args = process.argv.slice(2)
const judgar = args.includes('--limite')
const raiz = join(dirname(fileURLToPath(import.meta.url)), '../..')
let dist = args.find((a) => !a.startsWith('--'))
let temporaria = null
if (!dist) {
  temporaria = mkdtempSync(join(tmpdir(), 'bench-pacote-'))
  dist = temporaria
  execFileSync('npx', ['vite', 'build', '--outDir', dist, '--emptyOutDir', '--logLevel', 'warn'], { cwd: join(raiz, 'web'), stdio: 'inherit' })
}

function arquivos(pasta) {
  return readdirSync(pasta).flatMap((n) => (statSync(join(pasta, n)).isDirectory() ? arquivos(join(pasta, n)) : [join(pasta, n)]))
}

const tamanhos = new Map()
for (const a of arquivos(dist)) {
  const bytes = readFileSync(a)
  const br = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }).length
  tamanhos.set(relative(dist, a), { bruto: bytes.length, br })
}

// Static imports of a built module ("./x.js" beside it), and the chunks a dynamic
// import of it preloads: its static closure.
function fecho(inicial) {
  const vistos = new Set()
  const fila = [...inicial]
  while (fila.length) {
    const m = fila.pop()
    if (vistos.has(m) || !tamanhos.has(m)) continue
    vistos.add(m)
    if (!m.endsWith('.js')) continue
    const texto = readFileSync(join(dist, m), 'utf8')
    for (const r of texto.matchAll(/(?:^|[;}\s])import\s*(?:[\w$*{}\s,]+?from\s*)?["']\.\/([^"']+)["']/g)) fila.push(join(dirname(m), r[1]))
  }
  return vistos
}
const soma = (lista, campo = 'br') => [...lista].reduce((s, n) => s + (tamanhos.get(n)?.[campo] ?? 0), 0)
const kb = (n) => (n / 1000).toFixed(0) + ' KB'

const html = readFileSync(join(dist, 'index.html'), 'utf8')
const doHtml = [...html.matchAll(/(?:src|href)="\/([^"]+)"/g)].map((m) => m[1]).filter((n) => tamanhos.has(n))
const entrada = fecho(doHtml)
const porNome = (prefixo) => [...tamanhos.keys()].filter((n) => n.startsWith('assets/' + prefixo + '-') && n.endsWith('.js'))
const login = fecho([...entrada, ...porNome('TelaLogin')])
const inicio = fecho([...login, ...porNome('TelaInicio')])
const venda = fecho([...inicio, ...porNome('TelaCheckout')])

const total = soma(tamanhos.keys())
console.log(`pacote: ${kb(total)} Brotli em ${tamanhos.size} arquivos (${kb(soma(tamanhos.keys(), 'bruto'))} sem compressão); limite ${kb(LIMITE)}: ${total <= LIMITE ? 'dentro' : 'acima'} (${(total / LIMITE).toFixed(2)} do limite)`)
console.log(`  antes do formulário de login: ${kb(soma(login))} Brotli, ${kb(soma(login, 'bruto'))} de código e estilos em ${login.size} arquivos (entrada e o que o index.html já pede: ${kb(soma(entrada, 'bruto'))})`)
console.log(`  com a tela inicial: ${kb(soma(inicio))} Brotli, ${kb(soma(inicio, 'bruto'))} sem compressão em ${inicio.size} arquivos`)
console.log(`  com a tela de venda: ${kb(soma(venda))} Brotli, ${kb(soma(venda, 'bruto'))} sem compressão em ${venda.size} arquivos`)
const grupos = { 'imagens (svg, webp, png)': (n) => /\.(svg|webp|png)$/.test(n), 'fontes (ttf)': (n) => n.endsWith('.ttf'), 'estilos (css)': (n) => n.endsWith('.css'), 'código (js/mjs)': (n) => /\.m?js$/.test(n) }
for (const [nome, e] of Object.entries(grupos)) {
  const ns = [...tamanhos.keys()].filter(e)
  console.log(`  ${nome}: ${kb(soma(ns))} em ${ns.length}`)
}
console.log('  maiores:')
for (const [n, t] of [...tamanhos].sort((a, b) => b[1].br - a[1].br).slice(0, 12)) console.log(`    ${kb(t.br).padStart(7)}  ${n}`)
if (temporaria) rmSync(temporaria, { recursive: true, force: true })
if (judgar && total > LIMITE) process.exit(1)
