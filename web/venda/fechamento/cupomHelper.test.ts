// The names a closed sale's receipt prints, from the seeded local tables through the
// real host: the customer's main phone and delivery address, the term, the series'
// model and each line's size and colour; missing pieces leave only their fields empty.
import { beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { esquecerBancoAberto, obterBanco } from '../../dados/sql'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { limparTabelas, prepararLoja } from '../../testes/lojaDeTeste'
import { cupomHelper } from './cupomHelper'

usarHostDeTeste()
const sql = async (q: string, p: unknown[] = []) => (await obterBanco()).execute(q, p)

beforeAll(async () => {
  esquecerBancoAberto()
  await prepararLoja()
  await sql('CREATE TABLE IF NOT EXISTS prazo_pagamento (id INTEGER PRIMARY KEY, descricao TEXT)')
  await sql("INSERT OR REPLACE INTO prazo_pagamento (id, descricao) VALUES (5, 'Crediário 30/60')")
  await sql("INSERT OR REPLACE INTO serie_fiscal (id, pdv_id, empresa_id, modelo_documento_id, serie, documento, ativo) VALUES (900, 1, 1, 3, '7', 10, 1)")
})
beforeEach(async () => {
  await limparTabelas('vendas', 'venda_itens')
})

const venda = (campos: Record<string, unknown>) => {
  const nomes = Object.keys(campos)
  return sql(`INSERT INTO vendas (hibrido_id, status, ${nomes.join(', ')}) VALUES (1, 'andamento', ${nomes.map((_, i) => `$${i + 1}`).join(', ')})`, Object.values(campos))
}

describe('cupomHelper', () => {
  it('the customer with the main phone first and the delivery address, the seller, the term and the series', async () => {
    await venda({ cliente_id: 13, vendedor_id: 101, prazo_id: 5, cliente_endereco_id: 1, serie_id: 900 })
    expect(await cupomHelper.nomes(1)).toEqual({
      clienteNome: 'MARIA DA SILVA SANTOS', clienteDocumento: expect.any(String), clienteTelefone: '11987654321', vendedorNome: 'DEMO VENDEDOR',
      prazo: 'Crediário 30/60', clienteEndereco: { endereco: 'AVENIDA PAULISTA', numero: '1578', bairro: 'BELA VISTA', cidade: 'SÃO PAULO', uf: 'SP' },
      serie: '7', modeloAbreviado: 'DAV', modeloDocumentoId: 3,
    })
  })

  it('a sale without series, term, address or phone: those fields stay empty', async () => {
    await venda({ cliente_id: 9 })
    expect(await cupomHelper.nomes(1)).toMatchObject({ clienteNome: 'LUCIA FERREIRA', clienteTelefone: null, prazo: null, clienteEndereco: null, serie: null, modeloDocumentoId: null })
  })

  it('a table not yet downloaded empties only its own field', async () => {
    await venda({ cliente_id: 13, prazo_id: 5 })
    await sql('ALTER TABLE pessoas_fone RENAME TO pessoas_fone_fora')
    try {
      expect(await cupomHelper.nomes(1)).toMatchObject({ clienteNome: 'MARIA DA SILVA SANTOS', clienteTelefone: null, prazo: 'Crediário 30/60' })
    } finally {
      await sql('ALTER TABLE pessoas_fone_fora RENAME TO pessoas_fone')
    }
  })

  it('sizes and colours by line', async () => {
    await venda({ cliente_id: 1 })
    await sql("INSERT INTO venda_itens (hibrido_id, hibrido_venda_id, produto_id, grade_id, quantidade) VALUES (10, 1, 1, 51, '1'), (11, 1, 1, 52, '1'), (12, 1, 200, NULL, '1')")
    expect(await cupomHelper.gradesDosItens(1)).toEqual({ '10': { tam: 'Azul', cor: 'M' }, '11': { tam: 'Preto', cor: expect.any(String) } })
  })
})
