// The credit-voucher detail as every screen opens it: "Ver devolução" opens the detail of
// the return that issued the voucher, "Ver venda" the view of the sale it came from as
// change or was spent on, each over the voucher.
import { useState } from 'react'
import { SoQuandoAberto } from '../../shell/ui'
import { VisualizarVendaDialog } from '../consulta/VisualizarVendaDialog'
import { DialogoDetalheDevolucao } from '../devolucao/DetalheDevolucao'
import { FichaValeCredito } from './FichaValeCredito'

export interface DialogoValeCreditoProps {
  /** The voucher to show; null keeps the dialog closed. */
  valeId: number | null
  aoFechar: () => void
}

export function DialogoValeCredito({ valeId, aoFechar }: DialogoValeCreditoProps) {
  const [devolucao, setDevolucao] = useState<number | null>(null)
  const [venda, setVenda] = useState<number | null>(null)
  return (
    <>
      <FichaValeCredito valeId={valeId} aoFechar={aoFechar} aoVerDevolucao={setDevolucao} aoVerVenda={setVenda} />
      <SoQuandoAberto aberto={devolucao !== null}>
        <DialogoDetalheDevolucao id={devolucao} aoFechar={() => setDevolucao(null)} />
      </SoQuandoAberto>
      <SoQuandoAberto aberto={venda !== null}>
        <VisualizarVendaDialog open={venda !== null} vendaId={venda} onClose={() => setVenda(null)} />
      </SoQuandoAberto>
    </>
  )
}
