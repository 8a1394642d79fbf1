// The panels' step and refusal rules as tables: where Esc goes back in the card and
// crediário steps, why a gift card or a credit voucher is refused, what a reused cheque
// keeps and which buyer documents the NFC-e panel accepts.
import { describe, expect, it } from 'vitest'
import type { Pagamento } from '../pagamentos'
import { etapaAnteriorDoCartao } from './PainelCartao'
import { reaproveitarCheque } from './PainelCheque'
import { etapaAnteriorDoCrediario, problemaDaOpcao } from './PainelCrediario'
import { documentoDaNotaAceito } from './PainelNfce'
import { recusaDoValeBuscado } from './PainelVale'
import { recusaDoValePresente } from './PainelValePresente'

describe('Esc in the card steps', () => {
  it.each([
    ['modalidade', 'credito', null],
    ['valor', 'credito', 'modalidade'],
    ['bandeira', 'debito', 'valor'],
    ['parcelas', 'credito', 'bandeira'],
    ['nsu', 'credito', 'parcelas'],
    ['nsu', 'debito', 'bandeira'],
  ] as const)('from %s (%s) goes to %s', (etapa, modalidade, esperado) => expect(etapaAnteriorDoCartao(etapa, modalidade)).toBe(esperado))
})

describe('Esc in the crediário steps', () => {
  const c = (diasFixos: boolean, variosMeios: boolean, boleto: boolean) => ({ diasFixos, variosMeios, boleto })
  it.each([
    ['valor', c(false, false, false), null],
    ['condicao', c(false, false, false), 'valor'],
    ['opcao', c(true, true, true), 'condicao'],
    ['dia', c(true, false, false), 'opcao'],
    ['meio', c(true, true, false), 'dia'],
    ['meio', c(false, true, false), 'opcao'],
    ['conta', c(true, true, true), 'meio'],
    ['conta', c(true, false, true), 'dia'],
    ['conta', c(false, false, true), 'opcao'],
    ['parcelas', c(false, true, true), 'conta'],
    ['parcelas', c(false, true, false), 'meio'],
    ['parcelas', c(true, false, false), 'dia'],
    ['parcelas', c(false, false, false), 'opcao'],
  ] as const)('from %s with %o goes to %s', (etapa, cond, esperado) => expect(etapaAnteriorDoCrediario(etapa, cond)).toBe(esperado))

  const opcao = { parcela: 6, permitida: true, valorParcela: '20.00', entradaMinima: null, parcelaMinima: '10.00', atendeParcelaMinima: true, tetoDesconto: 5 }
  it.each([
    ['a good option', opcao, 3, null],
    ['above the limit comes first', { ...opcao, permitida: false, atendeParcelaMinima: false }, 30, 'limite'],
    ['instalment below the minimum', { ...opcao, atendeParcelaMinima: false }, 30, 'minimo'],
    ['a ceiling of 0 with any discount', { ...opcao, tetoDesconto: 0 }, 1, 'semDesconto'],
    ['a discount above the ceiling', opcao, 6, 'acimaDoTeto'],
  ])('%s', (_n, o, pct, esperado) => expect(problemaDaOpcao(o, pct)).toBe(esperado))
})

describe('gift card refusals, in order', () => {
  const cartao = { id: 7, codigo: ' GC-1 ', saldo: '40.00', status: 'A' }
  const lancado = (valeId: number): Pagamento => ({ tipo: 'valePresente', valor: '5.00', valeId, codigo: 'x' })
  it.each([
    ['none found', null, 'GC-1', [], 'naoEncontrado'],
    ['another code answered', { ...cartao, codigo: 'GC-10' }, 'GC-1', [], 'naoEncontrado'],
    ['codes compared exactly', cartao, 'gc-1', [], 'naoEncontrado'],
    ['this card already in', cartao, 'GC-1', [lancado(7)], 'jaLancado'],
    ['a second card, even for a small amount', cartao, 'GC-1', [lancado(8)], 'soUm'],
    ['blocked', { ...cartao, status: ' b ' }, 'GC-1', [], 'bloqueado'],
    ['not activated', { ...cartao, status: 'D' }, 'GC-1', [], 'naoAtivado'],
    ['no balance', { ...cartao, saldo: '0' }, 'GC-1', [], 'semSaldo'],
    ['a good card', cartao, ' GC-1', [], null],
  ] as const)('%s', (_n, achado, codigo, pagamentos, esperado) => expect(recusaDoValePresente(achado, codigo, pagamentos)).toBe(esperado))
})

describe('credit voucher found by code', () => {
  const vale = { id: 5, status: 'P', valor: '80.00', pessoa_id: 9 }
  it.each([
    ['none', null, 2, [], 'Vale-crédito não encontrado.'],
    ['used', { ...vale, status: 'U' }, 9, [], 'Este vale já foi utilizado.'],
    ['already in this closing', vale, 9, [{ tipo: 'vale', valor: '80.00', valeId: 5, codigo: '5' }], 'Este vale já está lançado nesta venda.'],
    ["another customer's", vale, 2, [], 'Este vale é de outro cliente e não pode ser usado nesta venda.'],
    ['the consumidor final may use any', vale, 1, [], null],
  ] as const)('%s', (_n, v, cliente, pagamentos, esperado) => expect(recusaDoValeBuscado(v, cliente, pagamentos as readonly Pagamento[])).toBe(esperado))
})

it('a reused cheque keeps the bank, account and drawer and empties the number and due date', () => {
  const c = { banco: '001', agencia: '1234', agencia_digito: '5', conta: '99887', conta_digito: '0', emitente: 'Ana', cpf_cnpj: '12345678909', numero: '000123', vencimento: '2026-01-30' }
  expect(reaproveitarCheque(c, '2026-12-16')).toEqual({ ...c, numero: '', vencimento: '2026-12-16' })
})

it.each([
  ['', true],
  ['529.982.247-25', true],
  ['52998224724', false],
  ['11.222.333/0001-81', true],
  ['1234', false],
])('NFC-e buyer document %j accepted: %j', (doc, esperado) => expect(documentoDaNotaAceito(doc)).toBe(esperado))
