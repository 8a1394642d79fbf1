// The closing of the active sale as the sale screens open it: the closing flow's panel
// is drawn here once it is part of the program.
import type { ReactNode } from 'react'
import { t } from '../../shell/i18n'
import { toast } from '../../shell/ui'
import type { ModoDeFechamento } from '../fechamento'
import type { AbaVenda } from '../modeloVenda'

export interface FechamentoDaTela {
  abrir(): void
  painel: ReactNode
}

export function useFechamentoDaTela(_: { venda: AbaVenda | null; modo: ModoDeFechamento; aoFechar(hibridoId: number): void }): FechamentoDaTela {
  return {
    abrir: () => void toast.info(t('venda.acoes.indisponivel', { acao: t('checkout.acoes.fecharVenda') })),
    painel: null,
  }
}
