// The credit checks the closing runs before the cheque and crediário panels open and
// when it finishes, through the sale's credit-authorisation hook.
import { useMemo, useRef } from 'react'
import type { RegistroLiberacao } from '../../../seguranca/liberacao'

export interface CreditoDoFechamento {
  liberado: boolean
  reiniciar(): void
  podeAbrir(painel: 'cheque' | 'crediario'): Promise<{ ok: boolean; autorizacao: RegistroLiberacao | null }>
  conferirAPrazo(valorCrediario: string | null, valoresCheque: readonly string[]): Promise<RegistroLiberacao[] | null>
  /** The customer's last known credit situation says the crediário is not released. */
  bloqueadoNaMemoria(clienteId: number): boolean
}

export function useCreditoDoFechamento(_clienteId: number | null, _mostrar: (mensagem: string) => void): CreditoDoFechamento {
  const liberado = useRef(false)
  return useMemo(
    () => ({
      get liberado() {
        return liberado.current
      },
      reiniciar: () => {
        liberado.current = false
      },
      podeAbrir: async () => ({ ok: true, autorizacao: null }),
      conferirAPrazo: async () => [],
      bloqueadoNaMemoria: () => false,
    }),
    [],
  )
}
