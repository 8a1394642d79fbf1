// A barcode scanner types like a keyboard, only faster than any hand: at least four
// characters, each within 35 ms of the one before.

export const minimoDeTeclasDoLeitor = 4
export const intervaloMaximoDoLeitor = 35

export function pareceLeitor(tempos: readonly number[]): boolean {
  if (tempos.length < minimoDeTeclasDoLeitor) return false
  for (let i = 1; i < tempos.length; i++) if (tempos[i] - tempos[i - 1] > intervaloMaximoDoLeitor) return false
  return true
}

/**
 * The times of the single characters typed into one field since it was last emptied or
 * since `reiniciar`. Keys with Ctrl, Alt or Meta and named keys (Enter, arrows…) are not
 * characters and do not count.
 */
export class TemposDeTeclas {
  private tempos: number[] = []

  anotar(e: { key: string; ctrlKey?: boolean; altKey?: boolean; metaKey?: boolean; timeStamp?: number }, agora: number = e.timeStamp ?? performance.now()): void {
    if (e.key.length !== 1 || e.ctrlKey || e.altKey || e.metaKey) return
    this.tempos.push(agora)
  }

  reiniciar(): void {
    this.tempos = []
  }

  pareceLeitor(): boolean {
    return pareceLeitor(this.tempos)
  }

  get quantidade(): number {
    return this.tempos.length
  }
}
