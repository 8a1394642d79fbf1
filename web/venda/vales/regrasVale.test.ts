import { describe, expect, it } from 'vitest'
import { codigoDeBarrasDoVale, motivoRecusaVale, numeroDoVale, situacaoDoVale, type ValeCredito } from './regrasVale'

describe('credit voucher rules', () => {
  it.each<[string, Partial<ValeCredito>, number | null, { valeId: number }[], string | null]>([
    ['" u " counts as used', { status: ' u ' }, null, [], 'utilizado'],
    ['an empty status is refused as blocked', { status: '' }, null, [], 'bloqueado'],
    ['the status falls back to situacao', { status: null, situacao: 'c' }, null, [], 'cancelado'],
    ['already among the payments', { status: 'P' }, null, [{ valeId: 42 }], 'jaLancado'],
    ['customer 7 voucher on a sale of customer 9', { status: 'P', pessoa_id: 7 }, 9, [], 'outroCliente'],
    ['customer 7 voucher on a consumer sale', { status: 'P', pessoa_id: 7 }, 1, [], null],
    ['its own customer', { status: 'P', pessoa_id: 9 }, 9, [], null],
  ])('%s', (_n, campos, cliente, lancados, motivo) => {
    expect(motivoRecusaVale({ id: 42, ...campos }, cliente, lancados)).toBe(motivo)
  })

  it('numbers and barcode', () => {
    expect(numeroDoVale({ id: 42, codigooff: 'A1B2' })).toBe('A1B2')
    expect(numeroDoVale({ id: 42 })).toBe('000042')
    expect(codigoDeBarrasDoVale({ id: 42 })).toBe('000000000042')
    expect(situacaoDoVale({ n_situacao: 'x' })).toBe('desconhecido')
  })
})
