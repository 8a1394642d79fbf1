// Sign-in checks over the seeded operators as the downloads deliver them: the simulator's
// access and data batches applied to a real local database through the test host.
import { beforeAll, describe, expect, it } from 'vitest'
import { usarHostDeTeste } from '../testes/hostDeTeste'
import { usarSimulador } from '../testes/simuladorDeTeste'
import { ddl } from '../dados/ddl'
import { acesso } from '../dados/sync/acesso'
import { download } from '../dados/sync/download'
import { obterBanco, sqlInsert } from '../dados/sql'
import { avatarUrl, localAuth, textosDoLogin as T } from './localAuth'
import { usuarioHelper } from './usuarioHelper'
import { inserir } from '../testes/sementeDaVenda'

usarHostDeTeste()
const sim = usarSimulador()
beforeAll(async () => {
  // a registered terminal: the structure and its own row, then the access batch
  await ddl.sincronizarEstrutura()
  await inserir('pdv', [sim.dados.linhas.pdv[0]])
  expect(await acesso.sincronizar()).toMatchObject({ tipo: 'atualizado' })
  await download.sincronizar()
  const [{ n }] = await (await obterBanco()).select<{ n: number }>('SELECT COUNT(*) AS n FROM usuarios')
  expect(n).toBe(sim.dados.linhas.usuarios.length)
})

describe('sign-in by e-mail and password, checks in order', () => {
  const casos: [string, string, string, string | Record<string, unknown>][] = [
    ['the seeded operator', 'demo@zelvor.dev', 'demo1234', { usuarioId: 1, empresaId: 1, nome: 'Demo', nivelId: 2, nivelNome: 'Caixa', idioma: 'pt-BR', schemaInfoId: 1 }],
    ['login with capitals and blanks around it', '  DEMO@Zelvor.dev ', 'demo1234', { usuarioId: 1 }],
    ['password with a leading blank is another password', 'demo@zelvor.dev', ' demo1234', T.senha],
    ['password in another letter case', 'demo@zelvor.dev', 'DEMO1234', T.senha],
    ['empty password', 'demo@zelvor.dev', '', T.senha],
    ['accented password hashed as UTF-8', 'caixa@zelvor.dev', 'Maçã#2024', { usuarioId: 2, nome: 'Ângela', schemaInfoId: null }],
    ['unknown login', 'ninguem@zelvor.dev', 'x', T.invalido],
    ['only access row is for another company', 'outraloja@zelvor.dev', 'outra1234', T.invalido],
    ['inactive user with a wrong password', 'inativo@zelvor.dev', 'errada', T.inativo],
    ['inactive user with the right password', 'inativo@zelvor.dev', 'inativo123', T.inativo],
    ['access row switched off, wrong password', 'semacesso@zelvor.dev', 'errada', T.semAcesso],
    ['access row switched off, right password', 'semacesso@zelvor.dev', 'semacesso1', T.semAcesso],
    ['two schema rows, the inactive one first: the active one is checked', 'duplo@zelvor.dev', 'duplo1234', { usuarioId: 6, nivelId: 2, schemaInfoId: 2 }],
    ['stored digest in capitals with blanks; blank nickname; JSON avatar', 'vendedor@zelvor.dev', 'Vend#2025',
      { usuarioId: 10, nome: 'Valéria Vendedora', idioma: 'es', avatarUrl: 'https://cdn.zelvor.dev/avatar/10.jpg', schemaInfoId: null }],
    ['root level without a level row', 'raiz@zelvor.dev', 'raiz1234', { usuarioId: 9, nivelId: 1, nivelNome: null }],
    ['plain https avatar', 'supervisor@zelvor.dev', 'super1234', { usuarioId: 7, nivelId: 3, avatarUrl: 'https://cdn.zelvor.dev/avatar/7.png' }],
    ['ftp avatar gives none', 'gerente@zelvor.dev', 'gerente123', { usuarioId: 8, avatarUrl: null }],
  ]
  it.each(casos)('%s', async (_nome, login, senha, esperado) => {
    const r = localAuth.autenticar(login, senha)
    if (typeof esperado === 'string') await expect(r).rejects.toThrow(esperado)
    else expect(await r).toMatchObject(esperado)
  })
})

