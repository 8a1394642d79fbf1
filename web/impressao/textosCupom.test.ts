import { describe, expect, it } from 'vitest'
import {
  abreviarNome,
  empresaDoRegistro,
  empresaLocal,
  linhasEndereco,
  lojaDoRegistro,
  nomeComCodigo,
  nomeComExtras,
  nomeCurto,
  nomeNaLargura,
  textoOuNulo,
} from './textosCupom'
import type { DadosLoja } from './documento'

describe('textoOuNulo', () => {
  it.each([
    [null, null],
    [undefined, null],
    ['', null],
    ['   ', null],
    [' a ', 'a'],
    [0, '0'],
    [12.5, '12.5'],
  ])('%j → %j', (valor, esperado) => {
    expect(textoOuNulo(valor)).toBe(esperado)
  })
})

describe('abreviarNome', () => {
  it.each([
    ['FULANO DE TAL BELTRANO', 22, 'FULANO DE TAL BELTRANO'],
    ['FULANO DE TAL BELTRANO', 19, 'FULANO TAL BELTRANO'],
    ['FULANO DE TAL BELTRANO', 18, 'FULANO T. BELTRANO'],
    ['FULANO DE TAL BELTRANO', 15, 'FULANO T. BELTR'],
    ['  FULANO   DE   TAL ', 30, 'FULANO DE TAL'],
    ['DE FULANO E DA SILVA DOS', 16, 'DE F. SILVA DOS'],
    ['MARIA DAS GRACAS SOUZA LIMA', 18, 'MARIA G. S. LIMA'],
    ['FULANO   TAL', 7, 'FULANO'],
    ['ANA', 0, ''],
    ['', 10, ''],
  ])('%j em %i → %j', (nome, largura, esperado) => {
    expect(abreviarNome(nome, largura)).toBe(esperado)
  })
})

describe('nomeCurto, nomeComCodigo, nomeComExtras', () => {
  it.each([
    ['FULANO DE TAL', 'FULANO TAL'],
    ['DE FULANO', 'FULANO'],
    ['  MARIA  ', 'MARIA'],
    ['', ''],
    ['JOSE DA SILVA DOS', 'JOSE SILVA'],
  ])('nomeCurto(%j) = %j', (nome, esperado) => {
    expect(nomeCurto(nome)).toBe(esperado)
  })

  it.each([
    [0, 'FULANO', 20, '0-FULANO'],
    [null, 'FULANO', 20, 'FULANO'],
    ['  ', 'FULANO', 20, 'FULANO'],
    [' 15 ', 'FULANO DE TAL BELTRANO', 21, '15-FULANO T. BELTRANO'],
    ['12345', 'FULANO', 3, '12345-'],
  ])('nomeComCodigo(%j, %j, %i) = %j', (codigo, nome, largura, esperado) => {
    expect(nomeComCodigo(codigo, nome, largura)).toBe(esperado)
  })

  it.each([
    [['CAMISA ', 'M', ' AZUL'], 'CAMISA (M / AZUL)'],
    [['CAMISA', null, '', '  ', undefined], 'CAMISA'],
    [['CAMISA', null, 'G'], 'CAMISA (G)'],
    [[' CAMISA '], 'CAMISA'],
  ] as [unknown[], string][])('nomeComExtras(%j) = %j', (args, esperado) => {
    const [nome, ...extras] = args
    expect(nomeComExtras(nome as string, ...extras)).toBe(esperado)
  })
})

function loja(nome: string, fantasia: string | null = null): DadosLoja {
  return { nome, fantasia, documento: null, endereco: null, telefone: null }
}

describe('nomeNaLargura e linhasEndereco', () => {
  it.each([
    [loja('LOJA CURTA'), 20, 'LOJA CURTA'],
    [loja('  COMERCIO DE ROUPAS LTDA  ', 'ROUPAS'), 10, 'ROUPAS'],
    [loja('COMERCIO DE ROUPAS LTDA', ''), 10, 'COMERCIO D'],
    [loja('COMERCIO DE ROUPAS LTDA', 'FANTASIA COMPRIDA'), 10, 'COMERCIO D'],
    [loja('COMERCIO DE ROUPAS LTDA', 'CURTA'), 30, 'COMERCIO DE ROUPAS LTDA'],
  ])('%j em %i → %j', (l, largura, esperado) => {
    expect(nomeNaLargura(l, largura)).toBe(esperado)
  })

  it.each([
    [null, 40, []],
    ['   ', 40, []],
    ['RUA A,  10 -  CENTRO', 40, ['RUA A, 10 - CENTRO']],
    ['RUA DAS FLORES, 100 - BAIRRO - SAO PAULO/SP', 30, ['RUA DAS FLORES, 100 - BAIRRO', 'SAO PAULO/SP']],
    ['RUA DAS FLORES, 100, SAO PAULO/SP', 20, ['RUA DAS FLORES, 100, SAO PAULO/SP']],
  ])('%j em %i → %j', (endereco, largura, esperado) => {
    expect(linhasEndereco(endereco, largura)).toEqual(esperado)
  })
})

describe('a loja do registro', () => {
  it('lê o membro empresa de um registro do servidor', () => {
    const registro = {
      empresa: {
        empresa: ' LOJA MATRIZ LTDA ',
        nomeresumido: 'MATRIZ',
        cnpj: '12345678000195',
        endereco: 'RUA A',
        numero: 10,
        cidade: 'CURITIBA',
        uf: 'PR',
        telefone: '4133334444',
      },
    }
    expect(empresaDoRegistro(registro)).toEqual({
      nome: 'LOJA MATRIZ LTDA',
      fantasia: 'MATRIZ',
      documento: '12345678000195',
      endereco: 'RUA A, 10 - CURITIBA/PR',
      telefone: '4133334444',
    })
  })

  it.each([
    [{ endereco: 'RUA A', uf: 'PR' }, 'RUA A'],
    [{ endereco: 'RUA A', cidade: 'CURITIBA' }, 'RUA A - CURITIBA'],
    [{ endereco: ' ', numero: '' }, null],
    [{ endereco: 'RUA A', numero: 'S/N', cidade: ' ', uf: 'PR' }, 'RUA A, S/N'],
  ])('endereço de %j → %j', (empresa, endereco) => {
    expect(empresaDoRegistro({ empresa }).endereco).toBe(endereco)
  })

  it('sem empresa ou sem nome, a loja local vale', () => {
    const local = { nome: null, unidade: 'FILIAL 2', cnpj: '1', endereco: 'RUA B', telefone: null }
    const esperado = { nome: 'FILIAL 2', fantasia: 'FILIAL 2', documento: '1', endereco: 'RUA B', telefone: null }
    expect(lojaDoRegistro({}, local)).toEqual(esperado)
    expect(lojaDoRegistro({ empresa: { empresa: ' ', fantasia: 'X' } }, local)).toEqual(esperado)
    expect(lojaDoRegistro({ empresa: { nomeresumido: 'MATRIZ' } }, local).nome).toBe('MATRIZ')
  })

  it('sem registro local a loja tem nome vazio e o resto nulo', () => {
    expect(empresaLocal(null)).toEqual({ nome: '', fantasia: null, documento: null, endereco: null, telefone: null })
  })
})
