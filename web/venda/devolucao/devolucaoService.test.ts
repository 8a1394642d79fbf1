// The returns service against the simulator: finding a sale by number, coupon code,
// fiscal note and id (and the several-sales answers), a sale uploaded by a terminal,
// recording a return with its voucher, the list, the detail, the discovery, the term
// read from the local database, and the sale view of the same book.
import { beforeAll, describe, expect, it } from 'vitest'
import { obterBanco } from '../../dados/sql'
import { erpAuth } from '../../seguranca/erpAuth'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { prepararLoja } from '../../testes/lojaDeTeste'
import { usarSimulador } from '../../testes/simuladorDeTeste'
import { vendaConsultaService } from '../consulta/vendaConsultaService'
import { codigoDaVenda } from '../../impressao/cupons/venda'
import { vendaDeOrigem } from './cupomDevolucao'
import { devolucaoService } from './devolucaoService'
import { parametrosDevolucaoHelper } from './parametrosDevolucaoHelper'
import { ehVarias, type VendaDevolvivel } from './regrasDevolucao'

usarHostDeTeste()
const sim = usarSimulador()
const sql = async (q: string, p: unknown[] = []) => (await obterBanco()).execute(q, p)

beforeAll(async () => {
  await prepararLoja()
  await erpAuth.autenticarInstalacao('demo@zelvor.dev', 'demo1234')
})

/** A saved sale as a terminal's upload leaves it with the back office. */
function enviarVenda(uuid: string, documento: number, itens: object[], serieId = 1) {
  const diario = sim.diario as unknown as { aceitarDocumento(r: object): void }
  diario.aceitarDocumento({
    token: 't',
    pdv_id: 1,
    tipo: 'venda',
    identidade: `venda:${uuid}`,
    usuario_id: 1,
    documento: { pdv_uuid: uuid, status: 'salva', documento, serie_id: serieId, modelo_documento_id: 3, empresa_id: 1, cliente_id: 1, vendedor_id: 101, data_emissao: '2026-12-16 10:15:00', itens },
  })
}

describe('itensDaVenda', () => {
  it('a number shared by two series answers both sales; each one is then found by its coupon code', async () => {
    const r = await devolucaoService.itensDaVenda(' 120 ', { tipo: 'documento' })
    expect(ehVarias(r)).toBe(true)
    if (!ehVarias(r)) return
    expect(r.vendas.map((v) => [v.venda_id, v.codigo])).toEqual([
      [501, '00100120'],
      [502, '00200120'],
    ])
    expect(sim.diario.de('/sales/devolution/120/itens').at(-1)?.cabecalhos['tipo-codigo']).toBe('documento')
    const uma = (await devolucaoService.itensDaVenda('00200120')) as VendaDevolvivel
    expect([uma.venda_id, uma.cli_nome, uma.n_empresa_venda]).toEqual([502, 'ANA PAULA OLIVEIRA', 'Zelvor Bairro'])
  })

  it('a fiscal note is searched with the fiscal header; an unknown code fails with the server text', async () => {
    const r = (await devolucaoService.itensDaVenda('4567', { fiscal: true, tipo: 'documento' })) as VendaDevolvivel
    expect(r.venda_id).toBe(503)
    expect(sim.diario.de('/sales/devolution/4567/itens').at(-1)?.cabecalhos['tipo-fiscal']).toBe('fiscal')
    await expect(devolucaoService.itensDaVenda('4567', { tipo: 'documento' })).rejects.toThrow('Venda não encontrada.')
  })

  it("a returnable sale's lines carry their codes, what was sold and returned, and what is left", async () => {
    const r = (await devolucaoService.itensDaVendaPorId(500)) as VendaDevolvivel
    expect(r.itens.map((i) => [i.venda_item_id, i.quantidade, i.ja_devolvido, i.disponivel, i.valor_vendido])).toEqual([
      [5001, '2', '2', '0', '45.25'],
      [5002, '2', '2', '0', '30.00'],
    ])
    const v = (await devolucaoService.itensDaVendaPorId(501)) as VendaDevolvivel
    expect(v.itens[0]).toMatchObject({ gtin: '7891234567895', gtin_grade: '7891234500014', grade: 'Azul / M', n_marca: 'Casa Aurora', disponivel: '2' })
  })

  it('itensDaVendaPorId takes the code of the one with that id when the id names several; several again is null', async () => {
    const varias = { error: false, msg: '', data: { multiplas: true, vendas: [{ venda_id: 9, codigo: '00300009' }, { venda_id: 502, codigo: '00200120' }] } }
    sim.controles.injetar({ caminho: '/sales/devolution/502/itens', status: 200, corpo: varias })
    const r = await devolucaoService.itensDaVendaPorId(502)
    expect(r?.venda_id).toBe(502)
    expect(sim.diario.de('/sales/devolution/00200120/itens')).toHaveLength(1)

    sim.controles.injetar({ caminho: '/sales/devolution/502/itens', status: 200, corpo: varias })
    sim.controles.injetar({ caminho: '/sales/devolution/00200120/itens', status: 200, corpo: varias })
    expect(await devolucaoService.itensDaVendaPorId(502)).toBeNull()
    sim.controles.injetar({ caminho: '/sales/devolution/777/itens', status: 200, corpo: varias })
    expect(await devolucaoService.itensDaVendaPorId(777)).toBeNull()
  })
})

