// The first data download of a big shop: the simulator (its own process) serves the batch
// of 200,000 and then of 1,000,000 generated products beside the seeded shop; the
// terminal's own download runs in this process against the test host, from the request to
// the stores reloaded. The reference is `zcat | sqlite3` applying the very same batch to
// the same schema. The batch is fetched once before the measured run so the server's
// build time is not in it. The memory above idle of the host and of this process must not
// grow with the batch.
//
// Run: bench/sync/executar-download [--produtos N[,N…]]

import { execFileSync, spawn, spawnSync } from 'node:child_process'
import { iniciarSimulador, mb, picoKb, registrarPdvDaDemo, residenteKb, zerarPico } from './comum'
import { createWriteStream, mkdtempSync, rmSync, statSync } from 'node:fs'
import { loadavg, tmpdir } from 'node:os'
import { join } from 'node:path'
import { Readable } from 'node:stream'
import { pipeline } from 'node:stream/promises'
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
// Each size in a run of its own (simulator, host and reference), one after the other.
const TAMANHOS = argumento('produtos', '200000,1000000').split(',').map(Number)

interface Medida {
  produtos: number
  gzMiB: number
  download: number
  referencia: number
  acimaHost: number
  acimaWeb: number
}

async function medir(produtos: number): Promise<Medida> {
  const sim = await iniciarSimulador({ LUMENO_SIMULADOR_CATALOGO: String(produtos) })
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

    // The batch once, straight to a file: the reference's input, and the server's build
    // time out of the measured run. Nothing of it stays in this process.
    const tPreparo = performance.now()
    // A large shop's batch takes the simulator minutes to build, longer than fetch waits
    // for the headers; the simulator keeps the batch it built, and the next ask gets it.
    const pedir = () => clienteHttp.fetchRaw(caminhoPdv(String(pdv.token), 'download'), { auth: { tipo: 'sha256' }, timeoutMs: 1800000 })
    let r: Response | undefined
    for (let tentativa = 1; !r; tentativa++) {
      try {
        r = await pedir()
      } catch (e) {
        if (tentativa >= 6 || (e as { cause?: { code?: string } }).cause?.code !== 'UND_ERR_HEADERS_TIMEOUT') throw e
      }
    }
    const registros = r.headers.get('X-Pdv-Registros')
    const arquivoLote = join(pasta, 'lote.sql.gz')
    await pipeline(Readable.fromWeb(r.body as import('node:stream/web').ReadableStream), createWriteStream(arquivoLote))
    const gzMiB = statSync(arquivoLote).size / 1048576
    // SQLite makes its own sequence table with the first AUTOINCREMENT table.
    const schema = execFileSync('sqlite3', [join(host.base, 'db/data.db'), '.schema'], { encoding: 'utf8' })
      .split('\n')
      .filter((l) => !/^CREATE TABLE sqlite_sequence/.test(l))
      .join('\n')
    console.log(`${produtos} produtos — lote: ${registros} registros, ${gzMiB.toFixed(1)} MiB gzip (montado pelo simulador em ${((performance.now() - tPreparo) / 1000).toFixed(1)} s)`)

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

    console.log(`  primeiro download (pedido → lojas recarregadas): ${(tDownload / 1000).toFixed(2)} s; ${n} produtos`)
    console.log(`  pico de memória: host ${mb(picoHost)}, processo web ${mb(picoWeb)}`)
    console.log(`  acima do ocioso: host ${mb(picoHost - ociosoHost)} (ocioso ${mb(ociosoHost)}), processo web ${mb(picoWeb - ociosoWeb)} (ocioso ${mb(ociosoWeb)})`)
    console.log(`  referência zcat | sqlite3: ${seg.toFixed(2)} s, pico ${mb(picoRefKb)}; ${refN} produtos`)
    console.log(`  razão tempo download / referência: ${(tDownload / 1000 / seg).toFixed(2)}`)
    const maiores = [...porComando].sort((a, b) => b[1] - a[1]).slice(0, 4)
    console.log(`  comandos nativos do download: ${maiores.map(([c, ms]) => `${c} ${(ms / 1000).toFixed(2)} s`).join(', ')}`)
    return { produtos, gzMiB, download: tDownload / 1000, referencia: seg, acimaHost: picoHost - ociosoHost, acimaWeb: picoWeb - ociosoWeb }
  } finally {
    sim.parar()
    await host.parar()
    rmSync(pasta, { recursive: true, force: true })
  }
}

// Each size runs in a process of its own, so that neither the stores nor the memory of
// one run are in the next; the parent prints the figures of all of them together.
async function principal(): Promise<void> {
  const um = argumento('um', '')
  if (um) {
    console.log('MEDIDA ' + JSON.stringify(await medir(Number(um))))
    return
  }
  const medidas: Medida[] = []
  for (const produtos of TAMANHOS) {
    const filho = spawn(join(__dirname, 'executar-download'), ['--um', String(produtos)], {
      stdio: ['ignore', 'pipe', 'inherit'],
    })
    let resto = ''
    filho.stdout.on('data', (d: Buffer) => {
      const linhas = (resto + d.toString()).split('\n')
      resto = linhas.pop()!
      for (const l of linhas) {
        if (l.startsWith('MEDIDA ')) medidas.push(JSON.parse(l.slice(7)) as Medida)
        else console.log(l)
      }
    })
    const codigo = await new Promise<number | null>((ok) => filho.once('exit', ok))
    if (codigo !== 0) throw new Error(`a medida de ${produtos} produtos saiu com ${codigo}`)
  }
  console.log(`carga da máquina (1 min): ${loadavg()[0].toFixed(1)}`)
  console.log('produtos | gzip | download | zcat+sqlite3 | razão | host acima do ocioso | web acima do ocioso')
  for (const m of medidas)
    console.log(
      `${m.produtos} | ${m.gzMiB.toFixed(1)} MiB | ${m.download.toFixed(2)} s | ${m.referencia.toFixed(2)} s | ${(m.download / m.referencia).toFixed(2)} | ${mb(m.acimaHost)} | ${mb(m.acimaWeb)}`,
    )
}

principal().then(
  () => process.exit(0),
  (e) => {
    console.error(e)
    process.exit(1)
  },
)
