// Item operations on a real open sale through the host: every change stored with its
// re-priced neighbours in one transaction (and undone with them), kits as units, the
// counter layout's duplicate refusal, consignment pieces, and the discount request.
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { esquecerBancoAberto, obterBanco, type Linha } from '../../dados/sql'
import { sessao } from '../../seguranca/sessao'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { ajustarPdv, limparTabelas, prepararLoja } from '../../testes/lojaDeTeste'
import { checkoutService } from '../busca/checkoutService'
import { vendaService } from '../ciclo'
import { itemHelper } from '../itemHelper'
import { criarAba } from '../regrasCarrinho'
import type { AbaVenda } from '../modeloVenda'
import { itemService, linhaDaPeca, mensagensDeItem, pedidoDeDesconto, type PecaDeCondicional } from './itemService'

usarHostDeTeste()
const sql = async (q: string, p: unknown[] = []) => (await obterBanco()).execute(q, p)
const ler = async (q: string, p: unknown[] = []) => (await obterBanco()).select<Linha>(q, p)

async function produto(codigo: string) {
  const r = await checkoutService.buscar(codigo)
  if (r.tipo !== 'um') throw new Error(codigo + ': ' + r.tipo)
  return r.produto
}

let venda: AbaVenda
const guardadas = async () =>
  (await ler('SELECT sequencia, produto_id, quantidade, valor_final, vl_produtos, hash_kit FROM venda_itens WHERE hibrido_venda_id = $1 ORDER BY sequencia', [venda.hibridoId])).map(
    (l) => [l.sequencia, l.produto_id, l.quantidade, l.valor_final, l.vl_produtos],
  )

beforeAll(async () => {
  esquecerBancoAberto()
  await prepararLoja()
  sessao.definir({ email: 'demo@zelvor.dev', senha: 'demo1234', usuarioId: 1, empresaId: 1, nome: 'Demo', nivelId: 1, nivelNome: null, idioma: 'pt-BR', avatarUrl: null })
  // 200: 10.00, 8.00 from 2 units; 201: 4.00; 300: a kit of 200, 2 and 201.
  await sql(`INSERT INTO produtos (id, descricao, gtin, ativo, permitido_venda, unidade_id, tipo_produto, ncm_id) VALUES
    (200, 'Sabonete', '2000000000001', 1, 1, 1, 'P', '34011190'), (201, 'Toalha', '2000000000002', 1, 1, 1, 'P', '63026000'), (300, 'Kit banho', '3000000000001', 1, 1, 1, 'K', NULL)`)
  await sql('INSERT INTO produtos_empresa (id, produto_id, empresa_id) VALUES (200, 200, 1), (201, 201, 1), (300, 300, 1)')
  await sql(`INSERT INTO produtos_preco_venda (id, produto_empresa_id, tabela_id, valor, permitir_desconto, acima_de, valor_acima) VALUES
    (200, 200, 1, '10.00', 1, '2', '8.00'), (201, 201, 1, '4.00', 1, NULL, NULL), (300, 300, 1, '30.00', 1, NULL, NULL)`)
  await sql("INSERT INTO produtos_kits (id, kit_id, produto_id, quantidade, ativo) VALUES (301, 300, 200, '2', 1), (302, 300, 2, '0.5', 1), (303, 300, 201, '1', 1)")
  await sql("INSERT INTO produtos_kits_tabela (id, produtos_kits_id, tabela_id, empresa_id, valor) VALUES (311, 301, 1, 1, '9.00'), (312, 302, 1, 1, '20.00'), (313, 303, 1, 1, '3.50')")
})

beforeEach(async () => {
  await ajustarPdv({ active_checkout: false, layout: 'pdv' })
  const v = await vendaService.iniciar({ cliente: null, vendedorId: null, cpfNota: null })
  venda = criarAba(1, v)
})
afterEach(async () => {
  await sql('DROP TRIGGER IF EXISTS vizinho_recusado')
  await limparTabelas('vendas', 'venda_itens')
})

