// Fault figures of the terminal's own services (the web application's code, unchanged)
// against the real test host and the simulator:
//  - a cash-register opening and a sale save, each cut by a SIGKILL of the host at a
//    random command of their channel traffic (before it is sent, while it runs, or after
//    the host answered), then judged on the restarted host;
//  - the outbox sending to a back office that drops answers after storing, answers 500
//    and stalls, until the queue is empty.
// Prints one JSON line per kind, "FALHAS {...}" (read and formatted by
// bench/falhas/executar.mjs, which runs this file through vitest.config.mjs beside it).
// Sizes: FALHAS_KILLS kills per kind, FALHAS_DOCUMENTOS outbox documents.
import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { it } from 'vitest'
import { iniciarHostDeTeste } from '../../web/testes/hostDeTeste'
import { carregarSemente, linhasDaSemente } from '../../web/testes/sementeDaVenda'
import { esquecerBancoAberto, executarEmTransacao, obterBanco, type Linha } from '../../web/dados/sql'
import { sessao } from '../../web/seguranca/sessao'
import { ajustes } from '../../web/shell/ajustes'
import { caixaService } from '../../web/venda/caixa'
import { vendaService } from '../../web/venda/ciclo'
import { checkoutService } from '../../web/venda/busca/checkoutService'
import { itemService } from '../../web/venda/itens/itemService'
import { criarAba } from '../../web/venda/regrasCarrinho'
import { fechamentoVendaService } from '../../web/venda/fechamento/fechamentoVendaService'
import { limites } from '../../web/dados/clienteHttp'
import { definirUsuarioDaSessao, reiniciarSincronizacao, sincronizacao } from '../../web/dados/sincronizacao'
import { iniciarSimulador } from '../../tools/simulador/simulador.mjs'

const KILLS = Number(process.env.FALHAS_KILLS ?? 5)
const DOCUMENTOS = Number(process.env.FALHAS_DOCUMENTOS ?? 60)
const operador = { email: 'demo@zelvor.dev', senha: 'demo1234', usuarioId: 1, empresaId: 1, nome: 'Demo', nivelId: 1, nivelNome: null, idioma: 'pt-BR', avatarUrl: null }
type Host = Awaited<ReturnType<typeof iniciarHostDeTeste>>
type Momento = 'antes' | 'durante' | 'depois'

/**
 * The page's channel on host h; with a cut, the host is killed at command `comando`
 * (counted from now) at the given moment and every later call fails.
 */
function canal(h: Host, corte: { comando: number; quando: Momento } | null = null): { contados: () => number; morreu: () => boolean } {
  esquecerBancoAberto()
  let n = 0
  let morto = false
  ;(globalThis as Record<string, unknown>).__lumeno = {
    async invoke(nome: string, args?: unknown) {
      if (morto) throw new Error('host morto')
      const k = ++n
      const aqui = corte !== null && corte.comando === k
      if (aqui && corte.quando === 'antes') {
        morto = true
        await h.parar()
        throw new Error('host morto')
      }
      if (aqui && corte.quando === 'durante') {
        morto = true
        const pedido = h.bruto(nome, args ?? {}).catch(() => null)
        await h.parar()
        await pedido
        throw new Error('host morto')
      }
      const r = await h.bruto(nome, args ?? {})
      if (aqui) {
        morto = true
        await h.parar()
        throw new Error('host morto')
      }
      if (!r.ok) throw r.valor
      return r.valor
    },
  }
  return { contados: () => n, morreu: () => morto }
}

const sorteio = () => Math.random()
const MOMENTOS: Momento[] = ['antes', 'durante', 'depois']
const ler = async (q: string, p: unknown[] = []) => (await obterBanco()).select<Linha>(q, p)
const integra = async () => {
  const r = await ler('PRAGMA integrity_check')
  return r.length === 1 && r[0].integrity_check === 'ok'
}