describe('criar', () => {
  it("a sale uploaded by the terminal is found by its coupon code, returned in part, and the voucher is the customer's", async () => {
    enviarVenda('u-1', 41, [
      { sequencia: 1, produto_id: 3, descricao: 'Caneca esmaltada', quantidade: '3', valor_unitario: '24.90', vl_produtos: '74.70' },
      { sequencia: 2, produto_id: 1, grade_id: 51, descricao: 'Camiseta básica', quantidade: '1', valor_unitario: '39.90', vl_produtos: '39.90' },
    ])
    const venda = (await devolucaoService.itensDaVenda('00100041', { tipo: 'documento' })) as VendaDevolvivel
    expect(venda.venda_id).toBe(2001)
    const [caneca, camiseta] = venda.itens
    const { id } = await devolucaoService.criar({ venda_id: 2001, empresa_id: 1, obs: 'defeito', itens: [{ venda_item_id: caneca.venda_item_id, quantidade: '2' }, { venda_item_id: camiseta.venda_item_id, quantidade: '1' }] })
    expect(id).toBeGreaterThan(8)
    const d = await devolucaoService.getDetail(id!)
    expect(d).toMatchObject({ venda_id: 2001, total_devolucao: '89.70', n_documento_venda: 41, serie_venda: 1, n_operador: 'Demo', empresa: { nomeresumido: 'Zelvor Centro' } })
    expect(d?.vale).toMatchObject({ valor: '89.70', status: 'P', pessoa_id: 1, devolucao_id: id })
    const depois = (await devolucaoService.itensDaVendaPorId(2001)) as VendaDevolvivel
    expect(depois.itens.map((i) => i.disponivel)).toEqual(['1', '0'])
  })

  it("on a terminal whose series id is not its text, the receipt's code finds the sale and the return names it by the same code", async () => {
    // A terminal registered after the seeded one: its DAV series is the back office's
    // series 14, numbered "2" within the company.
    sim.dados.linhas.serie_fiscal.push({ id: 14, pdv_id: 2, empresa_id: 1, modelo_documento_id: 3, serie: '2', documento: 0, ativo: true })
    enviarVenda('u-s', 43, [{ sequencia: 1, produto_id: 3, descricao: 'Caneca esmaltada', quantidade: '1', valor_unitario: '24.90', vl_produtos: '24.90' }], 14)
    const codigo = codigoDaVenda(14, 43)
    const venda = (await devolucaoService.itensDaVenda(codigo, { tipo: 'documento' })) as VendaDevolvivel
    expect([venda.venda_id, venda.codigo]).toEqual([2001, codigo])
    await expect(devolucaoService.itensDaVenda(codigoDaVenda(2, 43), { tipo: 'documento' })).rejects.toThrow('Venda não encontrada.')
    const { id } = await devolucaoService.criar({ venda_id: 2001, itens: [{ venda_item_id: venda.itens[0].venda_item_id, quantidade: '1' }] })
    expect(vendaDeOrigem((await devolucaoService.getDetail(id!))!)).toBe(codigo)
  })

  it('more than what is left is refused with the server text and records nothing', async () => {
    enviarVenda('u-2', 42, [{ sequencia: 1, produto_id: 3, descricao: 'Caneca esmaltada', quantidade: '1', valor_unitario: '24.90', vl_produtos: '24.90' }])
    const venda = (await devolucaoService.itensDaVendaPorId(2001)) as VendaDevolvivel
    await expect(devolucaoService.criar({ venda_id: 2001, itens: [{ venda_item_id: venda.itens[0].venda_item_id, quantidade: '2' }] })).rejects.toThrow('Quantidade acima do disponível')
    expect(await devolucaoService.crud.listar({ id: 9, length: 75 })).toEqual([])
  })
})

