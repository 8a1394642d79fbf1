// The voucher receipts as blocks: the credit voucher's rows and use blocks by status, and
// the gift-card statement's columns at the three paper widths.
import { describe, expect, it } from 'vitest'
import type { BlocoCupom, DadosLoja } from '../../impressao/documento'
import { formatadoresDaMoeda } from '../../impressao/servico/formatadores'
import { colunasExtrato, cupomExtratoValePresente, cupomValeCredito } from './cuponsVale'
import { destinoDoVale, origemDoVale, palavraDaOperacao, type MovimentoValePresente, type ValeCredito } from './regrasVale'

const loja: DadosLoja = { nome: 'LOJA TESTE', fantasia: null, documento: null, endereco: null, telefone: null }
const formato = formatadoresDaMoeda({ simbolo: 'R$', decimais: 2, decimaisUnitario: 2 })
const textos = (bs: BlocoCupom[]) => bs.map((b) => ('texto' in b ? b.texto : b.tipo === 'par' ? `${b.rotulo}=${b.valor}` : b.tipo === 'codigoBarras' ? `[${b.dados}]` : b.tipo))

describe('voucher origin, destination and operation words', () => {
  it.each<[string, Partial<ValeCredito>, unknown]>([
    ['a return by its id', { devolucao_id: 8, origem: 'venda', origem_id: 3 }, { tipo: 'devolucao', id: 8 }],
    ['change given on a sale', { origem: 'venda', origem_id: 3 }, { tipo: 'troco', vendaId: 3 }],
    ['a return named by origin', { origem: 'Devolução', origem_id: 4 }, { tipo: 'devolucao', id: 4 }],
    ['a sale without id is another origin', { origem: 'venda', origem_id: 0 }, { tipo: 'outra', texto: 'venda', id: null }],
    ['another origin with its id', { origem: 'manual', origem_id: 5 }, { tipo: 'outra', texto: 'manual', id: 5 }],
    ['none', { origem: ' ' }, null],
  ])('origin: %s', (_n, v, esperado) => expect(origemDoVale(v)).toEqual(esperado))

  it('destination only for a sale (NF) with an id', () => {
    expect(destinoDoVale({ destino: 'nf', destino_id: 12 })).toEqual({ vendaId: 12 })
    expect(destinoDoVale({ destino: 'OS', destino_id: 12 })).toBeNull()
    expect(destinoDoVale({ destino: 'NF', destino_id: null })).toBeNull()
  })

  it.each([
    [' Recarga ', 'RECARGA'], ['compra', 'COMPRA'], ['extorno', 'ESTORNO'], ['ESTORNO', 'ESTORNO'], ['venda cancelada', 'CANCELADA'], ['ajuste', 'AJUSTE'], ['', '-'], [null, '-'],
  ])('operation %j prints %s', (op, palavra) => expect(palavraDaOperacao(op)).toBe(palavra))
})

describe('credit voucher receipt', () => {
  const vale: ValeCredito = {
    id: 42, valor: '150.5', status: 'P', pessoa_id: 9, n_pessoa: 'LUCIA FERREIRA', n_unidade: 'Zelvor Centro',
    origem: 'devolucao', origem_id: 7, referente: 'Troca de numeração',
  }

  it('an available voucher: value, status, the rows present and the barcode', () => {
    const doc = cupomValeCredito(vale, loja, formato, 40)
    expect(doc.titulo).toBe('vale 000042')
    const t = textos(doc.blocos)
    expect(t).toContain('VALE-CRÉDITO Nº 000042')
    expect(t).toContain('DOCUMENTO SEM VALOR FISCAL')
    const i = t.indexOf('R$ 150,50')
    expect(t.slice(i, i + 3)).toEqual(['R$ 150,50', 'Disponível', 'separador'])
    expect(t.filter((x) => x.includes('='))).toEqual(['CLIENTE=9 — LUCIA FERREIRA', 'LOJA=Zelvor Centro', 'ORIGEM=devolucao #7', 'REFERENTE=Troca de numeração'])
    expect(t).toContain('[000000000042]')
    expect(t).toContain('Apresente este cupom para utilizar o crédito')
    expect(t).not.toContain('SEM SALDO PARA UTILIZAÇÃO')
  })

  it.each([['U', 'Utilizado'], ['C', 'Cancelado'], ['B', 'Bloqueado'], ['', '—']])('status %j: no barcode, the no-balance notice', (status, palavra) => {
    const t = textos(cupomValeCredito({ ...vale, status, codigooff: 'A1B2', destino: 'NF', destino_id: 31 }, loja, formato, 40).blocos)
    expect(t).toContain(palavra)
    expect(t).toContain('VALE-CRÉDITO Nº A1B2')
    expect(t).toContain('UTILIZADO EM=NF #31')
    expect(t).toContain('SEM SALDO PARA UTILIZAÇÃO')
    expect(t.some((x) => x.startsWith('['))).toBe(false)
  })
})

