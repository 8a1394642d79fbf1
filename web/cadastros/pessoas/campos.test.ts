import { readdirSync, readFileSync } from 'node:fs'
import { describe, expect, it } from 'vitest'
import { codigoDaBandeira, fundoDaBandeira, temBandeira } from './campos/BandeiraPais'
import folha from './campos/bandeiras/bandeiras.json'
import { filtrarItens, jaExiste, nomeDoNovo } from './campos/ListaComCriacao'
import { escolhaAutomatica } from './campos/SeletorEmpresa'
import { emitirParaguai, escolherCidade, escolherDepartamento, escolherDistrito, opcoesDeCidade, opcoesDeDistrito, valorParaguai, type ListasParaguai } from './paraguai'

describe('campos e seletores', () => {
  it.each<[string | null, string | null]>([
    ['xk', null],
    ['bra', null],
    ['', null],
    [null, null],
    [' PY ', 'py'],
    ['br', 'br'],
    ['1a', null],
  ])('bandeira de %j', (iso2, esperado) => expect(codigoDaBandeira(iso2)).toBe(esperado))

  it('the flag sheet draws every code the set draws, in a sheet of the size its list says', () => {
    const doConjunto = readdirSync(new URL('../../node_modules/flag-icons/flags/4x3/', import.meta.url))
      .map((n) => n.slice(0, -4))
      .filter((c) => codigoDaBandeira(c) === c)
    expect(doConjunto.length).toBeGreaterThan(240)
    expect(doConjunto.filter((c) => !temBandeira(c))).toEqual([])
    expect(new Set(folha.codigos).size).toBe(folha.codigos.length)
    // a lossless WebP with its canvas in the extended header: "RIFF" size "WEBP" "VP8X" size, flags, then 24 bits each of width-1 and height-1
    const webp = readFileSync(new URL('./campos/bandeiras/bandeiras.webp', import.meta.url))
    expect([webp.toString('latin1', 0, 4), webp.toString('latin1', 8, 16), webp.includes('VP8L')]).toEqual(['RIFF', 'WEBPVP8X', true])
    expect([webp.readUIntLE(24, 3) + 1, webp.readUIntLE(27, 3) + 1]).toEqual([folha.colunas * folha.largura, Math.ceil(folha.codigos.length / folha.colunas) * folha.altura])
  })

  it.each<[string, number, number, string | null]>([
    ['ad', 18, 14, '0px 0px'],
    ['br', 18, 14, `${-(folha.codigos.indexOf('br') % folha.colunas) * 18}px ${-Math.floor(folha.codigos.indexOf('br') / folha.colunas) * 14}px`],
    ['zw', 36, 27, `${-((folha.codigos.length - 1) % folha.colunas) * 36}px ${-Math.floor((folha.codigos.length - 1) / folha.colunas) * 27}px`],
    ['zz', 18, 14, null],
  ])('the flag of %s in a %ix%i box is its cell of the sheet', (codigo, largura, altura, posicao) => {
    const fundo = fundoDaBandeira(codigo, largura, altura)
    expect(fundo?.backgroundPosition ?? null).toBe(posicao)
    if (fundo) expect(fundo.backgroundSize).toBe(`${folha.colunas * largura}px ${Math.ceil(folha.codigos.length / folha.colunas) * altura}px`)
  })

  it('lista com criação: busca sem caixa, nome novo em maiúsculas, duplicata', () => {
    const itens = [{ id: 1, descricao: 'ABC' }, { id: 2, descricao: 'XYZ' }]
    expect(filtrarItens(itens, 'ab')).toEqual([itens[0]])
    expect(filtrarItens(itens, 'novo')).toEqual([])
    expect(nomeDoNovo('  novo item ')).toBe('NOVO ITEM')
    expect(jaExiste(itens, nomeDoNovo('abc'))).toBe(true)
  })

  const empresas = [{ id: 1, descricao: 'LOJA A' }, { id: 2, descricao: 'LOJA B' }]
  it.each<[string, Parameters<typeof escolhaAutomatica>, ReturnType<typeof escolhaAutomatica>]>([
    ['única com a empresa atual', ['single', null, empresas, 2, {}], 2],
    ['valor já posto não muda', ['single', 1, empresas, 2, {}], null],
    ['múltipla com todas', ['multiplo', [], empresas, 2, { defaultAll: true }], [1, 2]],
    ['múltipla com a atual', ['multiplo', [], empresas, 2, {}], [2]],
    ['sem autoDefault', ['single', null, empresas, 2, { autoDefault: false }], null],
    ['atual fora das opções', ['single', null, empresas, 9, {}], null],
    ['opções ainda não chegaram', ['single', null, null, 1, {}], null],
  ])('escolha automática: %s', (_, args, esperado) => expect(escolhaAutomatica(...args)).toEqual(esperado))
})