async function aberturaDeCaixa(base: string): Promise<Record<string, number>> {
  const c = { ok: 0, corrupt: 0, 'half-applied': 0, lost: 0, duplicated: 0 }
  let h = await iniciarHostDeTeste({ base })
  canal(h)
  const fechar = async () => (await obterBanco()).execute("UPDATE financeiro_caixa SET status = 'F' WHERE trim(status) = 'A'")
  // One whole opening counts its commands; the cuts fall among them.
  const medida = canal(h)
  await caixaService.abrir('10')
  const comandos = medida.contados()
  await fechar()
  for (let i = 0; i < KILLS; i++) {
    const antes = Number((await ler('SELECT count(*) AS n FROM financeiro_caixa'))[0].n)
    canal(h, { comando: 1 + Math.floor(sorteio() * comandos), quando: MOMENTOS[Math.floor(sorteio() * 3)] })
    const respondeu = await caixaService.abrir('10').then(() => true, () => false)
    await h.parar()
    h = await iniciarHostDeTeste({ base })
    canal(h)
    if (!(await integra())) {
      c.corrupt++
    } else {
      const caixas = (await ler('SELECT hibrido_id FROM financeiro_caixa ORDER BY hibrido_id')).map((l) => l.hibrido_id)
      const fila = (await ler("SELECT referencia FROM sincronizacao WHERE tipo = 'financeiro_caixa' ORDER BY referencia")).map((l) => l.referencia)
      const abertos = Number((await ler("SELECT count(*) AS n FROM financeiro_caixa WHERE trim(status) = 'A'"))[0].n)
      if (JSON.stringify(caixas) !== JSON.stringify(fila)) c['half-applied']++
      else if (caixas.length > antes + 1 || abertos > 1) c.duplicated++
      else if (respondeu && caixas.length !== antes + 1) c.lost++
      else c.ok++
    }
    await fechar()
  }
  await h.parar()
  return c
}

async function gravacaoDeVenda(base: string): Promise<Record<string, number>> {
  const c = { ok: 0, corrupt: 0, 'half-applied': 0, lost: 0, duplicated: 0 }
  let h = await iniciarHostDeTeste({ base })
  canal(h)
  const db0 = await obterBanco()
  await db0.execute("INSERT OR IGNORE INTO produtos (id, descricao, gtin, ativo, permitido_venda, unidade_id, tipo_produto, ncm_id) VALUES (200, 'Sabonete', '2000000000001', 1, 1, 1, 'P', '34011190')")
  await db0.execute('INSERT OR IGNORE INTO produtos_empresa (id, produto_id, empresa_id) VALUES (200, 200, 1)')
  await db0.execute("INSERT OR IGNORE INTO produtos_preco_venda (id, produto_empresa_id, tabela_id, valor, permitir_desconto) VALUES (200, 200, 1, '10.00', 1)")
  await db0.execute("INSERT INTO financeiro_caixa (hibrido_id, pdv_uuid, pdv_id, status, operador_id, data_abertura) VALUES (900, NULL, 1, 'A', 1, '2026-01-01T10:00:00.000Z')")
  const pagamento = { pagamentos: [{ tipo: 'dinheiro', valor: '10', moedaId: null, valorEfetivo: null, complemento: null }], ajustes: { desconto: '0', acrescimo: '0', frete: '0' }, liberacoes: [] }
  const nova = async () => {
    sessao.definir(operador)
    const r = await checkoutService.buscar('2000000000001')
    if (r.tipo !== 'um') throw new Error('produto: ' + r.tipo)
    return itemService.registrar(criarAba(1, await vendaService.iniciar({ cliente: null, vendedorId: null, cpfNota: null })), r.produto)
  }
  // One whole save counts the commands of a save.
  const primeira = await nova()
  const contador = canal(h)
  await fechamentoVendaService.fechar(primeira, pagamento as never)
  const comandos = contador.contados()
  canal(h)
  for (let i = 0; i < KILLS; i++) {
    const venda = await nova()
    canal(h, { comando: 1 + Math.floor(sorteio() * comandos), quando: MOMENTOS[Math.floor(sorteio() * 3)] })
    const respondeu = await fechamentoVendaService.fechar(venda, pagamento as never).then(() => true, () => false)
    await h.parar()
    h = await iniciarHostDeTeste({ base })
    canal(h)
    if (!(await integra())) {
      c.corrupt++
      continue
    }
    const local = await ler('SELECT status FROM vendas WHERE hibrido_id = $1', [venda.hibridoId])
    const itens = await ler('SELECT 1 FROM venda_itens WHERE hibrido_venda_id = $1', [venda.hibridoId])
    const fila = await ler("SELECT 1 FROM sincronizacao WHERE tipo = 'venda' AND referencia = $1", [venda.hibridoId])
    if (fila.length > 1) c.duplicated++
    else if (fila.length === 1 && local.length === 0 && itens.length === 0) c.ok++
    else if (fila.length === 0 && local.length === 1 && String(local[0].status) === 'andamento' && itens.length === 1)
      respondeu ? c.lost++ : c.ok++
    else c['half-applied']++
    // A sale left open goes, so the next round starts from the same tables.
    await (await obterBanco()).execute('DELETE FROM venda_itens WHERE hibrido_venda_id = $1', [venda.hibridoId])
    await (await obterBanco()).execute('DELETE FROM vendas WHERE hibrido_id = $1', [venda.hibridoId])
  }
  await h.parar()
  return c
}

