// Picture sync of 2,000 products with one picture each: the simulator (its own process)
// lists them in one batch; the terminal's own sync runs in this process against the test
// host, 12 downloads at a time. The reference is curl fetching the same files with 12 in
// parallel into a folder, after an unmeasured curl pass that warms the server for both.
//
// Run: bench/sync/executar-imagens [--produtos N]

import { mkdtempSync, rmSync, writeFileSync, readdirSync } from 'node:fs'
import { spawnSync } from 'node:child_process'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { ajustes } from '../../web/shell/ajustes'
import { iniciarHostDeTeste, ligarCanal } from '../../web/testes/hostAvulso'
import { caminhoPdv } from '../../web/dados/caminhos'
import { clienteHttp } from '../../web/dados/clienteHttp'
import { ddl } from '../../web/dados/ddl'
import { imagem } from '../../web/dados/sync/imagem'
import { cpuS, esperasDeThreads, iniciarSimulador, mb, picoKb, registrarPdvDaDemo, zerarPico } from './comum'

const argumento = (nome: string, padrao: string) => {
  const i = process.argv.indexOf('--' + nome)
  return i > 0 ? process.argv[i + 1] : padrao
}
const PRODUTOS = Number(argumento('produtos', '2000'))

async function principal(): Promise<void> {
  const sim = await iniciarSimulador({ LUMENO_SIMULADOR_CATALOGO: String(PRODUTOS), LUMENO_SIMULADOR_IMAGENS: String(PRODUTOS) })
  const host = await iniciarHostDeTeste()
  const pasta = mkdtempSync(join(tmpdir(), 'lumeno-bench-imagens-'))
  ligarCanal(host)
  ajustes.baseApi = sim.url
  try {
    await ddl.sincronizarEstrutura()
    const pdv = await registrarPdvDaDemo()

    // The batch as the server offers it (the same one the measured run receives).
    const r = await clienteHttp.fetchRaw(caminhoPdv(String(pdv.token), 'download-img'), { auth: { tipo: 'sha256' } })
    const entradas = ((await r.json()) as { resultado: { produtos_imagem: { url: string }[] } }).resultado.produtos_imagem

    // curl fetching the same files with the same parallelism into a folder of its own.
    const curl = (nome: string) => {
      const destino = join(pasta, nome)
      const config = entradas.map((e, i) => `url = "${e.url}"\noutput = "${join(destino, String(i))}"`).join('\n')
      writeFileSync(join(pasta, nome + '.conf'), config)
      const args = ['-f', '%e %U+%S %M', 'curl', '-sS', '--create-dirs', '--parallel', '--parallel-max', '12', '-K', join(pasta, nome + '.conf')]
      return spawnSync('/usr/bin/time', args, { encoding: 'utf8' })
    }
    // The server's code runs cold at first (its picture route and the PNG encoder not yet
    // compiled): a pass nobody measures, so that neither measured run pays for it.
    curl('aquecimento')

    zerarPico(host.pid)
    zerarPico('self')
    const cpu0 = { host: cpuS(host.pid), web: cpuS('self'), sim: cpuS(sim.pid) }
    const esperas0 = esperasDeThreads(host.pid)
    const t0 = performance.now()
    const resultado = await imagem.sincronizar()
    const tSync = performance.now() - t0
    const esperasHost = esperasDeThreads(host.pid) - esperas0
    const cpuSync = { host: cpuS(host.pid) - cpu0.host, web: cpuS('self') - cpu0.web, sim: cpuS(sim.pid) - cpu0.sim }
    const picoHost = picoKb(host.pid)
    const picoWeb = picoKb('self')

    const simAntes = cpuS(sim.pid)
    const medida = curl('curl')
    const simCurl = cpuS(sim.pid) - simAntes
    const [segTexto, cpuTexto, picoTexto] = medida.stderr.trim().split('\n').at(-1)!.split(' ')
    const [seg, picoCurl] = [Number(segTexto), Number(picoTexto)]
    const cpuCurl = cpuTexto.split('+').reduce((a, b) => a + Number(b), 0)

    console.log(`${entradas.length} imagens: ${resultado.baixadas} baixadas, ${resultado.falhas} falhas`)
    console.log(`sincronização (pedido → lote confirmado): ${(tSync / 1000).toFixed(2)} s`)
    console.log(`  pico de memória: host ${mb(picoHost)}, processo web ${mb(picoWeb)}`)
    console.log(`  processador: host ${cpuSync.host.toFixed(2)} s, processo web ${cpuSync.web.toFixed(2)} s, servidor ${cpuSync.sim.toFixed(2)} s`)
    console.log(`  esperas das threads do host: ${esperasHost}, ${(esperasHost / Math.max(1, resultado.baixadas)).toFixed(1)} por imagem`)
    console.log(`referência curl, 12 em paralelo: ${seg.toFixed(2)} s, pico ${mb(picoCurl)}; ${readdirSync(join(pasta, 'curl')).length} arquivos`)
    console.log(`  processador: curl ${cpuCurl.toFixed(2)} s, servidor ${simCurl.toFixed(2)} s`)
    console.log(`razão tempo sincronização / referência: ${(tSync / 1000 / seg).toFixed(2)}`)
  } finally {
    sim.parar()
    await host.parar()
    rmSync(pasta, { recursive: true, force: true })
  }
}

principal().then(
  () => process.exit(0),
  (e) => {
    console.error(e)
    process.exit(1)
  },
)