describe('lists and detail', () => {
  it('the list with an ID ignores every other filter; filters and the issue range otherwise apply', async () => {
    expect((await devolucaoService.crud.listar({ id: 7, length: 75, n_cliente: 'ninguém', emissao_inicial: '2030-01-01' })).map((l) => l.id)).toEqual([7])
    const todas = await devolucaoService.crud.listar({ length: 75, ativo: true })
    expect(todas.map((l) => l.id)).toEqual([8, 7])
    expect((await devolucaoService.crud.listar({ length: 75, ativo: true, n_cliente: 'lúcia' })).map((l) => l.id)).toEqual([7])
    expect((await devolucaoService.crud.listar({ length: 75, ativo: true, emissao_inicial: '2026-03-02', emissao_final: '2026-03-02' })).map((l) => l.id)).toEqual([7])
    expect(todas.find((l) => l.id === 7)).toMatchObject({ credito_id: 42, vale_valor: '150.50', total_devolucao: '150.50', n_empresa_venda: 'Zelvor Centro' })
  })

  it('the detail of a return made in another store names both companies; a missing one fails', async () => {
    const d = await devolucaoService.getDetail(8)
    expect(d).toMatchObject({ empresa_venda_id: 2, empresa_devolucao_id: 1, n_unidade_venda: 'Zelvor Bairro', vale: null })
    await expect(devolucaoService.getDetail(999)).rejects.toThrow('Devolução não encontrada.')
  })

  it('the PDFs: one return with its kind, the list with the body', async () => {
    expect(await devolucaoService.pdf(7, 'cupom')).toMatch(/^blob:/)
    expect(sim.diario.de('/sales/devolution/7/pdf').at(-1)?.cabecalhos['kind-report']).toBe('cupom')
    expect(await devolucaoService.pdfDaListagem({ length: 75 })).toMatch(/^blob:/)
    expect(sim.diario.de('/sales/devolution/list').at(-1)?.cabecalhos['kind-report']).toBe('pdf')
  })

  it('discovery by date, customer, name, product and store', async () => {
    const ids = async (f: Parameters<typeof devolucaoService.descobrirVenda>[0]) => (await devolucaoService.descobrirVenda(f)).map((v) => v.venda_id)
    expect(await ids({ data_emissao_inicial: '2026-02-01', data_emissao_final: '2026-02-28' })).toEqual([500])
    expect(await ids({ data_emissao_inicial: '2020-01-01', cliente_id: 9 })).toEqual([501, 500])
    expect(await ids({ data_emissao_inicial: '2020-01-01', nome_cliente: 'ana paula' })).toEqual([502])
    expect(await ids({ data_emissao_inicial: '2020-01-01', produto_descricao: 'queijo' })).toEqual([502])
    expect(await ids({ data_emissao_inicial: '2020-01-01', produto_id: 3, empresas: [1] })).toEqual([501, 503, 500])
    await expect(devolucaoService.descobrirVenda({} as never)).rejects.toThrow('Informe a data de emissão inicial.')
  })
})

describe('the return term and the sale view', () => {
  it("the company's term; none when not positive, and none without the table", async () => {
    expect(await parametrosDevolucaoHelper.diasMaximo()).toBe(30)
    await sql('UPDATE parametros_devolucao SET dias_maximodevolucao = 0')
    expect(await devolucaoService.diasMaximoDevolucao()).toBeNull()
    await sql('UPDATE parametros_devolucao SET dias_maximodevolucao = 30')
    await sql('ALTER TABLE parametros_devolucao RENAME TO parametros_devolucao_guardada')
    try {
      expect(await parametrosDevolucaoHelper.diasMaximo()).toBeNull()
    } finally {
      await sql('ALTER TABLE parametros_devolucao_guardada RENAME TO parametros_devolucao')
    }
  })

  it('the view of a quote carries its generated sales; an NF-e PDF is asked with its model; a missing sale fails', async () => {
    const q = await vendaConsultaService.getOrderViewData(504)
    expect(q).toMatchObject({ n_modelo_documento_abreviado: 'ORC', vendas_geradas: [{ id: 501, documento: 120 }] })
    expect(sim.diario.de('/sales/order/504/pdf').at(-1)?.cabecalhos).toMatchObject({ 'kind-report': 'json', modelo: 'padrao' })
    expect(await vendaConsultaService.getOrderPdf(503, 'danfe')).toMatch(/^blob:/)
    expect(sim.diario.de('/sales/order/503/pdf').at(-1)?.cabecalhos).toMatchObject({ 'kind-report': 'pdf', modelo: 'danfe' })
    expect((await vendaConsultaService.getOrderItems(501)).length).toBe(3)
    await expect(vendaConsultaService.getOrderViewData(9999)).rejects.toThrow('Venda não encontrada.')
  })
})
