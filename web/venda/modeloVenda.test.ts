import { describe, expect, it } from 'vitest'
import {
  alteracaoDoCpf,
  calcularValidadeOrcamento,
  campanhaDaLinha,
  conversaoNfce,
  descricaoComReferencia,
  documentoDoCliente,
  lerCpfNota,
  linhaDoProduto,
  modelosParaAbrir,
  montarCabecalho,
  montarLinha,
  depoisDoPasso,
  passosDeAbertura,
  rotulo,
  textoDaCampanha,
  tipoDoDocumento,
  validarValidadeOrcamento,
  type ContextoDeAbertura,
} from './modeloVenda'

const CPF = '52998224725'
const CNPJ = '11222333000181'

const contexto = (extra: Partial<ContextoDeAbertura> = {}): ContextoDeAbertura => ({
  pdvUuid: 'u-1',
  empresaId: 3,
  pdvId: 9,
  caixaHibridoId: 44,
  operadorId: 12,
  modeloDocumentoDefault: 3,
  serie: { id: 5, documento: '41' },
  serieConversao: { id: 8 },
  tabelaPrecoId: 2,
  armazenamentoId: 6,
  canalVendaId: 1,
  agora: '2025-03-01T10:00:00.000Z',
  validadeOrcamento: null,
  ...extra,
})

describe('CPF on the note and NFC-e conversion', () => {
  it.each([
    ['529.982.247-25', false, { tipo: 'valido', digitos: CPF }],
    ['11.222.333/0001-81', false, { tipo: 'valido', digitos: CNPJ }],
    ['111.111.111-11', false, { tipo: 'invalido' }],
    ['abc', false, { tipo: 'vazio' }],
    ['', false, { tipo: 'vazio' }],
    ['  80012345-6 ', true, { tipo: 'valido', digitos: '80012345-6' }],
    ['   ', true, { tipo: 'vazio' }],
  ])('lerCpfNota(%s, paraguai %s)', (t, py, esperado) => expect(lerCpfNota(t, py)).toEqual(esperado))

  it.each([
    [null, 2, 2],
    [null, 3, null],
    [{ tipo: 'invalido' } as const, 3, null],
    [{ tipo: 'invalido' } as const, 2, 2],
    [{ tipo: 'vazio' } as const, 3, 2],
    [{ tipo: 'valido', digitos: CPF } as const, 3, 2],
  ])('conversaoNfce(%o, %i) = %s', (l, m, esperado) => expect(conversaoNfce(l, m)).toBe(esperado))

  it('changes the CPF or refuses an invalid one', () => {
    const o = { modeloDocumentoDefault: 3, serieConversaoId: 8, paraguai: false }
    expect(alteracaoDoCpf('529.982.247-25', o)).toEqual({ cpf: CPF, modelo_conversao_id: 2, serie_conversao_id: 8 })
    expect(alteracaoDoCpf('123', o)).toBeNull()
    expect(alteracaoDoCpf(null, o)).toEqual({ cpf: null, modelo_conversao_id: 2, serie_conversao_id: 8 })
  })

  it('takes the customer document only when valid (as typed in Paraguay)', () => {
    expect(documentoDoCliente({ cpf_cnpj: '529.982.247-25' }, false)).toBe(CPF)
    expect(documentoDoCliente({ cpf_cnpj: '123' }, false)).toBe('')
    expect(documentoDoCliente({ cpf_cnpj: ' 4.567.890 ' }, true)).toBe('4.567.890')
  })
})

describe('montarCabecalho', () => {
  it('builds the header in its column order with the opening rules', () => {
    const c = montarCabecalho({ cliente: { id: 77 }, vendedorId: null, cpfNota: '529.982.247-25' }, contexto(), { paraguai: false })
    expect(Object.keys(c)).toEqual([
      'pdv_uuid', 'status', 'empresa_id', 'pdv_id', 'caixa_id', 'operador_id', 'vendedor_id', 'cliente_id', 'coi_id', 'serie_id',
      'documento', 'modelo_conversao_id', 'serie_conversao_id', 'cpf', 'data_emissao', 'tabela_preco_id', 'tabela_id',
      'armazenamento_id', 'canal_venda_id', 'cliente_endereco_id', 'cliente_endereco_entrega_id', 'orcamento_validade', 'prazo_id',
      'modalidade_id', 'imp_condicional', 'entrada_saida', 'tipo_emissao', 'entrega',
    ])
    expect(c).toMatchObject({
      status: 'andamento', vendedor_id: -1, cliente_id: 77, coi_id: 1, documento: 42, modelo_conversao_id: 2, serie_conversao_id: 8,
      cpf: CPF, tabela_id: 2, tabela_preco_id: 2, caixa_id: 44, prazo_id: 1, modalidade_id: 1, entrada_saida: 'S', tipo_emissao: 'normal', entrega: '',
    })
  })

  it.each([
    ['default 2, not asked', 2, null, 2, 8, null],
    ['default 3, not asked', 3, null, null, null, null],
    ['default 3, empty answer', 3, '', 2, 8, null],
    ['default 3, invalid answer', 3, '123', null, null, null],
  ])('%s', (_n, modelo, cpf, conv, serie, cpfGravado) => {
    const c = montarCabecalho({ cliente: null, vendedorId: 4, cpfNota: cpf }, contexto({ modeloDocumentoDefault: modelo }), { paraguai: false })
    expect([c.modelo_conversao_id, c.serie_conversao_id, c.cpf, c.cliente_id, c.vendedor_id]).toEqual([conv, serie, cpfGravado, 1, 4])
  })

  it('counts an absent or non-numeric document as 0', () => {
    expect(montarCabecalho({ cliente: null, vendedorId: null, cpfNota: null }, contexto({ serie: { id: 1, documento: 'x' } }), { paraguai: false }).documento).toBe(1)
    expect(montarCabecalho({ cliente: null, vendedorId: null, cpfNota: null }, contexto({ serie: null }), { paraguai: false }).serie_id).toBeNull()
  })
})

