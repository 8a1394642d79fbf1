import { describe, expect, it } from 'vitest'
import { aplicarImpostos, camposParaGravar, classificar, contextoFiscal, totaisDoItem, type Coi, type FontesFiscais } from './impostoItem'

const padrao = { regime_id: 3, csosn: '102', cst_icms: '000', cst_pis: '01', cst_cofins: '01', cst_ipi: '53', aliq_icms: '18', aliq_pis: '1.65', aliq_cofins: '7.6', aliq_ipi: '0', cfop_estadual: '5102', cfop_interestadual: '6102' }
const regra = { ncm: '61091000', regra: { icms_cst: '020', csosn: '101', icms_aliq: '12', icms_reducao: '10', cfop_interno: '5405', cfop_externo: '6405', icms_st_mva: '0', ipi_cst: '50', ipi_aliquota: '5' } }
const coi = (extra: Partial<Coi> = {}): Coi => ({ id: 1, operacao: 'venda', destino_operacao: 'interna', aplicar_coi: true, cfop: '5101', cst_icms: '000', csosn: '500', cst_pis: '49', aliq_pis: '0.65', cst_cofins: 'Origem', aliq_cofins: '3', cst_ipi: '99', aliq_ipi: '2', dados: {}, ...extra })
const fontes = (f: Partial<FontesFiscais>): FontesFiscais => ({ coi: null, regrasNcm: [], excecoesFederais: [], padrao: null, ...f })
const entrada = (extra = {}) => ({ produto_id: 1, ncm: '61091000', quantidade: '1', valor_unitario: '100', valor_final: '100', sub_desconto: '0', ...extra })
const classifica = (f: FontesFiscais, ncm = '61091000') => classificar(contextoFiscal(f, 1), f, ncm)

describe('tax chain', () => {
  it('COI not applying, an NCM rule, no federal exception: ICMS and IPI from the rule, PIS/COFINS defaults', () => {
    const c = classifica(fontes({ coi: coi({ aplicar_coi: false }), regrasNcm: [regra], padrao }))
    expect(c).toMatchObject({ cst_icms: '20', csosn: '101', aliq_icms: '12', aliq_redicms: '10', cfop: '5405', cst_ipi: '50', aliq_ipi: '5', cst_pis: '01', aliq_pis: '1.65', cst_cofins: '01', aliq_cofins: '7.6', defaultvalue: true, origem_icms: 'ncm', origem_federal: 'padrao' })
  })
  it('the last matching NCM rule in id order wins; interstate takes the external CFOP', () => {
    const outra = { ncm: ' 61091000 ', regra: { ...regra.regra, icms_aliq: '7', cfop_externo: '6999' } }
    const f = fontes({ coi: coi({ aplicar_coi: false, destino_operacao: 'interestadual' }), regrasNcm: [regra, outra], padrao })
    expect(classifica(f)).toMatchObject({ aliq_icms: '7', cfop: '6999' })
  })
  it('a federal exception takes PIS/COFINS (first in order), absent members null', () => {
    const f = fontes({ padrao, excecoesFederais: [{ ncm: '61091000', classificacao: { pis: { cst: '06', aliquota: 0 } } }, { ncm: '61091000', classificacao: { pis: { cst: '07' } } }] })
    expect(classifica(f)).toMatchObject({ cst_pis: '06', aliq_pis: '0', cst_cofins: null, aliq_cofins: null, defaultvalue: false, origem_federal: 'ncm', origem_icms: 'padrao' })
  })
  it('an operation other than sale skips NCM rules and exceptions', () => {
    const f = fontes({ coi: coi({ aplicar_coi: false, operacao: 'devolucao' }), regrasNcm: [regra], padrao, excecoesFederais: [{ ncm: '61091000', classificacao: {} }] })
    expect(classifica(f)).toMatchObject({ origem_icms: 'padrao', origem_federal: 'padrao', cst_icms: '00' })
  })
  it.each([1, 2])('regime %i with defaults only: CSOSN, no CST, ICMS and PIS/COFINS rates 0', (regime) => {
    expect(classifica(fontes({ padrao: { ...padrao, regime_id: regime } }))).toMatchObject({ csosn: '102', cst_icms: null, aliq_icms: '0', aliq_pis: '0', aliq_cofins: '0', cfop: '5102' })
  })
  it('COI applying: CST "000" stored as "00", "Origem" ignored, block over COI', () => {
    const c = classifica(fontes({ coi: coi({ dados: { RN: { cst_cofins: '70', aliq_icms: '4', cfop: 'origem', aliq_mva: '40' } } }), regrasNcm: [regra], padrao }))
    expect(c).toMatchObject({ cst_icms: '00', csosn: null, aliq_icms: '4', aliq_redicms: '0', aliq_mva: '40', cfop: '5101', cst_pis: '49', aliq_pis: '0.65', cst_cofins: '70', aliq_cofins: '3', cst_ipi: '99', aliq_ipi: '2', defaultvalue: false, origem_icms: 'coi' })
  })
  it('COI applying under Simples Nacional: the SN block and the COI CSOSN', () => {
    const c = classifica(fontes({ coi: coi({ dados: { SN: { csosn: 'Origem' } } }), padrao: { ...padrao, regime_id: 1 } }))
    expect(c).toMatchObject({ csosn: '500', cst_icms: null, aliq_pis: '0', aliq_cofins: '0' })
  })
  it('no source at all leaves the classification unset but computes totals', () => {
    const t = aplicarImpostos(contextoFiscal(fontes({}), 1), fontes({}), entrada())
    expect(t.cfop).toBeUndefined()
    expect(t.vl_produtos).toBe('100.00')
  })
  it('keeps the product origin on the line', () => {
    expect(aplicarImpostos(contextoFiscal(fontes({}), 1), fontes({}), entrada({ origem_mercadoria: 2 })).origem_mercadoria).toBe(2)
  })
})

