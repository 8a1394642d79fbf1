// The customer history's rules as tables, and its requests against the simulator: what
// each tab sends and lists for a seeded customer, the list PDFs, the title and
// settlement reads of receivables and payables, and the payment receipt.
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { erpAuth } from '../../../seguranca/erpAuth'
import { usarHostDeTeste } from '../../../testes/hostDeTeste'
import { prepararLoja } from '../../../testes/lojaDeTeste'
import { usarSimulador } from '../../../testes/simuladorDeTeste'
import { intervaloDoPreset } from '../../../shell/ui/intervaloDoPreset'
import { idiomas, t, trocarIdioma, type Idioma } from '../../../shell/i18n'
import { tabelas } from '../../../shell/i18n/tabelas'
import { formatadoresDaMoeda } from '../../../impressao/servico/formatadores'
import { contaFinanceiraService, cupomPagamento, type BaixaPaga } from '../../../venda/financeiro'
import {
  abasHistorico,
  abasPermitidas,
  aproveitamentoDaLinha,
  chaveDeCarga,
  filtrosDaAba,
  idFiscalDaVenda,
  linhaDeRodape,
  resumoCondicional,
  situacaoOrcamento,
  situacoesOrcamento,
  situacoesVale,
  type ChaveAba,
} from './abasHistorico'
import { historicoClienteService } from './historicoClienteService'

const semPeriodo = { dataInicio: null, dataFinal: null }
const periodo = { dataInicio: new Date(2026, 8, 1, 12), dataFinal: new Date(2026, 11, 31, 12) }

describe('tabs and request bodies', () => {
  it('person 1 sees only sales and returns; anyone else all seven, in order', () => {
    expect(abasPermitidas(1).map((a) => a.chave)).toEqual(['vendas', 'devolucao'])
    expect(abasPermitidas(2).map((a) => t(a.rotulo))).toEqual(['Vendas', 'Orçamento', 'Condicional', 'Contas em Aberto', 'Contas Liquidadas', 'Devolução', 'Vale Crédito'])
  })

  it.each<[ChaveAba, Record<string, unknown>]>([
    ['vendas', { tipo: 'venda', status: ['salva'], empresas: [1], emissao_inicial: '2026-09-01', emissao_final: '2026-12-31', produto: 'camiseta azul' }],
    ['orcamento', { tipo: 'orcamento', status: ['salva'], empresas: [1], emissao_inicial: '2026-09-01', emissao_final: '2026-12-31', produto: 'camiseta azul', situacao_orcamento: ['ganho'] }],
    ['condicional', { empresas: [1], tipo_operacao: [1, 2], status: ['pendente', 'faturado', 'devolvido', 'cancelado'], emissao_inicial: '2026-09-01', emissao_final: '2026-12-31' }],
    ['aberto', { status: 'A', tipo_conta: 'C', empresas: [1], vencimento_inicial: '2026-09-01', vencimento_final: '2026-12-31' }],
    ['liquidadas', { tipo_conta: 'C', empresas: [1], data_quitacao_inicio: '2026-09-01', data_quitacao_fim: '2026-12-31' }],
    ['devolucao', { ativo: true, empresa_devolucao: [1], empresa_venda: [1], emissao_inicial: '2026-09-01', emissao_final: '2026-12-31' }],
    ['vale_credito', { empresas: [1], status: ['P', 'U', 'B', 'C'], emissao_inicial: '2026-09-01', emissao_final: '2026-12-31' }],
  ])('%s: the body with a period, a padded product and a situation', (aba, esperado) => {
    expect(filtrosDaAba(aba, { periodo, produto: '  camiseta azul ', situacao: 'ganho', empresas: [1] })).toEqual(esperado)
  })

  it('no period sends no bounds; an empty product and "todos" are left out', () => {
    expect(filtrosDaAba('aberto', { periodo: semPeriodo, empresas: [1] })).toEqual({ status: 'A', tipo_conta: 'C', empresas: [1] })
    expect(filtrosDaAba('orcamento', { periodo: semPeriodo, produto: '   ', situacao: 'todos', empresas: [] })).toEqual({ tipo: 'orcamento', status: ['salva'], empresas: [] })
  })

  it('the load key ignores blanks around the product and what a tab does not filter by', () => {
    expect(chaveDeCarga('vendas', { periodo, produto: ' meia ' })).toBe(chaveDeCarga('vendas', { periodo, produto: 'meia' }))
    expect(chaveDeCarga('vendas', { periodo, produto: 'meia' })).not.toBe(chaveDeCarga('vendas', { periodo, produto: 'meias' }))
    expect(chaveDeCarga('aberto', { periodo, produto: 'x', situacao: 'ganho' })).toBe(chaveDeCarga('aberto', { periodo }))
    expect(chaveDeCarga('orcamento', { periodo, situacao: 'ganho' })).not.toBe(chaveDeCarga('orcamento', { periodo }))
    expect(chaveDeCarga('aberto', { periodo: semPeriodo })).not.toBe(chaveDeCarga('aberto', { periodo }))
  })
})

