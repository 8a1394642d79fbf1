// Scan to line stored, end to end through the real command channel: the scanner text
// searched in a shop of 200,000 products, the product inserted by the item service
// (pricing, campaigns, taxes, the native transaction). Prints p50 and p95 over 1,000
// scans and the channel round trips per scan. A new sale is opened every 50 scans, as
// a shop's sales are short.
//
// Run: bench/venda/executar-bipagem

import { iniciarHostDeTeste } from '../../web/testes/hostAvulso'
import { carregarSemente } from '../../web/testes/sementeDaVenda'
import { obterBanco } from '../../web/dados/sql'
import { pdvStore } from '../../web/dados/pdv'
import { sessao } from '../../web/seguranca/sessao'
import { checkoutService } from '../../web/venda/busca/checkoutService'
import { vendaService } from '../../web/venda/ciclo'
import { itemService } from '../../web/venda/itens/itemService'
import { criarAba } from '../../web/venda/regrasCarrinho'
import type { AbaVenda } from '../../web/venda/modeloVenda'

// LUMENO_BENCH_CURTO=1 (bench/executar-curto): small data and few rounds, figures not judged.
const curto = process.env.LUMENO_BENCH_CURTO === '1'
const PRODUTOS = curto ? 5_000 : 200_000
const BIPES = curto ? 50 : 1000
const POR_VENDA = 50

async function principal(): Promise<void> {
  const host = await iniciarHostDeTeste()
  let idas = 0
  ;(globalThis as Record<string, unknown>).__lumeno = {
    async invoke(nome: string, args?: unknown) {
      idas++
      const r = await host.bruto(nome, args ?? {})
      if (!r.ok) throw r.valor
      return r.valor
    },
  }
  try {
    await carregarSemente()
    const db = await obterBanco()
    const serie = `WITH RECURSIVE n(i) AS (SELECT 1000 UNION ALL SELECT i + 1 FROM n WHERE i < ${1000 + PRODUTOS - 1})`
    await db.execute(`${serie} INSERT INTO produtos (id, descricao, gtin, ativo, permitido_venda, unidade_id, marca_id, ncm_id, origemmercadoria, tipo_produto, clube_desconto, cashback_ativo, ignorar_campanhas)
      SELECT i, 'Produto ' || i, printf('789%010d', i), 1, 1, 1, 1, CASE i % 3 WHEN 0 THEN '61091000' WHEN 1 THEN '04069090' ELSE '73239300' END, 0, 'P', i % 2, i % 2, 0 FROM n`)
    await db.execute(`${serie} INSERT INTO produtos_preco_custo (id, custo_markup) SELECT i, printf('%.2f', 1 + (i % 500) / 10.0) FROM n`)
    await db.execute(`${serie} INSERT INTO produtos_empresa (id, produto_id, empresa_id, preco_custo_id) SELECT i, i, 1, i FROM n`)
    await db.execute(`${serie} INSERT INTO produtos_preco_venda (id, produto_empresa_id, tabela_id, valor, permitir_desconto, acima_de, valor_acima) SELECT i, i, 1, printf('%.2f', 2 + (i % 900) / 10.0), 1, CASE WHEN i % 7 = 0 THEN '3' END, CASE WHEN i % 7 = 0 THEN printf('%.2f', 1.9 + (i % 900) / 10.0) END FROM n`)
    await db.execute(`${serie} INSERT INTO produtos_estoque (id, produto_empresa_id, produto_armazenamento_id, saldo_gerencial, saldo_contabil) SELECT i, i, 1, i % 40, i % 40 FROM n`)
    await db.execute(`${serie} INSERT INTO promocao_itens (id, promocao_id, produto_id, grade_id, ativo) SELECT i, CASE WHEN i % 25 = 0 THEN 102 ELSE 101 END, i, NULL, 1 FROM n WHERE i % 10 = 0 OR i % 25 = 0`)
    await db.execute('ANALYZE')
    await db.execute('UPDATE pdv SET active_checkout = 0')
    // as at start-up: the terminal row is held by its store
    await pdvStore.carregar()
    sessao.definir({ email: 'demo@zelvor.dev', senha: 'x', usuarioId: 1, empresaId: 1, nome: 'Demo', nivelId: 1, nivelNome: null, idioma: 'pt-BR', avatarUrl: null })

    let venda: AbaVenda = criarAba(1, await vendaService.iniciar({ cliente: null, vendedorId: null, cpfNota: null }))
    const tempos: number[] = []
    const idasPorBipe: number[] = []
    for (let k = 0; k < BIPES + 20; k++) {
      if (k % POR_VENDA === 0 && k > 0) venda = criarAba(1, await vendaService.iniciar({ cliente: null, vendedorId: null, cpfNota: null }))
      const codigo = `789${String(1000 + ((k * 7919) % PRODUTOS)).padStart(10, '0')}`
      const antes = idas
      const t = performance.now()
      const leitura = checkoutService.interpretar(codigo)!
      const r = await checkoutService.buscar(leitura.codigo, venda.cabecalho.tabela_preco_id, venda.cabecalho.cliente_id)
      if (r.tipo !== 'um') throw new Error('não achou ' + codigo)
      venda = await itemService.registrar(venda, r.produto, leitura.quantidade)
      if (k >= 20) {
        tempos.push(performance.now() - t)
        idasPorBipe.push(idas - antes)
      }
    }
    tempos.sort((a, b) => a - b)
    const p = (q: number) => tempos[Math.min(tempos.length - 1, Math.floor(q * tempos.length))]
    const media = idasPorBipe.reduce((a, b) => a + b, 0) / idasPorBipe.length
    console.log(`${BIPES} scans, ${PRODUTOS} products, a sale every ${POR_VENDA} scans`)
    console.log(`scan to line stored: p50 ${p(0.5).toFixed(1)} ms, p95 ${p(0.95).toFixed(1)} ms; channel round trips per scan: ${media.toFixed(1)} (min ${Math.min(...idasPorBipe)}, max ${Math.max(...idasPorBipe)})`)
  } finally {
    await host.parar()
  }
}

principal().catch((e) => {
  console.error(e)
  process.exit(1)
})
