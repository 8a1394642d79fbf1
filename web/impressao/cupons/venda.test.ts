import { describe, expect, it } from 'vitest'
import { formatoDeTeste, linhasDoCupom, lojaDeTeste, vendaCompleta } from '../testes/vendaDeTeste'
import {
  clienteDaVenda,
  codigoDaVenda,
  comprovanteTroca,
  cupomDaVenda,
  ehDav,
  ehOrcamento,
  enderecoEmLinha,
  formasDaVenda,
  pagamentosDaVenda,
  parcelasDaVenda,
  pedeComprovanteTroca,
  principalOuPrimeiro,
  totaisDaVenda,
  vendaParaCupom,
  viasComprovanteTroca,
  type VendaCupom,
} from './venda'

const formato = formatoDeTeste
const textos = linhasDoCupom

const cupom = (v: VendaCupom) =>
  textos(cupomDaVenda(v, lojaDeTeste, formato, 48, pagamentosDaVenda(v, formato.moeda), parcelasDaVenda(v, formato.moeda)))

describe('cupomDaVenda', () => {
  it('an item whose description came as a number prints it as text', () => {
    const v = vendaCompleta()
    v.itens = [{ ...v.itens![1], descricao: 7891 as unknown as string }]
    expect(cupom(v).some((l) => l.startsWith('9 | 7891 |'))).toBe(true)
  })

  it('prints a whole DAV in the order of the receipt', () => {
    const linhas = cupom(vendaCompleta())
    const depois = (a: string, b: string) => expect(linhas.findIndex((l) => l.includes(a))).toBeLessThan(linhas.findIndex((l) => l.includes(b)))
    expect(linhas).toContain('DOCUMENTO AUXILIAR DE VENDA')
    expect(linhas).toContain('DOCUMENTO SEM VALOR FISCAL')
    expect(linhas).toContain('DOCUMENTO = Nº 4567 - Série 1')
    expect(linhas).toContain('VENDEDOR = 5-JOÃO PEREIRA')
    expect(linhas).toContain('CLIENTE = 77-MARIA DAS GRAÇAS DE SOUZA [N]')
    expect(linhas).toContain('CPF/CNPJ = 529.982.247-25 [N]')
    expect(linhas).toContain('FONE = (41) 99999-8888 [N]')
    expect(linhas).toContain('123 | CAMISA POLO (REF-9) (G / AZUL) | 2 x 99,85  Desc: R$ 10,00  Frete: R$ 5,00 | 199,70')
    expect(linhas).toContain('Em campanha: VERÃO — válida até 31/03/2026 às 18:00')
    expect(linhas).toContain('9 | MEIA | 1,5 x 13,3333 | 20,00')
    expect(linhas).toContain('Total Produtos = R$ 219,70 [N]')
    expect(linhas).toContain('Total da Venda = R$ 214,70 [N]')
    expect(linhas).toContain('Total Entrada = R$ 50,00 [N]')
    expect(linhas).toContain('FORMA DE PAGAMENTO')
    expect(linhas).toContain('Dinheiro = 50,00')
    expect(linhas).toContain('Cartão CRÉDITO VISA = 164,70')
    expect(linhas).toContain('A receber na entrega = R$ 30,00 [N]')
    expect(linhas).toContain('PARCELAS - 30/60/90')
    expect(linhas).toContain('1/3  05/04/2026 = 54,90')
    expect(linhas).toContain('3/3  05/06/2026 = 54,90')
    expect(linhas).toContain('[barras 01204567]')
    for (const [a, b] of [['ITENS', 'Total da Venda'], ['Total da Venda', 'FORMA DE PAGAMENTO'], ['FORMA DE PAGAMENTO', 'PARCELAS'], ['PARCELAS', 'OBSERVAÇÃO'], ['OBSERVAÇÃO', '[barras'], ['[barras', 'ZELVOR RIRIDIRU']]) depois(a, b)
    expect(linhas.filter((l) => l === '')).toHaveLength(0)
    expect(cupomDaVenda(vendaCompleta(), lojaDeTeste, formato, 48).titulo).toBe('cupom venda 4567')
  })

  it('a record without any model information is a DAV, with the barcode', () => {
    const v: VendaCupom = { documento: 123, serie_id: 1, total_nota: '10', total_produtos: '10' }
    expect(ehDav(v)).toBe(true)
    const linhas = cupom(v)
    expect(linhas).toContain('DOCUMENTO AUXILIAR DE VENDA')
    expect(linhas).toContain('[barras 00100123]')
    expect(linhas).not.toContain('Total Produtos = R$ 10,00 [N]')
    expect(linhas).toContain('DOCUMENTO = Nº 123')
  })

  it('a quote: its title, validity, total, proposed payment, no entry, no till row and no barcode', () => {
    const v: VendaCupom = {
      ...vendaCompleta(),
      modelo_documento_id: 4,
      n_modelo_documento_abreviado: 'ORC',
      orcamento_validade: '2026-03-12 00:00:00',
      a_pagar_no_caixa: '20',
      a_receber_entrega: null,
      pagamento: [],
      dados: { orcamento: { financeiro: { acordado: [{ tipo: 'credito', valor: 214.7, vezes: 3 }] } } },
    }
    expect(ehOrcamento(v)).toBe(true)
    expect(ehDav(v)).toBe(false)
    const linhas = cupom(v)
    expect(linhas).toContain('ORÇAMENTO')
    expect(linhas).toContain('VÁLIDO ATÉ = 12/03/2026')
    expect(linhas).toContain('Total do Orçamento = R$ 214,70 [N]')
    expect(linhas.some((l) => l.startsWith('Total Entrada') || l.startsWith('Total da Venda'))).toBe(false)
    expect(linhas).toContain('FORMA DE PAGAMENTO PROPOSTA')
    expect(linhas).toContain('Cartão Crédito 3x = R$ 214,70')
    expect(linhas.some((l) => l.startsWith('A pagar no caixa'))).toBe(false)
    expect(linhas.some((l) => l.startsWith('[barras'))).toBe(false)
    // without validity: no "VÁLIDO ATÉ"
    expect(cupom({ ...v, orcamento_validade: null }).some((l) => l.startsWith('VÁLIDO ATÉ'))).toBe(false)
  })

  it('the exchange receipt carries the document and barcode, no items and no amounts', () => {
    const doc = comprovanteTroca(vendaCompleta(), lojaDeTeste, 48)
    const linhas = textos(doc)
    expect(doc.titulo).toBe('comprovante troca 4567')
    expect(linhas).toContain('COMPROVANTE PARA TROCA')
    expect(linhas).toContain('[barras 01204567]')
    expect(linhas.some((l) => /R\$|\d,\d\d/.test(l))).toBe(false)
    expect(doc.blocos.some((b) => b.tipo === 'item')).toBe(false)
  })
})

