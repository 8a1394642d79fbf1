import { describe, expect, it } from 'vitest'
import { ordenarPorTamanho } from './ordemDeTamanhos'

describe('ordenarPorTamanho', () => {
  it.each([
    ['sizes, then numbers, then the rest', ['G', 'P', '38', 'M', 'único'], ['P', 'M', 'G', '38', 'único']],
    ['numbers by value with a decimal comma', ['40', '7,5', '38', 'EGG', 'pp'], ['pp', 'EGG', '7,5', '38', '40']],
    ['the rest in pt-BR order', ['Ébano', 'azul', 'Amarelo'], ['Amarelo', 'azul', 'Ébano']],
  ])('%s', (_n, grades, esperado) => {
    expect(ordenarPorTamanho(grades.map((g) => ({ grade_1: g }))).map((i) => i.grade_1)).toEqual(esperado)
  })

  it('ties by the second grade', () => {
    const itens = [{ grade_1: 'M', grade_2: 'Verde' }, { grade_1: 'M', grade_2: 'Azul' }, { grade_1: null, grade_2: null }]
    expect(ordenarPorTamanho(itens).map((i) => `${i.grade_1}/${i.grade_2}`)).toEqual(['M/Azul', 'M/Verde', 'null/null'])
  })
})
