// The closing of the active sale as the sale screens open it: the closing flow's hook in
// the screen's mode, and its panel with its print dialogs.
import type { ReactNode } from 'react'
import { SoQuandoAberto } from '../../shell/ui'
import type { ModoDeFechamento } from '../fechamento/pagamentos'
import { PainelFechamento, useFechamentoDaVenda } from '../fechamento/painel'
import type { AbaVenda } from '../modeloVenda'

export interface FechamentoDaTela {
  abrir(): void
  painel: ReactNode
}

export function useFechamentoDaTela({ venda, modo, aoFechar, aoDevolverFoco }: { venda: AbaVenda | null; modo: ModoDeFechamento; aoFechar(hibridoId: number): void; aoDevolverFoco?(): void }): FechamentoDaTela {
  const f = useFechamentoDaVenda({ venda, aoFechar, modo })
  // The print questions outlive the panel: they follow a saved sale whose tab is gone.
  return {
    abrir: f.abrir,
    painel: (
      <>
        <SoQuandoAberto aberto={f.aberto}>
          <PainelFechamento f={f} aoDevolverFoco={aoDevolverFoco} />
        </SoQuandoAberto>
        {f.dialogoImpressao}
      </>
    ),
  }
}
