// The customer's credit vouchers and the change voucher's receipt, as the closing uses them.
import { useCallback } from 'react'
import type { VendaCupom } from '../../../impressao/cupons'
import { useImpressaoDoVale } from '../../vales/useImpressaoDosVales'
import type { ValeCredito } from '../../vales/regrasVale'
import { valeCreditoService } from '../../vales/valesService'

export type ValeDoCliente = ValeCredito & { dataemissao?: string | null; n_pessoa?: string | null; n_unidade?: string | null }

export function valesDoClienteDisponiveis(clienteId: number): Promise<ValeDoCliente[]> {
  return valeCreditoService.disponiveisDoCliente(clienteId) as Promise<ValeDoCliente[]>
}

/** The voucher record the receipt shows for the change of a sale, from what the save answered. */
export function valeDoContraVale(contraVale: Record<string, unknown>, cupom: VendaCupom): ValeCredito {
  const codigo = String(contraVale.codigooff ?? '')
  const cliente = cupom.cliente_id === null || cupom.cliente_id === undefined ? null : Number(cupom.cliente_id)
  return {
    id: codigo as unknown as number,
    codigooff: codigo,
    valor: contraVale.valor as string,
    status: (contraVale.status as string) ?? 'P',
    dataemissao: contraVale.dataemissao as string,
    pessoa_id: cliente,
    n_pessoa: cupom.n_cliente ?? null,
    origem: 'Venda',
    origem_id: cupom.documento === null || cupom.documento === undefined ? null : Number(cupom.documento),
    referente: contraVale.referente === undefined ? null : String(contraVale.referente),
  }
}

export function useImpressaoDoContraVale(): (contraVale: Record<string, unknown>, cupom: VendaCupom) => Promise<void> {
  const { imprimirVale } = useImpressaoDoVale()
  return useCallback((contraVale, cupom) => imprimirVale(valeDoContraVale(contraVale, cupom)), [imprimirVale])
}
