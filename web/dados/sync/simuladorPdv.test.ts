// The simulator as the terminal's back office: what its upload refuses and how it tells a
// repeat, the shape of its batches (plain gzip bytes, the record count, the same bytes
// until acknowledged, idempotent on the terminal), and the generated catalogue.
import { gunzipSync } from 'node:zlib'
import { beforeAll, describe, expect, it } from 'vitest'
import { ean13, gerarCatalogo } from '../../../tools/simulador/catalogo.mjs'
import { criarControles } from '../../../tools/simulador/controles.mjs'
import { invocar } from '../../shell/host'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { usarSimulador } from '../../testes/simuladorDeTeste'
import { caminhoPdv } from '../caminhos'
import { clienteHttp } from '../clienteHttp'
import { ddl } from '../ddl'
import { obterBanco } from '../sql'

describe('catálogo gerado', () => {
  it('é determinístico, com códigos EAN-13 válidos e únicos, preços, estoque e campanhas', () => {
    const a = gerarCatalogo({ produtos: 3000 })
    const b = gerarCatalogo({ produtos: 3000 })
    expect(JSON.stringify(a)).toBe(JSON.stringify(b))
    expect(JSON.stringify(gerarCatalogo({ produtos: 3000, semente: 2 }).produtos)).not.toBe(JSON.stringify(a.produtos))
    const gtins = a.produtos.map((p) => String(p.gtin))
    expect(new Set(gtins).size).toBe(3000)
    for (const g of gtins) expect(ean13(g.slice(0, 12))).toBe(g)
    expect(ean13('789000000001')).toBe('7890000000017')
    expect(a.produtos_preco_venda.every((p) => /^\d+\.\d{2}$/.test(String(p.valor)))).toBe(true)
    expect(a.produtos_estoque).toHaveLength(3000)
    expect(a.promocao_itens.length).toBeGreaterThan(0)
    const campanhas = new Set(a.promocao.map((p) => p.id))
    expect(a.promocao_itens.every((i) => campanhas.has(i.promocao_id))).toBe(true)
  })

  it('falhas aleatórias se repetem com a mesma semente', () => {
    const sorteios = (semente: number) => {
      const c = criarControles()
      c.falhasAleatorias({ semente, derrubarDepois: 0.3, erro500: 0.1 })
      return Array.from({ length: 200 }, () => c.tomar('POST', '/x')?.aleatoria ?? '-').join(',')
    }
    expect(sorteios(7)).toBe(sorteios(7))
    expect(sorteios(7)).not.toBe(sorteios(8))
  })
})

