// The sale lifecycle against the real host and SQLite on the seeded shop: opening with
// its refusals and document kinds, the header changes, voiding with its reason and
// outbox document, and rebuilding the open sales.
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { esquecerBancoAberto, obterBanco, type Linha } from '../../dados/sql'
import { sessao } from '../../seguranca/sessao'
import { ajustes } from '../../shell/ajustes'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { ajustarPdv, limparTabelas, prepararLoja, semTerminal } from '../../testes/lojaDeTeste'
import { calcularValidadeOrcamento, tipoDoDocumento } from '../modeloVenda'
import { vendaLocalHelper } from './vendaLocalHelper'
import { vendaService } from './vendaService'

usarHostDeTeste()

const OPERADOR = {
  email: 'demo@zelvor.dev',
  senha: 'demo1234',
  usuarioId: 1,
  empresaId: 1,
  nome: 'Demo',
  nivelId: 1,
  nivelNome: null,
  idioma: 'pt-BR',
  avatarUrl: null,
}
const CPF = '52998224725'
const db = () => obterBanco()
const sql = async (q: string, p: unknown[] = []) => (await db()).execute(q, p)
const ler = async (q: string, p: unknown[] = []) => (await db()).select<Linha>(q, p)
const documentoDaSerie = async (id: number) => Number((await ler('SELECT documento FROM serie_fiscal WHERE id = $1', [id]))[0].documento)

async function abrirCaixa(): Promise<number> {
  const r = await sql("INSERT INTO financeiro_caixa (pdv_id, status, pdv_uuid) VALUES (1, 'A', 'cx')")
  return Number(r.lastInsertId)
}

async function linhaNaVenda(hibridoId: number, sequencia: number, extra: Record<string, unknown> = {}): Promise<void> {
  const l = { hibrido_venda_id: hibridoId, sequencia, produto_id: 1, descricao: 'Item ' + sequencia, quantidade: '1', valor_unitario: '2.5', vl_produtos: '2.5', pdv_uuid: 'i' + hibridoId + '-' + sequencia, dados: '{"x":1}', status: 'andamento', ...extra }
  const cols = Object.keys(l)
  await sql(`INSERT INTO venda_itens (${cols.join(', ')}) VALUES (${cols.map((_, i) => '$' + (i + 1)).join(', ')})`, Object.values(l))
}

beforeAll(async () => {
  esquecerBancoAberto()
  // The outbox sender wakes after every queued document; with no back office to reach, the
  // rows stay where the checks read them (a simulator on the default port would take them).
  ajustes.baseApi = 'http://127.0.0.1:9'
  await prepararLoja()
})
beforeEach(() => sessao.definir(OPERADOR))
afterEach(async () => {
  sessao.limpar()
  await limparTabelas('vendas', 'venda_itens', 'financeiro_caixa', 'sincronizacao')
  await sql("UPDATE serie_fiscal SET documento = 0, ativo = 1, pdv_id = 1")
  await sql('UPDATE pdv SET empresa_id = 1')
  await ajustarPdv({ active_checkout: true, modelo_documento_default: 3, layout: 'pdv', update_table_sell: true })
})

