// Remembered logins in a real conf.ini, read and written through the test host.
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { usarHostDeTeste } from '../testes/hostDeTeste'
import { lerIni } from '../shell/configIni'
import { somarDias } from '../shell/datas'
import { dataDoLog } from '../shell/logger'
import { autopreenchimentoSenha } from './senhaLembrada'

const host = usarHostDeTeste()
const conf = () => join(host.base, 'conf.ini')
const chaves = () => lerIni(readFileSync(conf(), 'utf8'))
const emailsNoArquivo = () => {
  const c = chaves()
  return Array.from({ length: 9 }, (_, i) => c.get(`LOGIN_${i + 1}_EMAIL`)).filter((e) => e !== undefined)
}
const b64 = (t: string) => Buffer.from(t, 'utf8').toString('base64')
const dia = (n: number) => dataDoLog(somarDias(new Date(), n))
const log = (canal: string) => {
  const arquivo = join(host.base, 'logs', dataDoLog(new Date()), canal + '.log')
  return existsSync(arquivo) ? readFileSync(arquivo, 'utf8') : ''
}

async function servicoNovo(conteudo?: string) {
  rmSync(conf(), { recursive: true, force: true })
  if (conteudo !== undefined) writeFileSync(conf(), conteudo)
  vi.resetModules()
  const { config } = await import('../shell/config')
  await config.load()
  return config
}

describe('remembered logins in conf.ini', () => {
  beforeEach(() => rmSync(conf(), { recursive: true, force: true }))

  it('nine sign-ins keep the eight most recent, the newest first, every password enciphered', async () => {
    const config = await servicoNovo()
    for (let i = 1; i <= 9; i++) await config.salvarLogin(` Op${i}@Loja.com `, `Senha#${i}`, true)
    expect(emailsNoArquivo()).toEqual([9, 8, 7, 6, 5, 4, 3, 2].map((i) => `op${i}@loja.com`))
    const c = chaves()
    expect(c.get('LOGIN_1_ATUALIZADO')).toBe(dia(0))
    expect(c.has('LOGIN_9_EMAIL')).toBe(false)
    const texto = readFileSync(conf(), 'utf8')
    for (let i = 1; i <= 9; i++) {
      expect(texto).not.toContain(`Senha#${i}`)
      expect(texto).not.toContain(b64(`Senha#${i}`))
    }
    expect(c.get('LOGIN_1_SENHA')).toMatch(/^enc:v1:[A-Za-z0-9+/]+=*$/)
    expect(await config.senhaLembrada('OP9@loja.com ')).toBe('Senha#9')
    expect(await config.senhaLembrada('op2@loja.com')).toBe('Senha#2')
    expect(await config.senhaLembrada('op1@loja.com')).toBeNull()
    expect(await config.lembrarLogin()).toEqual({ email: 'op9@loja.com', senha: 'Senha#9' })
    // a fresh start reads the same back from the file
    const outra = await servicoNovo(readFileSync(conf(), 'utf8'))
    expect(await outra.senhaLembrada('op5@loja.com')).toBe('Senha#5')
  })

  it('the 60-day window on both sides, an unreadable date and a future one', async () => {
    const config = await servicoNovo(
      [
        `LOGIN_1_EMAIL=sessenta@loja.com`, `LOGIN_1_SENHA=${b64('s60')}`, `LOGIN_1_ATUALIZADO=${dia(-60)}`,
        `LOGIN_2_EMAIL=sessentaeum@loja.com`, `LOGIN_2_SENHA=${b64('s61')}`, `LOGIN_2_ATUALIZADO=${dia(-61)}`,
        `LOGIN_3_EMAIL=ilegivel@loja.com`, `LOGIN_3_SENHA=${b64('sx')}`, `LOGIN_3_ATUALIZADO=ontem`,
        `LOGIN_4_EMAIL=futuro@loja.com`, `LOGIN_4_SENHA=${b64('sf')}`, `LOGIN_4_ATUALIZADO=${dia(30)}`,
        '',
      ].join('\n'),
    )
    expect(config.emailsLembrados()).toEqual(['sessenta@loja.com', 'ilegivel@loja.com', 'futuro@loja.com'])
    expect(await config.senhaLembrada('sessenta@loja.com')).toBe('s60')
    expect(await config.senhaLembrada('sessentaeum@loja.com')).toBeNull()
    expect(await config.senhaLembrada('ilegivel@loja.com')).toBe('sx')
    // an expired entry stays in the file until the next sign-in, which drops it
    expect(emailsNoArquivo()).toContain('sessentaeum@loja.com')
    await config.salvarLogin('novo@loja.com', 'n', false)
    expect(emailsNoArquivo()).toEqual(['sessenta@loja.com', 'ilegivel@loja.com', 'futuro@loja.com'])
    expect(chaves().get('LOGIN_2_ATUALIZADO')).toBe('ontem')
  })

  it('two entries of one e-mail in other letter cases: the lower number wins', async () => {
    const config = await servicoNovo(
      `LOGIN_1_EMAIL=Ana@Loja.com\nLOGIN_1_SENHA=${b64('primeira')}\nLOGIN_2_EMAIL=ana@loja.com\nLOGIN_2_SENHA=${b64('segunda')}\n`,
    )
    expect(config.emailsLembrados()).toEqual(['ana@loja.com'])
    expect(await config.senhaLembrada('ANA@loja.com')).toBe('primeira')
  })

  it('the legacy pair is offered, rewritten as numbered keys and never written back', async () => {
    const legado = `LOGIN_EMAIL=Velho@Loja.com\nLOGIN_SENHA=${b64('Maçã#1')}\n`
    let config = await servicoNovo(legado)
    expect(await config.lembrarLogin()).toEqual({ email: 'velho@loja.com', senha: 'Maçã#1' })
    await config.salvarLogin('outro@loja.com', 'o', true)
    const c = chaves()
    expect(c.has('LOGIN_EMAIL')).toBe(false)
    expect(c.has('LOGIN_SENHA')).toBe(false)
    expect(emailsNoArquivo()).toEqual(['outro@loja.com', 'velho@loja.com'])
    expect(c.get('LOGIN_2_ATUALIZADO')).toBe(dia(0))
    // that operator signing in without the box ticked forgets it
    config = await servicoNovo(legado)
    await config.salvarLogin('VELHO@loja.com', 'Maçã#1', false)
    expect(emailsNoArquivo()).toEqual([])
    expect(readFileSync(conf(), 'utf8')).not.toContain('LOGIN_EMAIL')
  })

  it('a password another installation enciphered reads as none; the e-mail is still offered', async () => {
    const config = await servicoNovo(`LOGIN_1_EMAIL=ana@loja.com\nLOGIN_1_SENHA=enc:v1:${b64('x'.repeat(40))}\n`)
    expect(await config.lembrarLogin()).toEqual({ email: 'ana@loja.com', senha: '' })
    expect(await config.senhaLembrada('ana@loja.com')).toBeNull()
    await vi.waitFor(() => expect(log('geral')).toContain('segredo.decifrar | senha ilegível — descartada'))
  })

  it('a save refused after a failed read is only logged', async () => {
    rmSync(conf(), { recursive: true, force: true })
    mkdirSync(conf())
    vi.resetModules()
    const { config } = await import('../shell/config')
    await config.load()
    expect(config.estadoCarga()).toBe('falha')
    await expect(config.salvarLogin('ana@loja.com', 'a', true)).resolves.toBeUndefined()
    await vi.waitFor(() => expect(log('inicializacao')).toContain('config/salvarLogin'))
    rmSync(conf(), { recursive: true, force: true })
  })
})

