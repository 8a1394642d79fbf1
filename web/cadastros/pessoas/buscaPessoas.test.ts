// The people search over a shop of 50,000 people: the index finds what the plain LIKE
// finds, follows inserts, changes and removals, and keeps every search off a full scan.
import { beforeAll, describe, expect, it } from 'vitest'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { carregarSemente, linhasDaSemente } from '../../testes/sementeDaVenda'
import { carregarPessoasGeradas } from '../../testes/sementeDePessoas'
import { obterBanco } from '../../dados/sql'
import { esquecerIndicesDeBusca, indicesDeBusca } from './indiceBusca'
import { consultaDaLista, pessoaHelper, type FiltrosPessoas } from './pessoaHelper'

const SEM_INDICE = { pessoas: false, fones: false }

describe('busca de pessoas com 50.000 pessoas', () => {
  usarHostDeTeste()
  let geradas: Record<string, Record<string, unknown>[]>
  beforeAll(async () => {
    await carregarSemente()
    // the index is built over the seed first, so the generated rows reach it through the triggers
    expect(await indicesDeBusca()).toEqual({ pessoas: true, fones: true })
    geradas = await carregarPessoasGeradas(50_000)
  }, 300_000)

  // only the ids, so thousands of matches cost no joined columns
  const idsDa = async (filtros: FiltrosPessoas, indices: { pessoas: boolean; fones: boolean }) => {
    const db = await obterBanco()
    const { sql, params } = consultaDaLista(filtros, indices)
    return (await db.select<{ id: number }>(`SELECT id FROM (${sql})`, params)).map((l) => l.id)
  }

  const buscas: [string, FiltrosPessoas][] = [
    ['nome de duas palavras', { termo: 'maria  silva' }],
    ['trecho de nome', { termo: 'gonc' }],
    ['fantasia', { termo: 'santos padaria' }],
    ['documento', { termo: '100001' }],
    ['telefone formatado', { termo: '(11) 9123' }],
    ['filtro de telefone', { fone: '21 98' }],
    ['filtro de documento', { cpf_cnpj: '000.102' }],
    ['nome e documento juntos', { nome: 'ana', cpf_cnpj: '1000' }],
    ['curinga de LIKE no termo', { termo: 'jo_o' }],
  ]

  it.each(buscas)('%s: o índice acha o mesmo que a busca sem ele', async (_, filtros) => {
    const comIndice = await idsDa(filtros, await indicesDeBusca())
    expect(comIndice.length).toBeGreaterThan(0)
    expect(comIndice).toEqual(await idsDa(filtros, SEM_INDICE))
    const pagina = await pessoaHelper.listar({ ...filtros, limite: 25 })
    expect(pagina.map((p) => p.id)).toEqual(comIndice.slice(0, 25))
  })

  it.each<[string, FiltrosPessoas]>([
    ['nome', { termo: 'maria silva', ativo: true, limite: 10 }],
    ['documento e telefone', { termo: '529982', ativo: true, limite: 10 }],
    ['telefone', { fone: '11987654', limite: 10 }],
    ['nome, fantasia e documento filtrados', { nome: 'alvorada', fantasia: 'mercado', cpf_cnpj: '1122', limite: 10 }],
  ])('plano de %s sem varrer pessoas nem telefones', async (_, filtros) => {
    const db = await obterBanco()
    const { sql, params } = consultaDaLista(filtros, await indicesDeBusca())
    const plano = (await db.select<{ detail: string }>('EXPLAIN QUERY PLAN ' + sql, params)).map((l) => l.detail)
    expect(plano.filter((d) => /^SCAN (p|f|x|pessoas|pessoas_fone)\b(?! VIRTUAL)/.test(d))).toEqual([])
    expect(plano.some((d) => /SCAN pessoas(_fone)?_busca VIRTUAL TABLE INDEX \d+:L/.test(d))).toBe(true)
  })

  it('o índice acompanha inclusões, trocas de nome, substituições e remoções', async () => {
    const db = await obterBanco()
    await db.execute("INSERT INTO pessoas (id, nome, cpf_cnpj, ativo, cliente) VALUES (900001, 'QUITERIA ZULMIRA', '99988877766', 1, 1)")
    await db.execute("INSERT INTO pessoas_fone (id, pessoa_id, fone, principal) VALUES (900001, 900001, '69912340000', 1)")
    expect(await pessoaHelper.listar({ termo: 'quiteria zul' }).then((l) => l.map((p) => p.id))).toEqual([900001])
    expect(await pessoaHelper.listar({ termo: '6991234' }).then((l) => l.map((p) => p.id))).toEqual([900001])
    await db.execute("UPDATE pessoas SET nome = 'QUITERIA XAVANTE' WHERE id = 900001")
    expect(await pessoaHelper.listar({ termo: 'zulmira' })).toEqual([])
    expect(await pessoaHelper.listar({ termo: 'xavante' }).then((l) => l.map((p) => p.nome))).toEqual(['QUITERIA XAVANTE'])
    await db.execute("INSERT OR REPLACE INTO pessoas (id, nome, ativo) VALUES (900001, 'QUITERIA YPIRANGA', 1)")
    expect(await pessoaHelper.listar({ termo: 'xavante' })).toEqual([])
    expect(await pessoaHelper.listar({ termo: 'ypiranga' }).then((l) => l.length)).toBe(1)
    await db.execute("UPDATE pessoas_fone SET fone = '69955550000' WHERE id = 900001")
    expect(await pessoaHelper.listar({ termo: '6991234' })).toEqual([])
    await db.execute('DELETE FROM pessoas WHERE id = 900001')
    await db.execute('DELETE FROM pessoas_fone WHERE id = 900001')
    expect(await pessoaHelper.listar({ termo: 'ypiranga' })).toEqual([])
    expect(await pessoaHelper.listar({ termo: '6995555' })).toEqual([])
  })

  it('um índice sem os gatilhos (tabela refeita) é reconstruído da tabela na próxima verificação', async () => {
    const db = await obterBanco()
    await db.execute('DROP TRIGGER pessoas_busca_ai')
    await db.execute("INSERT INTO pessoas (id, nome, ativo) VALUES (900002, 'WANDERLEIA OTACILIA', 1)")
    esquecerIndicesDeBusca()
    expect(await pessoaHelper.listar({ termo: 'wanderleia' }).then((l) => l.map((p) => p.id))).toEqual([900002])
    const [{ n }] = await db.select<{ n: number }>('SELECT count(*) AS n FROM pessoas_busca')
    expect(n).toBe(geradas.pessoas.length + linhasDaSemente('pessoas').length + 1)
  })
})
