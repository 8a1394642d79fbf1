// How long a background job waits after its n-th failure in a row: short at first, so a
// brief outage heals quickly, and five minutes once a failure keeps repeating, so a
// server that refuses a record is not hammered.
export interface FaixaRetentativa {
  ate: number
  ms: number
}

export const faixasRetentativa: readonly FaixaRetentativa[] = [
  { ate: 5, ms: 30000 },
  { ate: 10, ms: 60000 },
  { ate: Infinity, ms: 300000 },
]

export function atrasoRetentativa(falhas: number): number {
  for (const f of faixasRetentativa) if (falhas <= f.ate) return f.ms
  return faixasRetentativa[faixasRetentativa.length - 1].ms
}

/** The real-time socket's wait after its n-th failure in a row: 1, 2, 4, 8, 16 s, then the tiers. */
export function atrasoReconexao(falhas: number): number {
  if (falhas < 5) return Math.min(2 ** falhas * 1000, 32000)
  return atrasoRetentativa(falhas)
}
