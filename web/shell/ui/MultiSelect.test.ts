import { expect, it } from 'vitest'
import { resumoDaEscolha } from './MultiSelect'

const options = [
  { value: 'a', label: 'Centro' },
  { value: 'b', label: 'Bairro' },
  { value: 'c', label: 'Shopping' },
]

it.each([
  // selected, showSelectAll, summarizeAfter, selectAllLabel → button text
  [['a', 'b', 'c'], true, undefined, undefined, 'Todas'],
  [['c', 'a', 'b'], true, 1, 'Todas as lojas', 'Todas as lojas'],
  [['a', 'b', 'c'], false, undefined, undefined, 'Centro, Bairro, Shopping'],
  [['c', 'a'], true, undefined, undefined, 'Centro, Shopping'],
  [['a', 'b', 'c'], false, 2, undefined, '3 Lojas'],
  [['a', 'b'], false, 2, undefined, 'Centro, Bairro'],
  [['a', 'x'], false, 1, undefined, 'Centro'],
  [[], true, 0, undefined, ''],
] as const)('%j (todas %s, resumo após %s) → %j', (selected, showSelectAll, summarizeAfter, selectAllLabel, esperado) => {
  expect(resumoDaEscolha({ label: 'Lojas', options, selected: [...selected], showSelectAll, summarizeAfter, selectAllLabel })).toBe(esperado)
})
