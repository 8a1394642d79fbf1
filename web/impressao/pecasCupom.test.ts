import { describe, expect, it } from 'vitest'
import { bloco, type BlocoCupom, type DocumentoImpressao } from './documento'
import {
  blocoObservacao,
  cabecalhoEmpresa,
  comCarimbo,
  faixaTitulo,
  linhaAssinatura,
  linhaQuantidadeItens,
  rodapeFabricante,
  textoCarimbo,
} from './pecasCupom'

describe('construtores de blocos', () => {
  it.each([
    [bloco.texto('A'), { tipo: 'texto', texto: 'A' }],
    [bloco.texto('A', { alinhamento: 'direita' }), { tipo: 'texto', texto: 'A', alinhamento: 'direita' }],
    [bloco.titulo('T'), { tipo: 'texto', texto: 'T', alinhamento: 'centro', destaque: true }],
    [bloco.par('R', 'V'), { tipo: 'par', rotulo: 'R', valor: 'V', destaque: false }],
    [bloco.par('R', 'V', 'grande'), { tipo: 'par', rotulo: 'R', valor: 'V', destaque: 'grande' }],
    [bloco.separador(), { tipo: 'separador', caractere: '-' }],
    [bloco.espaco(), { tipo: 'espaco', linhas: 1 }],
    [bloco.item('1', 'D', 'd', 't'), { tipo: 'item', codigo: '1', descricao: 'D', detalhe: 'd', total: 't' }],
    [bloco.gaveta(), { tipo: 'gaveta' }],
  ] as [BlocoCupom, object][])('%j', (feito, esperado) => {
    expect(feito).toEqual(esperado)
  })
})

const loja = {
  nome: 'COMERCIO DE ROUPAS ZELVOR LTDA',
  fantasia: 'ZELVOR',
  documento: '12345678000195',
  endereco: 'RUA DAS FLORES, 100 - CURITIBA/PR',
  telefone: '41999998888',
}

describe('cabecalhoEmpresa', () => {
  it('nome em negrito, CNPJ e fone mascarados, endereço em duas linhas quando não cabe', () => {
    expect(cabecalhoEmpresa(loja, 24)).toEqual([
      bloco.texto('ZELVOR', { alinhamento: 'centro', destaque: true }),
      bloco.texto('CNPJ: 12.345.678/0001-95', { alinhamento: 'centro' }),
      bloco.texto('RUA DAS FLORES, 100', { alinhamento: 'centro' }),
      bloco.texto('CURITIBA/PR', { alinhamento: 'centro' }),
      bloco.texto('Fone: (41) 99999-8888', { alinhamento: 'centro' }),
    ])
  })

  it.each([
    ['123.456.789-01', '4133334444', 'CNPJ: 123.456.789-01', 'Fone: (41) 3333-4444'],
    [' 12.345 ', '+595 21 123', 'CNPJ: 12.345', 'Fone: +595 21 123'],
  ])('documento %j e fone %j', (documento, telefone, linhaDoc, linhaFone) => {
    const blocos = cabecalhoEmpresa({ nome: 'L', fantasia: null, documento, endereco: null, telefone }, 48)
    expect(blocos.slice(1)).toEqual([
      bloco.texto(linhaDoc, { alinhamento: 'centro' }),
      bloco.texto(linhaFone, { alinhamento: 'centro' }),
    ])
  })

  it('sem documento, endereço nem fone só o nome', () => {
    const so = cabecalhoEmpresa({ nome: 'LOJA', fantasia: null, documento: ' ', endereco: null, telefone: null }, 48)
    expect(so).toEqual([bloco.texto('LOJA', { alinhamento: 'centro', destaque: true })])
  })
})

describe('faixaTitulo', () => {
  const aviso = bloco.texto('DOCUMENTO SEM VALOR FISCAL', { alinhamento: 'centro' })
  it.each([
    [{}, [bloco.separador('═'), bloco.titulo('VENDA'), aviso, bloco.separador('═')]],
    [{ semAvisoFiscal: true }, [bloco.separador('═'), bloco.titulo('VENDA'), bloco.separador('═')]],
    [
      { subtitulo: 'Nº 12' },
      [bloco.separador('═'), bloco.titulo('VENDA'), bloco.texto('Nº 12', { alinhamento: 'centro' }), aviso, bloco.separador('═')],
    ],
  ])('opções %j', (opcoes, esperado) => {
    expect(faixaTitulo('VENDA', opcoes)).toEqual(esperado)
  })
})

