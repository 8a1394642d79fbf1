// The signed kind end to end: the real host signs, the simulator checks with the key it
// reads from the shared development file.
import { afterEach, describe, expect, it } from 'vitest'
import { criarVerificador } from '../../tools/simulador/assinatura.mjs'
import { lerChavesDeDesenvolvimento } from '../../tools/simulador/chaves.mjs'
import { clienteHttp } from '../dados/clienteHttp'
import { CAMINHO_FULL_DDL } from '../dados/caminhos'
import { usarHostDeTeste } from '../testes/hostDeTeste'
import { usarSimulador } from '../testes/simuladorDeTeste'
import { cabecalhosAutenticacao } from './autenticacao'

const FORMATO = /^HMAC key_id=pdv, ts=\d+, nonce=[0-9a-f-]{36}, sig=[0-9a-f]{64}$/
const sha256 = { auth: { tipo: 'sha256' as const } }

describe('pedidos assinados', () => {
  usarHostDeTeste()
  const sim = usarSimulador()
  const { chaveAssinatura } = lerChavesDeDesenvolvimento()
  // Checks a journal entry again, with a fresh nonce cache, against a chosen body.
  const conferir = (e: { metodo: string; caminho: string; cabecalhos: Record<string, unknown> }, corpo: string, tipo?: string) =>
    criarVerificador({ chave: chaveAssinatura }).verificar({
      metodo: e.metodo,
      caminho: e.caminho,
      corpo: Buffer.from(corpo),
      tipoConteudo: tipo,
      autorizacao: String(e.cabecalhos.authorization),
    })
  afterEach(() => {
    const g = globalThis as Record<string, unknown>
    if (g.__lumenoReal) {
      g.__lumeno = g.__lumenoReal
      delete g.__lumenoReal
    }
  })

  it('o simulador aceita a assinatura certa e responde as definições', async () => {
    const r = await clienteHttp.fetch<{ item: string }[]>(CAMINHO_FULL_DDL, sha256)
    expect(r.error).toBe(false)
    expect(r.data.map((t) => t.item)).toEqual(expect.arrayContaining(['empresa', 'pdv', 'usuarios', 'produtos']))
    expect(String(sim.diario.de(CAMINHO_FULL_DDL)[0].cabecalhos.authorization)).toMatch(FORMATO)
  })

  it('assina o caminho com a query codificada como enviada; sem parâmetros, o caminho puro', async () => {
    const r = await clienteHttp.fetch(CAMINHO_FULL_DDL, { ...sha256, params: { versao: 2, nome: 'ação & cia' } })
    expect(r.error).toBe(false)
    const [com] = sim.diario.de(CAMINHO_FULL_DDL)
    expect(com.caminho).toBe('/general/pdv/table/full-ddl?versao=2&nome=a%C3%A7%C3%A3o+%26+cia')
    expect(com.autenticacao).toEqual({ tipo: 'sha256', ok: true })
  })

  it('corpo JSON assina o texto JSON; formulário assina o corpo vazio', async () => {
    await clienteHttp.fetch('/assinado/json', { ...sha256, method: 'POST', body: { venda: 'ç', n: 1 } })
    const form = new FormData()
    form.append('file', new Blob(['conteúdo']), 'a.txt')
    await clienteHttp.fetch('/assinado/form', { ...sha256, method: 'POST', body: form })
    const [json] = sim.diario.de('/assinado/json')
    expect(json.corpo).toBe('{"venda":"ç","n":1}')
    expect(conferir(json, json.corpo).ok).toBe(true)
    expect(conferir(json, '').ok).toBe(false)
    const [f] = sim.diario.de('/assinado/form')
    expect(f.corpo.length).toBeGreaterThan(0)
    expect(conferir(f, '', 'text/plain').ok).toBe(true)
    expect(conferir(f, f.corpo, 'text/plain').ok).toBe(false)
  })

  it.each([
    ['outro caminho', { metodo: 'GET', caminho: '/general/pdv/table/outro' }, 'Assinatura inválida.'],
    ['outro método', { metodo: 'POST', caminho: CAMINHO_FULL_DDL }, 'Assinatura inválida.'],
    ['outra query', { metodo: 'GET', caminho: CAMINHO_FULL_DDL + '?a=1' }, 'Assinatura inválida.'],
  ])('recusa a assinatura de %s', async (_n, assinado, motivo) => {
    const { Authorization } = await cabecalhosAutenticacao({ tipo: 'sha256' }, { ...assinado, corpo: '' })
    const r = await clienteHttp.fetch(CAMINHO_FULL_DDL, { auth: { tipo: 'nenhum' }, headers: { Authorization } })
    expect(r).toMatchObject({ error: true, statusCode: 401, msg: motivo })
  })

  it('recusa a mesma assinatura repetida, a sem assinatura e a adulterada', async () => {
    const { Authorization } = await cabecalhosAutenticacao({ tipo: 'sha256' }, { metodo: 'GET', caminho: CAMINHO_FULL_DDL })
    const com = { auth: { tipo: 'nenhum' as const }, headers: { Authorization } }
    expect((await clienteHttp.fetch(CAMINHO_FULL_DDL, com)).error).toBe(false)
    expect(await clienteHttp.fetch(CAMINHO_FULL_DDL, com)).toMatchObject({ statusCode: 401, msg: 'Assinatura repetida.' })
    expect(await clienteHttp.fetch(CAMINHO_FULL_DDL, { auth: { tipo: 'nenhum' } })).toMatchObject({
      statusCode: 401,
      msg: 'Assinatura ausente ou malformada.',
    })
    const outra = await cabecalhosAutenticacao({ tipo: 'sha256' }, { metodo: 'GET', caminho: CAMINHO_FULL_DDL })
    const adulterada = outra.Authorization.replace(/sig=(.)/, (_m, c: string) => 'sig=' + (c === '0' ? '1' : '0'))
    expect(
      await clienteHttp.fetch(CAMINHO_FULL_DDL, { auth: { tipo: 'nenhum' }, headers: { Authorization: adulterada } }),
    ).toMatchObject({ statusCode: 401, msg: 'Assinatura inválida.' })
  })

  it('recusa um carimbo de tempo fora da janela', async () => {
    const { Authorization } = await cabecalhosAutenticacao({ tipo: 'sha256' }, { metodo: 'GET', caminho: '/x' })
    const adiantado = criarVerificador({ chave: chaveAssinatura, agoraMs: () => Date.now() + 301_000 })
    const noPrazo = criarVerificador({ chave: chaveAssinatura, agoraMs: () => Date.now() + 290_000 })
    const pedido = { metodo: 'GET', caminho: '/x', corpo: Buffer.alloc(0), autorizacao: Authorization }
    expect(adiantado.verificar(pedido)).toEqual({ ok: false, motivo: 'Assinatura fora da janela de tempo.' })
    expect(noPrazo.verificar(pedido)).toEqual({ ok: true })
  })

  it('uma assinatura recusada pelo host faz o pedido falhar antes de sair', async () => {
    // The real host cannot be made to refuse (only a clock before 1970 does): a channel that refuses.
    const g = globalThis as Record<string, unknown>
    g.__lumenoReal = g.__lumeno
    g.__lumeno = { invoke: async () => Promise.reject('relógio antes de 1970') }
    await expect(clienteHttp.fetch(CAMINHO_FULL_DDL, sha256)).rejects.toBe('relógio antes de 1970')
    await expect(clienteHttp.fetchRaw(CAMINHO_FULL_DDL, sha256)).rejects.toBe('relógio antes de 1970')
    expect(sim.diario.de(CAMINHO_FULL_DDL)).toHaveLength(0)
  })
})
