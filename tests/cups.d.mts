export const filaDeTeste: string
export const pulsoDaGaveta: Buffer

export interface CupsDeTeste {
  fila: string
  servidor: string
  /** The bytes of the next job the queues' device receives. */
  proximoTrabalho(limiteMs?: number): Promise<Buffer>
  /** Jobs received and not yet taken. */
  pendentes(): number
  parar(): Promise<void>
}

export function iniciarCupsDeTeste(filas?: string[]): Promise<CupsDeTeste>