describe('opening', () => {
  it.each([
    ['no terminal', async () => sql('UPDATE pdv SET empresa_id = NULL'), {}, 'Terminal sem registro — não há como abrir venda.'],
    ['nobody signed in', async () => sessao.limpar(), {}, 'Sem operador logado.'],
    ['an invalid CPF', async () => {}, { cpfNota: '123.456.789-00' }, 'CPF/CNPJ da nota inválido.'],
    ['a register that is not open', async () => {}, {}, 'Não há caixa aberto — abra o caixa antes de vender.'],
    ['a quote without a quote series', async () => { await abrirCaixa(); await sql('UPDATE serie_fiscal SET ativo = 0 WHERE id = 3') }, { modelo: 4 }, 'Terminal sem série de orçamento — sincronize a base.'],
    ['a DAV without a DAV series', async () => { await abrirCaixa(); await sql('UPDATE serie_fiscal SET pdv_id = 9 WHERE id = 1') }, {}, 'Terminal sem série DAV — sincronize a base.'],
    [
      'CPF asked, no NFC-e series',
      async () => { await abrirCaixa(); await sql('UPDATE serie_fiscal SET ativo = 0 WHERE id = 2') },
      { cpfNota: '' },
      'Terminal sem série de NFC-e para a conversão — sincronize a base.',
    ],
  ])('refuses %s and writes nothing', async (_n, preparar, pedido, texto) => {
    await preparar()
    await expect(vendaService.iniciar({ cliente: null, vendedorId: null, cpfNota: null, ...pedido })).rejects.toThrow(texto)
    expect(await ler('SELECT * FROM vendas')).toEqual([])
    expect(await ler('SELECT documento FROM serie_fiscal WHERE documento <> 0')).toEqual([])
  })

  it('a DAV takes the open register, the next number of its series and the terminal defaults', async () => {
    const caixa = await abrirCaixa()
    await sql('UPDATE serie_fiscal SET documento = 41 WHERE id = 1')
    const v = await vendaService.iniciar({ cliente: { id: 7, cpf_cnpj: CPF }, vendedorId: 101, cpfNota: null })
    expect(v.modelo).toBe(3)
    expect(v.rotulo).toBe('00000042::DAV IMPORTADORA')
    expect(v.cabecalho).toMatchObject({
      hibrido_id: v.hibridoId,
      status: 'andamento',
      empresa_id: 1,
      pdv_id: 1,
      caixa_id: caixa,
      operador_id: 1,
      vendedor_id: 101,
      cliente_id: 7,
      serie_id: 1,
      documento: 42,
      modelo_conversao_id: null,
      serie_conversao_id: null,
      cpf: null,
      tabela_preco_id: 1,
      tabela_id: 1,
      armazenamento_id: 1,
      canal_venda_id: 1,
      orcamento_validade: null,
    })
    expect(await documentoDaSerie(1)).toBe(42)
    const outra = await vendaService.iniciar({ cliente: null, vendedorId: null, cpfNota: null })
    expect(outra.hibridoId).toBeGreaterThan(v.hibridoId)
    expect(outra.cabecalho.documento).toBe(43)
    expect(await documentoDaSerie(1)).toBe(43)
  })

  it('"Sim" with an empty field converts to NFC-e without a document', async () => {
    await abrirCaixa()
    const v = await vendaService.iniciar({ cliente: null, vendedorId: null, cpfNota: '' })
    expect(v.cabecalho).toMatchObject({ cpf: null, modelo_conversao_id: 2, serie_conversao_id: 2 })
    expect(v.rotulo).toBe('00000001::DAV/NFC-e CONSUMIDOR')
    expect(tipoDoDocumento(v.modelo, v.cabecalho)).toBe('nfce')
  })

  it('a valid CPF goes on the note, as digits', async () => {
    await ajustarPdv({ active_checkout: false })
    const v = await vendaService.iniciar({ cliente: null, vendedorId: null, cpfNota: '529.982.247-25' })
    expect(v.cabecalho).toMatchObject({ cpf: CPF, modelo_conversao_id: 2, serie_conversao_id: 2, caixa_id: null })
  })

  it('a quote on a terminal whose default is NFC-e converts without a series and stays a quote', async () => {
    await abrirCaixa()
    await ajustarPdv({ modelo_documento_default: 2 })
    await sql('UPDATE serie_fiscal SET ativo = 0 WHERE id = 2')
    const v = await vendaService.iniciar({ cliente: null, vendedorId: null, cpfNota: null, modelo: 4 })
    expect(v.modelo).toBe(4)
    expect(v.cabecalho).toMatchObject({ serie_id: 3, modelo_conversao_id: 2, serie_conversao_id: null, documento: 1 })
    expect(v.cabecalho.orcamento_validade).toBe(calcularValidadeOrcamento(new Date(), 10))
    expect(tipoDoDocumento(v.modelo, v.cabecalho)).toBe('orcamento')
    expect(v.rotulo).toBe('00000001::ORC CONSUMIDOR')
  })

  it('offers the quote only on the counter layout with a quote series', async () => {
    expect(await vendaService.modelos()).toEqual([3])
    await ajustarPdv({ layout: 'balcao' })
    expect(await vendaService.modelos()).toEqual([3, 4])
    await sql('UPDATE serie_fiscal SET ativo = 0 WHERE id = 3')
    expect(await vendaService.modelos()).toEqual([3])
  })

  it('reads the opening questions from the terminal flags', async () => {
    await ajustarPdv({ solicitar_cadastro: 1, requisitar_vendedor: 'f', requisitar_cpf_nota: 'true' })
    expect(await vendaService.exigencias()).toEqual({ pedirCliente: true, pedirVendedor: false, perguntarCpf: true })
    await ajustarPdv({ solicitar_cadastro: null, requisitar_vendedor: null, requisitar_cpf_nota: null })
    expect(await vendaService.exigencias()).toEqual({ pedirCliente: false, pedirVendedor: false, perguntarCpf: false })
  })
})

