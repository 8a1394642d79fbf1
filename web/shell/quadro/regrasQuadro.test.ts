import { afterEach, describe, expect, it, vi } from 'vitest'
import { parteParaInicio } from './estadoSync'
import { textosDoRelogio, localeDoIdioma } from './AppHeader'
import { moduloDaTecla, modulosInicio } from './modulosInicio'
import { substituiAoNavegar } from './navegacao'
import { contagemDoSino } from './notificacoes'

const { abrirTelaDeVenda } = await import('./abrirTelaDeVenda')
const { toast } = await import('../ui')

describe('regras do quadro e do início', () => {
  afterEach(() => vi.restoreAllMocks())

  it.each([
    [0, '0'],
    [99, '99'],
    [100, '99+'],
    [150, '99+'],
  ])('sino com %i não lidas mostra %s', (n, texto) => expect(contagemDoSino(n)).toBe(texto))

  it.each([
    ['pt-BR', 'pt-BR', '14:05:09', /^16 de dez\.? de 2026$/],
    ['es', 'es-ES', '14:05:09', /^16 dic 2026$/],
    ['en', 'en-US', '14:05:09', /^Dec 16, 2026$/],
  ])('relógio em %s usa %s, 24 h com segundos', (idioma, locale, hora, data) => {
    expect(localeDoIdioma(idioma)).toBe(locale)
    const t = textosDoRelogio(new Date(2026, 11, 16, 14, 5, 9), idioma)
    expect(t.hora).toBe(hora)
    expect(t.data).toMatch(data)
  })

  it('cartões na ordem, teclas sem modificadores, Siga-nos sem tecla', () => {
    expect(modulosInicio.map((m) => m.tecla)).toEqual(['F1', 'F2', 'F3', 'F5', 'F6', 'F8', 'F9', 'F10', null])
    const tecla = (key: string, extra = {}) => moduloDaTecla({ key, ctrlKey: false, altKey: false, metaKey: false, shiftKey: false, ...extra })
    expect(tecla('F8')?.chave).toBe('consultar-cashback')
    expect(tecla('F4')).toBeNull()
    expect(tecla('F1', { ctrlKey: true })).toBeNull()
    expect(modulosInicio.filter((m) => m.critico).map((m) => m.chave)).toEqual(['vendas', 'devolucao', 'consultar-cashback'])
  })

  it.each([
    ['/', false],
    ['/login', false],
    ['/pessoas', true],
  ])('navegar a partir de %s substitui a entrada: %s', (de, sim) => expect(substituiAoNavegar(de)).toBe(sim))

  it('estado de uma parte do sync para a caixa do início', () => {
    expect(parteParaInicio({ estado: 'rodando', em: null, progresso: { feitas: 3, total: 10 } })).toEqual({ rodando: true, feitos: 3, total: 10, falhou: false, ultimaConclusao: null })
    expect(parteParaInicio({ estado: 'erro', em: Date.UTC(2026, 0, 2, 3, 4, 5) })).toMatchObject({ rodando: false, falhou: true, ultimaConclusao: '2026-01-02T03:04:05.000Z' })
  })

  it.each([
    ['pdv', '/checkout'],
    ['balcao', '/balcao'],
  ])('F1 com layout %s abre %s', async (layout, destino) => {
    const idas: string[] = []
    await abrirTelaDeVenda((d) => idas.push(d), async () => layout)
    expect(idas).toEqual([destino])
  })

  it('F1 com outro layout, ou sem conseguir ler, avisa e fica; uma segunda chamada durante a primeira é ignorada', async () => {
    const info = vi.spyOn(toast, 'info').mockImplementation(() => 1)
    const idas: string[] = []
    let soltar!: (v: string) => void
    const primeira = abrirTelaDeVenda((d) => idas.push(d), () => new Promise<string>((ok) => (soltar = ok)))
    await abrirTelaDeVenda((d) => idas.push(d), async () => 'pdv')
    soltar('totem')
    await primeira
    await abrirTelaDeVenda((d) => idas.push(d), async () => {
      throw new Error('sem banco')
    })
    expect(idas).toEqual([])
    expect(info).toHaveBeenCalledTimes(2)
    expect(info.mock.calls[0]).toEqual(['Rotina em desenvolvimento', { description: 'O layout configurado para este terminal ainda não está disponível no PDV.' }])
  })
})
