import { existsSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { usarHostDeTeste } from '../testes/hostDeTeste'
import { configPadrao, escreverIni } from './configIni'

// Each test gets the service as the program starts it: defaults, "primeiraVez".
async function servicoNovo() {
  vi.resetModules()
  return await import('./config')
}

describe('config com o host real', () => {
  const host = usarHostDeTeste()
  const conf = () => join(host.base, 'conf.ini')
  const lerConf = () => readFileSync(conf(), 'utf8')

  beforeEach(() => {
    rmSync(conf(), { recursive: true, force: true })
  })

  it('sem conf.ini: padrões, primeira vez, e a primeira gravação cria o arquivo', async () => {
    const { config } = await servicoNovo()
    const avisos = vi.fn()
    config.subscribe(avisos)
    const lido = await config.load()
    expect(lido).toEqual(configPadrao())
    expect(config.getSettings()).toBe(lido)
    expect(config.estadoCarga()).toBe('primeiraVez')
    expect(config.carregou()).toBe(true)
    expect(avisos).toHaveBeenCalledTimes(1)

    const salvo = await config.save({ ...config.getSettings(), impressoraEscPos: 'COM3' })
    expect(lerConf()).toBe(escreverIni({ ...configPadrao(), impressoraEscPos: 'COM3' }))
    expect(config.getSettings()).toBe(salvo)
    expect(avisos).toHaveBeenCalledTimes(2)
    expect(readdirSync(host.base).filter((n) => n.includes('conf'))).toEqual(['conf.ini'])
  })

  it('um arquivo feito à mão é lido, e a gravação o reescreve no layout fixo', async () => {
    writeFileSync(
      conf(),
      '\uFEFF; anotação do técnico\r\nTEF = Sim\r\nIMPRESSORA_COLUNAS=42.9\r\nCHAVE_DESCONHECIDA=1\r\n' +
        'LOGIN_EMAIL=Ana@Loja.com\r\nLOGIN_SENHA=YWJj\r\n',
    )
    const { config } = await servicoNovo()
    const lido = await config.load()
    expect(config.estadoCarga()).toBe('arquivo')
    expect(lido.tef).toBe(true)
    expect(lido.impressoraColunas).toBe(42)
    expect(lido.logins.map((l) => l.email)).toEqual(['ana@loja.com'])

    await config.save({ ...lido, impressoraModelo: 'bematech' })
    const texto = lerConf()
    expect(texto).toBe(escreverIni({ ...lido, impressoraModelo: 'bematech' }))
    expect(texto).not.toContain('anotação')
    expect(texto).not.toContain('CHAVE_DESCONHECIDA')
    expect(texto).not.toMatch(/^LOGIN_EMAIL=/m)
    expect(texto).toContain('LOGIN_1_EMAIL=ana@loja.com\n')
  })

  it('um conf.ini ilegível: padrões, falha registrada, gravação recusada sem tocar o arquivo', async () => {
    // Saved in a legacy code page: "Configuração" in Latin-1.
    const legado = Buffer.from('; Configura\xe7\xe3o\nTEF=true\nIMPRESSORA_ESC_POS=COM1\n', 'latin1')
    writeFileSync(conf(), legado)
    const { config, recusaDeGravacao } = await servicoNovo()
    const lido = await config.load()
    expect(lido).toEqual(configPadrao())
    expect(config.estadoCarga()).toBe('falha')
    expect(config.carregou()).toBe(false)

    await expect(config.save({ ...lido, impressoraModelo: 'bematech' })).rejects.toThrow(recusaDeGravacao)
    expect(recusaDeGravacao).toBe(
      'O conf.ini não pôde ser lido nesta sessão; a gravação foi recusada para não apagar a configuração. Reinicie o PDV.',
    )
    expect(readFileSync(conf())).toEqual(legado)
    expect(config.getSettings()).toEqual(configPadrao())

    // The failed read was logged on the boot channel. The service does not wait for the
    // log write, so the line is waited for rather than expected at once.
    await vi.waitFor(
      () => {
        const pasta = join(host.base, 'logs')
        const dias = existsSync(pasta) ? readdirSync(pasta) : []
        const log = dias.map((d) => join(pasta, d, 'inicializacao.log')).filter(existsSync)
        expect(log.map((f) => readFileSync(f, 'utf8')).join('')).toMatch(
          / \| config\/load \| stream did not contain valid UTF-8\n\n/,
        )
      },
      { timeout: 10000, interval: 20 },
    )

    // Once the file reads again, the save goes through, over what the file holds.
    writeFileSync(conf(), 'TEF=true\nIMPRESSORA_ESC_POS=COM1\n')
    const salvo = await config.save({ ...lido, impressoraModelo: 'bematech' })
    expect(config.estadoCarga()).toBe('arquivo')
    expect(salvo).toEqual({ ...configPadrao(), tef: true, impressoraEscPos: 'COM1', impressoraModelo: 'bematech' })
    expect(lerConf()).toBe(escreverIni(salvo))
  })

  it('uma gravação que falha no host lança o texto do host e mantém o registro', async () => {
    const { config } = await servicoNovo()
    await config.load()
    const antes = config.getSettings()
    const avisos = vi.fn()
    config.subscribe(avisos)
    mkdirSync(conf())
    await expect(config.save({ ...antes, tef: true })).rejects.toThrow('Is a directory (os error 21)')
    expect(config.getSettings()).toBe(antes)
    expect(avisos).not.toHaveBeenCalled()
  })

  it('gravações sobrepostas não perdem nada: cada uma vai sobre o registro mais recente', async () => {
    writeFileSync(conf(), 'LOGIN_1_EMAIL=ana@loja.com\nLOGIN_1_SENHA=enc:v1:A\nLOGIN_1_ATUALIZADO=2026-05-01\n')
    const { config } = await servicoNovo()
    await config.load()
    const bia = { email: 'bia@loja.com', senha: 'enc:v1:B', atualizado: '2026-05-20' }
    // Both built from the same record, before either is written.
    const lembrar = config.save({ ...config.getSettings(), logins: [bia, ...config.getSettings().logins] })
    const impressora = config.save({ ...config.getSettings(), impressoraModelo: 'daruma' })
    await Promise.all([lembrar, impressora])
    const final = config.getSettings()
    expect(final.impressoraModelo).toBe('daruma')
    expect(final.logins.map((l) => l.email)).toEqual(['bia@loja.com', 'ana@loja.com'])
    expect(lerConf()).toBe(escreverIni(final))
  })

  it('um observador que falha não impede os outros nem a gravação; a remoção vale', async () => {
    const { config } = await servicoNovo()
    const outro = vi.fn()
    const remover = config.subscribe(() => {
      throw new Error('tela quebrada')
    })
    config.subscribe(outro)
    await config.load()
    await expect(config.save({ ...config.getSettings(), tef: true })).resolves.toMatchObject({ tef: true })
    expect(outro).toHaveBeenCalledTimes(2)
    remover()
    const removido = vi.fn()
    config.subscribe(removido)()
    await config.load()
    expect(removido).not.toHaveBeenCalled()
    expect(outro).toHaveBeenCalledTimes(3)
  })

  it('fora do aplicativo nada é lido nem gravado; o registro fica só na memória', async () => {
    writeFileSync(conf(), 'TEF=true\n')
    const { config } = await servicoNovo()
    const g = globalThis as Record<string, unknown>
    const canal = g.__lumeno
    delete g.__lumeno
    try {
      const inicial = config.getSettings()
      expect(await config.load()).toBe(inicial)
      expect(config.estadoCarga()).toBe('primeiraVez')
      const salvo = await config.save({ ...inicial, impressoraModelo: 'elgin' })
      expect(config.getSettings()).toBe(salvo)
      expect(salvo.impressoraModelo).toBe('elgin')
    } finally {
      g.__lumeno = canal
    }
    expect(lerConf()).toBe('TEF=true\n')
  })
})

describe('config sem host', () => {
  it.each([
    ['dav', { imprimirDavDireto: false }, false],
    ['dav', { imprimirDavDireto: true }, true],
    ['devolucao', { imprimirDevolucaoDireto: false }, false],
    ['devolucao', { imprimirDevolucaoDireto: true }, true],
    ['condicional', {}, false],
    ['fechamento', { imprimirDavDireto: false, imprimirDevolucaoDireto: false }, true],
    ['movimento', {}, true],
  ])('imprimeDireto(%s, %o) = %s', async (documento, ajuste, esperado) => {
    const { config } = await import('./config')
    expect(config.imprimeDireto(documento, { ...configPadrao(), ...ajuste })).toBe(esperado)
  })

  it('historicoItens guarda uma cópia só enquanto MANTER_HISTORICO_ITENS está ligado', async () => {
    const { config } = await servicoNovo()
    const filtros = { descricao: 'arroz', exato: false, campos: { marca: 'X' } }
    config.historicoItens.lembrar(filtros)
    expect(config.historicoItens.obter()).toBeUndefined()

    await config.save({ ...config.getSettings(), manterHistoricoItens: true })
    config.historicoItens.lembrar(filtros)
    filtros.campos.marca = 'mudou depois'
    expect(config.historicoItens.obter()).toEqual({ descricao: 'arroz', exato: false, campos: { marca: 'X' } })
    config.historicoItens.limpar()
    expect(config.historicoItens.obter()).toBeUndefined()

    config.historicoItens.lembrar(filtros)
    await config.save({ ...config.getSettings(), manterHistoricoItens: false })
    expect(config.historicoItens.obter()).toBeUndefined()
  })
})