describe('endereço paraguaio', () => {
  const listas: ListasParaguai = {
    pais: [{ codigo: 'PRY', nome: 'PARAGUAY' }],
    departamento: [{ codigo: '0', nome: 'CAPITAL' }, { codigo: '10', nome: 'ALTO PARANA' }],
    distrito: [
      { codigo: '1', nome: 'ASUNCION', departamento_codigo: '0' },
      { codigo: '101', nome: 'CIUDAD DEL ESTE', departamento_codigo: 10 },
      { codigo: '9', nome: 'SEM DEPARTAMENTO', departamento_codigo: '99' },
    ],
    cidade: [
      { codigo: '1', nome: 'ASUNCION', distrito_codigo: '1' },
      { codigo: '1011', nome: 'CDE', distrito_codigo: '101' },
      { codigo: '7', nome: 'PERDIDA', distrito_codigo: '77' },
    ],
  }
  const capital = { departamento: { codigo: '0', nome: 'CAPITAL' }, distrito: { codigo: '1', nome: 'ASUNCION' }, cidade: { codigo: '1', nome: 'ASUNCION' } }

  it('o valor lido de objeto, texto ou lixo', () => {
    expect(valorParaguai('{"departamento":{"codigo":"0","nome":"CAPITAL"}}')).toEqual({ departamento: { codigo: '0', nome: 'CAPITAL' } })
    expect(valorParaguai('{')).toEqual({})
    expect(valorParaguai(null)).toEqual({})
    expect(valorParaguai([1])).toEqual({})
  })

  it('emitir: só as partes dadas, com o país, e uf/cidade do endereço', () => {
    expect(emitirParaguai({ departamento: capital.departamento }, listas)).toEqual({
      valor: { pais: { codigo: 'PRY', nome: 'PARAGUAY' }, departamento: capital.departamento },
      uf: 'CAPITAL',
      cidade: '',
    })
    expect(emitirParaguai({}, { ...listas, pais: [] }).valor).toEqual({ pais: { codigo: 'PRY', nome: 'PARAGUAY' } })
  })

  it.each<[string, () => unknown, unknown]>([
    ['departamento fora da lista: só o país', () => escolherDepartamento('55', capital, listas), {}],
    ['outro departamento larga distrito e cidade', () => escolherDepartamento('10', capital, listas), { departamento: { codigo: '10', nome: 'ALTO PARANA' } }],
    ['o mesmo departamento mantém distrito e cidade', () => escolherDepartamento('0', capital, listas), capital],
    ['distrito de outro departamento move o departamento e larga a cidade', () => escolherDistrito('101', capital, listas), { departamento: { codigo: '10', nome: 'ALTO PARANA' }, distrito: { codigo: '101', nome: 'CIUDAD DEL ESTE' } }],
    ['distrito cujo departamento não está na lista mantém o atual', () => escolherDistrito('9', capital, listas), { departamento: capital.departamento, distrito: { codigo: '9', nome: 'SEM DEPARTAMENTO' } }],
    ['distrito fora da lista: só o departamento', () => escolherDistrito('x', capital, listas), { departamento: capital.departamento }],
    ['cidade traz seu distrito e departamento', () => escolherCidade('1011', capital, listas), { departamento: { codigo: '10', nome: 'ALTO PARANA' }, distrito: { codigo: '101', nome: 'CIUDAD DEL ESTE' }, cidade: { codigo: '1011', nome: 'CDE' } }],
    ['cidade sem distrito conhecido mantém os atuais', () => escolherCidade('7', capital, listas), { ...capital, cidade: { codigo: '7', nome: 'PERDIDA' } }],
    ['cidade fora da lista: departamento e distrito', () => escolherCidade('x', capital, listas), { departamento: capital.departamento, distrito: capital.distrito }],
  ])('%s', (_, fazer, esperado) => expect(fazer()).toEqual(esperado))

  it('opções de distrito e de localidade', () => {
    expect(opcoesDeDistrito('10', listas)).toEqual([{ value: '101', label: 'CIUDAD DEL ESTE' }])
    expect(opcoesDeDistrito('', listas)[2]).toEqual({ value: '9', label: 'SEM DEPARTAMENTO', description: undefined })
    expect(opcoesDeCidade('', listas)).toEqual([
      { value: '1', label: 'ASUNCION', description: 'ASUNCION · CAPITAL' },
      { value: '1011', label: 'CDE', description: 'CIUDAD DEL ESTE · ALTO PARANA' },
      { value: '7', label: 'PERDIDA' },
    ])
  })
})
