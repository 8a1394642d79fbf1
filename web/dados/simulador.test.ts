// The simulator's own rules that the terminal relies on: CORS for the app origin, the
// token route's answers, and the bearer check on the real-time socket.
import { io } from 'socket.io-client'
import { describe, expect, it } from 'vitest'
import { lerChavesDeDesenvolvimento } from '../../tools/simulador/chaves.mjs'
import { usarSimulador } from '../testes/simuladorDeTeste'

const basic = (u: string, s: string) => 'Basic ' + Buffer.from(`${u}:${s}`, 'utf8').toString('base64')

describe('simulador', () => {
  const sim = usarSimulador()
  const { tokenCanal } = lerChavesDeDesenvolvimento()

  it.each([
    ['o programa', 'lumeno://localhost', 204],
    ['teste no navegador', 'http://127.0.0.1:5173', 204],
    ['outra origem', 'https://intruso.example', 403],
    ['esquema parecido', 'lumeno://localhost.intruso', 403],
  ])('preflight de %s', async (_n, origem, status) => {
    const r = await fetch(sim.url + '/auth/token', {
      method: 'OPTIONS',
      headers: { Origin: origem, 'Access-Control-Request-Method': 'GET', 'Access-Control-Request-Headers': 'authorization,canal-token,pdv-token' },
    })
    expect(r.status).toBe(status)
    if (status === 204) {
      expect(r.headers.get('access-control-allow-origin')).toBe(origem)
      expect(r.headers.get('access-control-allow-headers')).toMatch(/authorization.*canal-token.*pdv-token/)
    } else expect(r.headers.get('access-control-allow-origin')).toBeNull()
  })

  it('expõe X-Pdv-Registros nas respostas ao programa', async () => {
    const r = await fetch(sim.url + '/general/pdv/table/full-ddl', { headers: { Origin: 'lumeno://localhost' } })
    expect(r.status).toBe(401)
    expect(r.headers.get('access-control-expose-headers')).toBe('X-Pdv-Registros')
  })

  it.each([
    ['um só acesso', basic('demo@zelvor.dev', 'demo1234'), {}, 200],
    ['e-mail em outra caixa', basic(' Demo@Zelvor.dev ', 'demo1234'), {}, 200],
    ['duas empresas, sem escolha', basic('caixa@zelvor.dev', 'Maçã#2024'), {}, 202],
    ['duas empresas, escolhida', basic('caixa@zelvor.dev', 'Maçã#2024'), { 'empresa-id': '2' }, 200],
    ['empresa sem acesso', basic('demo@zelvor.dev', 'demo1234'), { 'empresa-id': '2' }, 403],
    ['PDV conhecido', basic('caixa@zelvor.dev', 'Maçã#2024'), { 'pdv-token': 'd20f612f-6360-4dee-ae9d-930c95dc4697' }, 200],
    ['PDV desconhecido', basic('caixa@zelvor.dev', 'Maçã#2024'), { 'pdv-token': 'outro' }, 401],
    ['senha em Latin-1 e não UTF-8', 'Basic ' + Buffer.from('caixa@zelvor.dev:Maçã#2024', 'latin1').toString('base64'), {}, 401],
    ['senha errada', basic('demo@zelvor.dev', 'demo12345'), {}, 401],
    ['sem canal', basic('demo@zelvor.dev', 'demo1234'), { 'canal-token': 'errado' }, 401],
  ])('/auth/token: %s', async (_n, authorization, extra, status) => {
    const r = await fetch(sim.url + '/auth/token', { headers: { authorization, 'canal-token': tokenCanal, ...extra } })
    expect(r.status).toBe(status)
    const corpo = await r.json()
    if (status === 200) expect(typeof corpo.jwt_token).toBe('string')
    if (status === 202) expect(corpo.map((e: { empresa_id: number }) => e.empresa_id)).toEqual([1, 2])
    if (status >= 400) expect(typeof corpo.error).toBe('string')
  })

  it('o socket só aceita um token emitido pelo simulador', async () => {
    const r = await fetch(sim.url + '/auth/token', {
      headers: { authorization: basic('demo@zelvor.dev', 'demo1234'), 'canal-token': tokenCanal },
    })
    const { jwt_token } = await r.json()
    const conectar = (token: string) =>
      new Promise<string>((ok) => {
        const s = io(sim.url, { auth: { token }, transports: ['websocket'], reconnection: false })
        s.on('connect', () => (s.close(), ok('conectado')))
        s.on('connect_error', (e) => (s.close(), ok(e.message)))
      })
    expect(await conectar(jwt_token)).toBe('conectado')
    const [c, p] = jwt_token.split('.')
    expect(await conectar(`${c}.${p}.assinaturafalsa`)).toBe('Token inválido ou expirado.')
  })

  it('o diário guarda o pedido como chegou', async () => {
    await fetch(sim.url + '/x/y?z=%C3%A7', { method: 'POST', body: 'corpo', headers: { 'x-a': '1' } })
    expect(sim.diario.lista()).toMatchObject([{ metodo: 'POST', caminho: '/x/y?z=%C3%A7', corpo: 'corpo', status: 404 }])
  })
})
