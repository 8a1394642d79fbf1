// A quote's lines as requests for the new DAV, the price marks, the refusals, and the
// conversion itself over a real open sale through the host.
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { esquecerBancoAberto, esquecerColunas, obterBanco, type Linha } from '../../dados/sql'
import { sessao } from '../../seguranca/sessao'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { ajustarPdv, limparTabelas, prepararLoja } from '../../testes/lojaDeTeste'
import { vendaService } from '../ciclo'
import { criarAba } from '../regrasCarrinho'
import type { AbaVenda } from '../modeloVenda'
import { alertaDaLinha, conversaoOrcamento, pedidosDoOrcamento, recusaDoOrcamento } from './conversaoOrcamento'
import { vencimentoDoOrcamento } from './useConverterOrcamento'

describe('quote lines to requests', () => {
  it('skips cancelled lines, turns the components of one kit into one request per kit with its units counted', () => {
    const kit = { dados: { kit: { id: 300, descricao: 'Kit banho' } } }
    const { pedidos, naoConvertidos } = pedidosDoOrcamento([
      { id: 1, produto_id: 200, descricao: 'Sabonete', quantidade: '2', valor_final: '10', status: 'cancelada' },
      { id: 2, produto_id: 200, hash_kit: 'a', ...kit },
      { id: 3, produto_id: 201, hash_kit: 'a', ...kit },
      { id: 4, produto_id: 200, hash_kit: 'b', ...kit },
      { id: 5, produto_id: 201, hash_kit: 'b', ...kit },
      { id: 6, produto_id: 2, hash_kit: 'b', ...kit },
      { id: 7, produto_id: 201, descricao: 'Toalha solta', hash_kit: 'c', dados: {} },
    ])
    expect(pedidos).toEqual([
      { produtoId: 300, gradeId: null, quantidade: '2', descricao: 'Kit banho', referencia: null, kit: true, origemItemId: null, precoManual: null, orcamento: null },
    ])
    expect(naoConvertidos).toEqual([{ descricao: 'Toalha solta', motivo: 'componente de kit sem o kit identificado' }])
  })

  it.each([
    ['the final price', { valor_unitario: '12', valor_final: '10.5' }, { precoManual: null, valorFinal: '10.5000000' }],
    ['the unit price when a footer discount had a share of the line', { valor_unitario: '12', valor_final: '10.5', dados: { descontoRodape: '1.5' } }, { precoManual: null, valorFinal: '12.0000000' }],
    ['the applied discount, which is no manual price unless typed as one', { valor_unitario: '12', valor_final: '11', dados: { descontoAplicado: { origem: 'regra', novoValor: '9.9' } } }, { precoManual: null, valorFinal: '9.9000000' }],
    ['a manual price typed on the quote', { valor_unitario: '12', valor_final: '11', dados: JSON.stringify({ descontoAplicado: { origem: 'ctrl+a', novoValor: '9.9' } }) }, { precoManual: '9.9', valorFinal: '9.9000000' }],
    ['the unit price when no final price came', { valor_unitario: '7.123456789' }, { precoManual: null, valorFinal: '7.1234568' }],
  ])('a plain line is compared with %s', (_n, linha, esperado) => {
    const { pedidos } = pedidosDoOrcamento([{ id: 9, produto_id: 200, quantidade: '3', descricao: ' Sabonete ', ...linha }])
    expect(pedidos[0]).toMatchObject({ produtoId: 200, quantidade: '3', descricao: 'Sabonete', origemItemId: 9, precoManual: esperado.precoManual })
    expect(pedidos[0].orcamento?.valorFinal).toBe(esperado.valorFinal)
  })

  it('names a line without a description by its product, keeps the typed reference, the grid and the campaign', () => {
    const { pedidos } = pedidosDoOrcamento([
      { id: 0, produto_id: 1, grade_id: 51, descricao: '  ', valor_final: '5', promocao_id: 7, dados: { referenciaInformada: ' R-1 ', promocao: { id: 7, descricao: 'Verão' } } },
      { id: 3, produto_id: 1, grade_id: 0, valor_final: '5', promocao_id: 8, dados: { promocao: { id: 7, descricao: 'Verão' } } },
    ])
    expect(pedidos.map((p) => [p.descricao, p.gradeId, p.referencia, p.origemItemId, p.orcamento?.campanha])).toEqual([
      ['Produto 1', 51, 'R-1', null, { id: 7, descricao: 'Verão' }],
      ['Produto 1', null, null, 3, { id: 8, descricao: '' }],
    ])
  })
})

