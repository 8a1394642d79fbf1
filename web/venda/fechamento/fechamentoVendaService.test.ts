// Closing a real open sale through the host: the refusals in their order, the save as one
// transaction (outbox row, supervisor records, local rows gone) and every way it must
// leave the sale untouched.
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { esquecerBancoAberto, obterBanco, type Linha } from '../../dados/sql'
import { sessao } from '../../seguranca/sessao'
import type { RegistroLiberacao } from '../../seguranca/liberacao'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { ajustarPdv, limparTabelas, prepararLoja } from '../../testes/lojaDeTeste'
import { checkoutService } from '../busca/checkoutService'
import { vendaService } from '../ciclo'
import { itemService } from '../itens/itemService'
import { naFila } from '../itens/filaDeItens'
import { criarAba } from '../regrasCarrinho'
import type { AbaVenda } from '../modeloVenda'
import { fechamentoVendaService, mensagensDeFechar } from './fechamentoVendaService'
import { mensagensDoFechamento, type Pagamento } from './pagamentos'

usarHostDeTeste()
const sql = async (q: string, p: unknown[] = []) => (await obterBanco()).execute(q, p)
const ler = async (q: string, p: unknown[] = []) => (await obterBanco()).select<Linha>(q, p)
const semAjustes = { desconto: '0', acrescimo: '0', frete: '0' }
const dinheiro = (valor: string): Pagamento => ({ tipo: 'dinheiro', valor, moedaId: null, valorEfetivo: null, complemento: null })
const combinado = (valor: string): Pagamento => ({ tipo: 'intencao', valor, forma: 'dinheiro', parcelas: 1 })
const operador = { email: 'demo@zelvor.dev', senha: 'demo1234', usuarioId: 1, empresaId: 1, nome: 'Demo', nivelId: 1, nivelNome: null, idioma: 'pt-BR', avatarUrl: null }
const liberacao: RegistroLiberacao = { tipo: 'desconto', flag: 'desconto', requerenteId: 1, autorizadorId: 2, autorizador: 'Sup', meio: 'senha', em: '2026-01-01T00:00:00.000Z', detalhe: 'desconto no fechamento' }

let venda: AbaVenda
const abrirCaixa = () =>
  sql("INSERT INTO financeiro_caixa (hibrido_id, pdv_uuid, pdv_id, status, operador_id, data_abertura) VALUES (1, NULL, 1, 'A', 1, '2026-01-01T10:00:00.000Z')")
const locais = async () => [(await ler('SELECT count(*) AS n FROM vendas'))[0].n, (await ler('SELECT count(*) AS n FROM venda_itens'))[0].n]
const fila = async () => (await ler("SELECT referencia, json FROM sincronizacao WHERE tipo = 'venda'")).map((l) => ({ ...l, doc: JSON.parse(String(l.json)) }))

beforeAll(async () => {
  esquecerBancoAberto()
  await prepararLoja()
  await sql(`INSERT INTO produtos (id, descricao, gtin, ativo, permitido_venda, unidade_id, tipo_produto, ncm_id) VALUES (200, 'Sabonete', '2000000000001', 1, 1, 1, 'P', '34011190')`)
  await sql('INSERT INTO produtos_empresa (id, produto_id, empresa_id) VALUES (200, 200, 1)')
  await sql("INSERT INTO produtos_preco_venda (id, produto_empresa_id, tabela_id, valor, permitir_desconto) VALUES (200, 200, 1, '10.00', 1)")
  await sql('CREATE TABLE IF NOT EXISTS prazo_pagamento (id INTEGER PRIMARY KEY, descricao TEXT, tipo_forma TEXT, dados TEXT, desdobramento TEXT, ativo INTEGER, showvendas INTEGER, prioridade INTEGER)')
  await sql('CREATE TABLE IF NOT EXISTS prazo_pagamento_tabelas (id INTEGER PRIMARY KEY, prazo_id INTEGER, tabela_id INTEGER, permitir INTEGER)')
})

beforeEach(async () => {
  sessao.definir(operador)
  await ajustarPdv({ active_checkout: false, layout: 'pdv' })
  const r = await checkoutService.buscar('2000000000001')
  if (r.tipo !== 'um') throw new Error(r.tipo)
  venda = await itemService.registrar(criarAba(1, await vendaService.iniciar({ cliente: null, vendedorId: null, cpfNota: null })), r.produto)
})
afterEach(async () => {
  await sql('DROP TRIGGER IF EXISTS sem_uuid')
  await limparTabelas('vendas', 'venda_itens', 'sincronizacao', 'financeiro_caixa', 'prazo_pagamento')
})