describe('document kind, models and steps', () => {
  it.each([
    [4, { modelo_conversao_id: 2 }, 'orcamento'],
    [3, { modelo_conversao_id: 2 }, 'nfce'],
    [3, { modelo_conversao_id: null }, 'dav'],
  ])('model %i → %s', (m, c, e) => expect(tipoDoDocumento(m, c)).toBe(e))
  it('offers the quote only on the counter with a quote series', () => {
    expect(modelosParaAbrir('balcao', true)).toEqual([3, 4])
    expect(modelosParaAbrir('balcao', false)).toEqual([3])
    expect(modelosParaAbrir('pdv', true)).toEqual([3])
    expect(passosDeAbertura({ pedirCliente: true, pedirVendedor: false, perguntarCpf: true })).toEqual(['cliente', 'cpf'])
    expect(passosDeAbertura({ pedirCliente: false, pedirVendedor: false, perguntarCpf: false })).toEqual([])
  })
})

describe('the opening wizard', () => {
  // Each step answered in turn, as the cashier does: the steps seen, and where the last
  // answer leads. A wizard of one step (the installation's customer-only default) used to
  // move past its only step and never start.
  it.each([
    [false, false, false, []],
    [true, false, false, ['cliente']],
    [false, true, false, ['vendedor']],
    [false, false, true, ['cpf']],
    [true, true, false, ['cliente', 'vendedor']],
    [true, false, true, ['cliente', 'cpf']],
    [false, true, true, ['vendedor', 'cpf']],
    [true, true, true, ['cliente', 'vendedor', 'cpf']],
  ])('customer %s, seller %s, CPF %s → %j, then the sale starts', (pedirCliente, pedirVendedor, perguntarCpf, esperados) => {
    const passos = passosDeAbertura({ pedirCliente, pedirVendedor, perguntarCpf })
    expect(passos).toEqual(esperados)
    if (passos.length === 0) return
    const vistos: string[] = []
    let i: number | 'iniciar' = 0
    while (i !== 'iniciar' && vistos.length <= passos.length) {
      vistos.push(passos[i])
      i = depoisDoPasso(passos, i)
    }
    expect([vistos, i]).toEqual([esperados, 'iniciar'])
  })
})

describe('quote validity', () => {
  it.each([
    ['2025-02-25', 7, '2025-03-04'],
    ['2025-02-25', 0, '2025-03-04'],
    ['2025-02-25', '', '2025-03-04'],
    ['2025-02-25', null, '2025-03-04'],
    ['2024-02-28', 1, '2024-02-29'],
    ['2025-12-31', '15', '2026-01-15'],
  ])('%s + %s days', (hoje, dias, e) => expect(calcularValidadeOrcamento(hoje, dias)).toBe(e))
  it.each([
    ['2025-03-01', null],
    ['2025-02-28', 'validadePassada'],
    ['2025-02-30', 'validadeInvalida'],
    ['01/03/2025', 'validadeInvalida'],
    ['', 'validadeInvalida'],
  ])('validar %s', (d, e) => expect(validarValidadeOrcamento(d, '2025-03-01')).toBe(e))
})

