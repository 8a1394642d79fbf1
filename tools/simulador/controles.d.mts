// Types of the test controls, for the web tests that use them apart from a simulator.
import type { FalhasAleatorias, Injecao } from './simulador.mjs'
export function geradorComSemente(semente: number): () => number
export function criarControles(): {
  injetar(i: Injecao): void
  falhasAleatorias(r: FalhasAleatorias): FalhasAleatorias & { contagem: Record<string, number> }
  tomar(metodo: string, caminho: string): (Injecao & { aleatoria?: string }) | null
  validadeDoToken(segundos: number, exp?: number | null): void
  limpar(): void
}
