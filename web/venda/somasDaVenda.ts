// Sums over a sale's lines kept per run of lines, by the lines' objects (a line that
// changes is a new object, never changed in place): a scan adds to the last run, so a
// total sums the runs' sums instead of every line again. An exact sum has the same value
// and the same number of places either way.
import { somar } from './contas'
import type { LinhaVenda } from './modeloVenda'

const linhasPorRun = 32

export type SomasGuardadas = WeakMap<LinhaVenda, { linhas: LinhaVenda[]; somas: string[] }>

/** For each of the n terms `termos` gives a line, its sum over the lines. */
export function somasDasLinhas(linhas: readonly LinhaVenda[], n: number, termos: (l: LinhaVenda) => readonly unknown[], guardadas: SomasGuardadas): string[] {
  const parciais: string[][] = Array.from({ length: n }, () => [])
  for (let i = 0; i < linhas.length; i += linhasPorRun) {
    const fim = Math.min(linhas.length, i + linhasPorRun)
    let run = guardadas.get(linhas[i])
    if (!run || run.linhas.length !== fim - i || run.linhas.some((x, k) => x !== linhas[i + k])) {
      const doRun = linhas.slice(i, fim)
      const porLinha = doRun.map(termos)
      run = { linhas: doRun, somas: parciais.map((_, k) => somar(...porLinha.map((t) => t[k]))) }
      guardadas.set(linhas[i], run)
    }
    run.somas.forEach((s, k) => parciais[k].push(s))
  }
  return parciais.map((p) => somar(...p))
}
