import { describe, expect, it } from 'vitest'
import {
  cnpjValido,
  cpfValido,
  dddsValidos,
  documentoValido,
  gtinValido,
  mascararDocumento,
  mascararDocumentoDigitado,
  mascararTelefone,
  mascararTelefoneDigitado,
  somenteDigitos,
  tipoDocumento,
  validarTelefone,
} from './documentos'

describe('somenteDigitos', () => {
  it.each([
    ['529.982.247-25', '52998224725'], [' (11) 9 1234-5678 ', '11912345678'], ['abc', ''], [null, ''], [undefined, ''],
  ])('%j → %j', (t, r) => expect(somenteDigitos(t)).toBe(r))
})

describe('CPF', () => {
  it.each([
    ['52998224725', true],
    ['529.982.247-25', true],
    [' 111.444.777-35 ', true],
    ['000.000.001-91', true],
    ['52998224724', false], // last check digit wrong
    ['52998224715', false], // first check digit wrong
    ['111.111.111-11', false], // all digits equal although the check digits compute
    ['00000000000', false],
    ['99999999999', false],
    ['5299822472', false], // 10 digits
    ['529982247250', false], // 12 digits
    ['', false],
    [null, false],
  ])('%j → %s', (t, r) => {
    expect(cpfValido(t)).toBe(r)
    expect(documentoValido(t)).toBe(r)
  })
})

describe('CNPJ', () => {
  it.each([
    ['11222333000181', true],
    ['11.222.333/0001-81', true],
    ['12.345.678/0001-95', true],
    ['00.000.000/0001-91', true],
    ['11222333000182', false],
    ['11222333000191', false],
    ['11.111.111/1111-11', false],
    ['00000000000000', false],
    ['1122233300018', false],
    ['112223330001810', false],
  ])('%j → %s', (t, r) => {
    expect(cnpjValido(t)).toBe(r)
    expect(documentoValido(t)).toBe(r)
  })

  it('a valid CPF is no CNPJ and the other way round', () => {
    expect(cnpjValido('52998224725')).toBe(false)
    expect(cpfValido('11222333000181')).toBe(false)
  })
})

describe('tipoDocumento and mascararDocumento', () => {
  it.each([
    ['52998224725', 'cpf', '529.982.247-25'],
    ['529.982.247-25', 'cpf', '529.982.247-25'],
    ['11222333000181', 'cnpj', '11.222.333/0001-81'],
    ['123456789012', null, '123456789012'],
    ['  ABC-123  ', null, 'ABC-123'],
    ['', null, ''],
    [null, null, ''],
  ])('%j → %s, %j', (t, tipo, mascara) => {
    expect(tipoDocumento(t)).toBe(tipo)
    expect(mascararDocumento(t)).toBe(mascara)
  })

  it('a 12-digit text is neither CPF nor CNPJ', () => {
    expect(documentoValido('123456789012')).toBe(false)
  })
})

describe('mascararDocumentoDigitado', () => {
  it.each([
    ['', ''],
    ['1', '1'],
    ['123', '123'],
    ['1234', '123.4'],
    ['123456', '123.456'],
    ['1234567', '123.456.7'],
    ['12345678', '123.456.78'],
    ['123456789', '123.456.789'],
    ['1234567890', '123.456.789-0'],
    ['12345678901', '123.456.789-01'],
    ['123.456.789-01', '123.456.789-01'],
    ['123456789012', '12.345.678/9012'],
    ['1234567890123', '12.345.678/9012-3'],
    ['12345678000195', '12.345.678/0001-95'],
    ['123456780001950000', '12.345.678/0001-95'],
  ])('%j → %j', (t, r) => expect(mascararDocumentoDigitado(t)).toBe(r))
})

