// One scanned line, end to end on the local tables of a shop with 200,000 products: the
// product read by its barcode with its price in the sale's table, its campaigns attached,
// the line priced by the rules and taxed. Against a plain indexed SELECT of one product
// through the same host in the same run; the figure is the ratio of the two.
//
// Run: bench/venda/executar-linha

import { iniciarHostDeTeste, ligarCanal } from '../../web/testes/hostAvulso'
import { carregarSemente } from '../../web/testes/sementeDaVenda'
import { obterBanco } from '../../web/dados/sql'
import { anexarCampanhas } from '../../web/venda/checkoutHelper'
import { linhaDoProduto, type ProdutoDaBusca } from '../../web/venda/modeloVenda'
import { reprecificarVenda } from '../../web/venda/motorPromocoes'
import { impostosDaLinha } from '../../web/venda/impostosDaLinha'

// LUMENO_BENCH_CURTO=1 (bench/executar-curto): small data and few rounds, figures not judged.
const curto = process.env.LUMENO_BENCH_CURTO === '1'
const PRODUTOS = curto ? 5_000 : 200_000
const BIPES = curto ? 30 : 300

async function principal(): Promise<void> {
  const host = await iniciarHostDeTeste()
  ligarCanal(host)

  try {
    const t0 = performance.now()
    await carregarSemente()
    const db = await obterBanco()
    // Ids from 1000 on, beside the seeded ones. Every product has a company row, a cost, a
    // retail price (every 7th with a quantity price) and stock; every 10th is listed in the
    // seeded item campaign and every 25th in a grid campaign.
    const serie = `WITH RECURSIVE n(i) AS (SELECT 1000 UNION ALL SELECT i + 1 FROM n WHERE i < ${1000 + PRODUTOS - 1})`
    await db.execute(`${serie} INSERT INTO produtos (id, descricao, gtin, ativo, permitido_venda, unidade_id, marca_id, ncm_id, origemmercadoria, tipo_produto, clube_desconto, cashback_ativo, ignorar_campanhas)
      SELECT i, 'Produto ' || i, printf('789%010d', i), 1, 1, 1, 1, CASE i % 3 WHEN 0 THEN '61091000' WHEN 1 THEN '04069090' ELSE '73239300' END, 0, 'P', i % 2, i % 2, 0 FROM n`)
    await db.execute(`${serie} INSERT INTO produtos_preco_custo (id, custo_markup) SELECT i, printf('%.2f', 1 + (i % 500) / 10.0) FROM n`)
    await db.execute(`${serie} INSERT INTO produtos_empresa (id, produto_id, empresa_id, preco_custo_id) SELECT i, i, 1, i FROM n`)
    await db.execute(`${serie} INSERT INTO produtos_preco_venda (id, produto_empresa_id, tabela_id, valor, permitir_desconto, acima_de, valor_acima, clube, cashback)
      SELECT i, i, 1, printf('%.2f', 2 + (i % 900) / 10.0), 1, CASE WHEN i % 7 = 0 THEN '3' END, CASE WHEN i % 7 = 0 THEN printf('%.2f', 1.9 + (i % 900) / 10.0) END, CASE WHEN i % 2 = 0 THEN printf('%.2f', 1.8 + (i % 900) / 10.0) END, NULL FROM n`)
    await db.execute(`${serie} INSERT INTO produtos_estoque (id, produto_empresa_id, produto_armazenamento_id, saldo_gerencial, saldo_contabil) SELECT i, i, 1, i % 40, i % 40 FROM n`)
    await db.execute(`${serie} INSERT INTO promocao_itens (id, promocao_id, produto_id, grade_id, ativo)
      SELECT i, CASE WHEN i % 25 = 0 THEN 102 ELSE 101 END, i, NULL, 1 FROM n WHERE i % 10 = 0 OR i % 25 = 0`)
    await db.execute('ANALYZE')
    const tCarga = performance.now() - t0

    const bipados = Array.from({ length: BIPES }, (_, k) => 1000 + ((k * 7919) % PRODUTOS))

    async function referencia(id: number): Promise<void> {
      await db.select('SELECT * FROM produtos WHERE id = $1', [id])
    }

    async function bipar(id: number): Promise<void> {
      const [p] = await db.select<Record<string, unknown>>(
        `SELECT p.id AS produto_id, p.descricao, p.gtin, p.unidade_id, p.tipo_produto, p.clube_desconto, p.cashback_ativo, p.ignorar_campanhas,
                pv.valor, pv.valor_promocional, pv.permitir_desconto, pv.acima_de, pv.valor_acima, pv.clube, pv.cashback
           FROM produtos p
           JOIN produtos_empresa pe ON pe.produto_id = p.id AND pe.empresa_id = $2
           JOIN produtos_preco_venda pv ON pv.produto_empresa_id = pe.id AND pv.tabela_id = $3
          WHERE p.gtin = $1`,
        [`789${String(id).padStart(10, '0')}`, 1, 1],
      )
      const valor = String(p.valor)
      const produto: ProdutoDaBusca = {
        produto_id: Number(p.produto_id), descricao: String(p.descricao), gtin: String(p.gtin), grade_id: null, valor_unitario: valor,
        preco: {
          valor, valor_promocional: p.valor_promocional as string | null, permitir_desconto: p.permitir_desconto !== 0,
          acima_de: p.acima_de as string | null, valor_acima: p.valor_acima as string | null,
          clube: Number(p.clube_desconto) === 1 ? (p.clube as string | null) : null, ignorar_campanhas: false,
        },
      }
      const [comCampanhas] = await anexarCampanhas([produto], 1, 1)
      const [linha] = reprecificarVenda([linhaDoProduto(comCampanhas, '1', [])], { clienteNoClube: false, atacarejo: null, semCashback: false })
      await impostosDaLinha({ coi_id: 1, empresa_id: 1 }, linha)
    }

    async function medir(fn: (id: number) => Promise<void>): Promise<number> {
      for (const id of bipados.slice(0, 20)) await fn(id)
      const t = performance.now()
      for (const id of bipados) await fn(id)
      return (performance.now() - t) / bipados.length
    }

    const tRef1 = await medir(referencia)
    const tBipe = await medir(bipar)
    const tRef2 = await medir(referencia)
    const tRef = (tRef1 + tRef2) / 2
    console.log(`${PRODUTOS} products loaded in ${(tCarga / 1000).toFixed(1)} s`)
    console.log(
      `scanned line (lookup, campaigns, price, taxes): ${tBipe.toFixed(2)} ms; indexed SELECT of one product: ${tRef.toFixed(2)} ms; ratio ${(tBipe / tRef).toFixed(1)}`,
    )
  } finally {
    host.parar()
  }
}

principal().catch((e) => {
  console.error(e)
  process.exit(1)
})
