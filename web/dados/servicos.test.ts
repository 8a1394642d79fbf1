import { beforeAll, describe, expect, it } from 'vitest'
import { erpAuth } from '../seguranca/erpAuth'
import { usarHostDeTeste } from '../testes/hostDeTeste'
import { usarSimulador } from '../testes/simuladorDeTeste'
import { anexo, nomeDoArquivoBaixado } from './anexo'
import { baixarPdf } from './baixarPdf'
import { catalogoApi } from './catalogoApi'
import { clienteErp } from './clienteErp'
import { criarCrudService } from './crudService'
import { deduplicar, limparDeduplicacao } from './deduplicar'
import { listasCurtas } from './listasCurtas'

describe('serviços sobre o cliente do back-office', () => {
  usarHostDeTeste()
  const sim = usarSimulador()
  beforeAll(async () => {
    // the installation sign-in fills the token cache without a session
    await erpAuth.autenticarInstalacao('demo@zelvor.dev', 'demo1234')
  })

  it('clienteErp: 2xx não JSON dá status 0 com o texto do leitor; erro HTTP dá o status', async () => {
    sim.controles.injetar({ caminho: '/a', texto: 'não é json' })
    const r = await clienteErp.get('/a')
    expect(r).toMatchObject({ error: true, statusCode: 0 })
    expect(r.msg).toMatch(/JSON/)
    sim.controles.injetar({ caminho: '/b', status: 400, corpo: { msg: 'Filtro inválido' } })
    expect(await clienteErp.post('/b', { a: 1 })).toMatchObject({ error: true, statusCode: 400, msg: 'Filtro inválido' })
    sim.controles.injetar({ caminho: '/c', status: 204 })
    expect(await clienteErp.delete('/c')).toMatchObject({ error: false, statusCode: 204, data: {} })
    sim.controles.injetar({ caminho: '/d', derrubar: true })
    expect(await clienteErp.put('/d', {})).toMatchObject({ error: true, statusCode: 0, msg: 'fetch failed' })
    expect(sim.diario.de('/a')[0].cabecalhos['content-type']).toBeUndefined()
    expect(sim.diario.de('/b')[0].cabecalhos['content-type']).toBe('application/json')
  })

  it('listasCurtas: um pedido, lista vazia para o nome não respondido, nada sem nomes', async () => {
    sim.controles.injetar({ caminho: '/general/short-list', status: 200, corpo: { formas: [{ id: 1 }], cores: 'x' } })
    expect(await listasCurtas.obter(['formas', 'cores', 'marcas'])).toEqual({ formas: [{ id: 1 }], cores: [], marcas: [] })
    expect(JSON.parse(sim.diario.de('/general/short-list')[0].corpo)).toEqual({ get: ['formas', 'cores', 'marcas'] })
    expect(await listasCurtas.obter([])).toEqual({})
    expect(sim.diario.de('/general/short-list')).toHaveLength(1)
    sim.controles.injetar({ caminho: '/general/short-list', status: 500, corpo: {} })
    await expect(listasCurtas.obter(['formas'])).rejects.toThrow('Erro 500')
  })

  it('criarCrudService: listar por POST ou GET, inativar com o motivo em uma linha, auditoria', async () => {
    const porPut = criarCrudService({
      lista: '/lista',
      porId: (id) => `/registro/${id}`,
      inativar: (id) => `/registro/${id}/inactive`,
      auditoria: (id) => `/registro/${id}/log`,
      headers: { extra: 'sim' },
    })
    sim.controles.injetar({ caminho: '/lista', status: 200, corpo: [{ id: 1 }] })
    expect(await porPut.listar({ pagina: 1 })).toEqual([{ id: 1 }])
    const [lista] = sim.diario.de('/lista', 'POST')
    expect(lista.cabecalhos.extra).toBe('sim')
    sim.controles.injetar({ caminho: '/registro/7/inactive', status: 204 })
    await porPut.inativar(7, 'Cadastro em dobro\nver ☃ ação')
    const [put] = sim.diario.de('/registro/7/inactive', 'PUT')
    expect(Buffer.from(String(put.cabecalhos.motivo), 'latin1').toString('latin1')).toBe('Cadastro em dobro ver ação')
    expect(put.cabecalhos.extra).toBeUndefined()
    sim.controles.injetar({ caminho: '/registro/7/log', status: 200, corpo: null })
    expect(await porPut.auditoria!(7)).toEqual([])

    const porGet = criarCrudService({ lista: '/lista', listaPorGet: true, porId: (id) => `/registro/${id}` })
    sim.controles.injetar({ caminho: '/lista', status: 200, corpo: [] })
    await porGet.listar({ ignorado: true })
    expect(sim.diario.de('/lista', 'GET')[0].corpo).toBe('')
    sim.controles.injetar({ caminho: '/registro/8', status: 409, corpo: { error: 'Em uso' } })
    await expect(porGet.inativar(8, 'x')).rejects.toThrow('Em uso')
    expect(sim.diario.de('/registro/8', 'DELETE')).toHaveLength(1)
    expect(porGet.auditoria).toBeUndefined()
  })

  it('baixarPdf: endereço do documento, ou o texto do erro, ou o texto padrão', async () => {
    sim.controles.injetar({ caminho: '/pdf', texto: '%PDF-1.4 x', tipo: 'application/pdf' })
    const url = await baixarPdf('/pdf', { 'kind-report': 'pdf' })
    expect(url).toMatch(/^blob:/)
    expect(sim.diario.de('/pdf', 'GET')[0].cabecalhos['kind-report']).toBe('pdf')
    sim.controles.injetar({ caminho: '/pdf', status: 500, texto: 'modelo inexistente' })
    await expect(baixarPdf('/pdf', {}, { id: 1 })).rejects.toThrow('modelo inexistente')
    expect(sim.diario.de('/pdf', 'POST')).toHaveLength(1)
    sim.controles.injetar({ caminho: '/pdf', status: 500, texto: '' })
    await expect(baixarPdf('/pdf', {})).rejects.toThrow('Não foi possível gerar o documento.')
  })

  it('anexo: envio do formulário com o token e baixa por endereço completo sem autenticação', async () => {
    sim.controles.injetar({ caminho: '/file/upload', status: 200, corpo: { id: 55 } })
    const arquivo = new File(['png'], 'foto.png', { type: 'image/png' })
    expect(await anexo.imagem(arquivo)).toEqual({ id: 55 })
    const [up] = sim.diario.de('/file/upload')
    expect(up.cabecalhos.bucketaws).toBe('images')
    expect(up.cabecalhos['file-name']).toBe('foto.png')
    expect(String(up.cabecalhos.authorization)).toMatch(/^Bearer /)
    sim.controles.injetar({ caminho: '/img/foto.png', texto: 'bytes', tipo: 'image/png' })
    const baixado = await anexo.baixar(sim.url + '/img/foto.png?v=2')
    expect([baixado.name, baixado.type, await baixado.text()]).toEqual(['foto.png', 'image/png', 'bytes'])
    expect(sim.diario.de('/img/foto.png')[0].cabecalhos.authorization).toBeUndefined()
    sim.controles.injetar({ caminho: '/img/x', status: 404, corpo: { error: 'Sumiu' } })
    await expect(anexo.baixar(sim.url + '/img/x')).rejects.toThrow('Sumiu')
  })

  it.each([
    ['https://cdn.exemplo.com/p/foto.webp?x=1', 'foto.webp'],
    ['https://cdn.exemplo.com/p/', 'imagem.jpg'],
    ['https://cdn.exemplo/p.png/', 'imagem.jpg'],
    ['https://cdn/', 'imagem.jpg'],
  ])('nome do arquivo baixado de %s', (url, nome) => {
    expect(nomeDoArquivoBaixado(url)).toBe(nome)
  })

  it('deduplicar: mesma chave partilha o pedido; ao terminar, ou falhar, a chave sai', async () => {
    let chamadas = 0
    let soltar!: (v: number) => void
    const fn = () => (chamadas++, new Promise<number>((ok) => (soltar = ok)))
    const a = deduplicar('k', fn)
    const b = deduplicar('k', fn)
    expect(b).toBe(a)
    soltar(7)
    expect(await Promise.all([a, b])).toEqual([7, 7])
    expect(chamadas).toBe(1)
    await expect(deduplicar('k', () => Promise.reject(new Error('falhou')))).rejects.toThrow('falhou')
    expect(await deduplicar('k', async () => 8)).toBe(8)
    const presa = deduplicar('z', () => new Promise<number>(() => {}))
    limparDeduplicacao()
    expect(deduplicar('z', async () => 9)).not.toBe(presa)
  })

  it('catálogo: caminhos exatos, barra final mantida, código de vale codificado', () => {
    expect(catalogoApi.FINANCE.CASHIER_SANGRIA(3, 9)).toBe('/finance/cashier/checkout/3/sangria/9')
    expect(catalogoApi.PIPELINE.CHECK_LIST_ITEM('a', 'b', 'c')).toBe('/sales/pipeline/a/check-list/b/c')
    expect(catalogoApi.FINANCE.VOUCHER_CREDIT_BY_CODE('VC 1/2')).toBe('/finance/voucher-credit/VC%201%2F2')
    expect(catalogoApi.RELATIONSHIP.PERSON_LEAD_BY_ID(5)).toBe('/sales/pipeline/person/lead/5')
    expect([catalogoApi.FINANCE.BILL_CREDIT_PAY, catalogoApi.SALES.CONDITIONAL_LIST, catalogoApi.INVENTORY.PRODUCT_LIST_DESKTOP]).toEqual([
      '/finance/bill/credit/pay/',
      '/sales/conditional/list/',
      '/inventory/product/list/',
    ])
    expect(Object.keys(catalogoApi)).toHaveLength(25)
    expect(Object.values(catalogoApi).reduce<number>((n, g) => n + Object.keys(g).length, 0)).toBe(123)
  })
})