async function envioDaFila(base: string): Promise<Record<string, number>> {
  const h = await iniciarHostDeTeste({ base })
  const sim = await iniciarSimulador({ porta: 0 })
  try {
    canal(h)
    ajustes.baseApi = sim.url
    reiniciarSincronizacao()
    definirUsuarioDaSessao(() => null)
    const token = String(linhasDaSemente('pdv')[0].token)
    const upload = `/general/pdv/${token}/upload/v2`
    await (await obterBanco()).execute('DELETE FROM sincronizacao')
    await (await obterBanco()).execute('UPDATE pdv SET token = $1', [token])
    limites.padraoMs = 250
    const regra = sim.controles.falhasAleatorias({ caminho: upload, semente: Date.now() & 0x7fffffff, derrubarDepois: 0.3, erro500: 0.1, travar: 0.05, atrasoMs: 500 })
    const docs = Array.from({ length: DOCUMENTOS }, (_, i) => ({ pdv_uuid: `falhas-${i}`, itens: [{ pdv_uuid: `falhas-item-${i}` }] }))
    await executarEmTransacao(async (tx) => {
      for (const [i, d] of docs.entries()) await sincronizacao.enfileirar('venda', i + 1, d, tx)
    })
    for (let voltas = 0; (await sincronizacao.quantidadePendente()) > 0 && voltas < 20 * DOCUMENTOS; voltas++)
      await sincronizacao.enviarPendentes()
    // Stalled requests still land after the terminal gave up on them.
    await new Promise((ok) => setTimeout(ok, 600))
    const recebidos = sim.diario.documentos().map((d: { documento: { pdv_uuid: unknown } }) => String(d.documento.pdv_uuid))
    const esperados = docs.map((d) => d.pdv_uuid)
    const unicos = new Set(recebidos)
    return {
      sent: recebidos.length,
      lost: esperados.filter((u) => !unicos.has(u)).length,
      duplicated: recebidos.length - unicos.size,
      reordered: recebidos.filter((u, i) => u !== esperados[i]).length,
      pending: await sincronizacao.quantidadePendente(),
      requests: sim.diario.de(upload, 'POST').length,
      repeatsRefused: sim.diario.repetidos().length,
      faults: Object.values(regra.contagem as Record<string, number>).reduce((a, b) => a + b, 0),
    }
  } finally {
    sincronizacao.parar()
    await h.parar()
    await sim.parar()
  }
}

it('fault figures of the terminal', async () => {
  const pasta = mkdtempSync(join(tmpdir(), 'lumeno-falhas-terminal-'))
  // The sender wakes after each write; with no back office to reach, queued documents
  // stay in the table where the kill checks look for them.
  ajustes.baseApi = 'http://127.0.0.1:9'
  try {
    const base = pasta
    const h = await iniciarHostDeTeste({ base })
    canal(h)
    await carregarSemente()
    sessao.definir(operador)
    await h.parar()
    // Written straight to the output: the runner holds console lines back.
    const relatar = (o: object) => process.stdout.write('FALHAS ' + JSON.stringify(o) + '\n')
    relatar({ tipo: 'caixa', ...(await aberturaDeCaixa(base)) })
    relatar({ tipo: 'venda', ...(await gravacaoDeVenda(base)) })
    relatar({ tipo: 'fila', ...(await envioDaFila(base)) })
  } finally {
    delete (globalThis as Record<string, unknown>).__lumeno
    rmSync(pasta, { recursive: true, force: true })
  }
})
