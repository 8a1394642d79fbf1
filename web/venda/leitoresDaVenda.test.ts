// The sale rules that read local tables, against the real host and SQLite: first before
// any table exists (the empty answers), then on the seeded tables.
import { beforeAll, describe, expect, it } from 'vitest'
import { usarHostDeTeste } from '../testes/hostDeTeste'
import { carregarSemente, inserir } from '../testes/sementeDaVenda'
import { esquecerBancoAberto, obterBanco } from '../dados/sql'
import { balancaHelper, balancaStore } from './balanca'
import { impostoHelper } from './impostoHelper'
import { impostosDaLinha, preparar } from './impostosDaLinha'
import { itemHelper } from './itemHelper'

usarHostDeTeste()
beforeAll(() => esquecerBancoAberto())

describe('before the first download', () => {
  it('every reader answers its empty result', async () => {
    expect(await balancaHelper.mascara()).toBeNull()
    await balancaStore.garantirCarregada()
    expect(balancaStore.mascara()).toBeNull()
    expect(await impostoHelper.coi(1)).toBeNull()
    expect(await impostoHelper.regrasNcm()).toEqual([])
    expect(await impostoHelper.excecoesFederais()).toEqual([])
    expect(await impostoHelper.padrao(1)).toBeNull()
    expect(await impostoHelper.fiscalDoProduto(1)).toBeNull()
    expect(await itemHelper.custoDaVenda(1)).toEqual({ total_custo: '0', total_lucro: '0' })
  })
})

describe('on the seeded tables', () => {
  beforeAll(carregarSemente)

  it('the scale mask loads and reads a weight label', async () => {
    balancaStore.limpar()
    await balancaStore.garantirCarregada()
    expect(balancaStore.mascara()).toBe('2CCCCCPPPPPX')
    expect(balancaStore.ler('2001230125004')).toEqual({ tipo: 'peso', codigo: '123', quantidade: '1.250' })
    balancaStore.limpar()
    expect(balancaStore.mascara()).toBeNull()
  })

  it('a null mask column reads as empty text; an empty table as no mask', async () => {
    const db = await obterBanco()
    await db.execute('UPDATE parametros_venda SET codigo_balanca = NULL')
    expect(await balancaHelper.mascara()).toBe('')
    await db.execute('DELETE FROM parametros_venda')
    expect(await balancaHelper.mascara()).toBeNull()
  })

  it('the fiscal sources: active rules only, JSON read, company regime', async () => {
    const p = await preparar(1, 1)
    expect(p.ctx).toEqual({ coi: 1, operacao: 'venda', destino_operacao: 'interna', aplicar_coi: false, regime_emissor: 3 })
    expect(p.fontes.regrasNcm.map((r) => r.ncm)).toContain('61091000')
    expect(p.fontes.regrasNcm[0].regra).toMatchObject({ icms_cst: '020' })
    expect(p.fontes.excecoesFederais).toEqual([{ ncm: '04069090', classificacao: { pis: { cst: '06', aliquota: 0 }, cofins: { cst: '06', aliquota: 0 } } }])
    expect(p.fontes.coi?.dados).toEqual({ SN: { csosn: '102' }, RN: { cst_icms: '000', aliq_icms: '18' } })
    expect((await preparar(1, 2)).ctx.regime_emissor).toBe(1)
    expect(await impostoHelper.padrao(99)).toBeNull()
  })

  it.each([
    // NCM rule for ICMS and CFOP, company defaults for PIS and COFINS, cost from the cost row.
    [1, { cfop: '5102', cst_icms: '20', cst_pis: '01', aliq_pis: '1.65', cst_cofins: '01', aliq_cofins: '7.6', custo_unitario: '18.4', vl_custo: '36.8', ncm: '61091000', vl_produtos: '20' }],
    // Federal exception for PIS and COFINS, ST from the NCM rule, CEST carried.
    [2, { cfop: '5405', cst_icms: '60', cst_pis: '06', cst_cofins: '06', aliq_mva: '35', cest: '1702100', custo_unitario: '31.25', ncm: '04069090' }],
  ])('the tax chain of product %i end to end', async (produto, esperado) => {
    const campos = await impostosDaLinha({ coi_id: 1, empresa_id: 1 }, { produto_id: produto, quantidade: '2', valor_unitario: '10', valor_final: '10', sub_desconto: '0' })
    expect(campos).toMatchObject(esperado)
  })

  it('cost totals of a sale are exact sums of the stored texts', async () => {
    const db = await obterBanco()
    await db.execute('DELETE FROM venda_itens')
    await inserir('venda_itens', [
      { hibrido_id: 901, hibrido_venda_id: 77, vl_custo: '0.1', lucro: '1.005' },
      { hibrido_id: 902, hibrido_venda_id: 77, vl_custo: '0.2', lucro: '2' },
      { hibrido_id: 903, hibrido_venda_id: 78, vl_custo: '5', lucro: '5' },
    ])
    expect(await itemHelper.custoDaVenda(77)).toEqual({ total_custo: '0.30', total_lucro: '3.01' })
  })

  it('unreadable line data gives none', () => {
    expect(itemHelper.lerDados({ hibrido_id: 5, dados: '{"a":' })).toBeUndefined()
    expect(itemHelper.lerDados({ hibrido_id: 5, dados: '{"promocao":{"id":3}}' })).toEqual({ promocao: { id: 3 } })
  })
})
