// The scanner test: four or more characters, no gap above 35 ms; named keys and
// shortcuts are no characters.
import { describe, expect, it } from 'vitest'
import { pareceLeitor, TemposDeTeclas } from './pareceLeitor'

describe('pareceLeitor', () => {
  it.each<[string, number[], boolean]>([
    ['thirteen keys 10 ms apart', Array.from({ length: 13 }, (_, i) => i * 10), true],
    ['gaps of exactly 35 ms', [0, 35, 70, 105], true],
    ['one gap of 36 ms', [0, 35, 71, 106], false],
    ['three fast keys are too few', [0, 5, 10], false],
    ['a hand at 120 ms a key', [0, 120, 240, 360, 480], false],
    ['nothing typed', [], false],
  ])('%s → %s', (_, tempos, esperado) => {
    expect(pareceLeitor(tempos)).toBe(esperado)
  })

  it('counts only single characters without Ctrl, Alt or Meta, and starts again when told', () => {
    const t = new TemposDeTeclas()
    const teclas: [string, object][] = [
      ['7', {}],
      ['Shift', {}],
      ['8', {}],
      ['c', { ctrlKey: true }],
      ['9', {}],
      ['Enter', {}],
      ['1', {}],
    ]
    teclas.forEach(([key, mods], i) => t.anotar({ key, ...mods }, i * 5))
    expect(t.quantidade).toBe(4)
    expect(t.pareceLeitor()).toBe(true)
    t.reiniciar()
    expect(t.pareceLeitor()).toBe(false)
  })
})