describe('insert', () => {
  it('a second unit re-prices the first line, and both rows are stored together', async () => {
    venda = await itemService.registrar(venda, await produto('2000000000001'))
    expect(await guardadas()).toEqual([[1, 200, '1', '10', '10']])
    venda = await itemService.registrar(venda, await produto('2000000000001'))
    expect(venda.itens.map((l) => l.valor_final)).toEqual(['8', '8'])
    expect(await guardadas()).toEqual([
      [1, 200, '1', '8', '8'],
      [2, 200, '1', '8', '8'],
    ])
    expect(venda.itens.every((l) => l.hibridoId !== null)).toBe(true)
    // What is stored reads back as the tab holds it.
    expect((await itemHelper.daVenda(venda.hibridoId)).map((l) => [l.hibridoId, l.valor_final])).toEqual(venda.itens.map((l) => [l.hibridoId, l.valor_final]))
  })

  it('a failed rewrite of the re-priced neighbour undoes the insert too', async () => {
    venda = await itemService.registrar(venda, await produto('2000000000001'))
    await sql("CREATE TRIGGER vizinho_recusado BEFORE UPDATE ON venda_itens WHEN old.sequencia = 1 BEGIN SELECT RAISE(ABORT, 'vizinho recusado'); END")
    await expect(itemService.registrar(venda, await produto('2000000000001'))).rejects.toThrow('vizinho recusado')
    expect(await guardadas()).toEqual([[1, 200, '1', '10', '10']])
  })

  it('an insert that moves no price leaves the stored lines alone', async () => {
    venda = await itemService.registrar(venda, await produto('2000000000001'))
    await sql("CREATE TRIGGER vizinho_recusado BEFORE UPDATE ON venda_itens WHEN old.sequencia = 1 BEGIN SELECT RAISE(ABORT, 'vizinho reescrito'); END")
    venda = await itemService.registrar(venda, await produto('2000000000002'))
    expect(await guardadas()).toEqual([
      [1, 200, '1', '10', '10'],
      [2, 201, '1', '4', '4'],
    ])
    // the tab keeps the stored form of the untouched line
    expect(venda.itens[0].valor_final).toBe('10')
  })

  it('the quantity rules refuse before anything is written', async () => {
    await expect(itemService.registrar(venda, await produto('2000000000001'), '1.5')).rejects.toThrow('UN não aceita fração — informe uma quantidade inteira.')
    await expect(itemService.registrar(venda, await produto('2'), '1.12345')).rejects.toThrow('A quantidade aceita no máximo 4 casas decimais.')
    expect(await guardadas()).toEqual([])
  })

  it('the counter layout refuses a product already on a line; the checkout adds a second line', async () => {
    venda = await itemService.registrar(venda, await produto('7891234500014'))
    await ajustarPdv({ layout: 'balcao' })
    await expect(itemService.registrar(venda, await produto('7891234500014'))).rejects.toThrow(mensagensDeItem.duplicadoNoBalcao(1, 'Azul · M'))
    // Another variation of the same product is another product on the counter.
    venda = await itemService.registrar(venda, await produto('7891234500021'))
    await ajustarPdv({ layout: 'pdv' })
    venda = await itemService.registrar(venda, await produto('7891234500014'))
    expect(venda.itens.map((l) => [l.sequencia, l.grade_id])).toEqual([[1, 51], [2, 52], [3, 51]])
  })
})

