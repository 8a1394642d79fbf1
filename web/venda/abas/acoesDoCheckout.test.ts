// The action table and its keys: exact modifier matching, the first active visible
// action winning a shared key, the hidden sets per layout and register, and the list of
// the screen without a sale.
import { describe, expect, it } from 'vitest'
import { acaoDoAtalho, acoesOcultas, atalhosDaTelaVazia, combinaAtalho, type EventoDeAtalho } from './acoesDoCheckout'

const tecla = (key: string, mods: Partial<EventoDeAtalho> = {}): EventoDeAtalho => ({ key, ...mods })

describe('combinaAtalho', () => {
  it.each<[string, EventoDeAtalho, boolean]>([
    ['F6', tecla('F6'), true],
    ['F6', tecla('f6'), true],
    ['F6', tecla('F6', { shiftKey: true }), false],
    ['Ctrl+A', tecla('a', { ctrlKey: true }), true],
    ['Ctrl+A', tecla('A', { ctrlKey: true }), true],
    ['Ctrl+A', tecla('a', { metaKey: true }), true],
    ['Ctrl+A', tecla('A', { ctrlKey: true, shiftKey: true }), false],
    ['Ctrl+A', tecla('a'), false],
    ['Ctrl+A', tecla('a', { ctrlKey: true, altKey: true }), false],
    ['Ctrl+Alt+V', tecla('v', { ctrlKey: true, altKey: true }), true],
    ['Ctrl+Alt+V', tecla('v', { ctrlKey: true }), false],
    ['Ctrl+Tab', tecla('Tab', { ctrlKey: true }), true],
    ['Ctrl+Tab', tecla('Tab'), false],
    ['Ctrl+F1', tecla('F1', { ctrlKey: true }), true],
    ['F1', tecla('F1', { ctrlKey: true }), false],
  ])('%s against %j → %s', (atalho, evento, esperado) => {
    expect(combinaAtalho(atalho, evento)).toBe(esperado)
  })
})

describe('acaoDoAtalho', () => {
  const pdvComCaixa = acoesOcultas({ layout: 'pdv', operaCaixa: true })
  const balcaoComCaixa = acoesOcultas({ layout: 'balcao', operaCaixa: true })
  const pdvSemCaixa = acoesOcultas({ layout: 'pdv', operaCaixa: false })

  it('F10 does nothing on the checkout layout and checks the selected line on the counter', () => {
    expect(acaoDoAtalho(tecla('F10'), pdvComCaixa)).toBeNull()
    expect(acaoDoAtalho(tecla('F10'), balcaoComCaixa)?.acao).toBe('consultaPrecoDoItem')
  })

  it.each(['s', 'u', 'p', 'r', 'F1'].map((k) => [k]))('Ctrl+%s finds no action without a cash register', (k) => {
    expect(acaoDoAtalho(tecla(k, { ctrlKey: true }), pdvSemCaixa)).toBeNull()
    expect(acaoDoAtalho(tecla(k, { ctrlKey: true }), pdvComCaixa)).not.toBeNull()
  })

  it('F12 closes the register only where there is one', () => {
    expect(acaoDoAtalho(tecla('F12'), pdvSemCaixa)).toBeNull()
    expect(acaoDoAtalho(tecla('F12'), pdvComCaixa)?.acao).toBe('fecharCaixa')
  })

  it('inactive actions never answer a key', () => {
    expect(acaoDoAtalho(tecla('t', { ctrlKey: true }), pdvComCaixa)).toBeNull()
    expect(acaoDoAtalho(tecla('v', { ctrlKey: true, altKey: true }), pdvComCaixa)).toBeNull()
  })

  it('the counter hides removal and price change; the checkout keeps them', () => {
    expect(acaoDoAtalho(tecla('F2'), balcaoComCaixa)).toBeNull()
    expect(acaoDoAtalho(tecla('a', { ctrlKey: true }), balcaoComCaixa)).toBeNull()
    expect(acaoDoAtalho(tecla('F2'), pdvComCaixa)?.acao).toBe('removerItem')
    expect(acaoDoAtalho(tecla('a', { ctrlKey: true }), pdvComCaixa)?.acao).toBe('alterarPreco')
    expect(acaoDoAtalho(tecla('A', { ctrlKey: true, shiftKey: true }), pdvComCaixa)).toBeNull()
  })
})

describe('atalhosDaTelaVazia', () => {
  const acoes = (l: 'pdv' | 'balcao', operaCaixa: boolean) => atalhosDaTelaVazia({ layout: l, operaCaixa }).map((a) => a.acao)

  it('lists keyed actions that work without a sale, in table order', () => {
    expect(acoes('pdv', true)).toEqual([
      'condicional',
      'consultaPreco',
      'devolucao',
      'fecharCaixa',
      'historico',
      'importarCondicional',
      'pendentes',
      'recebimento',
      'sangria',
      'suprimento',
    ])
  })

  it('the counter leaves out the consignment actions; no register leaves out the register ones', () => {
    expect(acoes('balcao', true)).not.toContain('condicional')
    expect(acoes('balcao', true)).not.toContain('importarCondicional')
    expect(acoes('pdv', false)).toEqual(['condicional', 'consultaPreco', 'devolucao', 'historico', 'importarCondicional'])
  })
})
