// A cash-register opening and a sale opening cut by a SIGKILL of the host at every
// point of their channel traffic, 50 times each: afterwards the database holds both
// writes of each operation or neither, passes its integrity check, and never shows a
// document number twice.
import { beforeAll, describe, expect, it } from 'vitest'
import { obterBanco, type Linha } from '../dados/sql'
import { sessao } from '../seguranca/sessao'
import { ajustes } from '../shell/ajustes'
import { usarHostInterrompido, type Corte } from '../testes/hostInterrompido'
import { prepararLoja } from '../testes/lojaDeTeste'
import { caixaService } from './caixa'
import { vendaService } from './ciclo'

const host = usarHostInterrompido()
const RODADAS = 50
const MOMENTOS: Corte['quando'][] = ['antes', 'durante', 'depois']

const ler = async (q: string) => (await obterBanco()).select<Linha>(q)
const executar = async (q: string) => (await obterBanco()).execute(q)

// A fixed sequence, so a failure can be replayed (mulberry32, exact in 32-bit integers).
function sorteio(semente: number) {
  let x = semente >>> 0
  return (n: number) => {
    x = (x + 0x6d2b79f5) >>> 0
    let t = Math.imul(x ^ (x >>> 15), 1 | x)
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t
    return ((t ^ (t >>> 14)) >>> 0) % n
  }
}

async function integridade(): Promise<void> {
  expect(await ler('PRAGMA integrity_check')).toEqual([{ integrity_check: 'ok' }])
}

/** Runs the operation once whole to count its commands, then cut at random points. */
async function cortarEmTodaParte(operacao: () => Promise<unknown>, verificar: () => Promise<void>, depois: () => Promise<void>, semente: number) {
  host.contar()
  await operacao()
  const n = host.contados().length
  expect(n).toBeGreaterThan(3)
  await depois()
  const proximo = sorteio(semente)
  let mortes = 0
  for (let i = 0; i < RODADAS; i++) {
    host.cortar({ comando: 1 + proximo(n), quando: MOMENTOS[proximo(MOMENTOS.length)] })
    await operacao().catch(() => undefined)
    if (host.morreu()) mortes++
    await host.reiniciar()
    await verificar()
    await depois()
  }
  expect(mortes).toBeGreaterThan(RODADAS * 0.6)
}

beforeAll(async () => {
  // The outbox sender wakes after each opening; with no back office to reach, every
  // queued document stays in the table where the checks below look for it.
  ajustes.baseApi = 'http://127.0.0.1:9'
  await prepararLoja()
  sessao.definir({ email: 'demo@zelvor.dev', senha: 'demo1234', usuarioId: 1, empresaId: 1, nome: 'Demo', nivelId: 1, nivelNome: null, idioma: 'pt-BR', avatarUrl: null })
})

describe('killed in the middle', () => {
  it('a cash-register opening leaves its row and its outbox document, or neither', async () => {
    await cortarEmTodaParte(
      () => caixaService.abrir('10'),
      async () => {
        await integridade()
        const caixas = (await ler('SELECT hibrido_id FROM financeiro_caixa ORDER BY hibrido_id')).map((l) => l.hibrido_id)
        const fila = (await ler("SELECT referencia FROM sincronizacao WHERE tipo = 'financeiro_caixa' ORDER BY referencia")).map((l) => l.referencia)
        expect(fila).toEqual(caixas)
      },
      // The next round needs a closed register again.
      async () => void (await executar("UPDATE financeiro_caixa SET status = 'F' WHERE trim(status) = 'A'")),
      28,
    )
    // Some rounds were cut before the commit and some after it.
    const caixas = (await ler('SELECT count(*) AS n FROM financeiro_caixa'))[0].n as number
    expect(caixas).toBeGreaterThan(1)
    expect(caixas).toBeLessThan(RODADAS + 1)
  }, 600_000)

  it('a sale opening leaves its header and its series number, or neither, and no number twice', async () => {
    await executar("INSERT INTO financeiro_caixa (pdv_id, status, pdv_uuid) VALUES (1, 'A', 'aberto')")
    await cortarEmTodaParte(
      () => vendaService.iniciar({ cliente: null, vendedorId: null, cpfNota: null }),
      async () => {
        await integridade()
        const numeros = (await ler('SELECT documento FROM vendas WHERE serie_id = 1 ORDER BY documento')).map((l) => Number(l.documento))
        const serie = Number((await ler('SELECT documento FROM serie_fiscal WHERE id = 1'))[0].documento)
        // Every committed opening took exactly the next number: 1, 2, … up to the series.
        expect(numeros).toEqual(Array.from({ length: serie }, (_, i) => i + 1))
      },
      async () => {},
      26,
    )
    const serie = Number((await ler('SELECT documento FROM serie_fiscal WHERE id = 1'))[0].documento)
    expect(serie).toBeGreaterThan(1)
    expect(serie).toBeLessThan(RODADAS + 1)
  }, 600_000)
})
