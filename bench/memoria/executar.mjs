#!/usr/bin/env node
// Memory of the real program against a bare WebKitGTK window, in the same run and display:
// the peak resident size of the program's largest process (the program or one of its web
// processes) 3 s after the sign-in form answers on a cold start, and again 3 s after a sale
// of 100 lines scanned on the checkout, each against the peak of the bare window's largest
// process (bench/janela_nua, spawn to exit; the median of three).
//   LUMENO_BUILD=<build> bench/memoria/executar.mjs [linhas=100]   (CI: once, bench/executar-curto)
// The shop is the scan benchmark's (bench/venda/loja.mjs): 200,000 products, 5,000 under
// LUMENO_BENCH_CURTO=1. Each line is a scanner burst on the checkout, the next sent once
// the row is in the document. The program and the bare window run with the web view's own
// compositing, as the program runs on a till; LUMENO_BENCH_SEM_COMPOSICAO=1 runs both as
// the desktop flows do. Each reading also lists every process of the tree, peak and current.
import { availableParallelism } from 'node:os'
import { Ambiente, ate, esperar } from '../../tests/ambiente.mjs'
import { carga, esfriar, janelaNua, memoriaDaArvore, processadorDaArvore, processoDoPrograma } from '../processos.mjs'
import { abrirCaixa, carregarProdutos, codigoDoBipe, modoDeDesenho, registrarTerminal } from '../venda/loja.mjs'

const LINHAS = Number(process.argv.slice(2).find((a) => /^\d+$/.test(a)) ?? 100)
const PRODUTOS = process.env.LUMENO_BENCH_CURTO === '1' ? 5_000 : 200_000
const APOS = 3000
const mediana = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]

const amb = new Ambiente()
const semComposicao = modoDeDesenho(amb)
const formularioPronto = `return !!document.querySelector('#login-email:not([disabled])')`
const contar = `return document.querySelectorAll('[data-testid=linha-item]').length`

function leitura(pid) {
  const processos = memoriaDaArvore(pid).sort((a, b) => b.pico - a.pico)
  return { maior: processos[0]?.pico ?? 0, processos }
}
const descrever = (l) =>
  l.processos.map((p) => `${p.nome} ${p.pico.toFixed(0)} (now ${p.atual.toFixed(0)}: own ${p.anonima.toFixed(0)}, files ${p.arquivos.toFixed(0)}, shared ${p.compartilhada.toFixed(0)})`).join(', ')

try {
  const programa = await registrarTerminal(amb)
  await ate(() => amb.script(formularioPronto), 120000, 'primeira carga e login')
  await carregarProdutos(amb, PRODUTOS)
  if (amb.idSessao) await amb.pedir('DELETE', `/session/${amb.idSessao}`).catch(() => {})
  amb.idSessao = null
  await esperar(500)

  await janelaNua(amb) // the font cache, once
  const nuas = []
  for (let i = 0; i < 3; i++) {
    esfriar(amb)
    nuas.push((await janelaNua(amb)).memoria)
  }
  const nua = mediana(nuas)
  // The same window painting its tiles as the program has the web view paint them (on the
  // processor): what the program's pages add, the engine's painting choice aside.
  const nuasComoOPrograma = []
  for (let i = 0; i < 3; i++) {
    esfriar(amb)
    nuasComoOPrograma.push((await janelaNua(amb, { WEBKIT_SKIA_GPU_PAINTING_THREADS: '0' })).memoria)
  }
  const nuaComoOPrograma = mediana(nuasComoOPrograma)
  const cargas = [carga()]

  esfriar(amb)
  await amb.reabrir(programa)
  const pid = processoDoPrograma(programa)
  if (!pid) throw new Error('processo do programa não encontrado')
  await ate(() => amb.script(formularioPronto), 60000, 'formulário de entrada')
  await esperar(APOS)
  const noLogin = leitura(pid)
  cargas.push(carga())

  await amb.entrar('demo@zelvor.dev', 'demo1234')
  await abrirCaixa(amb)
  const t0 = Date.now()
  // The web process's own memory as the sale grows: whether it grows by the line.
  const serie = [`0: ${leitura(pid).processos.map((p) => p.anonima.toFixed(0)).join('/')}`]
  for (let k = 0; k < LINHAS; k++) {
    await amb.bipar(codigoDoBipe(k, PRODUTOS))
    await ate(async () => (await amb.script(contar)) === k + 1, 30000, 'linha ' + (k + 1))
    if ((k + 1) % 25 === 0) serie.push(`${k + 1}: ${leitura(pid).processos.map((p) => p.anonima.toFixed(0)).join('/')}`)
  }
  const segundos = (Date.now() - t0) / 1000
  await esperar(APOS)
  const aposVenda = leitura(pid)
  // and what is left of it once the page has been idle a while (what the collector frees)
  await esperar(30000)
  const parado = leitura(pid)
  cargas.push(carga())
  const cpu = processadorDaArvore(pid)

  const fmt = (x) => x.toFixed(0)
  console.log(`bare window, largest process's peak: ${fmt(nua)} MiB (median of ${nuas.map(fmt).join(', ')})`)
  console.log(`  painting its tiles on the processor, as the program does: ${fmt(nuaComoOPrograma)} MiB (median of ${nuasComoOPrograma.map(fmt).join(', ')})`)
  const contraAmbas = (mib) => `ratio ${(mib / nua).toFixed(2)} (${(mib / nuaComoOPrograma).toFixed(2)} against the window painted as the program paints)`
  console.log(`sign-in form, ${APOS / 1000} s after it answers: largest process ${fmt(noLogin.maior)} MiB, ${contraAmbas(noLogin.maior)}`)
  console.log(`  processes (peak MiB): ${descrever(noLogin)}`)
  console.log(`after a ${LINHAS}-line sale (${segundos.toFixed(0)} s of scans), ${APOS / 1000} s later: largest process ${fmt(aposVenda.maior)} MiB, ${contraAmbas(aposVenda.maior)}`)
  console.log(`  processes (peak MiB): ${descrever(aposVenda)}`)
  console.log(`  own memory of each process (MiB, largest first) by lines scanned: ${serie.join('; ')}; 30 s later: ${parado.processos.map((p) => p.anonima.toFixed(0)).join('/')}`)
  console.log(`  processor time of the program and its processes: ${cpu.total} ms`)
  console.log(`${PRODUTOS} products; compositing: ${semComposicao ? 'off, as the desktop flows run' : "on (the program's default)"}`)
  console.log(`load average (1, 5, 15 min) during the run, on ${availableParallelism()} cores: ${cargas.join(' | ')}`)
} finally {
  await amb.encerrar()
}