describe('labels and line texts', () => {
  it.each([
    [{ documento: 123, abreviacaoModelo: 'DAV', abreviacaoConversao: 'NFCe', nomeCliente: 'Joana Prado' }, '00000123::DAV/NFCe Joana'],
    [{ documento: 5, abreviacaoModelo: null, abreviacaoConversao: ' ', nomeCliente: 'Ana Lima' }, '00000005:: Ana'],
    [{ documento: 5, abreviacaoModelo: ' DAV ', nomeCliente: '' }, '00000005::DAV'],
  ])('rotulo %o', (p, e) => expect(rotulo(p)).toBe(e))

  it('renders the campaign text for each validity', () => {
    expect(textoDaCampanha({ descricao: 'Verão', validade: { tipo: 'estoque' } })).toBe('Em campanha: Verão — enquanto durar o estoque')
    expect(textoDaCampanha({ descricao: 'Verão', validade: { tipo: 'sem_fim' } })).toBe('Em campanha: Verão')
    expect(textoDaCampanha({ descricao: 'V', validade: { tipo: 'ate', data: '2025-03-09', hora: null } })).toBe('Em campanha: V — válida até 09/03/2025')
    expect(textoDaCampanha({ descricao: 'V', validade: { tipo: 'ate', data: '2025-03-09', hora: '18:00' } })).toBe('Em campanha: V — válida até 09/03/2025 às 18:00')
  })

  it('shows a campaign only when the line carries it', () => {
    const promocao = { id: 3, descricao: 'C', validade: { tipo: 'sem_fim' as const } }
    expect(campanhaDaLinha({ promocao })).toBeNull()
    expect(campanhaDaLinha({ promocao, descontoAplicado: { origem: 'promocao', tipo: 'desconto', valorOriginal: '1', novoValor: '0.5', quantidade: '1' } })).toEqual({ descricao: 'C', validade: promocao.validade })
    expect(campanhaDaLinha({ promocao, cashback: { aliquota: '2', valor: '0.10' } })).not.toBeNull()
    expect(descricaoComReferencia('Camisa', { referenciaInformada: 'AZ-1' })).toBe('Camisa (AZ-1)')
    expect(descricaoComReferencia('Camisa', {})).toBe('Camisa')
  })
})

describe('lines', () => {
  it('builds a new line and its row', () => {
    const linha = linhaDoProduto(
      { produto_id: 7, descricao: 'Arroz', gtin: '789', unidade: 'UN', unidade_id: 1, valor_unitario: '3.333', grade_id: null, tipo_produto: 'P', requisitar_referencia: true, preco: { valor: '3.333' } },
      '3',
      [],
      ' R1 ',
    )
    expect(linha).toMatchObject({ sequencia: 1, valor_final: '3.333', sub_desconto: '0', promocional: false, total: '9.999', tipo_produto: 'P' })
    expect(linha).not.toHaveProperty('requisitar_referencia')
    expect(linha).not.toHaveProperty('preco')
    expect(linha.dados).toEqual({ precoTabela: { valor: '3.333' }, referenciaInformada: 'R1' })
    const c = montarCabecalho({ cliente: null, vendedorId: null, cpfNota: null }, contexto(), { paraguai: false })
    const row = montarLinha(linha, { ...c, hibrido_id: 55 })
    expect(row).toMatchObject({
      hibrido_venda_id: 55, tabela_id: 2, armazenamento_id: 6, status: 'andamento', valor: '3.333', tributavel_quantidade: '3',
      tributavel_unidade: 'UN', promocao_id: null, ignorar_campanha: false, vl_cashback: '0', aliq_cashback: '0', vl_produtos: '9.999',
    })
  })

  it.each([
    [undefined, false],
    [true, true],
    [1, true],
    ['t', true],
    ['true', true],
    [false, false],
    [0, false],
    ['0', false],
    ['f', false],
  ])('stores the outside-every-campaign flag %j as %s', (flag, esperado) => {
    const linha = linhaDoProduto({ produto_id: 7, descricao: 'Arroz', valor_unitario: '2', grade_id: null, preco: { valor: '2', ignorar_campanhas: flag } }, '1', [])
    const c = montarCabecalho({ cliente: null, vendedorId: null, cpfNota: null }, contexto(), { paraguai: false })
    expect(montarLinha(linha, c).ignorar_campanha).toBe(esperado)
  })

  it.each([
    ['the table price', '3.50', '3.5000000', '3.50'],
    ['no table price: the unit price', undefined, '5.0000000', '5.0000000'],
    ['an empty table price: the unit price', '', '5.0000000', '5.0000000'],
    ['a zero table price (priced at the counter): the unit price', '0', '5.0000000', '5.0000000'],
  ])('row value and taxable value: %s', (_n, valorTabela, unitario, esperado) => {
    const linha = linhaDoProduto({ produto_id: 7, descricao: 'Arroz', valor_unitario: unitario, grade_id: null, preco: { valor: valorTabela } }, '2', [])
    const c = montarCabecalho({ cliente: null, vendedorId: null, cpfNota: null }, contexto(), { paraguai: false })
    const row = montarLinha(linha, c)
    expect([row.valor, row.tributavel_valor]).toEqual([esperado, esperado])
  })
})
