// The product endpoints of the price check, answered from the seeded catalogue: the
// product's info for one storage (prices of every table, stock, grades, pictures, pieces
// out on consignment), its stock in every storage (the terminal's own and the other
// stores' of the back office's seed), and the pending consignments that hold it.
import { condicionaisDe } from '../condicionais.mjs'

const linhas = (dados, t) => dados.linhas[t] ?? []
const num = (v) => (v === null || v === undefined || v === '' ? null : Number(v))

function acharProduto(dados, codigo) {
  const c = String(codigo).trim()
  const produtos = linhas(dados, 'produtos')
  const porGtin = produtos.find((p) => String(p.gtin ?? '').trim() === c)
  if (porGtin) return porGtin
  const grade = linhas(dados, 'produtos_gradeamento').find((g) => g.gtin === c || g.gtin_grade === c)
  if (grade) return produtos.find((p) => p.id === grade.produto_id)
  return /^\d+$/.test(c) ? produtos.find((p) => p.id === Number(c)) : undefined
}

function saldoDe(dados, estoque, gradeId) {
  if (!estoque) return null
  if (gradeId === null) return estoque.saldo_gerencial
  return linhas(dados, 'produtos_estoque_grade').find((e) => e.produto_estoque_id === estoque.id && e.produto_gradeamento_id === gradeId)?.saldo_gerencial ?? null
}

const somaPecas = (lista) => lista.reduce((s, c) => s + Number(c.pecas ?? 0), 0)

export function registrar(roteador, contexto) {
  const { dados, FalhaHttp } = contexto
  // Pieces out on the company's pending consignments (the consignments' own book), for the product or one of its grades.
  const pendentes = (_dados, produtoId, empresaId, gradeId) => condicionaisDe(contexto).comProduto(produtoId, empresaId, gradeId)
  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/inventory\/product\/([^/]+)\/info\/([^/]+)$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const [codigo, armazemId] = ctx.params
      const armazem = linhas(dados, 'produtos_armazenamento').find((a) => a.id === Number(armazemId))
      if (!armazem) throw new FalhaHttp(404, 'Armazenamento não encontrado.')
      const p = acharProduto(dados, codigo)
      if (!p) throw new FalhaHttp(404, 'Produto não encontrado.')
      const pe = linhas(dados, 'produtos_empresa').find((x) => x.produto_id === p.id && x.empresa_id === armazem.empresa_id)
      const tabelas = pe
        ? linhas(dados, 'produtos_preco_venda')
            .filter((v) => v.produto_empresa_id === pe.id)
            .map((v) => ({
              id: v.tabela_id,
              descricao: linhas(dados, 'tabela_preco').find((t) => t.id === v.tabela_id)?.descricao ?? null,
              valor: v.valor,
              acima_de: v.acima_de,
              valor_acima: v.valor_acima,
            }))
        : []
      const estoque = pe ? linhas(dados, 'produtos_estoque').find((e) => e.produto_empresa_id === pe.id && e.produto_armazenamento_id === armazem.id) : null
      const itens = linhas(dados, 'produtos_grades_itens')
      const grades = linhas(dados, 'produtos_gradeamento')
        .filter((g) => g.produto_id === p.id && num(g.ativo) === 1)
        .map((g) => ({
          id: g.id,
          grade_1: itens.find((i) => i.id === g.grade_item_id)?.descricao ?? null,
          grade_2: itens.find((i) => i.id === g.grade_item2_id)?.descricao ?? null,
          saldo_disponivel: saldoDe(dados, estoque, g.id),
          condicional: somaPecas(pendentes(dados, p.id, armazem.empresa_id, g.id)),
        }))
      return {
        status: 200,
        json: {
          id: p.id,
          descricao: p.descricao,
          referencia: p.referencia,
          n_marca: linhas(dados, 'produtos_marcas').find((m) => m.id === p.marca_id)?.descricao ?? null,
          n_unidade: linhas(dados, 'produtos_unidades').find((u) => u.id === p.unidade_id)?.descricao ?? null,
          n_colecao: linhas(dados, 'produtos_colecoes').find((c) => c.id === p.colecao_id)?.descricao ?? null,
          tabelas,
          obs: p.obs ?? null,
          data_cadastro: p.data_cadastro ?? null,
          empresa_id: armazem.empresa_id,
          saldo_disponivel: saldoDe(dados, estoque, null),
          condicional: somaPecas(pendentes(dados, p.id, armazem.empresa_id)),
          imagens: (dados.imagens ?? [])
            .filter((e) => e.produto_id === p.id && e.img_ativa !== false)
            .map((e) => ({
              id: e.arquivo_id ?? null,
              url: `http://${ctx.cabecalho('host')}/arquivos/img/${encodeURIComponent(e.produto_id)}/${encodeURIComponent(e.filename)}`,
              sequencia: e.sequencia ?? 1,
            })),
          grades,
        },
      }
    },
  })

  roteador.adicionar({
    metodo: 'POST',
    caminho: '/inventory/product/stock',
    autenticacao: 'bearer',
    tratar(ctx) {
      const { produtoID, gradeamentoID } = ctx.json()
      const lista = []
      for (const pe of linhas(dados, 'produtos_empresa').filter((x) => x.produto_id === Number(produtoID))) {
        for (const e of linhas(dados, 'produtos_estoque').filter((x) => x.produto_empresa_id === pe.id)) {
          const a = linhas(dados, 'produtos_armazenamento').find((x) => x.id === e.produto_armazenamento_id)
          const empresa = linhas(dados, 'empresa').find((x) => x.id === a?.empresa_id)
          lista.push({ n_unidade: empresa?.nomeresumido ?? null, n_estoque: a?.descricao ?? null, saldo: saldoDe(dados, e, gradeamentoID ?? null) })
        }
      }
      const grade = gradeamentoID === undefined || gradeamentoID === null ? null : Number(gradeamentoID)
      for (const o of linhas(dados, 'estoque_lojas').filter((x) => x.produto_id === Number(produtoID) && (x.grade_id ?? null) === grade))
        lista.push({ n_unidade: o.n_unidade, n_estoque: o.n_estoque, saldo: o.saldo })
      return { status: 200, json: lista }
    },
  })

  roteador.adicionar({
    metodo: 'POST',
    caminho: /^\/inventory\/product\/([^/]+)\/conditional$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const { empresa_id, grade_id } = ctx.json() ?? {}
      if (empresa_id === undefined || empresa_id === null) throw new FalhaHttp(400, 'Informe a empresa.')
      const gradeId = grade_id === undefined || grade_id === null ? undefined : Number(grade_id)
      const lista = pendentes(dados, Number(ctx.params[0]), Number(empresa_id), gradeId).map(({ id, n_cliente, n_vendedor, data_emissao, pecas }) => ({ id, n_cliente, n_vendedor, data_emissao, pecas }))
      return { status: 200, json: lista }
    },
  })
}
