#!/usr/bin/env node
// Cold start to an interactive login screen, in the real program under Xvfb, against the
// simulator's seeded shop: a registered, released terminal whose first download is done,
// so each start runs the whole boot (folder checks, update check, terminal status, access
// and data downloads) and ends on the login form with its fields enabled. Measured from the
// program's process start (its start time in /proc) to the page's clock when the form
// first answers enabled (polled through WebDriver every few ms). The reference is a bare
// WebKitGTK window painting a static page (bench/janela_nua), spawn to exit, in the same
// run and display; both start with the web view's storage and caches emptied.
//   LUMENO_BUILD=<build> bench/inicio/login.mjs [rodadas=5] [--detalhe]   (CI: once, bench/executar-curto)
// --detalhe also prints, for the last start, when the page began loading and every request
// the page made before the form answered (host commands and back-office calls alike), so
// the time can be laid against the boot's steps. Each start also reports the processor
// time the program and its web processes had used when the form answered: on a shared,
// busy machine the wall times swing with the load, the work done much less.
// Memory: the peak resident size of the largest process of the program's tree (the
// program or one of its web processes) 3 s after the form answers, against the peak of
// the bare window's largest process over its whole run, in the same run.
import { Ambiente, ate, esperar } from '../../tests/ambiente.mjs'
import { esfriar, inicioDoProcesso, janelaNua, maiorPico, processadorDaArvore, processoDoPrograma } from '../processos.mjs'

const args = process.argv.slice(2)
const detalhe = args.includes('--detalhe')
const rodadas = Number(args.find((a) => /^\d+$/.test(a)) ?? 5)
const TOKEN = 'd20f612f-6360-4dee-ae9d-930c95dc4697'
// The login screen's fixed wait between a successful boot and the form (esperaPainelMs in
// the login screen): part of the behaviour, printed apart so the rest can be weighed.
const ESPERA_DO_PAINEL = 700
const mediana = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]

// The page's own timeline: navigation start and each request, in ms after the process start.
async function detalhar(inicio, pronto, passos) {
  const linhas = await amb.script(`
    const o = performance.timeOrigin
    const nav = performance.getEntriesByType('navigation')[0]
    const r = performance.getEntriesByType('resource').map((e) => [o + e.startTime, e.duration, e.name])
    const marcas = performance.getEntriesByType('mark').map((e) => [o + e.startTime, e.name])
    return { origem: o, carregou: nav ? o + nav.loadEventEnd : null, r, marcas }`)
  const ms = (t) => (t - inicio).toFixed(0).padStart(6)
  console.log(`  página começa: ${ms(linhas.origem)} ms; load: ${linhas.carregou ? ms(linhas.carregou) : '-'} ms; formulário: ${ms(pronto)} ms`)
  for (const [t, texto] of passos) console.log(`  ${ms(t)}  painel: ${texto}`)
  for (const [t, nome] of linhas.marcas ?? []) console.log(`  ${ms(t)}  marca: ${nome}`)
  for (const [t, d, nome] of linhas.r) console.log(`  ${ms(t)} +${d.toFixed(0).padStart(5)}  ${nome.length > 110 ? nome.slice(0, 110) + '…' : nome}`)
}

const amb = new Ambiente()
const fechar = async () => {
  if (amb.idSessao) await amb.pedir('DELETE', `/session/${amb.idSessao}`).catch(() => {})
  amb.idSessao = null
  await esperar(500)
}
const formularioPronto = `const e = document.querySelector('#login-email:not([disabled])'); return e ? performance.timeOrigin + performance.now() : null`
// The same, with the boot panel's last line (the step under way), for --detalhe.
const comPainel = `const e = document.querySelector('#login-email:not([disabled])')
  const p = document.querySelector('[data-testid=painel-boot]')
  const linhas = p ? p.innerText.trim().split('\\n') : []
  return [e ? performance.timeOrigin + performance.now() : null, linhas.length ? linhas[linhas.length - 1] : null]`