describe('rotas do terminal no simulador', () => {
  usarHostDeTeste()
  const sim = usarSimulador()
  let token = ''

  beforeAll(async () => {
    await ddl.sincronizarEstrutura()
    token = String(sim.dados.linhas.pdv[0].token)
  })

  const enviar = (corpo: unknown, t = token) =>
    clienteHttp.fetch(caminhoPdv(t, 'upload/v2'), { method: 'POST', auth: { tipo: 'sha256' }, body: corpo })

  it.each([
    ['sem usuario_id primeiro', { venda: { pdv_uuid: 'a' }, usuario_id: 1 }, 400, 'O upload começa por usuario_id numérico.'],
    ['usuario_id em texto', { usuario_id: '1', venda: { pdv_uuid: 'a' } }, 400, 'O upload começa por usuario_id numérico.'],
    ['dois documentos', { usuario_id: 1, venda: { pdv_uuid: 'a' }, caixa: { pdv_uuid: 'b' } }, 400, 'O upload leva exatamente um documento: venda, caixa ou login.'],
    ['venda sem pdv_uuid', { usuario_id: 1, venda: { total: '1' } }, 422, 'Documento sem pdv_uuid.'],
    ['login sem data', { usuario_id: 1, login: { usuario_id: 1 } }, 422, 'Login sem datacriacao.'],
  ])('upload recusa %s', async (_n, corpo, status, msg) => {
    const r = await enviar(corpo)
    expect([r.error, r.statusCode, r.msg]).toEqual([true, status, msg])
    expect(sim.diario.documentos()).toHaveLength(0)
  })

  it('upload sem assinatura ou de um terminal desconhecido é recusado', async () => {
    const sem = await clienteHttp.fetch(caminhoPdv(token, 'upload/v2'), { method: 'POST', auth: { tipo: 'nenhum' }, body: { usuario_id: 1, venda: { pdv_uuid: 'a' } } })
    expect([sem.statusCode, sem.msg]).toEqual([401, 'Assinatura ausente ou malformada.'])
    const outro = await enviar({ usuario_id: 1, venda: { pdv_uuid: 'a' } }, '00000000-0000-4000-8000-000000000000')
    expect([outro.statusCode, outro.msg]).toEqual([404, 'PDV não encontrado.'])
    expect(sim.diario.documentos()).toHaveLength(0)
  })

  it('repetições: mesmo pdv_uuid por tipo, login por usuário e instante', async () => {
    const docs = [
      { usuario_id: 1, venda: { pdv_uuid: 'u1' } },
      { usuario_id: 1, venda: { pdv_uuid: 'u1', outro: 'campo' } },
      { usuario_id: 1, caixa: { pdv_uuid: 'u1' } },
      { usuario_id: 2, login: { usuario_id: 2, datacriacao: '2026-01-01T10:00:00.000Z' } },
      { usuario_id: 2, login: { usuario_id: 2, datacriacao: '2026-01-01T10:00:00.000Z' } },
      { usuario_id: 2, login: { usuario_id: 2, datacriacao: '2026-01-01T10:05:00.000Z' } },
      { usuario_id: 3, login: { usuario_id: 3, datacriacao: '2026-01-01T10:05:00.000Z' } },
    ]
    for (const d of docs) expect((await enviar(d)).error).toBe(false)
    expect(sim.diario.documentos().map((d) => d.identidade)).toEqual([
      'venda:u1',
      'caixa:u1',
      'login:2:2026-01-01T10:00:00.000Z',
      'login:2:2026-01-01T10:05:00.000Z',
      'login:3:2026-01-01T10:05:00.000Z',
    ])
    expect(sim.diario.repetidos().map((d) => d.identidade)).toEqual(['venda:u1', 'login:2:2026-01-01T10:00:00.000Z'])
  })

  it('lote: gzip em bytes crus com a contagem, o mesmo até confirmar, depois só o que mudou', async () => {
    const baixar = () => clienteHttp.fetchRaw(caminhoPdv(token, 'download'), { auth: { tipo: 'sha256' } })
    const confirmar = () => clienteHttp.fetchRaw(caminhoPdv(token, 'confirm-download'), { method: 'PUT', auth: { tipo: 'sha256' } })
    const r1 = await baixar()
    expect(r1.status).toBe(200)
    expect(r1.headers.get('content-encoding')).toBeNull()
    expect(r1.headers.get('content-type')).toBe('application/octet-stream')
    const gz1 = Buffer.from(await r1.arrayBuffer())
    const sql = gunzipSync(gz1).toString('utf8')
    expect(sql.startsWith('BEGIN;\n')).toBe(true)
    expect(sql.endsWith('COMMIT;\n')).toBe(true)
    const linhas = sql.split('\n').filter((l) => l.startsWith('INSERT'))
    expect(Number(r1.headers.get('X-Pdv-Registros'))).toBe(linhas.length)
    expect(sql).not.toContain('INTO "pdv"')
    expect(sql).not.toContain('INTO "usuarios"')

    const gz2 = Buffer.from(await (await baixar()).arrayBuffer())
    expect(gz2.equals(gz1)).toBe(true)
    // Applied twice on the terminal, the batch leaves the same rows.
    await invocar('execute_sql_gz', { gz: Array.from(gz1) })
    await invocar('execute_sql_gz', { gz: Array.from(gz1) })
    const db = await obterBanco()
    const [{ n }] = await db.select<{ n: number }>('SELECT COUNT(*) AS n FROM produtos')
    expect(n).toBe(sim.dados.linhas.produtos.length)

    expect((await confirmar()).status).toBe(200)
    expect((await baixar()).status).toBe(204)
    sim.alterar('produtos', { id: 2, descricao: 'Queijo curado' })
    sim.remover('produtos', { id: 1 })
    const r3 = await baixar()
    expect(r3.headers.get('X-Pdv-Registros')).toBe('2')
    expect(gunzipSync(Buffer.from(await r3.arrayBuffer())).toString('utf8')).toMatch(
      /INSERT INTO "produtos" .*'Queijo curado'.* ON CONFLICT \("id"\) DO UPDATE SET .*\nDELETE FROM "produtos" WHERE "id" = 1;/,
    )
  })

  it('uma venda que volta no lote mantém a chave local e os itens ligados a ela', async () => {
    const baixar = async () => {
      const r = await clienteHttp.fetchRaw(caminhoPdv(token, 'download'), { auth: { tipo: 'sha256' } })
      return r.status === 204 ? null : Array.from(Buffer.from(await r.arrayBuffer()))
    }
    const db = await obterBanco()
    await db.execute("INSERT INTO vendas (hibrido_id, id, pdv_uuid, status) VALUES (41, 500, 'v-500', 'andamento')")
    await db.execute("INSERT INTO venda_itens (hibrido_venda_id, pdv_uuid) VALUES (41, 'i-500')")
    sim.alterar('vendas', { id: 500, pdv_uuid: 'v-500', status: 'pendente' })
    try {
      const gz = await baixar()
      await invocar('execute_sql_gz', { gz })
      await invocar('execute_sql_gz', { gz })
      expect(await db.select('SELECT hibrido_id, id, status FROM vendas')).toEqual([{ hibrido_id: 41, id: 500, status: 'pendente' }])
      expect(await db.select('SELECT hibrido_venda_id FROM venda_itens')).toEqual([{ hibrido_venda_id: 41 }])

      // A row that names the local key of a sale the server did not know by id yet.
      await db.execute("INSERT INTO vendas (hibrido_id, pdv_uuid, status) VALUES (42, 'v-600', 'andamento')")
      sim.alterar('vendas', { id: 600, hibrido_id: 42, pdv_uuid: 'v-600', status: 'pendente' })
      await clienteHttp.fetchRaw(caminhoPdv(token, 'confirm-download'), { method: 'PUT', auth: { tipo: 'sha256' } })
      const gz2 = await baixar()
      await invocar('execute_sql_gz', { gz: gz2 })
      await invocar('execute_sql_gz', { gz: gz2 })
      expect(await db.select('SELECT hibrido_id, id, status FROM vendas ORDER BY hibrido_id')).toEqual([
        { hibrido_id: 41, id: 500, status: 'pendente' },
        { hibrido_id: 42, id: 600, status: 'pendente' },
      ])
    } finally {
      sim.remover('vendas', { id: 600 })
      sim.remover('vendas', { id: 500 })
      await db.execute('DELETE FROM venda_itens')
      await db.execute('DELETE FROM vendas')
    }
  })

  it('lote de acesso: só a linha do próprio terminal', async () => {
    sim.alterar('pdv', { id: 99, token: 'outro-terminal', status: 'A', empresa_id: 1 })
    try {
      const r = await clienteHttp.fetchRaw(caminhoPdv(token, 'download-acesso'), { auth: { tipo: 'sha256' } })
      const sql = gunzipSync(Buffer.from(await r.arrayBuffer())).toString('utf8')
      expect(sql).toContain(token)
      expect(sql).not.toContain('outro-terminal')
      expect(sql).toContain('INTO "usuarios"')
      expect(sql).not.toContain('INTO "produtos"')
    } finally {
      sim.remover('pdv', { id: 99 })
    }
  })
})