describe('header changes', () => {
  let h = 0
  beforeEach(async () => {
    await abrirCaixa()
    h = (await vendaService.iniciar({ cliente: null, vendedorId: null, cpfNota: null })).hibridoId
  })
  const cabecalho = async () => (await vendaLocalHelper.cabecalho(h))!

  it('seller, channel and its refusals', async () => {
    expect(await vendaService.alterarVendedor(h, 102)).toEqual({ vendedor_id: 102 })
    expect(await vendaService.alterarCanal(h, 2, [])).toEqual({ canal_venda_id: 2 })
    expect(await cabecalho()).toMatchObject({ vendedor_id: 102, canal_venda_id: 2 })
    await expect(vendaService.alterarCanal(h, 3, [])).rejects.toThrow('Canal de venda não encontrado ou inativo.')
    await expect(vendaService.alterarCanal(h, 1, [{ condicional_item_id: 0 }, { condicional_item_id: 8 }])).rejects.toThrow(
      'O canal de venda não pode ser alterado numa venda com peças de condicional.',
    )
    expect((await cabecalho()).canal_venda_id).toBe(2)
  })

  it('price table: only when allowed, only the tables granted to the terminal, own table first', async () => {
    await sql("INSERT INTO tabela_preco (id, descricao, ativo) VALUES (3, 'Aaa não concedida', 1), (4, 'Balcão', 1)")
    await sql('INSERT INTO pdv_tabelas_preco (id, pdv_id, tabela_id, permissao) VALUES (2, 1, 4, 1), (3, 2, 3, 1)')
    try {
      expect(await vendaService.tabelas()).toEqual([
        { id: 1, descricao: 'Varejo' },
        { id: 2, descricao: 'Atacado' },
        { id: 4, descricao: 'Balcão' },
      ])
      await expect(vendaService.alterarTabela(h, 3)).rejects.toThrow('Tabela de preço não liberada para este terminal.')
      expect(await vendaService.alterarTabela(h, 2)).toEqual({ tabela_preco_id: 2, tabela_id: 2 })
      await ajustarPdv({ update_table_sell: false })
      await expect(vendaService.alterarTabela(h, 4)).rejects.toThrow('Este terminal não permite trocar a tabela de preço da venda.')
      expect(await cabecalho()).toMatchObject({ tabela_preco_id: 2, tabela_id: 2 })
    } finally {
      await sql('DELETE FROM tabela_preco WHERE id IN (3, 4)')
      await sql('DELETE FROM pdv_tabelas_preco WHERE id IN (2, 3)')
    }
  })

  it('customer: the principal address bills, else the first; the delivery address is cleared; none is the final consumer', async () => {
    await vendaService.alterarEnderecos(h, { cliente_endereco_entrega_id: 5 })
    expect(await vendaService.alterarCliente(h, 13)).toEqual({ cliente_id: 13, cliente_endereco_id: 2, cliente_endereco_entrega_id: null })
    expect(await cabecalho()).toMatchObject({ cliente_id: 13, cliente_endereco_id: 2, cliente_endereco_entrega_id: null })
    // the walk-in consumer has no address
    expect(await vendaService.alterarCliente(h, null)).toEqual({ cliente_id: 1, cliente_endereco_id: null, cliente_endereco_entrega_id: null })
    await sql("INSERT INTO pessoas_endereco (id, pessoa_id, endereco, principal) VALUES (901, 99, 'B', 0), (900, 99, 'A', NULL)")
    try {
      expect((await vendaService.alterarCliente(h, 99)).cliente_endereco_id).toBe(900)
    } finally {
      await sql('DELETE FROM pessoas_endereco WHERE id IN (900, 901)')
    }
    expect((await vendaService.alterarCliente(h, 98)).cliente_endereco_id).toBeNull()
    expect(await vendaService.rotulo(h)).toBe('00000001::DAV')
  })

  it.each([
    ['a valid CPF', 3, '529.982.247-25', { cpf: CPF, modelo_conversao_id: 2, serie_conversao_id: 2 }],
    ['taking it off on a DAV terminal', 3, null, { cpf: null, modelo_conversao_id: null, serie_conversao_id: null }],
    ['taking it off on an NFC-e terminal', 2, null, { cpf: null, modelo_conversao_id: 2, serie_conversao_id: 2 }],
    ['an empty answer still converts', 3, '', { cpf: null, modelo_conversao_id: 2, serie_conversao_id: 2 }],
  ])('CPF on the note: %s', async (_n, padrao, texto, esperado) => {
    await ajustarPdv({ modelo_documento_default: padrao })
    expect(await vendaService.alterarCpfNota(h, texto)).toEqual(esperado)
    expect(await cabecalho()).toMatchObject(esperado)
  })

  it('CPF on the note: refusals leave the header', async () => {
    await expect(vendaService.alterarCpfNota(h, '111.111.111-11')).rejects.toThrow('CPF/CNPJ da nota inválido.')
    await sql('UPDATE serie_fiscal SET ativo = 0 WHERE id = 2')
    await expect(vendaService.alterarCpfNota(h, CPF)).rejects.toThrow('Terminal sem série de NFC-e para a conversão — sincronize a base.')
    await semTerminal(() => expect(vendaService.alterarCpfNota(h, CPF)).rejects.toThrow('Terminal sem registro.'))
    expect(await cabecalho()).toMatchObject({ cpf: null, modelo_conversao_id: null })
  })
})

