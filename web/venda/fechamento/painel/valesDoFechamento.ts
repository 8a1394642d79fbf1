// The customer's credit vouchers and the change voucher's receipt, as the closing uses them.
import { useCallback } from 'react'
import type { VendaCupom } from '../../../impressao'
import type { ValeCredito } from '../../vales/regrasVale'

export type ValeDoCliente = ValeCredito & { dataemissao?: string | null; n_pessoa?: string | null; n_empresa?: string | null }

export async function valesDoClienteDisponiveis(_clienteId: number): Promise<ValeDoCliente[]> {
  return []
}

export function useImpressaoDoContraVale(): (contraVale: Record<string, unknown>, cupom: VendaCupom) => Promise<void> {
  return useCallback(async () => {}, [])
}
