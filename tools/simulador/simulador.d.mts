// Types of the simulator's test-facing API, for the web tests that start it.
export interface EntradaDiario {
  metodo: string
  caminho: string
  cabecalhos: Record<string, string | string[] | undefined>
  corpo: string
  status: number | 'derrubada' | null
  autenticacao: { tipo: string; ok: boolean; motivo?: string } | null
  injecao?: Injecao
}
export interface Injecao {
  metodo?: string
  caminho?: string | RegExp
  atrasoMs?: number
  status?: number
  corpo?: unknown
  texto?: string
  tipo?: string
  derrubar?: boolean
}
export interface Simulador {
  url: string
  porta: number
  diario: { lista(): EntradaDiario[]; de(caminho: string, metodo?: string): EntradaDiario[]; limpar(): void }
  controles: {
    injetar(i: Injecao): void
    validadeDoToken(segundos: number, exp?: number | null): void
    limpar(): void
  }
  dados: { tabelas: unknown[]; linhas: Record<string, Record<string, unknown>[]>; contas: Record<string, unknown[]> }
  parar(): Promise<void>
}
export function iniciarSimulador(opcoes?: {
  porta?: number
  host?: string
  segredoJwt?: Buffer | string
  agoraMs?: () => number
  pastaSemente?: string
  arquivoDeChaves?: string
}): Promise<Simulador>
