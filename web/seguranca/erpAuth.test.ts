// The back-office token against the simulator, with the real host for the channel token
// and, in its local database, the terminal record whose token the request carries.
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest'
import { lerChavesDeDesenvolvimento } from '../../tools/simulador/chaves.mjs'
import { clienteErp } from '../dados/clienteErp'
import { clienteHttp, limites, tempoLimitePadrao } from '../dados/clienteHttp'
import { esquecerBancoAberto, obterBanco } from '../dados/sql'
import { usarHostDeTeste } from '../testes/hostDeTeste'
import { usarSimulador } from '../testes/simuladorDeTeste'
import { definirFonteDaSessao, erpAuth, expiracaoJwt, lerJwt } from './erpAuth'

const TOKEN_PDV = 'd20f612f-6360-4dee-ae9d-930c95dc4697'
const CAIXA = { email: 'caixa@zelvor.dev', senha: 'Maçã#2024' }
const b64 = (o: unknown) => Buffer.from(JSON.stringify(o)).toString('base64url')
const jwtDe = (payload: unknown) => `${b64({ alg: 'none' })}.${b64(payload)}.x`

describe('token do back-office', () => {
  usarHostDeTeste()
  const sim = usarSimulador()
  let sessao: typeof CAIXA | null = CAIXA
  const pedidosDeToken = () => sim.diario.de('/auth/token').length

  const gravarTokenPdv = async (token: string | null) =>
    (await obterBanco()).execute('UPDATE pdv SET token = ?', [token])
  beforeAll(async () => {
    esquecerBancoAberto()
    const db = await obterBanco()
    await db.execute('CREATE TABLE pdv (id INTEGER, token TEXT, status TEXT, first_sinc INTEGER, apelido TEXT)')
    await db.execute("INSERT INTO pdv (id, token, status, apelido) VALUES (3, ?, 'A', 'Caixa 1')", [TOKEN_PDV])
    definirFonteDaSessao(() => sessao)
  })
  afterEach(async () => {
    vi.useRealTimers()
    erpAuth.limpar()
    sessao = CAIXA
    await gravarTokenPdv(TOKEN_PDV)
    limites.padraoMs = tempoLimitePadrao
  })

  it('pede com as credenciais da sessão, o canal e o PDV; o token serve ao cliente REST', async () => {
    const token = await erpAuth.obterToken()
    const [pedido] = sim.diario.de('/auth/token')
    expect(pedido.cabecalhos['canal-token']).toBe(lerChavesDeDesenvolvimento().tokenCanal)
    expect(pedido.cabecalhos['pdv-token']).toBe(TOKEN_PDV)
    expect(pedido.cabecalhos.authorization).toBe('Basic ' + Buffer.from('caixa@zelvor.dev:Maçã#2024').toString('base64'))
    expect(lerJwt(token)).toMatchObject({ colaborador_id: 102, empresa: [{ empresa_id: 1 }] })
    expect(await erpAuth.obterColaboradorId()).toBe(102)
    expect(pedidosDeToken()).toBe(1)
    await clienteErp.get('/rota/que/nao/existe')
    expect(sim.diario.de('/rota/que/nao/existe')[0].cabecalhos.authorization).toBe('Bearer ' + token)
  })

  it('reusa o token com 61 s pela frente e renova com 60 s', async () => {
    const exp = Math.floor(Date.now() / 1000) + 3600
    sim.controles.validadeDoToken(0, exp)
    await erpAuth.obterToken()
    vi.useFakeTimers({ toFake: ['Date'] })
    vi.setSystemTime((exp - 61) * 1000)
    await erpAuth.obterToken()
    expect(pedidosDeToken()).toBe(1)
    vi.setSystemTime((exp - 60) * 1000)
    await erpAuth.obterToken()
    expect(pedidosDeToken()).toBe(2)
  })

  it('a resposta tardia de um pedido anterior ao limpar vai a quem pediu, mas não fica guardada', async () => {
    sim.controles.injetar({ caminho: '/auth/token', atrasoMs: 500 })
    const pendente = erpAuth.obterToken()
    await new Promise((ok) => setTimeout(ok, 150))
    erpAuth.limpar()
    sessao = { email: 'demo@zelvor.dev', senha: 'demo1234' }
    const tardio = await pendente
    expect(lerJwt(tardio).sub).toBe('caixa@zelvor.dev')
    const doNovo = await erpAuth.obterToken()
    expect(pedidosDeToken()).toBe(2)
    expect(lerJwt(doNovo).sub).toBe('demo@zelvor.dev')
    expect(await erpAuth.obterToken()).toBe(doNovo)
    expect(pedidosDeToken()).toBe(2)
  })

  it('sem sessão falha sem enviar nada; a renovação em segundo plano também não envia', async () => {
    sessao = null
    await expect(erpAuth.obterToken()).rejects.toThrow('Sem sessão — faça login novamente.')
    erpAuth.renovarEmSegundoPlano()
    await new Promise((ok) => setTimeout(ok, 100))
    expect(pedidosDeToken()).toBe(0)
    expect(await clienteErp.get('/x')).toMatchObject({ error: true, statusCode: 0, msg: 'Sem sessão — faça login novamente.' })
  })

  it('sem token do PDV falha sem enviar nada', async () => {
    await gravarTokenPdv(null)
    await expect(erpAuth.obterToken()).rejects.toThrow('PDV sem token.')
    await gravarTokenPdv('  ')
    await expect(erpAuth.obterToken()).rejects.toThrow('PDV sem token.')
    expect(pedidosDeToken()).toBe(0)
  })

  it.each([
    ['senha errada', { senha: 'errada' }, null, 'Usuário ou senha inválidos.'],
    ['202 sem token', {}, { caminho: '/auth/token', status: 202, corpo: [{ empresa_id: 1 }] }, 'O servidor não devolveu o token de acesso. Entre novamente.'],
    ['200 sem token', {}, { caminho: '/auth/token', status: 200, corpo: {} }, 'O servidor não devolveu o token de acesso. Entre novamente.'],
    ['erro do servidor', {}, { caminho: '/auth/token', status: 503, corpo: { msg: 'Manutenção' } }, 'Manutenção'],
    ['conexão caída', {}, { caminho: '/auth/token', derrubar: true }, 'Sem conexão com o servidor. Verifique a internet e tente de novo.'],
  ])('falha: %s', async (_n, mudanca, injecao, texto) => {
    sessao = { ...CAIXA, ...mudanca }
    if (injecao) sim.controles.injetar(injecao)
    await expect(erpAuth.obterToken()).rejects.toThrow(texto)
  })

  it('tempo esgotado no pedido do token usa o texto do transporte', async () => {
    limites.padraoMs = 1000
    sim.controles.injetar({ caminho: '/auth/token', atrasoMs: 1800 })
    await expect(erpAuth.obterToken()).rejects.toThrow('O servidor não respondeu em 1 s.')
  })

  it.each([
    ['um só acesso', 'demo@zelvor.dev', 'demo1234', undefined, { tipo: 'ok' }, 1],
    ['empresa escolhida', 'caixa@zelvor.dev', 'Maçã#2024', 2, { tipo: 'ok' }, 2],
  ])('instalação: %s', async (_n, user, senha, empresaId, esperado, empresa) => {
    expect(await erpAuth.autenticarInstalacao(user, senha, empresaId)).toEqual(esperado)
    expect(erpAuth.empresaDoToken()).toBe(empresa)
    expect(erpAuth.paisDaEmpresa()).toBe(1)
    expect(erpAuth.padroesDaEmpresa()).toEqual({ armazenamentoId: empresa, tabelaPrecoId: 1, unidade: empresa === 1 ? 'Zelvor Centro' : 'Zelvor Bairro' })
    if (empresaId) expect(sim.diario.de('/auth/token')[0].cabecalhos['empresa-id']).toBe('2')
  })

  it('instalação: lista de empresas, vazia ou como membro, e as recusas', async () => {
    const r = await erpAuth.autenticarInstalacao('caixa@zelvor.dev', 'Maçã#2024')
    expect(r).toMatchObject({ tipo: 'escolherEmpresa', empresas: [{ empresa_id: 1 }, { empresa_id: 2 }] })
    sim.controles.injetar({ caminho: '/auth/token', status: 202, corpo: { empresas: [{ empresa_id: 9 }] } })
    expect(await erpAuth.autenticarInstalacao('x', 'y')).toEqual({ tipo: 'escolherEmpresa', empresas: [{ empresa_id: 9 }] })
    sim.controles.injetar({ caminho: '/auth/token', status: 202, corpo: [] })
    await expect(erpAuth.autenticarInstalacao('x', 'y')).rejects.toThrow('O servidor pediu para escolher a empresa mas não enviou nenhuma.')
    sim.controles.injetar({ caminho: '/auth/token', status: 200, corpo: {} })
    await expect(erpAuth.autenticarInstalacao('x', 'y')).rejects.toThrow(/^O servidor não devolveu o token de acesso\.$/)
    await expect(erpAuth.autenticarInstalacao('demo@zelvor.dev', 'errada')).rejects.toThrow('Usuário ou senha inválidos.')
    expect(erpAuth.empresaDoToken()).toBeNull()
  })

  it('valores lidos do token: empresa 0 é nula, token ilegível fica 6 horas', async () => {
    const semEmpresa = jwtDe({ empresa: [{ empresa_id: 0, pais_fiscal: { pais_id: 0 }, n_unidade: ' 07 ' }] })
    sim.controles.injetar({ caminho: '/auth/token', status: 200, corpo: { jwt_token: semEmpresa } })
    await erpAuth.autenticarInstalacao('x', 'y')
    expect(erpAuth.empresaDoToken()).toBeNull()
    expect(erpAuth.paisDaEmpresa()).toBeNull()
    expect(erpAuth.padroesDaEmpresa()).toEqual({ armazenamentoId: null, tabelaPrecoId: null, unidade: '07' })
    // without exp the token counts six hours from when it was obtained
    erpAuth.limpar()
    vi.useFakeTimers({ toFake: ['Date'] })
    const agora = Date.now()
    sim.controles.injetar({ caminho: '/auth/token', status: 200, corpo: { jwt_token: 'ilegivel' } })
    expect(await erpAuth.obterToken()).toBe('ilegivel')
    vi.setSystemTime(agora + (6 * 3600 - 61) * 1000)
    expect(await erpAuth.obterToken()).toBe('ilegivel')
    vi.setSystemTime(agora + (6 * 3600 - 59) * 1000)
    expect(await erpAuth.obterToken()).not.toBe('ilegivel')
  })

  it.each([
    ['sem exp', jwtDe({}), 0],
    ['exp em texto', jwtDe({ exp: '123' }), 0],
    ['exp número', jwtDe({ exp: 1_800_000_000 }), 1_800_000_000],
    ['não é JWT', 'abc', 0],
  ])('expiracaoJwt: %s', (_n, jwt, esperado) => {
    expect(expiracaoJwt(jwt)).toBe(esperado)
  })

  it('o canal vem do host', async () => {
    expect(await clienteHttp.canalToken()).toBe(lerChavesDeDesenvolvimento().tokenCanal)
  })
})
