#!/usr/bin/env node
// Scan to line on screen in the real program: lumeno under Xvfb against the simulator's
// shop, 200,000 products added to its own database, the cash register opened, then
// scanner bursts (a code's keys and Enter in one WebDriver action list) on the checkout,
// a new tab every 20 scans. For each scan the page records the first key, the Enter, every
// channel call with its start and end, the moment the new row is in the document and the
// next frame after it. The SQL of each scan is replayed afterwards in the sqlite3 shell on
// a copy of the database taken before the first scan, to split the host's time into SQL
// and channel.
//   LUMENO_BUILD=<build> bench/venda/tela.mjs [scans=200]
// --venda-longa [linhas=310]: one sale that grows to that many lines instead (no new tab,
// every scan counted), and the p95 of Enter to row painted over its last 50 lines
// (261–310) against lines 11–60, as a ratio: what a scan costs late in a long sale
// against early in it, with the processor time of the program's processes per scan in each
// window (which holds better than the wall time on a busy machine) and how many groups of
// the lines list the web view skips at the end. Fewer lines shrink both windows alike.
// LUMENO_BENCH_CURTO=1 (bench/executar-curto): 5,000 products.
// LUMENO_BENCH_PERFIL=1 also samples the page's JavaScript during the counted scans (the
// web view's own sampling profiler) and prints, stage by stage, where the JS went.
import { execFileSync, spawnSync } from 'node:child_process'
import { copyFileSync, readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs'
import { availableParallelism, tmpdir } from 'node:os'
import { join } from 'node:path'
import { Ambiente, ate, esperar } from '../../tests/ambiente.mjs'
import { carga, processadorDaArvore, processoDoPrograma } from '../processos.mjs'
import { abrirCaixa, carregarProdutos, codigoDoBipe, modoDeDesenho, registrarTerminal } from './loja.mjs'

const args = process.argv.slice(2)
const longa = args.includes('--venda-longa')
const numero = args.find((a) => /^\d+$/.test(a))
const BIPES = Number(numero ?? (longa ? 310 : 200))
// In the long sale the first lines are the warm-up, left out of both windows.
const AQUECIMENTO = longa ? 0 : 10
const POR_VENDA = longa ? Infinity : 20
const PRODUTOS = process.env.LUMENO_BENCH_CURTO === '1' ? 5_000 : 200_000
// The long sale's windows of lines (1-based): 11–60 and the last 50 for 310 lines.
const JANELA = Math.max(1, Math.min(50, Math.floor((BIPES - 10) / 2)))
const janelas = { inicio: [11, 10 + JANELA], fim: [BIPES - JANELA + 1, BIPES] }

const quantil = (xs, q) => {
  const o = [...xs].sort((a, b) => a - b)
  return o[Math.min(o.length - 1, Math.floor(q * o.length))]
}

const amb = new Ambiente()
const semComposicao = modoDeDesenho(amb)
const perfil = process.env.LUMENO_BENCH_PERFIL === '1'
// The web view's JavaScript engine exposes its sampling profiler to the page on request.
if (perfil) amb.env.JSC_exposeProfilersOnGlobalObject = '1'
const linhas = () => amb.script(`return document.querySelectorAll('[data-testid=linha-item]').length`)

// The page's side: the channel wrapped, the keys and the new row watched.
const instrumentar = `
  const b = (window.__bench = { chamadas: [], teclas: [], dom: null, pintura: null })
  // The channel's own object is frozen; its messages go through the web view's handler.
  const manipulador = window.webkit.messageHandlers.lumeno
  const original = manipulador.postMessage.bind(manipulador)
  manipulador.postMessage = (msg) => {
    const { cmd: nome, args } = JSON.parse(msg)
    const sql =
      nome.startsWith('plugin:sql|') && args?.query ? [[args.query, args.values ?? []]]
      : nome === 'transacao_consultar' || nome === 'transacao_executar' ? [[args.sql, args.params ?? []]]
      : nome === 'transacao_iniciar' ? [['BEGIN', []]]
      : nome === 'transacao_confirmar' ? [['COMMIT', []]]
      : nome === 'transacao_desfazer' ? [['ROLLBACK', []]]
      : nome === 'transacao_lote' ? [['BEGIN', []], ...args.comandos.map((c) => [c.sql, c.params ?? []]), ['COMMIT', []]]
      : null
    const c = { nome, ini: performance.now(), fim: null, sql }
    b.chamadas.push(c)
    const p = original(msg)
    p.then(() => (c.fim = performance.now()), () => (c.fim = performance.now()))
    return p
  }
  addEventListener('keydown', (e) => b.teclas.push(e.timeStamp), true)
  // The new row is found among the added nodes: counting the document's rows at every
  // change would cost the page more the longer the sale.
  const linha = '[data-testid=linha-item]'
  const trazLinha = (r) => [...r.addedNodes].some((n) => n.nodeType === 1 && (n.matches(linha) || n.querySelector(linha) !== null))
  new MutationObserver((registros) => {
    if (b.dom !== null || !registros.some(trazLinha)) return
    b.dom = performance.now()
    requestAnimationFrame(() => {
      b.quadro = performance.now()
      const m = new MessageChannel()
      m.port1.onmessage = () => (b.pintura = performance.now())
      m.port2.postMessage(0)
    })
  }).observe(document.body, { childList: true, subtree: true })
  return manipulador.postMessage !== original`
const zerar = `const b = window.__bench; b.chamadas = []; b.teclas = []; b.dom = null; b.pintura = null; return 1`
const colher = `const b = window.__bench; return b.pintura === null || b.chamadas.some((c) => c.fim === null) ? null : { teclas: b.teclas, dom: b.dom, quadro: b.quadro, pintura: b.pintura, chamadas: b.chamadas }`

function literal(v) {
  if (v === null || v === undefined) return 'NULL'
  if (typeof v === 'number') return String(v)
  if (typeof v === 'boolean') return v ? '1' : '0'
  const t = typeof v === 'string' ? v : JSON.stringify(v)
  return "'" + t.replaceAll("'", "''") + "'"
}
const comValores = (q, vs) => q.replace(/\$(\d+)/g, (_, n) => literal(vs[Number(n) - 1]))

// A scan's Enter, the calls made from it to its row, and the last of their replies before the row.
function chamadasDoBipe(m) {
  const enter = m.teclas[m.teclas.length - 1]
  const chamadas = m.chamadas.filter((c) => c.ini >= enter - 1 && c.ini <= m.dom)
  const ultima = Math.max(enter, ...chamadas.map((c) => c.fim).filter((f) => f <= m.dom))
  return { enter, chamadas, ultima }
}

function uniao(intervalos) {
  const o = intervalos.filter(([a, b]) => b > a).sort((x, y) => x[0] - y[0])
  let total = 0
  let [ini, fim] = [null, null]
  for (const [a, b] of o) {
    if (fim === null || a > fim) {
      if (fim !== null) total += fim - ini
      ;[ini, fim] = [a, b]
    } else fim = Math.max(fim, b)
  }
  return fim === null ? 0 : total + fim - ini
}

// The profiler starts a moment after it is turned on; a busy loop of a known name then
// ties its clock to the page's.
async function iniciarPerfil() {
  await amb.script('__enableSamplingProfiler(); return 1')
  await esperar(500)
  return amb.script('function __marcaDoPerfil() { const t = performance.now(); while (performance.now() - t < 30); return t } return __marcaDoPerfil()')
}

// The engine writes its samples to a temporary file of the web process.
async function colherPerfil() {
  const antes = Date.now()
  await amb.script('__dumpAndClearSamplingProfilerSamples("lumeno-bench-perfil"); __disableSamplingProfiler(); return 1')
  const [arquivo] = readdirSync(tmpdir())
    .filter((n) => n.startsWith('lumeno-bench-perfil'))
    .map((n) => join(tmpdir(), n))
    .filter((f) => statSync(f).mtimeMs >= antes - 1000)
    .sort((a, b) => statSync(b).mtimeMs - statSync(a).mtimeMs)
  if (!arquivo) throw new Error('o perfil da página não foi gravado')
  const destino = join(process.env.LUMENO_BENCH_SAIDA ?? amb.pasta, 'bipagem-perfil.json')
  copyFileSync(arquivo, destino)
  console.log(`JS samples: ${destino}`)
  return JSON.parse(readFileSync(arquivo, 'utf8')).traces
}

// Per stage of a scan, the JS sampled in it and the functions it was in most (per scan).
function imprimirPerfil(amostras, marca, medidas) {
  const primeira = amostras.find((a) => a.frames.some((f) => f.name === '__marcaDoPerfil'))
  if (!primeira) return console.log('JS samples: the profiler missed the clock mark')
  const desvio = marca - primeira.timestamp * 1000
  const nome = (f) => (f.line === 4294967295 ? `[${f.name}]` : `${f.name || '(anonymous)'}:${f.line}:${f.column}`)
  const etapas = { keys: [], 'Enter to the last reply': [], 'last reply to the row': [], 'row to the frame': [] }
  for (const m of medidas) {
    const { enter, ultima } = chamadasDoBipe(m)
    const limites = [m.teclas[0], enter, ultima, m.dom, m.pintura]
    Object.values(etapas).forEach((lista, i) => lista.push([limites[i], limites[i + 1]]))
  }
  console.log('JS sampled per stage (ms a scan, 1 ms a sample; the functions the samples were in, ms a scan):')
  for (const [etapa, janelas] of Object.entries(etapas)) {
    const contagem = new Map()
    let n = 0
    for (const a of amostras) {
      const t = a.timestamp * 1000 + desvio
      if (!janelas.some(([ini, fim]) => t >= ini && t < fim) || !a.frames.length) continue
      n++
      const k = nome(a.frames[0])
      contagem.set(k, (contagem.get(k) ?? 0) + 1)
    }
    const topo = [...contagem].sort((x, y) => y[1] - x[1]).slice(0, 8)
    console.log(`  ${etapa}: ${(n / medidas.length).toFixed(1)}; ${topo.map(([k, v]) => `${k} ${(v / medidas.length).toFixed(1)}`).join(', ')}`)
  }
}

try {
  const programa = await registrarTerminal(amb)
  await amb.entrar('demo@zelvor.dev', 'demo1234')
  await carregarProdutos(amb, PRODUTOS)
  await abrirCaixa(amb)

  const banco = (await amb.invocar('database_url', {})).valor.replace(/^sqlite:/, '')
  const copia = join(amb.pasta, 'antes.db')
  execFileSync('sqlite3', [banco, `.backup '${copia}'`])
  const pid = processoDoPrograma(programa)
  if (!pid) throw new Error('processo do programa não encontrado')
  if ((await amb.script(instrumentar)) !== true) throw new Error('o canal da página não pôde ser observado')

  // Every statement the page ran from the copy on, in order: the scans' (timed, the
  // warm-up ones not counted) and the new tabs' between them.
  const sequencia = []
  const medidas = []
  const cargas = [carga()]
  let marcaDoPerfil = null
  for (let k = 0; k < BIPES + AQUECIMENTO; k++) {
    if (perfil && k === AQUECIMENTO) marcaDoPerfil = await iniciarPerfil()
    if (k > 0 && k % POR_VENDA === 0) {
      await amb.script(zerar)
      const antes = await amb.script(`return document.querySelectorAll('[role=tab]').length`)
      await amb.teclas('F5')
      await ate(async () => (await amb.script(`return document.querySelectorAll('[role=tab]').length`)) === antes + 1 && (await linhas()) === 0, 15000, 'nova aba')
      await ate(() => amb.script('return window.__bench.chamadas.every((c) => c.fim !== null)'), 15000, 'aba gravada')
      sequencia.push({ indice: null, chamadas: await amb.script('return window.__bench.chamadas') })
    }
    await amb.script(zerar)
    const cpuAntes = processadorDaArvore(pid)
    await amb.bipar(codigoDoBipe(k, PRODUTOS))
    const m = await ate(() => amb.script(colher), 30000, 'linha pintada ' + k)
    const cpuDepois = processadorDaArvore(pid)
    m.processador = cpuDepois.total - cpuAntes.total
    m.porProcesso = Object.fromEntries(Object.entries(cpuDepois.porProcesso).map(([n, ms]) => [n, ms - (cpuAntes.porProcesso[n] ?? 0)]))
    if (k === AQUECIMENTO && !m.chamadas.length) throw new Error('nenhuma chamada do canal vista num bipe')
    if (k % 20 === 0) console.log(`  scan ${k}: ${(m.pintura - m.teclas[0]).toFixed(0)} ms, load ${carga()}`)
    sequencia.push({ indice: k >= AQUECIMENTO ? medidas.length : null, chamadas: m.chamadas })
    if (k >= AQUECIMENTO) medidas.push(m)
    if (k % 50 === 0) cargas.push(carga())
  }
  cargas.push(carga())
  // The lines list lays out only its groups of rows near the view: how many the web view skips.
  const grupos = await amb.script(`const g = [...document.querySelectorAll('[data-testid=tabela-itens] > [role=rowgroup]')].slice(1)
    return [g.filter((e) => typeof e.checkVisibility === 'function' && !e.firstElementChild.checkVisibility({ contentVisibilityAuto: true })).length, g.length]`)
  const amostras = perfil ? await colherPerfil() : null

  // SQL replayed in order on the copy, each counted scan's statements after its marker.
  const script = ['.timer on']
  for (const { indice, chamadas } of sequencia) {
    script.push(`.print ==${indice ?? '-'}`)
    for (const c of chamadas) for (const [q, v] of c.sql ?? []) script.push(comValores(q, v).trim().replace(/;?$/, ';'))
  }
  // A statement that fails on the copy (a row the replay did not rebuild) is reported and passed.
  const replay = spawnSync('sqlite3', [copia], { input: script.join('\n'), maxBuffer: 1 << 28 })
  const saida = replay.stdout.toString()
  const falhas = replay.stderr.toString().split('\n').filter((l) => l.trim()).length
  const sqlPorBipe = new Array(medidas.length).fill(0)
  let atual = -1
  for (const l of saida.split('\n')) {
    const marca = /^==(\d+|-)$/.exec(l)
    if (marca) atual = marca[1] === '-' ? -1 : Number(marca[1])
    const t = /^Run Time: real ([\d.]+)/.exec(l)
    if (t && atual >= 0) sqlPorBipe[atual] += Number(t[1]) * 1000
  }

  const linhasDe = medidas.map((m, i) => {
    const [primeira] = m.teclas
    const { enter, chamadas, ultima } = chamadasDoBipe(m)
    const host = uniao(chamadas.map((c) => [c.ini, Math.min(c.fim, m.dom)]))
    const render = m.dom - ultima
    const sql = Math.min(sqlPorBipe[i], host)
    // The JS between the replies, gap by gap: Enter to the first call, each reply to the next call.
    const inicios = [...new Set(chamadas.map((c) => c.ini))].sort((a, b) => a - b)
    const intervalos = []
    let livre = enter
    for (const ini of inicios) {
      intervalos.push(Math.max(0, ini - livre))
      livre = Math.max(livre, ...chamadas.filter((c) => c.ini <= ini).map((c) => Math.min(c.fim, m.dom)))
    }
    return {
      intervalos,
      total: m.pintura - primeira,
      doEnter: m.pintura - enter,
      teclas: enter - primeira,
      canal: host - sql,
      sql,
      js: m.dom - enter - host - render,
      render,
      pintura: m.pintura - m.dom,
      esperaDoQuadro: m.quadro - m.dom,
      quadro: m.pintura - m.quadro,
      idas: chamadas.length,
      processador: m.processador,
      porProcesso: m.porProcesso,
      nomes: chamadas.map((c) => c.nome),
    }
  })
  const soma = (k) => linhasDe.reduce((a, l) => a + l[k], 0)
  const doEnter = soma('doEnter')
  const fmt = (x) => x.toFixed(1)
  console.log(
    longa
      ? `one sale of ${medidas.length} lines, ${PRODUTOS} products`
      : `${medidas.length} scans (after ${AQUECIMENTO} warm-up), ${PRODUTOS} products, a new tab every ${POR_VENDA} scans`,
  )
  console.log(`first key to row painted: p50 ${fmt(quantil(linhasDe.map((l) => l.total), 0.5))} ms, p95 ${fmt(quantil(linhasDe.map((l) => l.total), 0.95))} ms`)
  console.log(`Enter to row painted:     p50 ${fmt(quantil(linhasDe.map((l) => l.doEnter), 0.5))} ms, p95 ${fmt(quantil(linhasDe.map((l) => l.doEnter), 0.95))} ms`)
  console.log(`keys of the burst (first key to Enter, as the page saw them): p50 ${fmt(quantil(linhasDe.map((l) => l.teclas), 0.5))} ms`)
  console.log(`channel calls per scan: ${fmt(soma('idas') / linhasDe.length)}; statements failing in the replay: ${falhas}`)
  const sequencias = new Map()
  for (const l of linhasDe) sequencias.set(l.nomes.join(', '), (sequencias.get(l.nomes.join(', ')) ?? 0) + 1)
  const [comum, vezes] = [...sequencias].sort((a, b) => b[1] - a[1])[0]
  console.log(`the calls of most scans (${vezes} of ${linhasDe.length}): ${comum}`)
  console.log('share of Enter to row painted:')
  for (const [k, nome] of [
    ['canal', 'channel (host time less its SQL)'],
    ['sql', 'SQL (replayed in the sqlite3 shell)'],
    ['js', 'JS between the replies (lookup rules, pricing, taxes)'],
    ['render', 'after the last reply to the row in the document (React render and commit)'],
    ['pintura', 'row in the document to the next frame'],
    ['esperaDoQuadro', '  of it, the row to the frame\'s callbacks (the wait for the display)'],
    ['quadro', '  of it, the frame\'s callbacks to its end (style, layout, paint)'],
  ])
    console.log(`  ${nome}: ${((100 * soma(k)) / doEnter).toFixed(0)} % (mean ${fmt(soma(k) / linhasDe.length)} ms)`)
  const porPosicao = []
  for (const l of linhasDe) l.intervalos.forEach((v, i) => (porPosicao[i] ??= []).push(v))
  console.log(`JS before each call (mean ms; Enter to the first call, then each reply to the next call): ${porPosicao.map((xs) => fmt(xs.reduce((a, b) => a + b, 0) / xs.length)).join(', ')}`)
  if (longa) {
    // Line n is scan n - 1: nothing was left out before the first.
    const janela = ([de, ate]) => linhasDe.slice(de - 1, ate).map((l) => l.doEnter)
    const [cedo, tarde] = [janela(janelas.inicio), janela(janelas.fim)]
    const nome = ([de, ate]) => `lines ${de}–${ate}`
    console.log(`Enter to row painted, ${nome(janelas.inicio)}: p50 ${fmt(quantil(cedo, 0.5))} ms, p95 ${fmt(quantil(cedo, 0.95))} ms`)
    console.log(`Enter to row painted, ${nome(janelas.fim)}: p50 ${fmt(quantil(tarde, 0.5))} ms, p95 ${fmt(quantil(tarde, 0.95))} ms`)
    console.log(`ratio of the p95s (${nome(janelas.fim)} / ${nome(janelas.inicio)}): ${(quantil(tarde, 0.95) / quantil(cedo, 0.95)).toFixed(2)}`)
    // Processor time holds on a busy machine where the wall times follow the load.
    const cpu = ([de, ate]) => linhasDe.slice(de - 1, ate).reduce((a, l) => a + l.processador, 0) / (ate - de + 1)
    const [cpuCedo, cpuTarde] = [cpu(janelas.inicio), cpu(janelas.fim)]
    console.log(`processor time of the program and its web processes per scan (mean, from the burst to the row painted, WebDriver's handling of the keys included): ${nome(janelas.inicio)} ${fmt(cpuCedo)} ms, ${nome(janelas.fim)} ${fmt(cpuTarde)} ms, ratio ${(cpuTarde / cpuCedo).toFixed(2)}`)
    const processos = Object.keys(linhasDe[linhasDe.length - 1].porProcesso)
    const doProcesso = (n, [de, ate]) => linhasDe.slice(de - 1, ate).reduce((a, l) => a + (l.porProcesso[n] ?? 0), 0) / (ate - de + 1)
    console.log(`  by process (early → late, ms a scan): ${processos.map((n) => `${n} ${fmt(doProcesso(n, janelas.inicio))} → ${fmt(doProcesso(n, janelas.fim))}`).join(', ')}`)
    // Which stage grows with the sale: each window's means, stage by stage.
    const etapas = [['canal', 'channel'], ['js', 'JS'], ['render', 'render'], ['esperaDoQuadro', 'wait for the display'], ['quadro', 'frame update']]
    for (const j of [janelas.inicio, janelas.fim]) {
      const doJanela = linhasDe.slice(j[0] - 1, j[1])
      const media = (k) => fmt(doJanela.reduce((a, l) => a + l[k], 0) / doJanela.length)
      console.log(`stage means, ${nome(j)} (ms): ${etapas.map(([k, n]) => `${n} ${media(k)}`).join(', ')}`)
    }
  }
  console.log(`groups of rows the web view skips at the end (off screen): ${grupos[0]} of ${grupos[1]}`)
  console.log(`compositing: ${semComposicao ? 'off (WEBKIT_DISABLE_COMPOSITING_MODE=1, WEBKIT_DISABLE_DMABUF_RENDERER=1)' : "on (the program's default)"}`)
  console.log(`load average (1, 5, 15 min) during the run, on ${availableParallelism()} cores: ${cargas.join(' | ')}`)
  if (amostras) imprimirPerfil(amostras, marcaDoPerfil, medidas)
  writeFileSync(join(process.env.LUMENO_BENCH_SAIDA ?? amb.pasta, 'bipagem-tela.json'), JSON.stringify(linhasDe))
} finally {
  await amb.encerrar()
}