describe('price marks', () => {
  const semCampanha = { valorFinal: '10.0000000', campanha: null }
  const comCampanha = { valorFinal: '10.0000000', campanha: { id: 7, descricao: 'Verão' } }
  it.each([
    ['the same price to 7 places', '10.00000001', {}, semCampanha, null],
    ['another price', '12', {}, semCampanha, { motivo: 'preco', valorAtual: '12.0000000' }],
    ['another price after the quote campaign ended', '12', {}, comCampanha, { motivo: 'campanha', campanha: { id: 7, descricao: 'Verão' } }],
    ['another price under the same campaign', '9', { promocao: { id: 7, descricao: 'Verão', validade: { tipo: 'sem_fim' } } }, comCampanha, { motivo: 'preco' }],
  ] as const)('%s', (_n, valor, dados, preco, esperado) => {
    const alerta = alertaDaLinha({ valor_final: valor, dados }, 504, preco)
    if (esperado === null) expect(alerta).toBeNull()
    else expect(alerta).toMatchObject({ id: 504, valorOrcamento: '10.0000000', ...esperado })
  })
})

describe('documents that cannot be converted', () => {
  it.each([
    ['a sale', { modelo_documento_id: 3 }, 'O documento não é um orçamento.'],
    ['a won quote', { modelo_documento_id: 4, orcamento_ganho: true }, 'Orçamento já convertido.'],
    ['a cancelled quote', { modelo_documento_id: '4', status: 'cancelada' }, 'Orçamento cancelado não pode ser convertido.'],
    ['a voided quote', { modelo_documento_id: 4, status: 'inutilizada' }, 'Orçamento cancelado não pode ser convertido.'],
    ['an open quote', { modelo_documento_id: 4, status: 'salva', orcamento_ganho: false }, null],
  ])('%s', (_n, detalhe, esperado) => {
    expect(recusaDoOrcamento(detalhe)).toBe(esperado)
  })

  it.each([
    ['2026-12-15T23:59:59', '2026-12-16', '15/12/2026'],
    ['2026-12-16', '2026-12-16', null],
    [null, '2026-12-16', null],
    ['ontem', '2026-12-16', null],
  ])('validity %s on %s reads as expired on %s', (validade, hoje, esperado) => {
    expect(vencimentoDoOrcamento(validade, hoje)).toBe(esperado)
  })
})

