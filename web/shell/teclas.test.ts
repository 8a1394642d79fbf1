import { describe, expect, it } from 'vitest'
import { teclaBloqueada, teclaDeZoom, teclaDoConsoleSql, tratarEnter, type TeclaPressionada } from './teclas'

const ctrl = (key: string, extra: Partial<TeclaPressionada> = {}): TeclaPressionada => ({ key, ctrlKey: true, ...extra })

describe('política de teclas', () => {
  const casos: [string, TeclaPressionada, boolean][] = [
    ['F5 recarrega', { key: 'F5' }, true],
    ['Ctrl+F5', ctrl('F5'), true],
    ['F3 busca', { key: 'F3' }, true],
    ['F7 navegação por cursor', { key: 'F7' }, true],
    ['F10', { key: 'F10' }, true],
    ['F11 tela cheia', { key: 'F11', shiftKey: true }, true],
    ['F12 ferramentas', { key: 'F12' }, true],
    ['Ctrl+F12', ctrl('F12'), true],
    ['Shift+F12', { key: 'F12', shiftKey: true }, true],
    ['Ctrl+Shift+F12 é o console, não bloqueado', ctrl('F12', { shiftKey: true }), false],
    ['Meta+Shift+F12 também', { key: 'F12', metaKey: true, shiftKey: true }, false],
    ['F1 fica com as telas', { key: 'F1' }, false],
    ['F2', { key: 'F2' }, false],
    ['F6', { key: 'F6' }, false],
    ['F8', { key: 'F8' }, false],
    ['F9', { key: 'F9' }, false],
    ['Alt+Esquerda volta', { key: 'ArrowLeft', altKey: true }, true],
    ['Alt+Direita avança', { key: 'ArrowRight', altKey: true }, true],
    ['Esquerda sem Alt', { key: 'ArrowLeft' }, false],
    ['Alt+Cima', { key: 'ArrowUp', altKey: true }, false],
    ['Ctrl+Shift+I', ctrl('I', { shiftKey: true }), true],
    ['Ctrl+Shift+j', ctrl('j', { shiftKey: true }), true],
    ['Meta+Shift+C', { key: 'C', metaKey: true, shiftKey: true }, true],
    ['Ctrl+I sem Shift', ctrl('i'), false],
    ['Ctrl+C copia', ctrl('c'), false],
    ['Ctrl+R', ctrl('r'), true],
    ['Ctrl+Shift+R', ctrl('R', { shiftKey: true }), true],
    ['Ctrl+U', ctrl('U'), true],
    ['Ctrl+S', ctrl('s'), true],
    ['Ctrl+P', ctrl('p'), true],
    ['Ctrl+O', ctrl('o'), true],
    ['Ctrl+W', ctrl('w'), true],
    ['Ctrl+N', ctrl('n'), true],
    ['Ctrl+T', ctrl('t'), true],
    ['Ctrl+F', ctrl('f'), true],
    ['Meta+G', { key: 'g', metaKey: true }, true],
    ['Ctrl+A seleciona', ctrl('a'), false],
    ['Ctrl+V cola', ctrl('v'), false],
    ['Ctrl+D (devolução)', ctrl('d'), false],
    ['r sem comando', { key: 'r' }, false],
    ['Alt+R', { key: 'r', altKey: true }, false],
    ['Ctrl+Tab', ctrl('Tab'), false],
  ]
  it.each(casos)('%s', (_nome, tecla, bloqueada) => {
    expect(teclaBloqueada(tecla)).toBe(bloqueada)
  })

  it('zoom pelo teclado e a tecla do console', () => {
    const zoom: [TeclaPressionada, boolean][] = [
      [ctrl('+'), true],
      [ctrl('-'), true],
      [ctrl('='), true],
      [ctrl('0'), true],
      [{ key: '0', metaKey: true }, true],
      [{ key: '+' }, false],
      [ctrl('1'), false],
    ]
    for (const [tecla, esperado] of zoom) expect(teclaDeZoom(tecla), JSON.stringify(tecla)).toBe(esperado)
    expect(teclaDoConsoleSql(ctrl('F12', { shiftKey: true }))).toBe(true)
    expect(teclaDoConsoleSql(ctrl('F12'))).toBe(false)
    expect(teclaDoConsoleSql({ key: 'F12', shiftKey: true })).toBe(false)
  })
})

describe('tratarEnter', () => {
  const evento = (key: string, tratado = false) => {
    const e = { key, defaultPrevented: tratado, preventDefault() {
      e.defaultPrevented = true
    } }
    return e
  }
  it('marca o Enter como tratado e roda a ação uma vez só', () => {
    let vezes = 0
    const e = evento('Enter')
    expect(tratarEnter(e, () => vezes++)).toBe(true)
    expect(e.defaultPrevented).toBe(true)
    expect(tratarEnter(e, () => vezes++)).toBe(false)
    expect(vezes).toBe(1)
  })
  it('outras teclas e Enter já tratado passam', () => {
    let vezes = 0
    expect(tratarEnter(evento('a'), () => vezes++)).toBe(false)
    expect(tratarEnter(evento('Enter', true), () => vezes++)).toBe(false)
    expect(vezes).toBe(0)
  })
})