describe('row functions', () => {
  it.each([
    [1, 123, '00100123'],
    [12, 4567, '01204567'],
    [12, 123456, '012123456'],
    ['7', '42', '00700042'],
  ])('codigoDaVenda(%s, %s) = %s', (serie, documento, codigo) => {
    expect(codigoDaVenda(serie, documento)).toBe(codigo)
  })

  it.each<[string, VendaCupom['pagamento'], string[]]>([
    ['card kind with its own word in the complement', [{ tipo_liquidacao: 'credito', complemento: 'CRÉDITO VISA', valor: '10' }], ['Cartão CRÉDITO VISA=10,00']],
    ['card without a complement', [{ tipo_liquidacao: 'credito', valor: '10' }], ['Cartão Crédito=10,00']],
    ['debit card with "débito" in another case', [{ tipo_liquidacao: 'debito', complemento: 'Débito Elo', valor: '1' }], ['Cartão Débito Elo=1,00']],
    ['credit kind, a complement naming debit', [{ tipo_liquidacao: 'credito', complemento: 'DEBITO', valor: '1' }], ['Cartão Crédito DEBITO=1,00']],
    ['no kind and value 0: left out', [{ tipo_liquidacao: ' ', valor: '0.00' }], []],
    ['change', [{ tipo_liquidacao: 'troco', valor: '-5' }], ['Troco=-5,00']],
    ['unknown kind upper-cased, no kind with a value kept', [{ tipo_liquidacao: 'boleto', valor: '3' }, { valor: '2' }], ['BOLETO=3,00', '=2,00']],
    ['padded kind', [{ tipo_liquidacao: ' vale_presente ', complemento: ' VP-1 ', valor: 4 }], ['Vale-presente VP-1=4,00']],
  ])('pagamentosDaVenda: %s', (_caso, pagamento, esperado) => {
    expect(pagamentosDaVenda({ pagamento }, formato.moeda).map((p) => `${p.descricao}=${p.valor}`)).toEqual(esperado)
  })

  it('pagamentosDaVenda and parcelasDaVenda answer nothing for what is not a list', () => {
    expect(pagamentosDaVenda({ pagamento: 'x' as never }, formato.moeda)).toEqual([])
    expect(parcelasDaVenda({ desdobramento: null }, formato.moeda)).toEqual([])
  })

  it.each<[string, Partial<VendaCupom>, string[]]>([
    ['products equal to the note: left out', { total_produtos: '100.00', total_nota: '100' }, ['Total da Venda=R$ 100,00']],
    ['entry covering the whole note: left out', { total_produtos: '100', total_nota: '100', total_entrada: '100' }, ['Total da Venda=R$ 100,00']],
    ['entry above the note: left out', { total_nota: '100', total_produtos: '100', total_entrada: '150' }, ['Total da Venda=R$ 100,00']],
    [
      'every row',
      { total_produtos: '120', total_desconto: '10', total_frete: '5', total_acrescimo: '1', total_nota: '116', total_entrada: '16' },
      ['Total Produtos=R$ 120,00', 'Total Desconto=R$ 10,00', 'Total Frete=R$ 5,00', 'Total Acréscimo=R$ 1,00', 'Total da Venda=R$ 116,00', 'Total Entrada=R$ 16,00'],
    ],
    ['quote: no entry', { modelo_documento_id: 4, total_nota: '50', total_produtos: '50', total_entrada: '10' }, ['Total do Orçamento=R$ 50,00']],
    ['missing totals count as 0', {}, ['Total da Venda=R$ 0,00']],
  ])('totaisDaVenda: %s', (_caso, venda, esperado) => {
    expect(totaisDaVenda(venda, formato.moedaDestaque).map((t) => `${t.rotulo}=${t.valor}`)).toEqual(esperado)
  })

  it('formasDaVenda: payments without the symbol, delivery and till bold with it, agreed rows with it', () => {
    const venda: VendaCupom = { a_receber_entrega: '30', a_pagar_no_caixa: '12.5', combinado: [{ descricao: 'PIX', valor: 7 }] }
    const linhas = formasDaVenda(venda, [{ descricao: 'Dinheiro', valor: '10,00' }], formato.moedaDestaque)
    expect(linhas).toEqual([
      { rotulo: 'Dinheiro', valor: '10,00' },
      { rotulo: 'A receber na entrega', valor: 'R$ 30,00', destaque: true },
      { rotulo: 'PIX', valor: 'R$ 7,00' },
      { rotulo: 'A pagar no caixa', valor: 'R$ 12,50', destaque: true },
    ])
    expect(formasDaVenda({ a_receber_entrega: '0', a_pagar_no_caixa: '-1' }, [], formato.moedaDestaque)).toEqual([])
  })

  it('parcelasDaVenda: position over count, two spaces and the due date', () => {
    expect(parcelasDaVenda(vendaCompleta(), formato.moeda).map((p) => p.rotulo)).toEqual(['1/3  05/04/2026', '2/3  05/05/2026', '3/3  05/06/2026'])
  })

  it.each([
    [{ endereco: 'RUA A', numero: 10, bairro: 'CENTRO', cidade: 'CURITIBA', uf: 'PR' }, 'RUA A, 10 - CENTRO, CURITIBA/PR'],
    [{ endereco: 'RUA A', bairro: 'CENTRO' }, 'RUA A - CENTRO'],
    [{ numero: '5', cidade: 'CURITIBA' }, '5, CURITIBA'],
    [{ bairro: ' ', uf: 'PR' }, 'PR'],
    [{}, ''],
  ])('enderecoEmLinha(%j) = %s', (e, texto) => {
    expect(enderecoEmLinha(e)).toBe(texto)
  })

  it('clienteDaVenda: from the customer member, then the record; absent parts null', () => {
    expect(clienteDaVenda(vendaCompleta())).toEqual({
      nome: 'MARIA DAS GRAÇAS DE SOUZA',
      codigo: '77',
      documento: '529.982.247-25',
      telefone: '(41) 99999-8888',
      endereco: 'RUA A, 10 - CENTRO, CURITIBA/PR',
    })
    expect(clienteDaVenda({ n_cliente: 'JOSÉ', cliente_id: 3, cliente: { id: 9, celular: '4133334444', n_cidade: 'LAPA' } })).toEqual({
      nome: 'JOSÉ',
      codigo: '9',
      documento: null,
      telefone: '(41) 3333-4444',
      endereco: 'LAPA',
    })
    expect(clienteDaVenda({})).toEqual({ nome: '', codigo: null, documento: null, telefone: null, endereco: null })
  })

  it('principalOuPrimeiro', () => {
    expect(principalOuPrimeiro([{ n: 1 }, { n: 2, principal: true }] as { n: number; principal?: boolean }[])).toEqual({ n: 2, principal: true })
    expect(principalOuPrimeiro([{ n: 1 }] as { n: number; principal?: boolean }[])).toEqual({ n: 1 })
    expect(principalOuPrimeiro([])).toBeNull()
  })

  it.each([
    [2.9, 2],
    [25, 20],
    [20, 20],
    [-1, 0],
    [Number.NaN, 0],
    [Number.POSITIVE_INFINITY, 0],
    ['3', 0],
    [null, 0],
  ])('viasComprovanteTroca(%s) = %s', (n, vias) => {
    expect(viasComprovanteTroca(n)).toBe(vias)
  })

  it('pedeComprovanteTroca: only a gift DAV', () => {
    expect(pedeComprovanteTroca({}, true)).toBe(true)
    expect(pedeComprovanteTroca({ modelo_documento_id: 4 }, true)).toBe(false)
    expect(pedeComprovanteTroca({ modelo_documento_id: 3 }, 'true')).toBe(false)
  })
})