describe('converting into a real open sale', () => {
  usarHostDeTeste()
  const sql = async (q: string, p: unknown[] = []) => (await obterBanco()).execute(q, p)
  const ler = async (q: string, p: unknown[] = []) => (await obterBanco()).select<Linha>(q, p)
  let venda: AbaVenda

  beforeAll(async () => {
    esquecerBancoAberto()
    await prepararLoja()
    esquecerColunas()
    sessao.definir({ email: 'demo@zelvor.dev', senha: 'demo1234', usuarioId: 1, empresaId: 1, nome: 'Demo', nivelId: 1, nivelNome: null, idioma: 'pt-BR', avatarUrl: null })
    await sql(`INSERT INTO produtos (id, descricao, gtin, ativo, permitido_venda, unidade_id, tipo_produto, ncm_id) VALUES
      (200, 'Sabonete', '2000000000001', 1, 1, 1, 'P', '34011190'), (201, 'Toalha', '2000000000002', 1, 1, 1, 'P', '63026000'), (202, 'Esponja', '2000000000003', 0, 1, 1, 'P', NULL)`)
    await sql('INSERT INTO produtos_empresa (id, produto_id, empresa_id) VALUES (200, 200, 1), (201, 201, 1), (202, 202, 1)')
    await sql(`INSERT INTO produtos_preco_venda (id, produto_empresa_id, tabela_id, valor, permitir_desconto) VALUES
      (200, 200, 1, '10.00', 1), (201, 201, 1, '4.00', 1), (202, 202, 1, '3.00', 1)`)
  })
  beforeEach(async () => {
    await ajustarPdv({ active_checkout: false, layout: 'pdv' })
    venda = criarAba(1, await vendaService.iniciar({ cliente: null, vendedorId: null, cpfNota: null }))
  })
  afterEach(() => limparTabelas('vendas', 'venda_itens'))

  const orcamento = {
    id: 504,
    modelo_documento_id: 4,
    itens: [
      { id: 5041, produto_id: 200, descricao: 'Sabonete', quantidade: '2', valor_unitario: '10', valor_final: '10' },
      { id: 5042, produto_id: 201, descricao: 'Toalha', quantidade: '1', valor_unitario: '5', valor_final: '5' },
      { id: 5043, produto_id: 200, descricao: 'Sabonete', quantidade: '1', valor_unitario: '10', valor_final: '8.5', dados: { descontoAplicado: { origem: 'ctrl+a', novoValor: '8.5' } } },
      { id: 5044, produto_id: 202, descricao: 'Esponja', quantidade: '1', valor_final: '3' },
      { id: 5045, produto_id: 201, descricao: 'Toalha', quantidade: '1.5', valor_final: '4' },
    ],
  }

  it('adds the lines at today’s prices, types the manual price again, stores the origins and marks the line whose price moved', async () => {
    const r = await conversaoOrcamento.converterItens(venda, orcamento)
    expect(r.naoConvertidos).toEqual([
      { descricao: 'Esponja', motivo: 'fora de venda ou sem preço' },
      { descricao: 'Toalha', motivo: 'UN não aceita fração — informe uma quantidade inteira.' },
    ])
    expect(r.mudaram).toBe(1)
    expect(r.venda.itens.map((l) => [l.produto_id, l.quantidade, l.valor_final, (l.dados.orcamento as { motivo?: string } | undefined)?.motivo ?? null])).toEqual([
      [200, '2', '10', null],
      [201, '1', '4', 'preco'],
      [200, '1', '8.5', null],
    ])
    const guardadas = await ler('SELECT produto_id, valor_final, origem_item_id, dados FROM venda_itens WHERE hibrido_venda_id = $1 ORDER BY sequencia', [venda.hibridoId])
    expect(guardadas.map((l) => [l.produto_id, String(l.valor_final), l.origem_item_id])).toEqual([
      [200, '10', 5041],
      [201, '4', 5042],
      [200, '8.5', 5043],
    ])
    expect(JSON.parse(String(guardadas[1].dados)).orcamento).toEqual({ id: 504, motivo: 'preco', valorOrcamento: '5.0000000', valorAtual: '4.0000000' })
  })

  it('links the sale to the quote with its agreed payment and then refuses converting it again, naming the DAV', async () => {
    const acordado = [{ tipo: 'pix', valor: 20 }]
    const campos = await conversaoOrcamento.vincular({ id: 504, dados: JSON.stringify({ orcamento: { financeiro: { acordado } } }) }, venda.hibridoId)
    expect(campos).toMatchObject({ orcamento_id: 504, copia_venda_id: 504, modalidade_id: 5 })
    const [guardada] = await ler('SELECT orcamento_id, copia_venda_id, modalidade_id, documento, dados FROM vendas WHERE hibrido_id = $1', [venda.hibridoId])
    expect([guardada.orcamento_id, guardada.copia_venda_id, guardada.modalidade_id]).toEqual([504, 504, 5])
    expect(JSON.parse(String(guardada.dados)).orcamento).toEqual({ id: 504, financeiro: { acordado } })
    await expect(conversaoOrcamento.carregar(504)).rejects.toThrow(`Orçamento já convertido na DAV ${guardada.documento} deste terminal.`)
  })

  it('a quote without an agreed payment leaves the sale’s own data alone', async () => {
    await sql('UPDATE vendas SET dados = $2 WHERE hibrido_id = $1', [venda.hibridoId, '{"x":1}'])
    await conversaoOrcamento.vincular({ id: 77, dados: { orcamento: { financeiro: { acordado: [] } } } }, venda.hibridoId)
    const [guardada] = await ler('SELECT orcamento_id, dados FROM vendas WHERE hibrido_id = $1', [venda.hibridoId])
    expect([guardada.orcamento_id, guardada.dados]).toEqual([77, '{"x":1}'])
  })
})