describe('row rules', () => {
  it.each<[string, Record<string, unknown>, number | null]>([
    ['authorised in capitals', { docfiscal: 9, message: 'Status: AUTORIZADA | ID: 5512' }, 5512],
    ['no spaces, mixed case', { docfiscal: 9, message: 'Status:Autorizada ID:77' }, 77],
    ['rejected', { docfiscal: 9, message: 'Status: rejeitada | ID: 5540' }, null],
    ['no fiscal document', { docfiscal: null, message: 'Status: autorizada ID: 1' }, null],
    ['no id', { docfiscal: 9, message: 'Status: autorizada' }, null],
  ])('fiscal print: %s', (_n, linha, esperado) => expect(idFiscalDaVenda(linha)).toBe(esperado))

  it.each<[unknown, unknown, string]>([
    ['PENDENTE', '50', '—'],
    ['Pendente', null, '—'],
    ['faturado', '66.666', '66,7%'],
    ['faturado', 100, '100%'],
    ['devolvido', '0', '0%'],
    ['faturado', 'x', '0%'],
  ])('consignment %s with %s shows %s', (status, aproveitamento, esperado) => expect(aproveitamentoDaLinha({ status, aproveitamento })).toBe(esperado))

  it.each<[string, Record<string, unknown>, string]>([
    ['won, even past its validity', { orcamento_ganho: true, orcamento_validade: '2026-01-01T23:59:59', status: 'cancelada' }, 'ganho'],
    ['cancelled', { status: 'cancelada', orcamento_validade: '2026-12-30' }, 'cancelado'],
    ['unusable', { status: 'Inutilizada', orcamento_validade: '2026-12-30' }, 'cancelado'],
    ['valid until yesterday', { status: 'salva', orcamento_validade: '2026-12-15T23:59:59' }, 'vencido'],
    ['valid until today', { status: 'salva', orcamento_validade: '2026-12-16T23:59:59' }, 'aberto'],
    ['without validity', { status: 'salva' }, 'aberto'],
  ])('quote %s', (_n, linha, esperado) => expect(situacaoOrcamento(linha, '2026-12-16')).toBe(esperado))

  it('the totals row: sums with non-numbers as 0, the count in the label column; none for an empty tab', () => {
    const tres = [{ total_produtos: '10.10', total_nota: 5 }, { total_produtos: 'x', total_nota: '2.5' }, { total_produtos: null, total_nota: '0.40' }]
    expect(linhaDeRodape('vendas', tres)).toMatchObject({ __rodape__: true, total_produtos: '10.10', total_nota: '7.90', n_unidade: '3 registros' })
    expect(linhaDeRodape('liquidadas', [{ valor_pago: '1' }])).toMatchObject({ valor_pago: '1', valor_pendente: '0', operacao: '1 registro' })
    expect(linhaDeRodape('condicional', [])).toBeNull()
  })

  // a customer with years of sales lists far more rows than a call can take as arguments
  it('the totals row and the consignment summary total half a million rows', () => {
    const n = 500_000
    const muitas = Array.from({ length: n }, () => ({ valor: '0.01', total_pendente: '1', total_devolvido: '0.5', total_vendido: '2' }))
    expect(linhaDeRodape('aberto', muitas)).toMatchObject({ valor: '5000.00', n_unidade: '500000 registros' })
    const r = resumoCondicional(muitas)
    expect([r.quantidade, r.enviado]).toEqual([n, '1750000.0'])
  })

  it('the consignment summary: shares of what was sent, 0 when nothing was', () => {
    const r = resumoCondicional([
      { total_pendente: '240', total_devolvido: '0', total_vendido: '0' },
      { total_pendente: '0', total_devolvido: '100', total_vendido: '200' },
    ])
    expect(r.quantidade).toBe(2)
    expect(r.enviado).toBe('540')
    expect(r.partes.map((p) => [p.rotulo, p.percentual, p.largura])).toEqual([
      ['Pendente', '44,4', 44.44],
      ['Devolvido', '18,5', 18.52],
      ['Aproveitamento', '37', 37.04],
    ])
    expect(resumoCondicional([]).partes.map((p) => p.percentual)).toEqual(['0', '0', '0'])
  })
})