describe('blocoObservacao', () => {
  it.each([null, '', '   \n \r\n\t'])('%j não gera bloco', (texto) => {
    expect(blocoObservacao(texto)).toEqual([])
  })

  it.each(['PRIMEIRA\n\nSEGUNDA', 'PRIMEIRA\r\n \r\nSEGUNDA\r\n'])('%j: separador, título e duas linhas', (texto) => {
    expect(blocoObservacao(texto)).toEqual([
      bloco.separador('─'),
      bloco.texto('OBSERVAÇÃO', { alinhamento: 'centro' }),
      bloco.texto('PRIMEIRA'),
      bloco.texto('SEGUNDA'),
    ])
  })
})

describe('linhaAssinatura', () => {
  it.each([
    [20, 16],
    [24, 16],
    [30, 22],
    [40, 32],
    [42, 32],
    [48, 32],
  ])('%i colunas: %i sublinhados', (colunas, n) => {
    expect(linhaAssinatura('CLIENTE', colunas)).toEqual([
      bloco.espaco(2),
      bloco.texto('_'.repeat(n), { alinhamento: 'centro' }),
      bloco.texto('CLIENTE', { alinhamento: 'centro' }),
    ])
  })
})

it('linhaQuantidadeItens e rodapeFabricante', () => {
  expect(linhaQuantidadeItens('3', 'R$ 30,00')).toEqual([bloco.separador('─'), bloco.par('Nº Itens: 3', 'R$ 30,00', true)])
  const rodape = rodapeFabricante()
  expect(rodape[0]).toEqual(bloco.texto('ZELVOR RIRIDIRU', { alinhamento: 'centro' }))
  expect(rodape).toHaveLength(2)
  expect(rodape[1]).toMatchObject({ tipo: 'texto', alinhamento: 'centro' })
  const endereco = (rodape[1] as { texto: string }).texto
  expect(endereco).toBe(endereco.toUpperCase())
})

describe('carimbo', () => {
  const em = new Date(2026, 2, 5, 9, 7)
  it.each([
    [{ em }, 'Impresso em 05/03/2026 09:07'],
    [{ em, por: 'MARIA', terminal: null }, 'Impresso em 05/03/2026 09:07 por MARIA'],
    [{ em, por: ' ', terminal: 'CAIXA 2' }, 'Impresso em 05/03/2026 09:07 · Terminal CAIXA 2'],
    [{ em, por: 'MARIA', terminal: '3' }, 'Impresso em 05/03/2026 09:07 por MARIA · Terminal 3'],
    [{ em: '2026-03-05' }, 'Impresso em 05/03/2026 00:00'],
  ])('%j', (carimbo, texto) => {
    expect(textoCarimbo(carimbo)).toBe(texto)
  })

  const gaveta: DocumentoImpressao = { titulo: 'abrir gaveta', blocos: [bloco.gaveta()] }
  it.each([gaveta, { titulo: 'vazio', blocos: [] }])('documento só de gaveta ou vazio volta igual', (doc) => {
    expect(comCarimbo(doc, { em, por: 'MARIA' })).toBe(doc)
  })

  it('um bloco imprimível ganha exatamente um carimbo no fim', () => {
    const doc: DocumentoImpressao = { titulo: 'cupom', blocos: [bloco.gaveta(), bloco.linha('X')] }
    const carimbado = comCarimbo(doc, { em, por: 'MARIA' })
    expect(carimbado.titulo).toBe('cupom')
    expect(carimbado.blocos).toEqual([
      ...doc.blocos,
      bloco.texto('Impresso em 05/03/2026 09:07 por MARIA', { alinhamento: 'centro' }),
    ])
    expect(doc.blocos).toHaveLength(2)
  })
})