describe('refusals, in order, leave the open sale as it was', () => {
  const crediario: Pagamento = {
    tipo: 'crediario', valor: '10.00', prazoId: 5, condicao: '1x', parcelas: [{ parcela: 1, vencimento: '2099-01-01', valor: '10.00' }],
    meioPagamentoId: 1, boletoConfiguracaoId: null, entradaMinima: null, tetoDesconto: null,
  } as Pagamento
  const casos: [string, () => Promise<unknown>, Pagamento[], string][] = [
    ['a closing problem comes first', async () => {}, [], mensagensDoFechamento.semPagamento],
    ['no signed-in operator', async () => sessao.limpar(), [dinheiro('10')], mensagensDeFechar.semOperador],
    ['money taken in without an open cash register', async () => {}, [dinheiro('10')], mensagensDeFechar.semCaixa],
    ['a crediário term deactivated after it was chosen', async () => {
      await sql('UPDATE vendas SET cliente_id = 2 WHERE hibrido_id = $1', [venda.hibridoId])
      venda.cabecalho.cliente_id = 2
      await sql("INSERT INTO prazo_pagamento (id, descricao, ativo, desdobramento) VALUES (5, '30 dias', 0, '[]')")
    }, [crediario], mensagensDeFechar.prazoIndisponivel],
  ]
  it.each(casos)('%s', async (_nome, preparar, pagamentos, mensagem) => {
    await preparar()
    await expect(fechamentoVendaService.fechar(venda, { pagamentos, ajustes: semAjustes })).rejects.toThrow(mensagem)
    expect(await locais()).toEqual([1, 1])
    expect(await fila()).toEqual([])
  })

  it.each([
    ['2025-02-30', mensagensDeFechar.validadeInvalida],
    ['2020-01-01', mensagensDeFechar.validadePassada],
  ])('a quote with validity %s is refused', async (validade, mensagem) => {
    await sql('UPDATE vendas SET cliente_id = 2 WHERE hibrido_id = $1', [venda.hibridoId])
    const orc = { ...venda, modelo: 4, cabecalho: { ...venda.cabecalho, cliente_id: 2 } }
    await expect(fechamentoVendaService.fechar(orc, { pagamentos: [combinado('10')], ajustes: semAjustes, validadeOrcamento: validade })).rejects.toThrow(mensagem)
    expect(await locais()).toEqual([1, 1])
  })
})

describe('the save', () => {
  it('queues the whole sale with its supervisor records and removes the local rows', async () => {
    await abrirCaixa()
    await sql('UPDATE venda_itens SET pdv_uuid = NULL WHERE hibrido_venda_id = $1', [venda.hibridoId])
    const r = await fechamentoVendaService.fechar(venda, { pagamentos: [dinheiro('20')], ajustes: { ...semAjustes, desconto: '1.00' }, liberacoes: [liberacao] })
    expect(r.hibridoId).toBe(venda.hibridoId)
    expect(await locais()).toEqual([0, 0])
    const [linha, ...outras] = await fila()
    expect(outras).toEqual([])
    const doc = linha.doc
    expect(doc.status).toBe('salva')
    expect(doc.itens).toHaveLength(1)
    expect(doc.itens[0].pdv_uuid).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/)
    expect(doc.caixa_pdv_uuid).toMatch(/^[0-9a-f-]{36}$/)
    const dados = JSON.parse(String(doc.dados))
    expect(dados.fechamento).toBeUndefined()
    expect(dados.liberacoes).toHaveLength(1)
    expect(doc.pagamento.length).toBeGreaterThan(0)
  })

  it('a combined payment without a cash register saves with caixa_pdv_uuid null', async () => {
    await fechamentoVendaService.fechar(venda, { pagamentos: [combinado('10')], ajustes: semAjustes })
    const [linha] = await fila()
    expect(linha.doc.caixa_pdv_uuid).toBeNull()
    expect(linha.doc.serie_fiscal).toEqual(venda.cabecalho.serie_id ? [{ id: venda.cabecalho.serie_id, documento: venda.cabecalho.documento }] : [])
  })

  it('a line that escapes the identity backfill rolls everything back, draft and records included', async () => {
    await abrirCaixa()
    await fechamentoVendaService.salvarRascunho(venda.hibridoId, { pagamentos: [dinheiro('10')], ajustes: semAjustes })
    // A line already known to the server keeps its (here empty) identity: the outbox refuses the document.
    await sql("UPDATE venda_itens SET pdv_uuid = '', id = 77 WHERE hibrido_venda_id = $1", [venda.hibridoId])
    await expect(fechamentoVendaService.fechar(venda, { pagamentos: [dinheiro('10')], ajustes: semAjustes, liberacoes: [liberacao] })).rejects.toThrow('pdv_uuid')
    expect(await locais()).toEqual([1, 1])
    expect(await fila()).toEqual([])
    const [v] = await ler('SELECT status, dados FROM vendas')
    expect(v.status).toBe('andamento')
    expect(JSON.parse(String(v.dados)).liberacoes).toBeUndefined()
    expect(await fechamentoVendaService.lerRascunho(venda.hibridoId)).toMatchObject({ pagamentos: [dinheiro('10')] })
    // Corrected, the retry saves once, with one record.
    await sql('UPDATE venda_itens SET id = NULL WHERE hibrido_venda_id = $1', [venda.hibridoId])
    await fechamentoVendaService.fechar(venda, { pagamentos: [dinheiro('10')], ajustes: semAjustes, liberacoes: [liberacao] })
    const [linha] = await fila()
    expect(JSON.parse(String(linha.doc.dados)).liberacoes).toHaveLength(1)
  })

  it('lines stored differently from the checked ones are refused', async () => {
    await abrirCaixa()
    await sql("UPDATE venda_itens SET quantidade = '2' WHERE hibrido_venda_id = $1", [venda.hibridoId])
    await expect(fechamentoVendaService.fechar(venda, { pagamentos: [dinheiro('10')], ajustes: semAjustes })).rejects.toThrow(mensagensDeFechar.itensMudaram)
    expect(await locais()).toEqual([1, 1])
  })

  it('an item change queued before the closing lands first and the closing sees it', async () => {
    await abrirCaixa()
    const r = await checkoutService.buscar('2000000000001')
    if (r.tipo !== 'um') throw new Error(r.tipo)
    const mudanca = naFila(() => itemService.registrar(venda, r.produto))
    await expect(fechamentoVendaService.fechar(venda, { pagamentos: [dinheiro('10')], ajustes: semAjustes })).rejects.toThrow(mensagensDeFechar.itensMudaram)
    await mudanca
    expect(await locais()).toEqual([1, 2])
  })
})
