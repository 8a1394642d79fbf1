import { describe, expect, it } from 'vitest'
import { etiquetaBalanca, lerEtiqueta } from './etiquetaBalanca'

// Appends the EAN-13 check digit to 12 digits.
function comDigito(d12: string): string {
  let s = 0
  for (let i = 11, p = 3; i >= 0; i--, p = p === 3 ? 1 : 3) s += Number(d12[i]) * p
  return d12 + ((10 - (s % 10)) % 10)
}

describe('scale labels', () => {
  it('the fixture builder agrees with a hand-checked label', () => {
    expect(comDigito('200123012500')).toBe('2001230125004')
  })

  it.each([
    ['2CCCCCPPPPPX', '2001230125004', { tipo: 'peso', codigo: '123', quantidade: '1.250' }],
    [' 2cccccpppppx ', '2001230125004', { tipo: 'peso', codigo: '123', quantidade: '1.250' }],
    ['2CCCCCTTTTTX', comDigito('200123012500'), { tipo: 'valor', codigo: '123', total: '12.50' }],
    // weight digits all zero: read by the price field
    ['2CCCCPPPTTTT', comDigito('200120001999'), { tipo: 'valor', codigo: '12', total: '19.99' }],
    ['2CCCCPPPTTTT', comDigito('200120000000'), null],
    // wrong check digit: no label
    ['2CCCCCPPPPPX', '2001230125005', null],
    // 12 and 14 digits never read as labels
    ['2CCCCCPPPPP', '200123012500', null],
    ['2CCCCCPPPPPXX', '20012301250040', null],
    // another prefix, no prefix, no weight or price field
    ['2CCCCCPPPPPX', comDigito('300123012500'), null],
    ['CCCCCCPPPPPX', comDigito('200123012500'), null],
    ['2CCCCCXXXXXX', comDigito('200123012500'), null],
    ['', '2001230125004', null],
  ])('mask %s, code %s', (mascara, codigo, esperado) => {
    expect(lerEtiqueta(mascara, codigo)).toEqual(esperado)
  })

  it('keeps at least one digit of the product code', () => {
    expect(etiquetaBalanca('2CCCCCPPPPPX', comDigito('200000010000'))).toEqual({ codigo: '0', peso: '1.000', preco: null })
  })
})