describe('vendaParaCupom', () => {
  const fonte = {
    venda: { documento: '88', serie_id: 2, cliente_id: ' 15 ', vendedor_id: null, total_nota: '30.5', total_produtos: 30.5, data_emissao: ' 2026-03-05 10:00:00 ', dados: { x: 1 }, dados_adicionais: '  ' },
    itens: [{ hibrido_id: 501, produto_id: '7', descricao: '  BLUSA ', quantidade: 1, valor_unitario: '30.5', vl_produtos: '30.5', sub_desconto: '0' }],
    nomes: { serie: '2', modeloDocumentoId: 3, modeloAbreviado: 'DAV', clienteNome: 'ANA', clienteDocumento: '52998224725', clienteTelefone: null, clienteEndereco: { endereco: 'RUA B', uf: 'SC' }, vendedorNome: null, prazo: null },
    grades: { 501: { tam: 'P', cor: null } },
    pagamento: [{ tipo_liquidacao: 'pix', valor: '30.5' }],
    desdobramento: [],
  }

  it('takes numbers as they are, texts trimmed, and absent numbers as 0', () => {
    const c = vendaParaCupom(fonte)
    expect(c).toMatchObject({
      documento: '88',
      serie_id: 2,
      cliente_id: '15',
      vendedor_id: 0,
      total_nota: '30.5',
      total_produtos: 30.5,
      total_desconto: 0,
      data_emissao: '2026-03-05 10:00:00',
      dados_adicionais: null,
      n_serie: '2',
      modelo_documento_id: 3,
      n_cliente: 'ANA',
      dados: { x: 1 },
      cliente: { pessoa_id: '15', nome: 'ANA', cpf_cnpj: '52998224725', fone: null, endereco: 'RUA B', uf: 'SC' },
      a_receber_entrega: null,
      a_pagar_no_caixa: null,
      combinado: [],
    })
    expect(c.itens).toEqual([
      { hibrido_id: 501, produto_id: '7', descricao: 'BLUSA', quantidade: 1, valor_unitario: '30.5', vl_produtos: '30.5', sub_desconto: '0', grade_tam_desc: 'P', grade_cor_desc: null },
    ])
  })

  it.each([
    ['delivery', { valor: '20', delivery: true }, '20', null],
    ['delivery not said', { valor: '20' }, '20', null],
    ['paid at the till', { valor: '20', delivery: false }, null, '20'],
    ['no counter record', null, null, null],
  ])('the counter-till record: %s', (_caso, caixaBalcao, receber, pagar) => {
    const c = vendaParaCupom({ ...fonte, caixaBalcao })
    expect(c.a_receber_entrega).toBe(receber)
    expect(c.a_pagar_no_caixa).toBe(pagar)
  })

  it('the agreed payment rows take their labels', () => {
    const c = vendaParaCupom({ ...fonte, caixaBalcao: { valor: 10, delivery: false, dados: { acordado: [{ tipo: 'efetivo', valor: 4 }, { tipo: 'credito', valor: 6, vezes: 2 }] } } })
    expect(c.combinado).toEqual([
      { descricao: 'Dinheiro', valor: 4 },
      { descricao: 'Cartão Crédito 2x', valor: 6 },
    ])
    expect(cupom(c)).toContain('Cartão Crédito 2x = R$ 6,00')
  })
})
