// Consignment pieces into a sale: the checks of the chosen quantities, the seller groups,
// the customer's open sale, the header change, and the pieces put into a real open sale
// through the host, as the simulator's book hands them over; then the closed sale billing
// those pieces in the back office's book when it is uploaded.
import { beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { esquecerBancoAberto, obterBanco, type Linha } from '../../dados/sql'
import { erpAuth } from '../../seguranca/erpAuth'
import { sessao } from '../../seguranca/sessao'
import { ate } from '../../testes/espera'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { ajustarPdv, limparTabelas, prepararLoja } from '../../testes/lojaDeTeste'
import { usarSimulador } from '../../testes/simuladorDeTeste'
import { vendaService } from '../ciclo'
import { condicionalService } from '../condicional/condicionalService'
import type { PecaCondicional } from '../condicional/tipos'
import { fechamentoVendaService } from '../fechamento/fechamentoVendaService'
import type { Pagamento } from '../fechamento/pagamentos'
import { criarAba } from '../regrasCarrinho'
import type { AbaVenda } from '../modeloVenda'
import {
  abaDoCliente,
  agruparPorVendedor,
  colocarNaVenda,
  gruposEmConflito,
  mudancaDaImportacao,
  problemaDasMarcadas,
  quantidadesNaVenda,
  vendedorDoRegistro,
  type Marcada,
} from './importacaoCondicional'

const peca = (id: number, condicional_id: number, quantidade: string, descricao = `Peça ${id}`): PecaCondicional => ({
  id,
  condicional_id,
  produto_id: id,
  descricao,
  grade_id: null,
  quantidade,
  valor_unitario: '10',
})
const marca = (item: PecaCondicional, quantidade: number): Marcada => ({ item, quantidade })

describe('the quantities chosen', () => {
  const camisa = peca(1, 10, '5', 'Camisa')
  const saia = peca(2, 10, '2', 'Saia')
  it.each<[string, Marcada[], Record<number, number>, string | null]>([
    ['within what is pending', [marca(camisa, 5), marca(saia, 2)], {}, null],
    ['unmarked pieces are left alone', [marca(camisa, 0), marca(saia, 1)], {}, null],
    ['not a number', [marca(camisa, Number.NaN)], {}, 'Quantidade inválida em Camisa.'],
    ['negative', [marca(camisa, -1)], {}, 'Quantidade inválida em Camisa.'],
    ['more places than a quantity takes', [marca(camisa, 1.00001)], {}, 'Quantidade inválida em Camisa.'],
    ['over the pending once the open sale’s share is taken off', [marca(camisa, 3)], { 1: 4 }, 'Camisa: só há 1 pendente(s) na condicional.'],
    ['a piece wholly in the open sale has none pending', [marca(saia, 1)], { 2: 3 }, 'Saia: só há 0 pendente(s) na condicional.'],
    ['the first failing piece in order is the one named', [marca(camisa, 1), marca(saia, 3), marca(camisa, -2)], {}, 'Saia: só há 2 pendente(s) na condicional.'],
  ])('%s', (_n, marcadas, reservadas, esperado) => {
    expect(problemaDasMarcadas(marcadas, reservadas)).toBe(esperado)
  })
})

describe('sellers of the pieces', () => {
  const vendedores: Record<number, { vendedor_id?: number | null; n_vendedor?: string | null }> = {
    10: { vendedor_id: 101, n_vendedor: 'Ana' },
    11: { vendedor_id: 101, n_vendedor: 'Ana' },
    12: { vendedor_id: 102, n_vendedor: ' Bruno ' },
    13: { vendedor_id: 0, n_vendedor: 'ninguém' },
  }
  const de = (id: number) => vendedorDoRegistro(vendedores[id])

  it('groups by the consignment’s seller in the order of their first pieces, without the unmarked ones', () => {
    const grupos = agruparPorVendedor(
      [marca(peca(1, 12, '1'), 1), marca(peca(2, 10, '3'), 2), marca(peca(3, 13, '1'), 1), marca(peca(4, 11, '2'), 2), marca(peca(5, 12, '1'), 0)],
      de,
    )
    expect(grupos.map((g) => [g.vendedorId, g.nome, g.pecas.map((p) => p.item.id), g.quantidade])).toEqual([
      [102, 'Bruno', [1], 1],
      [101, 'Ana', [2, 4], 4],
      [null, 'Sem vendedor', [3], 1],
    ])
  })

  it('pieces of two consignments of one seller make one group', () => {
    expect(agruparPorVendedor([marca(peca(1, 10, '1'), 1), marca(peca(2, 11, '1'), 1)], de)).toHaveLength(1)
  })

  it.each([
    ['a sale with seller A: only B conflicts', 101, [102]],
    ['a sale without a seller: every named seller conflicts', null, [101, 102]],
    ['a sale with seller B', 102, [101]],
  ])('%s', (_n, vendedorDaVenda, esperado) => {
    const grupos = agruparPorVendedor([marca(peca(1, 10, '1'), 1), marca(peca(2, 12, '1'), 1), marca(peca(3, 13, '1'), 1)], de)
    expect(gruposEmConflito(grupos, vendedorDaVenda).map((g) => g.vendedorId)).toEqual(esperado)
  })

  it('a seller without a name is shown by its number', () => {
    expect(vendedorDoRegistro({ vendedor_id: 7, n_vendedor: null })).toEqual({ id: 7, nome: '#7' })
  })
})

describe('the customer’s open sale and the header change', () => {
  const aba = (numero: number, cliente_id: number | null, itens: Partial<AbaVenda['itens'][number]>[] = []) =>
    ({ numero, cabecalho: { cliente_id }, itens }) as unknown as AbaVenda
  it('the first tab of the customer; never one of the anonymous customer', () => {
    const abas = [aba(1, 1), aba(2, 5), aba(3, 5)]
    expect(abaDoCliente(abas, 5)?.numero).toBe(2)
    expect(abaDoCliente(abas, 1)).toBeNull()
    expect(abaDoCliente(abas, 9)).toBeNull()
  })
  it('adds up the quantities the sale holds of each piece', () => {
    expect(quantidadesNaVenda(aba(1, 5, [{ condicional_item_id: 7, quantidade: '1' }, { condicional_item_id: 7, quantidade: '2' }, { condicional_item_id: null, quantidade: '4' }, { condicional_item_id: 8, quantidade: '0.5' }]))).toEqual({
      7: 3,
      8: 0.5,
    })
  })
  it.each([
    ['a consignment with a seller', 1, 101, { modalidade_id: 3, canal_venda_id: 6, cliente_id: 2, vendedor_id: 101, imp_condicional: true }],
    ['a reservation without a seller', 2, null, { modalidade_id: 4, canal_venda_id: 6, cliente_id: 2, imp_condicional: true }],
  ])('%s', (_n, tipo, vendedor, esperado) => {
    expect(mudancaDaImportacao({ tipo_operacao: tipo }, 2, vendedor)).toEqual(esperado)
  })
})

describe('pieces into a real open sale', () => {
  usarHostDeTeste()
  const sim = usarSimulador()
  const ler = async (q: string, p: unknown[] = []) => (await obterBanco()).select<Linha>(q, p)
  const operador = { email: 'demo@zelvor.dev', senha: 'demo1234', usuarioId: 1, empresaId: 1, nome: 'Demo', nivelId: 1, nivelNome: null, idioma: 'pt-BR', avatarUrl: null }
  let venda: AbaVenda

  beforeAll(async () => {
    esquecerBancoAberto()
    await prepararLoja()
    await erpAuth.autenticarInstalacao(operador.email, operador.senha)
  })
  beforeEach(async () => {
    await limparTabelas('vendas', 'venda_itens', 'sincronizacao', 'financeiro_caixa')
    sessao.definir(operador)
    await ajustarPdv({ active_checkout: false, layout: 'pdv' })
    await (await obterBanco()).execute("INSERT INTO financeiro_caixa (hibrido_id, pdv_uuid, pdv_id, status, operador_id, data_abertura) VALUES (1, NULL, 1, 'A', 1, '2026-01-01T10:00:00.000Z')")
    venda = criarAba(1, await vendaService.iniciar({ cliente: { id: 2 }, vendedorId: null, cpfNota: null }))
  })

  /** João's pending pieces, as the back office lists them: 7011 and 7012 of 701, 3121 of 312. */
  const pecasDoJoao = async () => new Map((await condicionalService.pendentesDoCliente(2)).map((p) => [p.id, p]))

  it('registers each piece at its consignment price, raises a piece already in the sale, and marks the header', async () => {
    const p = await pecasDoJoao()
    const primeira = await colocarNaVenda(venda, [marca(p.get(7011)!, 1), marca(p.get(7012)!, 2), marca(p.get(3121)!, 0)], { clienteId: 2, vendedorId: 101 })
    expect(primeira.erro).toBeNull()
    const segunda = await colocarNaVenda(primeira.venda, [marca(p.get(7011)!, 1)], { clienteId: 2, vendedorId: null })
    expect([segunda.erro, segunda.colocadas]).toEqual([null, 1])
    const linhas = await ler('SELECT produto_id, quantidade, valor_final, condicional_id, condicional_item_id FROM venda_itens WHERE hibrido_venda_id = $1 ORDER BY sequencia', [venda.hibridoId])
    expect(linhas.map((l) => [l.condicional_item_id, l.condicional_id, String(l.quantidade), String(l.valor_final)])).toEqual([
      [7011, 701, '2', '60'],
      [7012, 701, '2', '60'],
    ])
    const [cabecalho] = await ler('SELECT cliente_id, vendedor_id, modalidade_id, canal_venda_id, imp_condicional FROM vendas WHERE hibrido_id = $1', [venda.hibridoId])
    expect(cabecalho).toMatchObject({ cliente_id: 2, vendedor_id: 101, modalidade_id: 3, canal_venda_id: 6, imp_condicional: 1 })
  })

  it('a piece that fails midway keeps the pieces before it and still marks the sale', async () => {
    const p = await pecasDoJoao()
    const r = await colocarNaVenda(venda, [marca(p.get(3121)!, 1), marca(p.get(7011)!, 1), marca(p.get(7011)!, 5)], { clienteId: 2, vendedorId: 101 })
    expect(r.colocadas).toBe(2)
    expect((r.erro as Error).message).toMatch(/só há 2 pendente\(s\) na condicional/)
    expect(r.cabecalho).toMatchObject({ modalidade_id: 3, imp_condicional: true })
    expect((await ler('SELECT condicional_item_id, quantidade FROM venda_itens WHERE hibrido_venda_id = $1 ORDER BY sequencia', [venda.hibridoId])).map((l) => [l.condicional_item_id, String(l.quantidade)])).toEqual([
      [3121, '1'],
      [7011, '1'],
    ])
  })

  it('a reservation piece keeps its unit discount and marks the sale as a reservation', async () => {
    // 7211 of reservation 721: 39.90 with 3.99 off each
    const [reserva] = (await condicionalService.pendentesDoCliente(13)).filter((x) => x.id === 7211)
    const r = await colocarNaVenda(venda, [marca(reserva, 2)], { clienteId: 13, vendedorId: 102 })
    expect(r.erro).toBeNull()
    expect(r.venda.itens.map((l) => [l.valor_unitario, l.valor_final, l.sub_desconto, l.total, l.promocional])).toEqual([['39.9', '35.91', '7.98', '71.82', true]])
    expect(r.cabecalho).toMatchObject({ modalidade_id: 4, cliente_id: 13, vendedor_id: 102 })
  })

  it('the closed sale bills its pieces in the back office’s book, which ends the consignment once nothing is pending', async () => {
    const p = await pecasDoJoao()
    const r = await colocarNaVenda(venda, [marca(p.get(7011)!, 2), marca(p.get(7012)!, 1)], { clienteId: 2, vendedorId: 101 })
    await condicionalService.devolverItem(701, [{ id: 7012, produto_id: 2, grade_id: null, quantidade: 1 }])
    expect(sim.dados.condicionais.achar(701)!.status).toBe('pendente')
    const dinheiro: Pagamento = { tipo: 'dinheiro', valor: '180', moedaId: null, valorEfetivo: null, complemento: null }
    await fechamentoVendaService.fechar({ ...r.venda, cabecalho: { ...r.venda.cabecalho, ...r.cabecalho } as AbaVenda['cabecalho'] }, { pagamentos: [dinheiro], ajustes: { desconto: '0', acrescimo: '0', frete: '0' } })
    await ate(async () => sim.diario.documentos().length === 1 || (await ler("SELECT 1 FROM sincronizacao WHERE status = 'erro'")).length > 0)
    expect(sim.diario.documentos()).toHaveLength(1)
    const detalhe = await condicionalService.getDetail(701)
    expect(detalhe.status).toBe('faturado')
    expect(detalhe.faturado!.map((l) => [l.id, l.faturado])).toEqual([
      [7011, '2'],
      [7012, '1'],
    ])
    expect(Number(detalhe.total_vendido)).toBe(180)
  })

  it('an upload with a piece no longer pending is refused and bills nothing', async () => {
    const p = await pecasDoJoao()
    const r = await colocarNaVenda(venda, [marca(p.get(3121)!, 1), marca(p.get(7011)!, 2)], { clienteId: 2, vendedorId: 101 })
    // the piece went back at the counter while the sale was open
    await condicionalService.devolverItem(701, [{ id: 7011, produto_id: 4, grade_id: null, quantidade: 1 }])
    const dinheiro: Pagamento = { tipo: 'dinheiro', valor: '200', moedaId: null, valorEfetivo: null, complemento: null }
    await fechamentoVendaService.fechar({ ...r.venda, cabecalho: { ...r.venda.cabecalho, ...r.cabecalho } as AbaVenda['cabecalho'] }, { pagamentos: [dinheiro], ajustes: { desconto: '0', acrescimo: '0', frete: '0' } })
    await ate(async () => (await ler("SELECT 1 FROM sincronizacao WHERE status = 'erro'")).length > 0)
    const [erro] = await ler("SELECT ultimo_erro FROM sincronizacao WHERE status = 'erro'")
    expect(String(erro.ultimo_erro)).toContain('maior que a pendente (1) do item 7011')
    expect(sim.diario.documentos()).toHaveLength(0)
    expect(sim.dados.condicionais.achar(312)!.pecas[0]).toMatchObject({ faturado: 0 })
  })
})
