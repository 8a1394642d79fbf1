// Picture and logo sync against the real host's image commands and the simulator's
// batches and files: decisions taken on the folders as they are, renames instead of
// downloads, the batch acknowledged only without failures, pruning that never touches a
// listed product, and the logo fetched only when its id changed.
import { existsSync, readdirSync, readFileSync } from 'node:fs'
import { join } from 'node:path'
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { invocar } from '../../shell/host'
import { dataDoLog } from '../../shell/logger'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { usarSimulador } from '../../testes/simuladorDeTeste'
import { ddl } from '../ddl'
import { pdvStore } from '../pdv'
import { obterBanco } from '../sql'
import { decidir, emParalelo, imagem, nomeArquivoImagem } from './imagem'
import { CHAVE_LOGO, logo } from './logo'
import { inserir } from '../../testes/sementeDaVenda'

describe('decisões por entrada', () => {
  it.each([
    [{ filename: 'camisa.jpg', sequencia: 7 }, '007_camisa.jpg'],
    [{ filename: ' camisa.jpg ', sequencia: 1234 }, '1234_camisa.jpg'],
    [{ file: 'b.png', sequencia: 2.9 }, '002_b.png'],
    [{ filename: 'c.png', sequencia: -3 }, '000_c.png'],
    [{ filename: 'd.png', sequencia: 'x' }, '000_d.png'],
    [{ filename: 'e.png', sequencia: Infinity }, '000_e.png'],
    [{ filename: '  ', file: 'f.png', sequencia: 1 }, '001_f.png'],
    [{ sequencia: 1 }, ''],
  ])('nome de %o', (e, nome) => expect(nomeArquivoImagem(e)).toBe(nome))

  it.each([
    ['produto inválido', { produto_id: 0, filename: 'a.jpg' }, [], { tipo: 'invalida', motivo: 'produto_id inválido: 0' }],
    ['sem nome', { produto_id: 3, arquivo_id: 9 }, [], { tipo: 'invalida', motivo: 'sem filename — produto 3, arquivo 9' }],
    ['já está', { produto_id: 3, filename: 'a.jpg', sequencia: 1 }, ['001_a.jpg'], { tipo: 'nada' }],
    ['outra ordem', { produto_id: 3, filename: 'camisa.jpg', sequencia: 1 }, ['002_camisa.jpg'], { tipo: 'renomear', de: '002_camisa.jpg', para: '001_camisa.jpg' }],
    ['primeiro que casa', { produto_id: 3, filename: 'a.jpg', sequencia: 5 }, ['001_a.jpg', '002_a.jpg'], { tipo: 'renomear', de: '001_a.jpg', para: '005_a.jpg' }],
    ['falta', { produto_id: 3, filename: 'a.jpg', sequencia: 1, url: ' http://x/a ' }, ['001_b.jpg'], { tipo: 'baixar', arquivo: '001_a.jpg', url: 'http://x/a' }],
    ['inativa presente', { produto_id: 3, filename: 'a.jpg', img_ativa: false }, ['004_a.jpg'], { tipo: 'remover', arquivo: '004_a.jpg' }],
    ['inativa ausente', { produto_id: 3, filename: 'a.jpg', sequencia: 2, img_ativa: false }, [], { tipo: 'remover', arquivo: '002_a.jpg' }],
  ])('%s', (_n, e, arquivos, tarefa) => expect(decidir(e, arquivos)).toEqual(tarefa))

  it('no máximo 12 ao mesmo tempo, começando na ordem', async () => {
    let agora = 0
    let maximo = 0
    const ordem: number[] = []
    await emParalelo(Array.from({ length: 40 }, (_, i) => i), 12, async (i) => {
      ordem.push(i)
      agora += 1
      maximo = Math.max(maximo, agora)
      await new Promise((ok) => setTimeout(ok, 1 + (i % 3)))
      agora -= 1
    })
    expect(maximo).toBe(12)
    expect(ordem).toEqual(Array.from({ length: 40 }, (_, i) => i))
  })
})