describe('voiding', () => {
  let h = 0
  beforeEach(async () => {
    await abrirCaixa()
    h = (await vendaService.iniciar({ cliente: null, vendedorId: null, cpfNota: null })).hibridoId
    await linhaNaVenda(h, 1, { condicional_id: 4, condicional_item_id: 9 })
    await linhaNaVenda(h, 2)
  })
  const fila = () => ler("SELECT tipo, referencia, json, usuario_id FROM sincronizacao WHERE tipo = 'venda'")

  it.each([
    ['two words, 16 characters', 'cliente desistiu', false],
    ['three words, 14 characters', 'não quis o kit', false],
    ['four words, 26 characters', 'cliente desistiu da compra', true],
  ])('reason: %s', async (_n, motivo, aceito) => {
    const r = vendaService.inutilizar(h, motivo, null)
    if (aceito) await r
    else await expect(r).rejects.toThrow('O motivo precisa ter ao menos 3 palavras e 15 caracteres.')
    expect(await ler('SELECT hibrido_id FROM vendas')).toHaveLength(aceito ? 0 : 1)
    expect(await ler('SELECT hibrido_id FROM venda_itens')).toHaveLength(aceito ? 0 : 2)
    expect(await fila()).toHaveLength(aceito ? 1 : 0)
  })

  it('the document carries the sale, its lines voided and detached, and the reason', async () => {
    await vendaService.inutilizar(h, '  cliente desistiu da compra  ', null)
    const [linha] = await fila()
    expect(linha).toMatchObject({ referencia: h, usuario_id: 1 })
    const doc = JSON.parse(String(linha.json))
    expect(doc).toMatchObject({ hibrido_id: h, status: 'inutilizada', documento: 1, caixa_id: expect.any(Number) })
    expect(typeof doc.pdv_uuid).toBe('string')
    expect(doc.itens.map((i: Linha) => [i.sequencia, i.status, i.condicional_id, i.condicional_item_id, i.dados])).toEqual([
      [1, 'inutilizada', null, null, { x: 1 }],
      [2, 'inutilizada', null, null, { x: 1 }],
    ])
    expect(doc.log).toEqual([
      {
        pdv_uuid: expect.stringMatching(/^[0-9a-f-]{36}$/),
        flag: 'venda_inutilizada',
        acao: 'U',
        tabela: 'vendas',
        tipo_liberacao: null,
        text: 'cliente desistiu da compra',
        usuario_id: 1,
      },
    ])
  })

  it('a supervisor release is kept in the sale data and named in the log', async () => {
    const registro = {
      tipo: 'inutilizarVenda',
      flag: 'liberacao_inutilizar_venda',
      requerenteId: 1,
      autorizadorId: 2,
      autorizador: 'Ângela',
      meio: 'senha',
      em: '2026-01-01T00:00:00.000Z',
      detalhe: 'x',
    }
    await vendaService.inutilizar(h, 'cliente desistiu da compra', registro as never)
    const doc = JSON.parse(String((await fila())[0].json))
    expect(doc.log[0].tipo_liberacao).toBe('liberacao_inutilizar_venda')
    expect(doc.dados.liberacoes).toEqual([registro])
  })

  it('an automatic release is neither stored nor named', async () => {
    await vendaService.inutilizar(h, 'cliente desistiu da compra', { tipo: 'inutilizarVenda', flag: 'f', meio: 'automatica' } as never)
    const doc = JSON.parse(String((await fila())[0].json))
    expect(doc.log[0].tipo_liberacao).toBeNull()
    expect(doc.dados?.liberacoes).toBeUndefined()
  })

  it('refuses a sale that already has a server id, and queues nothing', async () => {
    await sql('UPDATE vendas SET id = 777 WHERE hibrido_id = $1', [h])
    await expect(vendaService.inutilizar(h, 'cliente desistiu da compra', null)).rejects.toThrow('Só uma venda em andamento pode ser inutilizada.')
    await expect(vendaService.inutilizar(h + 100, 'cliente desistiu da compra', null)).rejects.toThrow('Venda não encontrada.')
    expect(await fila()).toEqual([])
    expect(await ler('SELECT hibrido_id FROM venda_itens')).toHaveLength(2)
  })

  it('needs a signed-in operator', async () => {
    sessao.limpar()
    await expect(vendaService.inutilizar(h, 'cliente desistiu da compra', null)).rejects.toThrow('Sem operador logado.')
  })
})

