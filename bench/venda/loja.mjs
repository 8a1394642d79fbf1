// The shop the benchmarks that scan in the real program run against: the terminal
// registered on the simulator's seeded shop, products added to the program's own
// database, and the cash register opened on the checkout.

// The program chooses only where the web view paints its tiles (on the processor,
// host/shell/pintura_da_web.hpp), so on a till the web view composites its frames and
// hands them to the window as DMA-BUF (shared memory where there is no GPU); the desktop
// flows turn both off, and without the DMA-BUF renderer WebKitGTK does not composite at
// all. LUMENO_BENCH_SEM_COMPOSICAO=1 runs the program as the flows do.
// Answers whether compositing is off.
export function modoDeDesenho(amb) {
  const semComposicao = process.env.LUMENO_BENCH_SEM_COMPOSICAO === '1'
  if (!semComposicao) {
    delete amb.env.WEBKIT_DISABLE_COMPOSITING_MODE
    delete amb.env.WEBKIT_DISABLE_DMABUF_RENDERER
  }
  return semComposicao
}

// A display of the till's size, the driver, the simulator and one installation of the
// program. Its first start creates the database and stops at the installation; the
// terminal is then registered and released, and the next start (left open) takes its first
// download. Answers the installation's program.
export async function registrarTerminal(amb) {
  await amb.display({ largura: 1280, altura: 800 })
  await amb.driver()
  await amb.simulador()
  const programa = amb.instalacao('pdv')
  await amb.abrirNoTerminalDaSemente(programa)
  return programa
}

// Products 1000 on, with company rows, costs, prices, stock and every 10th in the seeded
// item campaign; scan k reads codigoDoBipe(k, produtos).
export async function carregarProdutos(amb, produtos) {
  const t0 = Date.now()
  const serie = `WITH RECURSIVE n(i) AS (SELECT 1000 UNION ALL SELECT i + 1 FROM n WHERE i < ${1000 + produtos - 1})`
  await amb.sql(`${serie} INSERT INTO produtos (id, descricao, gtin, ativo, permitido_venda, unidade_id, marca_id, ncm_id, origemmercadoria, tipo_produto, clube_desconto, cashback_ativo, ignorar_campanhas)
    SELECT i, 'Produto ' || i, printf('789%010d', i), 1, 1, 1, 1, CASE i % 3 WHEN 0 THEN '61091000' WHEN 1 THEN '04069090' ELSE '73239300' END, 0, 'P', i % 2, i % 2, 0 FROM n`)
  await amb.sql(`${serie} INSERT INTO produtos_preco_custo (id, custo_markup) SELECT i, printf('%.2f', 1 + (i % 500) / 10.0) FROM n`)
  await amb.sql(`${serie} INSERT INTO produtos_empresa (id, produto_id, empresa_id, preco_custo_id) SELECT i, i, 1, i FROM n`)
  await amb.sql(`${serie} INSERT INTO produtos_preco_venda (id, produto_empresa_id, tabela_id, valor, permitir_desconto) SELECT i, i, 1, printf('%.2f', 2 + (i % 900) / 10.0), 1 FROM n`)
  await amb.sql(`${serie} INSERT INTO produtos_estoque (id, produto_empresa_id, produto_armazenamento_id, saldo_gerencial, saldo_contabil) SELECT i, i, 1, i % 40, i % 40 FROM n`)
  await amb.sql(`${serie} INSERT INTO promocao_itens (id, promocao_id, produto_id, grade_id, ativo) SELECT i, 101, i, NULL, 1 FROM n WHERE i % 10 = 0`)
  await amb.sql('ANALYZE')
  const [{ n }] = await amb.consultar('SELECT count(*) AS n FROM produtos')
  console.log(`${n} products in the program's database (${((Date.now() - t0) / 1000).toFixed(1)} s to load)`)
}

export const codigoDoBipe = (k, produtos) => `789${String(1000 + ((k * 7919) % produtos)).padStart(10, '0')}`

// From the home screen: F1 to the checkout and the register opened with 100.
export const abrirCaixa = (amb) => amb.abrirCaixaNaVenda('100')
