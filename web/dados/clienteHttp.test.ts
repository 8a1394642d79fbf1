import { afterEach, describe, expect, it, vi } from 'vitest'
import { usarSimulador } from '../testes/simuladorDeTeste'
import { clienteHttp, limites, tempoLimitePadrao } from './clienteHttp'

const FORMATO = 'O servidor respondeu num formato inesperado.'
const SEM_CONEXAO = 'Sem conexão com o servidor. Verifique a internet e tente de novo.'

describe('clienteHttp.fetch contra o simulador', () => {
  const sim = usarSimulador()
  afterEach(() => {
    limites.padraoMs = tempoLimitePadrao
    vi.restoreAllMocks()
  })
  const nenhum = { auth: { tipo: 'nenhum' as const } }

  it.each([
    ['2xx JSON objeto', { status: 200, corpo: { a: 1 } }, { error: false, msg: '', statusCode: 200, data: { a: 1 }, typeData: 'object' }],
    ['2xx JSON lista', { status: 201, corpo: [1, 2] }, { error: false, msg: '', statusCode: 201, data: [1, 2], typeData: 'array' }],
    ['204 sem corpo', { status: 204 }, { error: false, msg: '', statusCode: 204, data: {}, typeData: 'object' }],
    ['205 como 204', { status: 205 }, { error: false, msg: '', statusCode: 205, data: {}, typeData: 'object' }],
    ['2xx que não é JSON', { texto: '<html>ok</html>' }, { error: true, msg: FORMATO, statusCode: 200, data: {} }],
    ['2xx vazio', { status: 200, texto: '' }, { error: true, msg: FORMATO, statusCode: 200, data: {} }],
    ['5xx com error', { status: 500, corpo: { error: 'Banco fora do ar', msg: 'x' } }, { error: true, msg: 'Banco fora do ar', statusCode: 500, data: {} }],
    ['4xx com msg', { status: 422, corpo: { msg: 'Caixa já fechado' } }, { error: true, msg: 'Caixa já fechado', statusCode: 422, data: {} }],
    ['4xx sem texto', { status: 403, corpo: {} }, { error: true, msg: 'Erro 403', statusCode: 403, data: {} }],
    ['5xx que não é JSON', { status: 502, texto: 'Bad gateway' }, { error: true, msg: 'Erro 502', statusCode: 502, data: {} }],
  ])('%s', async (_n, injecao, esperado) => {
    sim.controles.injetar({ caminho: '/qualquer', ...injecao })
    expect(await clienteHttp.fetch('/qualquer', nenhum)).toMatchObject(esperado)
  })

  it('tempo esgotado: status 0 e o texto com o limite usado', async () => {
    sim.controles.injetar({ caminho: '/lento', atrasoMs: 1800, corpo: {}, status: 200 })
    const r = await clienteHttp.fetch('/lento', { ...nenhum, timeoutMs: 1000 })
    expect(r).toMatchObject({
      error: true,
      statusCode: 0,
      msg: 'O servidor não respondeu em 1 s. Confira se a operação já não foi registrada antes de tentar de novo.',
    })
  })

  it('o limite padrão vale para quem não dá o seu', async () => {
    limites.padraoMs = 1400
    sim.controles.injetar({ caminho: '/lento', atrasoMs: 2500, status: 200, corpo: {} })
    expect((await clienteHttp.fetch('/lento', nenhum)).msg).toContain('não respondeu em 1 s.')
  })

  it('conexão derrubada e porta fechada: status 0, sem conexão', async () => {
    sim.controles.injetar({ caminho: '/cai', derrubar: true })
    expect(await clienteHttp.fetch('/cai', nenhum)).toMatchObject({ error: true, statusCode: 0, msg: SEM_CONEXAO })
    const fechada = await clienteHttp.fetch('/x', { ...nenhum, baseUrl: 'http://127.0.0.1:1' })
    expect(fechada).toMatchObject({ error: true, statusCode: 0, msg: SEM_CONEXAO })
  })

  it('fetchRaw passa adiante a resposta de erro e a falha de transporte', async () => {
    sim.controles.injetar({ caminho: '/e', status: 418, corpo: { error: 'chá' } })
    const r = await clienteHttp.fetchRaw('/e', nenhum)
    expect(r.status).toBe(418)
    sim.controles.injetar({ caminho: '/cai', derrubar: true })
    await expect(clienteHttp.fetchRaw('/cai', nenhum)).rejects.toThrow('fetch failed')
  })

  it('tipo de conteúdo: fetch sempre JSON, fetchRaw só com corpo JSON, formulário nunca', async () => {
    await clienteHttp.fetch('/ct1', nenhum)
    await clienteHttp.fetchRaw('/ct2', nenhum)
    await clienteHttp.fetchRaw('/ct3', { ...nenhum, method: 'POST', body: { a: 1 } })
    const form = new FormData()
    form.append('file', new Blob(['abc']), 'a.txt')
    await clienteHttp.fetch('/ct4', { ...nenhum, method: 'POST', body: form })
    const ct = (c: string) => sim.diario.de(c)[0].cabecalhos['content-type']
    expect(ct('/ct1')).toBe('application/json')
    expect(ct('/ct2')).toBeUndefined()
    expect(ct('/ct3')).toBe('application/json')
    expect(String(ct('/ct4'))).toMatch(/^multipart\/form-data; boundary=/)
    expect(sim.diario.de('/ct3')[0].corpo).toBe('{"a":1}')
  })

  it('cabeçalhos do chamador substituem os da autenticação, sem olhar a caixa', async () => {
    await clienteHttp.fetch('/h', {
      auth: { tipo: 'bearer', token: 'do-tipo' },
      headers: { authorization: 'Bearer do-chamador', 'Content-Type': 'text/plain' },
      params: { a: 'ç', b: 2 },
    })
    const e = sim.diario.de('/h')[0]
    expect(e.cabecalhos.authorization).toBe('Bearer do-chamador')
    expect(e.cabecalhos['content-type']).toBe('text/plain')
    expect(e.caminho).toBe('/h?a=%C3%A7&b=2')
  })

  it('sem tipo de autenticação a chamada falha antes de sair', async () => {
    await expect(clienteHttp.fetch('/sem-auth', {} as never)).rejects.toThrow('Requisição sem tipo de autenticação')
    expect(sim.diario.de('/sem-auth')).toHaveLength(0)
  })

  it('só as falhas vão ao log, com o UUID do caminho encurtado', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {})
    sim.controles.injetar({ caminho: '/ok', status: 200, corpo: {} })
    await clienteHttp.fetch('/ok', nenhum)
    expect(log).not.toHaveBeenCalled()
    const token = 'd20f612f-6360-4dee-ae9d-930c95dc4697'
    sim.controles.injetar({ status: 500, corpo: { error: 'quebrou' } })
    await clienteHttp.fetch(`/general/pdv/${token}/download`, nenhum)
    const linha = String(log.mock.calls[0][0])
    expect(linha).toContain('[requisicao]')
    expect(linha).toContain('| GET /general/pdv/d20f612f…/download | 500 — quebrou')
    expect(linha).not.toContain(token)
  })
})