describe('reopening', () => {
  it('rebuilds every open sale of the terminal in key order with its lines, label and model', async () => {
    await abrirCaixa()
    const a = await vendaService.iniciar({ cliente: null, vendedorId: null, cpfNota: '' })
    const b = await vendaService.iniciar({ cliente: null, vendedorId: null, cpfNota: null, modelo: 4 })
    const c = await vendaService.iniciar({ cliente: null, vendedorId: null, cpfNota: null })
    await sql("UPDATE vendas SET status = 'finalizada' WHERE hibrido_id = $1", [c.hibridoId])
    await linhaNaVenda(a.hibridoId, 2, { quantidade: '1.5', promocional: 1, hash_kit: ' k1 ' })
    await linhaNaVenda(a.hibridoId, 1, { dados: '{quebrado' })
    const reabertas = await vendaService.reabrir()
    expect(reabertas.map((v) => [v.hibridoId, v.modelo, v.rotulo])).toEqual([
      [a.hibridoId, 3, '00000001::DAV/NFC-e CONSUMIDOR'],
      [b.hibridoId, 4, '00000001::ORC CONSUMIDOR'],
    ])
    expect(reabertas[0].itens.map((i) => [i.sequencia, i.quantidade, i.promocional, i.hash_kit, i.dados])).toEqual([
      [1, '1', false, null, undefined],
      [2, '1.5', true, 'k1', { x: 1 }],
    ])
    expect(reabertas[0].itens[0]).toMatchObject({ valor_unitario: '2.5', valor_final: '2.5', sub_desconto: '0', total: '2.5' })
    expect(reabertas[1].itens).toEqual([])
  })

  it('a missing header column fails the whole reopening', async () => {
    await abrirCaixa()
    await vendaService.iniciar({ cliente: null, vendedorId: null, cpfNota: null })
    await sql('ALTER TABLE vendas DROP COLUMN entrega')
    try {
      await expect(vendaService.reabrir()).rejects.toThrow(/entrega/)
    } finally {
      await sql('ALTER TABLE vendas ADD COLUMN entrega TEXT')
    }
  })

  it('a sale that cannot be read gets the label of document 0', async () => {
    expect(await vendaService.rotulo(99999)).toBe('00000000::')
  })

  it('finds the local sale of a quote unless it was voided or cancelled', async () => {
    await ajustarPdv({ active_checkout: false })
    const v = await vendaService.iniciar({ cliente: null, vendedorId: null, cpfNota: null })
    await sql('UPDATE vendas SET orcamento_id = 55 WHERE hibrido_id = $1', [v.hibridoId])
    expect(await vendaLocalHelper.vendaDoOrcamento(55)).toEqual({ hibridoId: v.hibridoId, documento: 1 })
    await sql("UPDATE vendas SET status = 'cancelada' WHERE hibrido_id = $1", [v.hibridoId])
    expect(await vendaLocalHelper.vendaDoOrcamento(55)).toBeNull()
  })
})
