// The order the candidates of a code are listed in: clothing sizes as shops say them,
// then numeric sizes by value, then the rest; ties by the grade texts.
export const ordemDeTamanhos = ['PP', 'P', 'M', 'G', 'GG', 'XG', 'XGG', 'XXG', 'EG', 'EGG'] as const

const comparador = new Intl.Collator('pt-BR')

function posicao(grade: string | null | undefined): [number, number] {
  const t = (grade ?? '').trim().toUpperCase()
  const i = (ordemDeTamanhos as readonly string[]).indexOf(t)
  if (i >= 0) return [0, i]
  const n = Number(t.replace(',', '.'))
  if (t !== '' && Number.isFinite(n)) return [1, n]
  return [2, 0]
}

export function ordenarPorTamanho<T extends { grade_1?: string | null; grade_2?: string | null }>(itens: readonly T[]): T[] {
  return [...itens].sort((a, b) => {
    const [ga, va] = posicao(a.grade_1)
    const [gb, vb] = posicao(b.grade_1)
    if (ga !== gb) return ga - gb
    if (va !== vb) return va - vb
    return comparador.compare(a.grade_1 ?? '', b.grade_1 ?? '') || comparador.compare(a.grade_2 ?? '', b.grade_2 ?? '')
  })
}