describe('gtinValido', () => {
  it.each([
    ['96385074', true], // GTIN-8
    ['036000291452', true], // GTIN-12
    ['7891000315507', true], // GTIN-13
    ['10012345678902', true], // GTIN-14
    ['7891000315508', false], // wrong check digit
    ['7891000315500', false],
    ['036000291453', false],
    ['00000000', false], // all zeros, although its check digit computes
    ['0000000000000', false],
    ['1234567', false], // 7 digits
    ['789100031550712', false], // 15 digits
    ['', false],
    [null, false],
  ])('%j → %s', (t, r) => expect(gtinValido(t)).toBe(r))
})

describe('phones', () => {
  it('knows the 67 area codes', () => {
    expect(dddsValidos.size).toBe(67)
    for (const ddd of ['11', '19', '21', '55', '61', '69', '79', '99']) expect(dddsValidos.has(ddd)).toBe(true)
    for (const ddd of ['10', '20', '23', '25', '26', '29', '30', '36', '39', '40', '50', '52', '56', '60', '70', '72', '76', '78', '80', '90']) {
      expect(dddsValidos.has(ddd)).toBe(false)
    }
  })

  it.each([
    ['(11) 91234-5678', '55', null],
    ['11912345678', undefined, null],
    ['(11) 2345-6789', '55', null],
    ['(51) 5345-6789', '55', null],
    ['(11) 1234-5678', '55', 'invalido'], // a fixed number must start with 2 to 5
    ['(11) 6234-5678', '55', 'invalido'],
    ['(11) 81234-5678', '55', 'invalido'], // 11 digits need a 9 after the area code
    ['(11) 2345-67890', '55', 'invalido'],
    ['119123456789', '55', 'invalido'],
    ['(20) 91234-5678', '55', 'ddd'],
    ['(11) 1234-567', '55', 'incompleto'],
    ['', '55', 'incompleto'],
    ['11111111111', '55', 'invalido'], // all ones: valid area code, not a mobile
    ['0981234567', '595', null], // mobile with the leading 0
    ['981234567', '595', null],
    ['021234567', '595', null], // fixed, 8 digits after the 0
    ['212345678', '595', null], // fixed, 9 digits
    ['0951234567', '595', 'invalido'], // 9 then 5 is no mobile prefix
    ['0112345678', '595', 'invalido'],
    ['01234567', '595', 'incompleto'],
    ['99999999999', '595', 'invalido'],
    ['123', '54', null], // other countries are not checked
  ])('%j (%s) → %s', (t, pais, r) => expect(validarTelefone(t, pais)).toBe(r))

  it.each([
    ['', '55', ''],
    ['1', '55', '1'],
    ['11', '55', '11'],
    ['119', '55', '(11) 9'],
    ['1191234', '55', '(11) 91234'],
    ['11912345', '55', '(11) 91234-5'],
    ['11912345678', '55', '(11) 91234-5678'],
    ['119123456789', '55', '(11) 91234-5678'],
    ['112345', '55', '(11) 2345'],
    ['1123456', '55', '(11) 2345-6'],
    ['1123456789', '55', '(11) 2345-6789'],
    ['11234567890', '55', '(11) 2345-6789'],
    ['098', '595', '098'],
    ['0981', '595', '0981'],
    ['09812', '595', '0981 2'],
    ['0981234', '595', '0981 234'],
    ['0981234567', '595', '0981 234 567'],
    ['09812345678', '595', '0981 234 567'],
    ['021', '595', '021'],
    ['0212', '595', '021 2'],
    ['021234567', '595', '021 234 567'],
    ['12-34', '1', '1234'],
  ])('typing %j (%s) shows %j', (t, pais, r) => expect(mascararTelefoneDigitado(t, pais)).toBe(r))

  it('types Brazilian by default', () => {
    expect(mascararTelefoneDigitado('11912345678')).toBe('(11) 91234-5678')
  })

  it.each([
    ['11912345678', '(11) 91234-5678'],
    ['(11) 2345-6789', '(11) 2345-6789'],
    ['1123456789', '(11) 2345-6789'],
    ['0981 234 567', '(09) 8123-4567'],
    ['+595 981 234', '+595 981 234'],
    ['', ''],
    [null, ''],
  ])('mascararTelefone(%j) → %j', (t, r) => expect(mascararTelefone(t)).toBe(r))
})