describe('gift-card statement', () => {
  const movimentos: MovimentoValePresente[] = [
    { datacriacao: '2026-03-05 09:07:00', operacao: 'recarga', cliente: 'MARIA', documento: '123456789', valor: '100.00', saldo: '100.00' },
    { datacriacao: '2026-03-06 18:30:00', operacao: 'compra', cliente: null, documento: '77', valor: '-30.10', saldo: '69.90' },
    { datacriacao: '2026-03-07 10:00:00', operacao: 'estorno', cliente: 'JOSÉ', documento: null, valor: '0.2', saldo: '70.10' },
  ]
  const linhas = (c: number) => cupomExtratoValePresente(' VP-1 ', movimentos, new Date(2026, 2, 8, 12, 0), loja, formato, c).blocos.filter((b) => b.tipo === 'linha').map((b) => (b as { texto: string }).texto)

  it.each([
    [32, { data: 8, operacao: 0, documento: 0, valor: 10, saldo: 10 }],
    [40, { data: 8, operacao: 9, documento: 0, valor: 10, saldo: 10 }],
    [48, { data: 8, operacao: 9, documento: 7, valor: 10, saldo: 10 }],
    [35, { data: 8, operacao: 0, documento: 4, valor: 10, saldo: 10 }],
  ])('%i columns', (c, esperado) => expect(colunasExtrato(c)).toEqual(esperado))

  it('32 columns: no operation nor document column; the operation goes to the second line', () => {
    expect(linhas(32)).toEqual([
      'DATA          VALOR      SALDO',
      '05/03/26    +100,00     100,00',
      '  09:07  RECARGA  MARIA',
      '06/03/26     -30,10      69,90',
      '  18:30  COMPRA',
      '07/03/26      +0,20      70,10',
      '  10:00  ESTORNO  JOSÉ',
    ])
  })

  it('40 columns: the operation column, no document', () => {
    expect(linhas(40)).toEqual([
      'DATA     OPERACAO       VALOR      SALDO',
      '05/03/26 RECARGA      +100,00     100,00',
      '  09:07  MARIA',
      '06/03/26 COMPRA        -30,10      69,90',
      '  18:30',
      '07/03/26 ESTORNO        +0,20      70,10',
      '  10:00  JOSÉ',
    ])
    expect(linhas(40).filter((l) => !l.startsWith(' ')).every((l) => l.length === 40)).toBe(true)
  })

  it('48 columns: both, the document cut to 7', () => {
    expect(linhas(48)[0]).toBe('DATA     OPERACAO      DOC      VALOR      SALDO')
    expect(linhas(48)[1]).toBe('05/03/26 RECARGA   1234567    +100,00     100,00')
    expect(linhas(48)[3]).toBe('06/03/26 COMPRA         77     -30,10      69,90')
    expect(linhas(48).filter((l) => !l.startsWith(' ')).every((l) => l.length === 48)).toBe(true)
  })

  it('the totals are exact sums and the balance is the last movement', () => {
    const doc = cupomExtratoValePresente(' VP-1 ', movimentos, new Date(2026, 2, 8, 12, 0), loja, formato, 40)
    expect(doc.titulo).toBe('extrato vale-presente VP-1')
    const t = textos(doc.blocos)
    expect(t).toContain('CARTÃO=VP-1')
    expect(t).toContain('POSIÇÃO EM=08/03/2026 12:00')
    expect(t).toContain('Nº MOVIMENTOS=3')
    expect(t).toContain('TOTAL CREDITADO=R$ 100,20')
    expect(t).toContain('TOTAL DEBITADO=R$ -30,10')
    expect(t).toContain('SALDO DO EXTRATO=R$ 70,10')
  })

  it('a card without movements', () => {
    const t = textos(cupomExtratoValePresente('X', [], new Date(2026, 2, 8), loja, formato, 32).blocos)
    expect(t).toContain('NENHUM MOVIMENTO NESTE CARTÃO')
    expect(t).toContain('SALDO DO EXTRATO=R$ 0,00')
    expect(t.some((x) => x === 'linha')).toBe(false)
  })
})