describe('sign-in by card', () => {
  const casos: [string, string, string | number][] = [
    ['the supervisor card', 'SUP-0007', 7],
    ['blanks around the card text', '  SUP-0007\t', 7],
    ['stored key with blanks around it', 'GER-0008', 8],
    ['empty card', '', T.cartao],
    ['blank card', '   ', T.cartao],
    ['unknown card', 'SUP-0070', T.invalido],
  ]
  it.each(casos)('%s', async (_nome, cartao, esperado) => {
    const r = localAuth.autenticarPorCartao(cartao)
    if (typeof esperado === 'string') await expect(r).rejects.toThrow(esperado)
    else expect((await r).usuarioId).toBe(esperado)
  })
})

describe('user readers', () => {
  it('the profit permission by level', async () => {
    expect(await usuarioHelper.permiteVerLucro(null)).toBe(false)
    expect(await usuarioHelper.permiteVerLucro(1)).toBe(true)
    expect(await usuarioHelper.permiteVerLucro(2)).toBe(false)
    expect(await usuarioHelper.permiteVerLucro(3)).toBe(true)
    expect(await usuarioHelper.permiteVerLucro(99)).toBe(false)
  })

  it('the collaborator of an operator prefers the HR row of the company asked', async () => {
    expect(await usuarioHelper.colaboradorDoUsuario(2, 2)).toBe(102)
    expect(await usuarioHelper.colaboradorDoUsuario(1, 1)).toBe(101)
    // inactive schema row and inactive HR row
    expect(await usuarioHelper.colaboradorDoUsuario(3, 1)).toBeNull()
    // root operator without collaborator
    expect(await usuarioHelper.colaboradorDoUsuario(9, 1)).toBeNull()
  })

  it('the sellers of a company: listed, active (null counts as active), named or numbered', async () => {
    const db = await obterBanco()
    await db.execute('CREATE TABLE IF NOT EXISTS pessoas (id INTEGER PRIMARY KEY, nome TEXT)')
    await db.execute("INSERT OR REPLACE INTO pessoas (id, nome) VALUES (101, ' Demo '), (102, 'Ângela'), (103, 'Inativa'), (107, 'Sônia'), (110, '  ')")
    expect(await usuarioHelper.vendedores(1)).toEqual([
      { id: 110, nome: '#110' },
      { id: 102, nome: 'Ângela' },
      { id: 101, nome: 'Demo' },
    ])
    expect(await usuarioHelper.vendedores(2)).toEqual([{ id: 102, nome: 'Ângela' }])
  })

  it('missing tables answer nobody, no sellers and no collaborator', async () => {
    const db = await obterBanco()
    await db.execute('ALTER TABLE usuario_schema RENAME TO usuario_schema_fora')
    await db.execute('ALTER TABLE pessoas_rh RENAME TO pessoas_rh_fora')
    try {
      await expect(localAuth.autenticar('demo@zelvor.dev', 'demo1234')).rejects.toThrow(T.invalido)
      await expect(localAuth.autenticarPorCartao('SUP-0007')).rejects.toThrow(T.invalido)
      expect(await usuarioHelper.vendedores(1)).toEqual([])
      expect(await usuarioHelper.colaboradorDoUsuario(1, 1)).toBeNull()
    } finally {
      await db.execute('ALTER TABLE usuario_schema_fora RENAME TO usuario_schema')
      await db.execute('ALTER TABLE pessoas_rh_fora RENAME TO pessoas_rh')
    }
  })
})

describe('avatar address', () => {
  it.each([
    [' https://x.dev/a.png ', 'https://x.dev/a.png'],
    ['HTTP://x.dev/a.png', 'HTTP://x.dev/a.png'],
    ['ftp://x.dev/a.png', null],
    ['a.png', null],
    ['{"url":"https://x.dev/b.png"}', 'https://x.dev/b.png'],
    ['{"url":"ftp://x.dev/b.png"}', null],
    ['{"arquivo":"b.png"}', null],
    ['{quebrado', null],
    [null, null],
  ])('%j → %j', (avatar, esperado) => {
    expect(avatarUrl(avatar)).toBe(esperado)
  })
})