describe('texts in each language', () => {
  afterAll(() => trocarIdioma('pt-BR'))

  // the tables hold keys, so a mistyped one would only show up as a raw key on screen
  const chavesDasTabelas = [
    ...abasHistorico.flatMap((a) => [a.rotulo, a.rotuloData, a.vazio]),
    ...situacoesOrcamento.map((s) => s.rotulo),
    ...Object.values(situacoesVale).map((s) => s.rotulo),
    ...resumoCondicional([]).partes.map((p) => `historico.resumo.${p.rotulo}`),
  ]
  const texto = (idioma: Idioma, chave: string): unknown => chave.split('.').reduce<unknown>((n, k) => (n as Record<string, unknown> | undefined)?.[k], tabelas[idioma])

  it.each(idiomas)('%s has a text for every key the tabs, situations and summary hold', (idioma) => {
    expect(chavesDasTabelas.filter((c) => typeof texto(idioma, c) !== 'string')).toEqual([])
  })

  it.each<[Idioma, number, string]>([
    ['pt-BR', 1, '1 registro'],
    ['pt-BR', 2, '2 registros'],
    ['es', 2, '2 registros'],
    ['en', 1, '1 record'],
    ['en', 3, '3 records'],
  ])('%s: the totals row of %i rows reads "%s"', async (idioma, n, esperado) => {
    await trocarIdioma(idioma)
    expect(linhaDeRodape('aberto', Array.from({ length: n }, () => ({ valor: '0' })))?.n_unidade).toBe(esperado)
  })
})

describe('payment receipt', () => {
  const formato = formatadoresDaMoeda({ simbolo: 'R$', decimais: 2, decimaisUnitario: 2 })
  const loja = { nome: 'LOJA', fantasia: null, documento: null, endereco: null, telefone: null }
  const pares = (b: BaixaPaga) =>
    cupomPagamento(b, loja, formato, 48).blocos.flatMap((x) => (x.tipo === 'par' ? [`${x.rotulo}=${x.valor}`] : x.tipo === 'texto' ? [x.texto] : []))

  it.each<[string, BaixaPaga, string[], string[]]>([
    ['no titles: no section, total to pay 0', { id: 1, liquidacoes: [{ valor: '10' }] }, ['TOTAL A PAGAR=R$ 0,00', 'Pagamento=R$ 10,00', 'TOTAL PAGO=R$ 10,00'], ['TÍTULOS LIQUIDADOS', 'SALDO PENDENTE']],
    [
      'charges that cancel out',
      { id: 2, itens: [{ documento: 'A', parcela: 2, parcela_de: 5, valor_original: '100', valor_juros: '5', valor_multa: '2', valor_desconto: '7', valor_pago: '100' }] },
      ['A — 2/5', 'TOTAL A PAGAR=R$ 100,00'],
      ['Juros/Multa', 'SALDO PENDENTE'],
    ],
    [
      'charges and a pending amount',
      { id: 3, itens: [{ documento: 'B', parcela: 1, valor: '50', valor_juros: '1.25', valor_pago: '20', valor_pendente: '31.25' }], liquidacoes: [{ tipo_liquidacao: 'pix', valor: '20' }] },
      ['B', 'Juros/Multa=R$ 1,25', 'TOTAL A PAGAR=R$ 51,25', 'pix=R$ 20,00', 'SALDO PENDENTE=R$ 31,25'],
      ['B — 1/'],
    ],
  ])('%s', (_n, baixa, tem, naoTem) => {
    const linhas = pares(baixa)
    for (const l of tem) expect(linhas).toContain(l)
    for (const l of naoTem) expect(linhas.some((x) => x.startsWith(l))).toBe(false)
  })
})

usarHostDeTeste()
const sim = usarSimulador()

beforeAll(async () => {
  await prepararLoja()
  await erpAuth.autenticarInstalacao('demo@zelvor.dev', 'demo1234')
})

