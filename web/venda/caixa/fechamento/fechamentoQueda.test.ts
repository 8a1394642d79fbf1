// An offline close cut by a SIGKILL of the host at random points of its channel traffic,
// 50 times: afterwards every closed register has its queued closing document and every
// queued closing document names a closed register, and the database passes its check.
import { beforeAll, describe, expect, it } from 'vitest'
import { obterBanco, type Linha } from '../../../dados/sql'
import { sessao } from '../../../seguranca/sessao'
import { ajustes } from '../../../shell/ajustes'
import { usarHostInterrompido } from '../../../testes/hostInterrompido'
import { prepararLoja } from '../../../testes/lojaDeTeste'
import { novoLancamento, totaisVazios, valoresDoFechamento } from './contagem'
import { fechamentoService } from './fechamentoService'

const host = usarHostInterrompido()
const RODADAS = 50
const MOMENTOS = ['antes', 'durante', 'depois'] as const

const ler = async (q: string) => (await obterBanco()).select<Linha>(q)
let n = 0
const abrirOutro = async () =>
  (await obterBanco()).execute(
    "INSERT INTO financeiro_caixa (pdv_uuid, id, empresa_id, pdv_id, operador_id, saldo_abertura, status, inf_caixa, inf_conferencia) VALUES ($1, $2, 1, 1, 1, '10', 'A', '', '')",
    ['queda-' + ++n, 9000 + n],
  )

function sorteio(semente: number) {
  let x = semente >>> 0
  return (k: number) => {
    x = (x + 0x6d2b79f5) >>> 0
    let t = Math.imul(x ^ (x >>> 15), 1 | x)
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t
    return ((t ^ (t >>> 14)) >>> 0) % k
  }
}

const valores = valoresDoFechamento([novoLancamento(1, 42.1, null)!], totaisVazios(), 'queda', 1)

async function verificar() {
  expect(await ler('PRAGMA integrity_check')).toEqual([{ integrity_check: 'ok' }])
  const fechados = (await ler("SELECT hibrido_id FROM financeiro_caixa WHERE trim(status) = 'F' ORDER BY hibrido_id")).map((l) => l.hibrido_id)
  const fila = await ler("SELECT referencia, json FROM sincronizacao WHERE tipo = 'financeiro_caixa' ORDER BY referencia")
  expect(fila.map((l) => l.referencia)).toEqual(fechados)
  for (const l of fila) expect(JSON.parse(String(l.json))).toMatchObject({ status: 'F', saldo_fechamento: 42.1 })
  // never more than one register open at a time
  expect((await ler("SELECT count(*) AS n FROM financeiro_caixa WHERE trim(status) = 'A'"))[0].n).toBeLessThanOrEqual(1)
}

beforeAll(async () => {
  ajustes.baseApi = 'http://127.0.0.1:9'
  await prepararLoja()
  sessao.definir({ email: 'demo@zelvor.dev', senha: 'demo1234', usuarioId: 1, empresaId: 1, nome: 'Demo', nivelId: 1, nivelNome: null, idioma: 'pt-BR', avatarUrl: null })
})

describe('killed in the middle', () => {
  it('an offline close leaves the closed row with its outbox document, or the open row without one', async () => {
    await abrirOutro()
    host.contar()
    await fechamentoService.fecharOffline(valores)
    const total = host.contados().length
    expect(total).toBeGreaterThan(3)
    await verificar()
    const proximo = sorteio(37)
    let mortes = 0
    for (let i = 0; i < RODADAS; i++) {
      if ((await ler("SELECT count(*) AS n FROM financeiro_caixa WHERE trim(status) = 'A'"))[0].n === 0) await abrirOutro()
      host.cortar({ comando: 1 + proximo(total), quando: MOMENTOS[proximo(MOMENTOS.length)] })
      await fechamentoService.fecharOffline(valores).catch(() => undefined)
      if (host.morreu()) mortes++
      await host.reiniciar()
      await verificar()
    }
    expect(mortes).toBeGreaterThan(RODADAS * 0.6)
    // some rounds committed before the cut, some were rolled back
    const fechados = (await ler("SELECT count(*) AS n FROM financeiro_caixa WHERE trim(status) = 'F'"))[0].n as number
    expect(fechados).toBeGreaterThan(1)
    expect(fechados).toBeLessThan(RODADAS + 1)
  }, 600_000)
})
