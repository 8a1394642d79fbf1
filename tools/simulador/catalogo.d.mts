// Types of the generated catalogue, for the web tests and benchmarks that use it.
export const PRIMEIRO_ID: number
export function ean13(corpo12: string): string
export function gerarCatalogo(opcoes?: {
  produtos?: number
  semente?: number
  empresaId?: number
  armazenamentoId?: number
}): Record<string, Record<string, unknown>[]>
