/** The first mismatch in a saved sale's totals, or null when they add up. */
export function divergenciaDaVenda(doc: Record<string, unknown>): string | null
