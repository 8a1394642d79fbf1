import { describe, expect, it } from 'vitest'
import { caminhoPdv, contextoRequisicao, encurtarUuids, textoParaCabecalho } from './caminhos'
import { dadosOuErro, mensagemDeErro, respostaApi, textoDoTransporte } from './respostaApi'

const TEMPO_15 = 'O servidor não respondeu em 15 s. Confira se a operação já não foi registrada antes de tentar de novo.'
const SEM_CONEXAO = 'Sem conexão com o servidor. Verifique a internet e tente de novo.'

describe('mensagemDeErro', () => {
  it.each([
    ['error e msg: vale o error', 500, JSON.stringify({ error: 'Falha interna', msg: 'outra' }), 'Falha interna'],
    ['só msg', 422, JSON.stringify({ msg: 'CPF inválido' }), 'CPF inválido'],
    ['error booleano com msg', 409, JSON.stringify({ error: true, msg: 'Já existe' }), 'Já existe'],
    ['objeto vazio', 400, '{}', 'Erro 400'],
    ['corpo que não é JSON', 502, '<html>Bad gateway</html>', 'Erro 502'],
    ['corpo vazio', 503, '', 'Erro 503'],
    ['JSON nulo', 404, 'null', 'Erro 404'],
  ])('%s', async (_n, status, corpo, esperado) => {
    const r = new Response(corpo, { status })
    expect(await mensagemDeErro(r)).toBe(esperado)
    // read from a copy: the caller can still read the body
    expect(await r.text()).toBe(corpo)
  })
})

describe('dadosOuErro e respostaApi', () => {
  it('devolve os dados ou falha com o texto, ou "Erro <status>"', () => {
    expect(dadosOuErro(respostaApi(false, '', 200, [1, 2]))).toEqual([1, 2])
    expect(() => dadosOuErro(respostaApi(true, 'Recusado', 400))).toThrow('Recusado')
    expect(() => dadosOuErro(respostaApi(true, '', 0))).toThrow(/^Erro 0$/)
    expect(() => dadosOuErro(respostaApi(true, '', 500))).toThrow(/^Erro 500$/)
  })
  it('marca o tipo dos dados e usa objeto vazio sem dados', () => {
    expect(respostaApi(false, '', 200, [])).toMatchObject({ typeData: 'array', data: [] })
    expect(respostaApi(true, 'x', 0)).toEqual({ error: true, msg: 'x', statusCode: 0, data: {}, typeData: 'object' })
  })
})

describe('textoDoTransporte', () => {
  const tempo = Object.assign(new Error('The operation was aborted due to timeout'), { name: 'TimeoutError' })
  it.each([
    ['tempo esgotado no limite padrão', tempo, 15000, TEMPO_15],
    ['tempo esgotado no download', tempo, 600000, TEMPO_15.replace('15 s', '600 s')],
    ['texto "timed out"', new Error('Request Timed Out'), 15000, TEMPO_15],
    ['Chromium', new TypeError('Failed to fetch'), 15000, SEM_CONEXAO],
    ['WebKit', new TypeError('Load failed'), 15000, SEM_CONEXAO],
    ['Firefox', new TypeError('NetworkError when attempting to fetch resource.'), 15000, SEM_CONEXAO],
    ['Node', new TypeError('fetch failed'), 15000, SEM_CONEXAO],
    ['outra falha', new Error('certificado recusado'), 15000, 'certificado recusado'],
    ['texto solto', 'algo estranho', 15000, 'algo estranho'],
  ])('%s', (_n, falha, limite, esperado) => {
    expect(textoDoTransporte(falha, limite)).toBe(esperado)
  })
})

describe('textos de caminho e cabeçalho', () => {
  it.each([
    ['/general/pdv/D20F612F-6360-4dee-ae9d-930c95dc4697/download', '/general/pdv/D20F612F…/download'],
    ['GET /x/6f1c2d3e-4a5b-4c6d-8e7f-9a0b1c2d3e4f e 11111111-2222-3333-4444-555555555555', 'GET /x/6f1c2d3e… e 11111111…'],
    ['não é uuid: 6f1c2d3e-4a5b-4c6d-8e7f-9a0b1c2d3e4fa', 'não é uuid: 6f1c2d3e-4a5b-4c6d-8e7f-9a0b1c2d3e4fa'],
    ['/sales/order/42', '/sales/order/42'],
  ])('encurtarUuids(%s)', (entrada, esperado) => {
    expect(encurtarUuids(entrada)).toBe(esperado)
  })
  it('o contexto do log junta método e caminho com os UUIDs encurtados', () => {
    expect(contextoRequisicao('POST', caminhoPdv('d20f612f-6360-4dee-ae9d-930c95dc4697', 'upload/v2'))).toBe(
      'POST /general/pdv/d20f612f…/upload/v2',
    )
  })
  it.each([
    ['Cliente desistiu\r\n  da compra', 'Cliente desistiu da compra'],
    ['Ação ☃ cancelada — já paga 😀', 'Ação cancelada já paga'],
    ['\t  só\u00a0espaços  ', 'só espaços'],
    ['preço ½ ©', 'preço ½ ©'],
  ])('textoParaCabecalho(%j)', (entrada, esperado) => {
    expect(textoParaCabecalho(entrada)).toBe(esperado)
  })
})