describe('the customer’s club', () => {
  // 202 costs 10.00, 7.00 for the club; customer 13 of the seed is in it, 3 is not.
  beforeAll(async () => {
    await sql("INSERT INTO produtos (id, descricao, gtin, ativo, permitido_venda, unidade_id, tipo_produto, clube_desconto) VALUES (202, 'Perfume', '2020000000001', 1, 1, 1, 'P', 1)")
    await sql('INSERT INTO produtos_empresa (id, produto_id, empresa_id) VALUES (202, 202, 1)')
    await sql("INSERT INTO produtos_preco_venda (id, produto_empresa_id, tabela_id, valor, permitir_desconto, clube) VALUES (202, 202, 1, '10.00', 1, '7.00')")
  })

  it.each([
    ['looked up for the sale’s customer: taken from the lookup', 13, 13, '7', 0],
    ['the customer changed after the lookup: asked again', 13, 3, '10', 1],
    ['looked up for no customer, sold to a member: asked', null, 13, '7', 1],
  ] as [string, number | null, number, string, number][])('%s', async (_n, daBusca, daVenda, preco, perguntas) => {
    const r = await checkoutService.buscar('2020000000001', null, daBusca)
    if (r.tipo !== 'um') throw new Error(r.tipo)
    const canal = (globalThis as Record<string, unknown>).__lumeno as { invoke(n: string, a?: unknown): Promise<unknown> }
    let leituras = 0
    ;(globalThis as Record<string, unknown>).__lumeno = {
      invoke(nome: string, args?: unknown) {
        if (/^SELECT clube_ativacao\b/.test(String((args as { query?: string })?.query ?? ''))) leituras++
        return canal.invoke(nome, args)
      },
    }
    try {
      venda = await itemService.registrar<AbaVenda>({ ...venda, cabecalho: { ...venda.cabecalho, cliente_id: daVenda } }, r.produto)
    } finally {
      ;(globalThis as Record<string, unknown>).__lumeno = canal
    }
    expect([venda.itens[0].valor_final, leituras]).toEqual([preco, perguntas])
    // what the lookup read stays off the line
    expect(Object.keys(venda.itens[0])).not.toContain('clienteDaBusca')
    expect(Object.keys(venda.itens[0])).not.toContain('saldoNoArmazem')
  })
})

describe('kits', () => {
  it('two kits of three components are six lines in two units; removing one line removes its unit, renumbers and keeps prices', async () => {
    venda = await itemService.registrar(venda, await produto('3000000000001'), '2')
    expect(venda.itens.map((l) => [l.sequencia, l.produto_id, l.quantidade, l.valor_final, l.promocional])).toEqual([
      [1, 200, '2', '9', true],
      [2, 2, '0.5', '20', true],
      [3, 201, '1', '3.5', true],
      [4, 200, '2', '9', true],
      [5, 2, '0.5', '20', true],
      [6, 201, '1', '3.5', true],
    ])
    const hashes = [...new Set(venda.itens.map((l) => l.hash_kit))]
    expect(hashes).toHaveLength(2)
    expect(venda.itens.every((l) => l.dados.kit?.id === 300 && l.dados.precoTabela === undefined)).toBe(true)
    await expect(itemService.alterarPreco(venda, 2, '1')).rejects.toThrow(mensagensDeItem.precoDeKit)
    venda = await itemService.remover(venda, 5)
    expect(venda.itens.map((l) => [l.sequencia, l.hash_kit])).toEqual([[1, hashes[0]], [2, hashes[0]], [3, hashes[0]]])
    expect((await guardadas()).map((l) => l[0])).toEqual([1, 2, 3])
  })

  it.each([
    ['a fraction of a kit', '1.5', mensagensDeItem.kitFracionado],
    ['a component with variations', 'grade', mensagensDeItem.kitComGrade],
    ['a component without a kit price', 'semPreco', mensagensDeItem.kitComponenteSemPreco],
    ['a component out of sale', 'inativo', mensagensDeItem.kitComponenteForaDeVenda],
  ])('refuses %s', async (_n, caso, texto) => {
    if (caso === 'grade') await sql('UPDATE produtos_kits SET produto_id = 1 WHERE id = 303')
    if (caso === 'semPreco') await sql("DELETE FROM produtos_kits_tabela WHERE id = 313")
    if (caso === 'inativo') await sql('UPDATE produtos SET ativo = 0 WHERE id = 201')
    try {
      await expect(itemService.registrar(venda, await produto('3000000000001'), caso === '1.5' ? '1.5' : '1')).rejects.toThrow(texto)
      expect(await guardadas()).toEqual([])
    } finally {
      await sql('UPDATE produtos_kits SET produto_id = 201 WHERE id = 303')
      await sql("INSERT OR REPLACE INTO produtos_kits_tabela (id, produtos_kits_id, tabela_id, empresa_id, valor) VALUES (313, 303, 1, 1, '3.50')")
      await sql('UPDATE produtos SET ativo = 1 WHERE id = 201')
    }
  })
})

