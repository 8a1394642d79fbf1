// Which store a sale's receipt prints: the one its record names, else this terminal's
// (a record whose company has no name, only blanks, or no company at all).
import { describe, expect, it } from 'vitest'
import type { DadosLoja } from '../documento'
import { vendaCompleta } from '../testes/vendaDeTeste'
import { lojaDaVenda } from './useImprimirVenda'

const local: DadosLoja = { nome: 'LOJA DO TERMINAL', fantasia: 'TERMINAL', documento: '11222333000181', endereco: 'RUA B, 5', telefone: null }

describe('lojaDaVenda', () => {
  it.each([
    ['sem empresa no registro', undefined],
    ['empresa sem nome', { empresa: '', nomeresumido: '', fantasia: 'SÓ FANTASIA', cnpj: '12345678000195' }],
    ['nome só de brancos', { empresa: '   ', nomeresumido: ' ', cnpj: '12345678000195' }],
    ['empresa nula', null],
  ])('%s: a loja do terminal', (_n, empresa) => {
    const venda = { ...vendaCompleta(), empresa } as ReturnType<typeof vendaCompleta>
    let lidas = 0
    expect(lojaDaVenda(venda, () => (lidas++, local))).toEqual(local)
    expect(lidas).toBe(1)
  })

  it.each([
    ['razão social', { empresa: 'LOJA MATRIZ LTDA', nomeresumido: 'MATRIZ', cnpj: '12345678000195' }, 'LOJA MATRIZ LTDA'],
    ['só o nome resumido', { empresa: ' ', nomeresumido: 'MATRIZ' }, 'MATRIZ'],
  ])('com %s: a loja do registro, sem ler a do terminal', (_n, empresa, nome) => {
    const venda = { ...vendaCompleta(), empresa } as ReturnType<typeof vendaCompleta>
    const loja = lojaDaVenda(venda, () => {
      throw new Error('a loja do terminal não devia ser lida')
    })
    expect(loja.nome).toBe(nome)
  })
})