describe('imagens com o host e o simulador', () => {
  const host = usarHostDeTeste()
  const sim = usarSimulador()
  let token = ''
  const pasta = (id: number) => join(host.base, 'img', String(id).padStart(8, '0'))
  const arquivos = (id: number) => (existsSync(pasta(id)) ? readdirSync(pasta(id)).sort() : [])
  const confirmacoes = () => sim.diario.de(`/general/pdv/${token}/confirm-download-img`).length
  const log = () => readFileSync(join(host.base, 'logs', dataDoLog(new Date()), 'geral.log'), 'utf8')
  const salvar = (produtoId: number, arquivo: string, bytes: Buffer) =>
    invocar('img_salvar', { produtoId, arquivo, bytes: Array.from(bytes) })
  const png = Buffer.from('89504e470d0a1a0a0000000d49484452', 'hex')

  beforeAll(async () => {
    await ddl.sincronizarEstrutura()
    const pdv = sim.dados.linhas.pdv[0] as Record<string, unknown>
    token = String(pdv.token)
    await inserir('pdv', [pdv])
  })

  let imagensOriginais: typeof sim.dados.imagens = []
  beforeEach(() => {
    imagensOriginais = sim.dados.imagens.map((e) => ({ ...e }))
    return () => {
      sim.dados.imagens.length = 0
      sim.dados.imagens.push(...imagensOriginais)
    }
  })

  it('primeiro lote baixa uma imagem por produto, confirma, e o seguinte não tem novidade', async () => {
    const progresso: { feitas: number; total: number }[] = []
    const r = await imagem.sincronizar((p) => progresso.push(p))
    const n = sim.dados.imagens.length
    expect(r).toEqual({ tipo: 'aplicado', baixadas: n, removidas: 0, falhas: 0 })
    expect(progresso[0]).toEqual({ feitas: 0, total: n })
    expect(progresso.at(-1)).toEqual({ feitas: n, total: n })
    for (const e of sim.dados.imagens) expect(arquivos(Number(e.produto_id))).toEqual([nomeArquivoImagem(e)])
    const [e1] = sim.dados.imagens
    const nome = nomeArquivoImagem(e1)
    expect(readFileSync(join(pasta(Number(e1.produto_id)), nome)).subarray(0, 2).toString('hex')).toMatch(/^(ffd8|8950)$/)
    expect(confirmacoes()).toBe(1)
    expect(await imagem.sincronizar()).toEqual({ tipo: 'semNovidade', baixadas: 0, removidas: 0, falhas: 0 })
    expect(confirmacoes()).toBe(1)
  })

  // Which folders the sync listed, one product id per img_listar call.
  async function comListagens<T>(fazer: () => Promise<T>): Promise<{ r: T; listados: number[] }> {
    const canal = (globalThis as unknown as { __lumeno: { invoke(n: string, a?: unknown): Promise<unknown> } }).__lumeno
    const original = canal.invoke
    const listados: number[] = []
    canal.invoke = (nome, args) => {
      if (nome === 'img_listar') listados.push((args as { produtoId: number }).produtoId)
      return original.call(canal, nome, args)
    }
    try {
      return { r: await fazer(), listados }
    } finally {
      canal.invoke = original
    }
  }

  it('renomeia sem baixar, conta a remoção de arquivo ausente e remove o presente, listando só as pastas que existem', async () => {
    await salvar(7001, '002_camisa.jpg', png)
    await salvar(7002, '001_velha.png', png)
    sim.dados.imagens.push(
      { produto_id: 7001, filename: 'camisa.jpg', sequencia: 1, img_ativa: true, arquivo_id: 1 },
      { produto_id: 7002, filename: 'velha.png', sequencia: 1, img_ativa: false, arquivo_id: 2 },
      { produto_id: 7003, filename: 'nunca.png', sequencia: 1, img_ativa: false, arquivo_id: 3 },
    )
    const { r, listados } = await comListagens(() => imagem.sincronizar())
    expect(r).toMatchObject({ tipo: 'aplicado', removidas: 2, falhas: 0 })
    expect(arquivos(7001)).toEqual(['001_camisa.jpg'])
    expect(arquivos(7002)).toEqual([])
    expect(sim.diario.de('/arquivos/img/7001/camisa.jpg')).toHaveLength(0)
    // 7003 has no folder: nothing to list.
    expect(listados).toEqual(expect.arrayContaining([7001, 7002]))
    expect(listados).not.toContain(7003)
  })

  it('uma entrada inválida num lote de 100 deixa o lote sem confirmação; ele volta inteiro', async () => {
    for (let i = 0; i < 99; i++) sim.dados.imagens.push({ produto_id: 8000 + i, filename: `p${i}.png`, sequencia: 1, arquivo_id: i })
    sim.dados.imagens.push({ produto_id: 0, filename: 'zero.png', sequencia: 1, arquivo_id: 999 })
    const antes = confirmacoes()
    const r = await imagem.sincronizar()
    expect(r).toMatchObject({ tipo: 'aplicado', baixadas: 99, falhas: 1 })
    expect(confirmacoes()).toBe(antes)
    await vi.waitFor(() => expect(log()).toContain('imagem/linha | produto_id inválido: 0'))
    await vi.waitFor(() => expect(log()).toContain('imagem/sync | 1 imagem(ns) falharam — lote não confirmado'))
    // Served again whole: the entries already applied now need nothing.
    const de_novo = await imagem.sincronizar()
    expect(de_novo).toEqual({ tipo: 'aplicado', baixadas: 0, removidas: 0, falhas: 1 })
    expect(arquivos(8098)).toEqual(['001_p98.png'])
  })

  it('download que cai no meio não deixa arquivo parcial e conta falha', async () => {
    sim.dados.imagens.push({ produto_id: 9001, filename: 'grande.png', sequencia: 1, arquivo_id: 5 })
    await imagem.sincronizar()
    sim.dados.imagens.push({ produto_id: 9002, filename: 'cortada.png', sequencia: 1, arquivo_id: 6 })
    sim.controles.injetar({ caminho: '/arquivos/img/9002/cortada.png', cortarCorpo: true })
    const r = await imagem.sincronizar()
    expect(r).toMatchObject({ baixadas: 0, falhas: 1 })
    expect(arquivos(9002)).toEqual([])
    const r2 = await imagem.sincronizar()
    expect(r2).toMatchObject({ baixadas: 1, falhas: 0 })
    expect(arquivos(9002)).toEqual(['001_cortada.png'])
  })

  it.each([
    ['recusa do lote', { status: 500, corpo: { error: 'manutenção' } }, 'download-img: manutenção'],
    ['lote ilegível', { status: 200, texto: 'não é json' }, 'download-img: lote ilegível'],
  ])('%s falha o sincronizar', async (_n, injecao, texto) => {
    sim.controles.injetar({ caminho: `/general/pdv/${token}/download-img`, ...injecao })
    await expect(imagem.sincronizar()).rejects.toThrow(texto)
  })

  it('poda: remove só pastas de produtos que saíram da base; base vazia ou sem tabela não poda', async () => {
    const db = await obterBanco()
    await db.execute('DELETE FROM produtos')
    await salvar(1, '001_a.png', png)
    await salvar(424242, '001_orfa.png', png)
    expect(await imagem.podarOrfas()).toBe(0)
    await vi.waitFor(() => expect(log()).toContain('imagem/podar | base sem produtos — poda ignorada por segurança'))
    expect(arquivos(424242)).toEqual(['001_orfa.png'])

    await db.execute("INSERT INTO produtos (id, descricao) VALUES (1, 'a')")
    const listados = sim.dados.imagens.map((e) => Number(e.produto_id)).filter((id) => id > 0 && existsSync(pasta(id)))
    expect(await imagem.podarOrfas()).toBeGreaterThanOrEqual(1)
    expect(arquivos(424242)).toEqual([])
    expect(arquivos(1)).toContain('001_a.png')
    await vi.waitFor(() => expect(log()).toMatch(/imagem\/podar \| \d+ pasta\(s\) de produto que saiu da base/))
    expect(listados.filter((id) => id !== 1).every((id) => !existsSync(pasta(id)))).toBe(true)

    await db.execute('ALTER TABLE produtos RENAME TO produtos_guardados')
    try {
      await salvar(515151, '001_x.png', png)
      expect(await imagem.podarOrfas()).toBe(0)
      expect(arquivos(515151)).toEqual(['001_x.png'])
    } finally {
      await db.execute('ALTER TABLE produtos_guardados RENAME TO produtos')
    }
  })

  it('logo: baixa quando o id mudou, guarda o id, não pede de novo, e a falha não guarda', async () => {
    const guardado = new Map<string, string>()
    ;(globalThis as Record<string, unknown>).localStorage = {
      getItem: (k: string) => guardado.get(k) ?? null,
      setItem: (k: string, v: string) => void guardado.set(k, v),
    }
    try {
      const db = await obterBanco()
      await db.execute('DELETE FROM empresa')
      await db.execute("INSERT INTO empresa (id, nomeresumido, logo_arquivo_id) VALUES (1, 'Centro', 77)")
      sim.alterar('empresa', { id: 1, logo_arquivo_id: 77 })
      await pdvStore.carregar()
      const pedidosLogo = () => sim.diario.de('/platform/company/1/logo').length

      sim.controles.injetar({ caminho: '/arquivos/logo/1/77.png', status: 500, corpo: {} })
      await logo.atualizar()
      expect(guardado.get(CHAVE_LOGO)).toBeUndefined()
      await vi.waitFor(() => expect(log()).toContain('logo.atualizar | '))

      await logo.atualizar()
      expect(guardado.get(CHAVE_LOGO)).toBe('77')
      const lido = await logo.ler()
      expect(lido?.tipo).toBe('png')
      expect(lido!.bytes.length).toBeGreaterThan(50)

      await logo.atualizar()
      expect(pedidosLogo()).toBe(2)

      await db.execute('UPDATE empresa SET logo_arquivo_id = 78')
      sim.alterar('empresa', { id: 1, logo_arquivo_id: 78 })
      await logo.atualizar()
      expect(pedidosLogo()).toBe(3)
      expect(guardado.get(CHAVE_LOGO)).toBe('78')
    } finally {
      delete (globalThis as Record<string, unknown>).localStorage
    }
  })
})