try {
  await amb.display()
  await amb.driver()
  await amb.simulador()
  const programa = amb.instalacao('pdv')
  // The first start creates the database and stops at the installation; the terminal is
  // then registered and released, and the next start takes its first download.
  await amb.sessao(programa)
  await ate(() => amb.script(`return !!document.querySelector('[data-testid=assistente-instalacao]')`), 60000, 'instalação')
  await amb.sql('DELETE FROM pdv', [])
  await amb.sql('INSERT INTO pdv (id, token, status, first_sinc, empresa_id, apelido) VALUES (1, $1, $2, 1, 1, $3)', [TOKEN, 'A', 'Caixa 01'])
  await fechar()
  await amb.sessao(programa)
  await ate(() => amb.script(formularioPronto), 120000, 'primeira carga e login')
  await fechar()

  await janelaNua(amb) // the font cache, once
  const r = { nua: [], lumeno: [], processador: [], memoriaNua: [], memoria: [] }
  for (let i = 0; i < rodadas; i++) {
    esfriar(amb)
    const nua = await janelaNua(amb)
    r.nua.push(nua.ms)
    r.memoriaNua.push(nua.memoria)
    esfriar(amb)
    await amb.sessao(programa)
    const pid = processoDoPrograma(programa)
    if (!pid) throw new Error('processo do programa não encontrado')
    const inicio = inicioDoProcesso(pid)
    let pronto = null
    const passos = []
    const fim = Date.now() + 60000
    for (;;) {
      const [quando, painel] = (await amb.script(comPainel).catch(() => null)) ?? [null, null]
      if (painel && painel !== passos[passos.length - 1]?.[1]) passos.push([Date.now(), painel])
      if ((pronto = quando)) break
      if (Date.now() > fim) throw new Error('login não ficou pronto')
    }
    r.lumeno.push(pronto - inicio)
    const cpu = processadorDaArvore(pid)
    r.processador.push(cpu.total)
    if (detalhe && i === rodadas - 1) console.log(`  processador por linha de execução (ms): ${cpu.linhas.join(', ')}`)
    if (detalhe && i === rodadas - 1) await detalhar(inicio, pronto, passos)
    await esperar(Math.max(0, pronto + 3000 - Date.now()))
    r.memoria.push(maiorPico(pid))
    await fechar()
  }
  const a = mediana(r.lumeno), b = mediana(r.nua)
  console.log(`início a frio até o login interativo (mediana de ${rodadas}): lumeno ${a.toFixed(0)} ms, janela nua ${b.toFixed(0)} ms, razão ${(a / b).toFixed(2)}`)
  console.log(`  sem a espera fixa de ${ESPERA_DO_PAINEL} ms após o boot: lumeno ${(a - ESPERA_DO_PAINEL).toFixed(0)} ms, razão ${((a - ESPERA_DO_PAINEL) / b).toFixed(2)}`)
  console.log(`  contra a janela nua mais a espera fixa (${(b + ESPERA_DO_PAINEL).toFixed(0)} ms): razão ${(a / (b + ESPERA_DO_PAINEL)).toFixed(2)}`)
  console.log(`  lumeno: ${r.lumeno.map((x) => x.toFixed(0)).join(', ')} ms; janela nua: ${r.nua.map((x) => x.toFixed(0)).join(', ')} ms`)
  const m = mediana(r.memoria), mn = mediana(r.memoriaNua)
  console.log(`memória do maior processo 3 s após o formulário (pico, mediana): lumeno ${m.toFixed(0)} MiB, janela nua ${mn.toFixed(0)} MiB, razão ${(m / mn).toFixed(2)}`)
  console.log(`  lumeno: ${r.memoria.map((x) => x.toFixed(0)).join(', ')} MiB; janela nua: ${r.memoriaNua.map((x) => x.toFixed(0)).join(', ')} MiB`)
  console.log(`  processador do programa e dos seus processos até o formulário: mediana ${mediana(r.processador)} ms (${r.processador.join(', ')})`)
} finally {
  await amb.encerrar()
}