describe('against the back office', () => {
  const tresMeses = intervaloDoPreset('ultimos_3_meses')
  const listar = (aba: ChaveAba, pessoa = 2, extra: Partial<Parameters<typeof filtrosDaAba>[1]> = {}) =>
    historicoClienteService.listar(aba, pessoa, filtrosDaAba(aba, { periodo: aba === 'aberto' ? semPeriodo : tresMeses, empresas: [1], ...extra }))
  const ids = async (aba: ChaveAba, campo = 'id', pessoa = 2, extra = {}) => (await listar(aba, pessoa, extra)).map((l) => l[campo])

  it("each tab lists the seeded customer's documents of the period and company", async () => {
    expect(await ids('vendas')).toEqual([5103, 5101, 5102])
    expect(await ids('orcamento')).toEqual([5113, 5112, 5111, 5114])
    expect(await ids('condicional')).toEqual([701, 702, 703])
    expect(await ids('aberto')).toEqual([9001, 9002, 9003])
    expect(await ids('liquidadas', 'baixa_id')).toEqual([7001, 7004, 7004])
    expect(await ids('vale_credito')).toEqual([47])
    expect(await ids('vendas', 'id', 2, { produto: 'camiseta' })).toEqual([5101])
    expect(await ids('orcamento', 'id', 2, { situacao: 'expirado' })).toEqual([5111])
    // with no period the open titles of every due date
    expect((await listar('aberto'))[0]).toMatchObject({ id: 9001, valor: '66.67', dias_atraso: 40, parcela: 1, parcela_de: 3 })
  })

  it('the returns PDF posts to the company list with the customer; the list itself to the person', async () => {
    await listar('devolucao')
    const url = await historicoClienteService.pdfDaLista('devolucao', 2, filtrosDaAba('devolucao', { periodo: tresMeses, empresas: [1] }))
    expect(url.startsWith('blob:')).toBe(true)
    const [pdf] = sim.diario.de('/sales/devolution/list', 'POST')
    expect(JSON.parse(pdf.corpo)).toMatchObject({ cliente_id: 2, ativo: true })
    expect(pdf.cabecalhos['kind-report']).toBe('pdf')
    expect(sim.diario.de('/relationship/person/2/devolution', 'POST')).toHaveLength(1)
    const bytes = new Uint8Array(await (await fetch(url)).arrayBuffer())
    expect(new TextDecoder().decode(bytes.slice(0, 5))).toBe('%PDF-')
  })

  it('every tab but quotes has a list PDF, asked with kind-report "pdf"', async () => {
    expect((['vendas', 'orcamento', 'condicional', 'aberto', 'liquidadas', 'devolucao', 'vale_credito'] as ChaveAba[]).filter(historicoClienteService.temPdfDaLista)).not.toContain('orcamento')
    await historicoClienteService.pdfDaLista('vale_credito', 2, { empresas: [1] })
    expect(sim.diario.de('/relationship/person/2/voucher-credit', 'POST')[0].cabecalhos['kind-report']).toBe('pdf')
  })

  it('a payable settlement is read and printed through the debit path, a receivable through the credit one, both as v2', async () => {
    const d = await contaFinanceiraService.getPaidById<Record<string, unknown>>(7101, 'D')
    expect(d).toMatchObject({ id: 7101, ativo: true })
    await contaFinanceiraService.comprovanteBaixaPdf(7004, 'C', 'cupom')
    const [credito] = sim.diario.de('/finance/bill/credit/7004/paid')
    expect(credito.cabecalhos).toMatchObject({ versao: 'v2', 'kind-report': 'pdf', 'modelo-impressao': 'cupom' })
    expect(sim.diario.de('/finance/bill/debit/7101/paid')[0].cabecalhos.versao).toBe('v2')
    await expect(contaFinanceiraService.getPaidById(7101, 'C')).rejects.toThrow('Baixa não encontrada.')
  })

  it("a title's statement carries the balance forward over active settlements only", async () => {
    const e = await contaFinanceiraService.extrato<{ titulo: Record<string, unknown>; movimentos: Record<string, unknown>[] }>(9001)
    expect(e.titulo).toMatchObject({ tipo_conta: 'C', valor: '66.67', valor_original: '116.67' })
    expect(e.movimentos.map((m) => [m.baixa_id, m.baixa_ativa, m.saldo_posterior])).toEqual([
      [7001, true, '66.67'],
      [7002, false, '49.20'],
      [7003, false, '59.25'],
    ])
  })
})