describe('password autofill', () => {
  function montar() {
    const pendentes = new Map<string, (s: string | null) => void>()
    const campo = { senha: '', marcada: false }
    const maquina = autopreenchimentoSenha(
      { onPreencher: (s) => (campo.senha = s), onLimpar: () => (campo.senha = ''), aoMarcar: (m) => (campo.marcada = m) },
      (email) => new Promise((ok) => pendentes.set(email, ok)),
    )
    const responder = async (email: string, senha: string | null) => {
      pendentes.get(email)!(senha)
      await new Promise((r) => setTimeout(r, 0))
    }
    return { maquina, campo, responder }
  }

  it('a remembered e-mail fills and marks; an unknown one empties and unmarks', async () => {
    const { maquina, campo, responder } = montar()
    void maquina.aoDigitarEmail('ana@loja.com')
    await responder('ana@loja.com', 'segredo')
    expect(campo).toEqual({ senha: 'segredo', marcada: true })
    void maquina.aoDigitarEmail('ana@loja.co')
    await responder('ana@loja.co', null)
    expect(campo).toEqual({ senha: '', marcada: false })
  })

  it('e-mail, then a typed password, then another e-mail: the typed password stays', async () => {
    const { maquina, campo, responder } = montar()
    void maquina.aoDigitarEmail('ana@loja.com')
    campo.senha = 'minha'
    maquina.aoDigitarSenha('minha')
    await responder('ana@loja.com', 'lembrada')
    void maquina.aoDigitarEmail('bia@loja.com')
    expect(campo).toEqual({ senha: 'minha', marcada: false })
  })

  it('typing fast: only the last lookup fills the field', async () => {
    const { maquina, campo, responder } = montar()
    void maquina.aoDigitarEmail('a')
    void maquina.aoDigitarEmail('ana@loja.com')
    await responder('ana@loja.com', 'da-ana')
    await responder('a', 'de-outro')
    expect(campo).toEqual({ senha: 'da-ana', marcada: true })
  })

  it('clearing an autofilled field removes the mark; an operator password is never marked', async () => {
    const { maquina, campo } = montar()
    maquina.marcarAutopreenchida()
    expect(campo.marcada).toBe(true)
    maquina.aoDigitarSenha('')
    expect(campo.marcada).toBe(false)
    maquina.aoDigitarSenha('x')
    maquina.marcarAutopreenchida()
    expect(campo.marcada).toBe(false)
  })
})

afterEach(() => vi.useRealTimers())
