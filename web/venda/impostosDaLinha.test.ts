// The fiscal sources of the line taxes are read once per operation code and company, and
// read again after a confirmed download drops them; a line that carries its product's
// fiscal data and cost is taxed without reading them again.
import { beforeAll, describe, expect, it } from 'vitest'
import { esquecerBancoAberto, obterBanco } from '../dados/sql'
import { lojasRecarregadas } from '../dados/sync/download'
import { usarHostDeTeste } from '../testes/hostDeTeste'
import { prepararLoja } from '../testes/lojaDeTeste'
import { impostosDaLinha } from './impostosDaLinha'

usarHostDeTeste()
const sql = async (q: string) => (await obterBanco()).execute(q, [])
const venda = { coi_id: 1, empresa_id: 1 }
const linha = { produto_id: 1, quantidade: '1', valor_unitario: '100', valor_final: '100' }

beforeAll(async () => {
  esquecerBancoAberto()
  await prepararLoja()
})

describe('fiscal sources', () => {
  it("a change to the company's fiscal defaults shows only after the download reloads the stores", async () => {
    // an NCM without a rule of its own takes the company's defaults
    const semRegra = { ...linha, ncm: '99999999', origem_mercadoria: 0, cest: null, custo_unitario: '10' }
    const antes = await impostosDaLinha(venda, semRegra)
    expect(antes.cfop).toBe('5102')
    await sql("UPDATE parametros_fiscal SET cfop_estadual = '5405'")
    expect((await impostosDaLinha(venda, semRegra)).cfop).toBe('5102')
    for (const recarregar of lojasRecarregadas) await recarregar()
    expect((await impostosDaLinha(venda, semRegra)).cfop).toBe('5405')
  })

  it("a line's own fiscal data and cost are used as they came with it", async () => {
    const lida = await impostosDaLinha(venda, linha)
    const trazida = await impostosDaLinha(venda, { ...linha, ncm: '04069090', origem_mercadoria: 2, cest: '1702100', custo_unitario: '40' })
    expect([lida.ncm, trazida.ncm, trazida.cest, trazida.custo_unitario]).toEqual(['61091000', '04069090', '1702100', '40'])
  })
})
