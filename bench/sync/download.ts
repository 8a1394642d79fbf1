// The first data download of a big shop: the simulator (its own process) serves the batch
// of 200,000 generated products beside the seeded shop; the terminal's own download runs
// in this process against the test host, from the request to the stores reloaded. The
// reference is `zcat | sqlite3` applying the very same batch to the same schema. The
// batch is fetched once before the measured run so the server's build time is not in it.
//
// Run: bench/sync/executar-download [--produtos N]

import { execFileSync, spawnSync } from 'node:child_process'
import { iniciarSimulador, mb, picoKb, registrarPdvDaDemo, residenteKb, zerarPico } from './comum'
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { ajustes } from '../../web/shell/ajustes'
import { iniciarHostDeTeste, ligarCanal } from '../../web/testes/hostAvulso'
import { caminhoPdv } from '../../web/dados/caminhos'
import { clienteHttp } from '../../web/dados/clienteHttp'
import { ddl } from '../../web/dados/ddl'
import { obterBanco } from '../../web/dados/sql'
import { download } from '../../web/dados/sync/download'
import { estadoDdl } from '../../web/dados/sync/estadoDdl'

const argumento = (nome: string, padrao: string) => {
  const i = process.argv.indexOf('--' + nome)
  return i > 0 ? process.argv[i + 1] : padrao
}
const PRODUTOS = Number(argumento('produtos', '200000'))

async function principal(): Promise<void> {
  const sim = await iniciarSimulador({ LUMENO_SIMULADOR_CATALOGO: String(PRODUTOS) })
  const host = await iniciarHostDeTeste()
  const pasta = mkdtempSync(join(tmpdir(), 'lumeno-bench-download-'))
  ligarCanal(host)
  // Where the download's time goes, by native command.
  const porComando = new Map<string, number>()
  const canal = (globalThis as { __lumeno: { invoke(nome: string, args?: unknown): Promise<unknown> } }).__lumeno
  const invocar = canal.invoke.bind(canal)
  canal.invoke = async (nome, args) => {
    const t = performance.now()
    try {
      return await invocar(nome, args)
    } finally {
      porComando.set(nome, (porComando.get(nome) ?? 0) + performance.now() - t)
    }
  }
  ajustes.baseApi = sim.url
  try {
    await ddl.sincronizarEstrutura()
    estadoDdl.marcarDdl(true)
    const pdv = await registrarPdvDaDemo()
    const db = await obterBanco()

    const tPreparo = performance.now()
    const r = await clienteHttp.fetchRaw(caminhoPdv(String(pdv.token), 'download'), { auth: { tipo: 'sha256' }, timeoutMs: 600000 })
    const gz = Buffer.from(await r.arrayBuffer())
    const registros = r.headers.get('X-Pdv-Registros')
    const arquivoLote = join(pasta, 'lote.sql.gz')
    writeFileSync(arquivoLote, gz)
    // SQLite makes its own sequence table with the first AUTOINCREMENT table.
    const schema = execFileSync('sqlite3', [join(host.base, 'db/data.db'), '.schema'], { encoding: 'utf8' })
      .split('\n')
      .filter((l) => !/^CREATE TABLE sqlite_sequence/.test(l))
      .join('\n')
    console.log(`lote: ${registros} registros, ${(gz.length / 1048576).toFixed(1)} MiB gzip (montado pelo simulador em ${((performance.now() - tPreparo) / 1000).toFixed(1)} s)`)

    // What each process holds before the batch is asked for: the download's own cost is
    // the peak above it, which must not grow with the batch.
    ;(globalThis as { gc?: () => void }).gc?.()
    const ociosoHost = residenteKb(host.pid)
    const ociosoWeb = residenteKb('self')
    zerarPico(host.pid)
    zerarPico('self')
    porComando.clear()
    const t0 = performance.now()
    await download.sincronizar()
    const tDownload = performance.now() - t0
    const picoHost = picoKb(host.pid)
    const picoWeb = picoKb('self')
    const [{ n }] = await db.select<{ n: number }>('SELECT COUNT(*) AS n FROM produtos')

    const ref = join(pasta, 'ref.db')
    execFileSync('sqlite3', ['-cmd', 'PRAGMA journal_mode=WAL', '-cmd', 'PRAGMA synchronous=FULL', ref], { input: schema, stdio: ['pipe', 'ignore', 'inherit'] })
    const medida = spawnSync('/usr/bin/time', ['-f', '%e %M', 'sh', '-c', `zcat '${arquivoLote}' | sqlite3 -cmd 'PRAGMA synchronous=FULL' '${ref}'`], {
      encoding: 'utf8',
    }).stderr
    const [seg, picoRefKb] = medida.trim().split('\n').at(-1)!.split(' ').map(Number)
    const refN = execFileSync('sqlite3', [ref, 'SELECT COUNT(*) FROM produtos'], { encoding: 'utf8' }).trim()

    console.log(`primeiro download (pedido → lojas recarregadas): ${(tDownload / 1000).toFixed(2)} s; ${n} produtos`)
    console.log(`  pico de memória: host ${mb(picoHost)}, processo web ${mb(picoWeb)}`)
    console.log(`  acima do ocioso: host ${mb(picoHost - ociosoHost)} (ocioso ${mb(ociosoHost)}), processo web ${mb(picoWeb - ociosoWeb)} (ocioso ${mb(ociosoWeb)})`)
    console.log(`referência zcat | sqlite3: ${seg.toFixed(2)} s, pico ${mb(picoRefKb)}; ${refN} produtos`)
    console.log(`razão tempo download / referência: ${(tDownload / 1000 / seg).toFixed(2)}`)
    const maiores = [...porComando].sort((a, b) => b[1] - a[1]).slice(0, 4)
    console.log(`  comandos nativos do download: ${maiores.map(([c, ms]) => `${c} ${(ms / 1000).toFixed(2)} s`).join(', ')}`)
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