describe('quantity, price, reference, removal', () => {
  it('quantity re-prices the product; a manual price stays; its revert brings the rule price back', async () => {
    venda = await itemService.registrar(venda, await produto('2000000000001'))
    venda = await itemService.alterarQuantidade(venda, 1, '3')
    expect(await guardadas()).toEqual([[1, 200, '3', '8', '24']])
    expect(pedidoDeDesconto(venda, venda.itens[0], '6')).toEqual({ tipo: 'desconto', tabelaId: 1, percentual: '40.00', referente: '1 · Sabonete' })
    expect(pedidoDeDesconto(venda, venda.itens[0], '12')).toBeNull()
    await expect(itemService.alterarPreco(venda, 1, '5')).rejects.toThrow(mensagensDeItem.precoDeRegra)
    venda = await itemService.alterarQuantidade(venda, 1, '1')
    venda = await itemService.alterarPreco(venda, 1, '7.5')
    expect(await guardadas()).toEqual([[1, 200, '1', '7.5', '7.5']])
    venda = await itemService.registrar(venda, await produto('2000000000001'))
    // The manual line does not count toward the quantity price of the new one.
    expect(venda.itens.map((l) => l.valor_final)).toEqual(['7.5', '10'])
    venda = await itemService.removerAlteracaoDePreco(venda, 1)
    expect(await guardadas()).toEqual([
      [1, 200, '1', '8', '8'],
      [2, 200, '1', '8', '8'],
    ])
    venda = await itemService.remover(venda, 1)
    expect(await guardadas()).toEqual([[1, 200, '1', '10', '10']])
  })

  it('the reference is required and stored in the line data', async () => {
    venda = await itemService.registrar(venda, await produto('2'))
    await expect(itemService.alterarReferencia(venda, 1, '   ')).rejects.toThrow(mensagensDeItem.referenciaObrigatoria)
    venda = await itemService.alterarReferencia(venda, 1, ' lote 7 ')
    expect(JSON.parse(String((await ler('SELECT dados FROM venda_itens'))[0].dados)).referenciaInformada).toBe('lote 7')
    await expect(itemService.alterarQuantidade(venda, 9, '1')).rejects.toThrow(mensagensDeItem.naoEstaNaVenda(9))
  })
})

describe('consignment pieces', () => {
  const peca: PecaDeCondicional = {
    condicional_id: 70, condicional_item_id: 701, produto_id: 2, descricao: 'Queijo minas', quantidade: '3', valor_unitario: '60.00', valor_final: '50.00', desconto_unitario: '5', grade_1: ' ', grade_2: null,
  }

  it('the agreed price with its unit discount, never re-priced, and not above the pending quantity', async () => {
    const l = linhaDaPeca(venda, peca, '2')
    expect([l.valor_unitario, l.valor_final, l.sub_desconto, l.promocional, l.total, l.grade]).toEqual(['55', '50', '10', true, '100', null])
    venda = await itemService.registrarDaCondicional(venda, peca, '2')
    await expect(itemService.alterarQuantidade(venda, 1, '4')).rejects.toThrow('Queijo minas: só há 3 pendente(s) na condicional.')
    venda = await itemService.alterarQuantidade(venda, 1, '3')
    expect((await ler('SELECT quantidade, condicional_item_id, vl_produtos FROM venda_itens'))[0]).toEqual({ quantidade: '3', condicional_item_id: 701, vl_produtos: '150' })
  })
})