describe('line totals', () => {
  it('3 units at 10.00 with 1.00 discount', () => {
    const t = totaisDoItem(entrada({ quantidade: '3', valor_unitario: '10', valor_final: '9', sub_desconto: '1' }), {})
    expect(camposParaGravar(t, null)).toMatchObject({ valor_final: '9.6666667', sub_total: '30', vl_produtos: '29', aliq_desconto: '3.333333', sub_desconto: '1' })
  })
  it.each([
    ['ICMS 18% with 10% reduction', { cst_icms: '00', aliq_icms: '18', aliq_redicms: '10' }, { bc_icms: '90', vl_icms: '16.2' }],
    ['CST 51 keeps the base', { cst_icms: '51', aliq_icms: '18', aliq_redicms: '10' }, { bc_icms: '100', vl_icms: '16.2' }],
    ['PIS/COFINS without ICMS in the base', { aliq_icms: '18', aliq_pis: '1.65', aliq_cofins: '7.6' }, { bc_pis: '82', vl_pis: '1.35', bc_cofins: '82', vl_cofins: '6.23' }],
    ['IPI', { aliq_ipi: '5' }, { bc_ipi: '100', vl_ipi: '5' }],
    ['ST with IPI in the base', { aliq_icms: '18', aliq_ipi: '10', aliq_mva: '40', aliq_icmsufdest: '18' }, { bc_icms_st: '154', vl_icms_st: '9.72' }],
    ['ST may come out negative', { aliq_icms: '18', aliq_mva: '1', aliq_icmsufdest: '7' }, { bc_icms_st: '101', vl_icms_st: '-10.93' }],
  ])('%s', (_n, c, esperado) => {
    expect(camposParaGravar(totaisDoItem(entrada(), c), null)).toMatchObject(esperado)
  })
  it('percentages round half away from zero, never through binary floats', () => {
    expect(camposParaGravar(totaisDoItem(entrada({ valor_unitario: '100.50', valor_final: '100.50' }), { aliq_ipi: '1' }), null).vl_ipi).toBe('1.01')
    expect(camposParaGravar(totaisDoItem(entrada({ valor_unitario: '1.005', valor_final: '1.005' }), {}), null).vl_produtos).toBe('1.01')
  })
  it('freight and other charges join the ICMS base and their rates are over the products', () => {
    const t = camposParaGravar(totaisDoItem(entrada({ sub_frete: '10', sub_outros: '5', custo_unitario: '40.123456789' }), { aliq_icms: '10' }), '1234567')
    expect(t).toMatchObject({ bc_icms: '115', vl_icms: '11.5', aliq_frete: '10', aliq_outras_despesas: '5', custo_unitario: '40.1234568', vl_custo: '40.12', lucro: '59.88', cest: '1234567' })
  })
  it('a quantity of 0 counts as 1', () => {
    expect(totaisDoItem(entrada({ quantidade: '0' }), {}).vl_produtos).toBe('100.00')
  })
})
