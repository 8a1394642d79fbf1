// The cash-register menu of the sale screens: which dialog is open, and the guards
// every cash action passes first (an open register, known to the server).
import { useNavigate } from '@tanstack/react-router'
import { useCallback, useMemo, useState } from 'react'
import { useTraducao } from '../../shell/i18n'
import { toast } from '../../shell/ui'
import { impedimentoDaAbertura, impedimentoDoMovimento, type SituacaoCaixa } from './estadoCaixa'

export type TipoMovimento = 'sangria' | 'suprimento'
export type ModoMovimento = 'lista' | 'nova'

export interface PdfDoCaixa {
  url: string
  titulo: string
}

export interface EstadoAberto {
  aberto: boolean
  abrir: () => void
  fechar: () => void
}

export interface MenuDoCaixa {
  caixaServidorId: number | null
  exigeCaixaSincronizado: (acao: () => void) => void
  pedirAbrirCaixa: () => void
  pedirFecharCaixa: (temVendaAberta: boolean) => void
  abrirCaixa: { aberto: boolean; fechar: () => void; aoAbrir: () => void }
  movimento: {
    tipo: TipoMovimento | null
    modo: ModoMovimento
    abrir: (tipo: TipoMovimento, modo?: ModoMovimento) => void
    fechar: () => void
  }
  recebimento: EstadoAberto
  pendentes: { abrir: () => void }
  valePresente: EstadoAberto
  cambio: EstadoAberto
  pdf: { atual: PdfDoCaixa | null; abrir: (pdf: PdfDoCaixa) => void; fechar: () => void }
  fecharCaixa: EstadoAberto
}

function useAberto(inicial = false): [boolean, () => void, () => void] {
  const [aberto, setAberto] = useState(inicial)
  return [aberto, useCallback(() => setAberto(true), []), useCallback(() => setAberto(false), [])]
}

export function useMenuDoCaixa(situacao: SituacaoCaixa | null): MenuDoCaixa {
  const { t } = useTraducao()
  const navegar = useNavigate()
  const [abrindo, abrirAbertura, fecharAbertura] = useAberto()
  const [movimento, setMovimento] = useState<{ tipo: TipoMovimento | null; modo: ModoMovimento }>({ tipo: null, modo: 'lista' })
  const [recebendo, abrirRecebimento, fecharRecebimento] = useAberto()
  const [vale, abrirVale, fecharVale] = useAberto()
  const [cambio, abrirCambio, fecharCambio] = useAberto()
  const [fechando, abrirFechamento, fecharFechamento] = useAberto()
  const [pdf, setPdf] = useState<PdfDoCaixa | null>(null)

  const caixaServidorId = situacao?.aberto?.id ?? null
  // While the situation is not read yet the register counts as closed.
  const estado = situacao?.estado ?? 'fechado'

  const exigeCaixaSincronizado = useCallback(
    (acao: () => void) => {
      const impedimento = impedimentoDoMovimento(estado, caixaServidorId)
      if (impedimento) toast.warning(t('checkout.caixa.' + impedimento))
      else acao()
    },
    [estado, caixaServidorId, t],
  )

  return useMemo<MenuDoCaixa>(
    () => ({
      caixaServidorId,
      exigeCaixaSincronizado,
      pedirAbrirCaixa() {
        const impedimento = situacao ? impedimentoDaAbertura(situacao.estado) : null
        if (impedimento) toast.info(t('checkout.caixa.' + impedimento))
        else abrirAbertura()
      },
      pedirFecharCaixa(temVendaAberta) {
        if (temVendaAberta) toast.warning(t('checkout.caixa.fecharComVenda'))
        else exigeCaixaSincronizado(abrirFechamento)
      },
      abrirCaixa: { aberto: abrindo, fechar: fecharAbertura, aoAbrir: fecharAbertura },
      movimento: {
        ...movimento,
        abrir: (tipo, modo = 'nova') => exigeCaixaSincronizado(() => setMovimento({ tipo, modo })),
        fechar: () => setMovimento({ tipo: null, modo: 'lista' }),
      },
      recebimento: { aberto: recebendo, abrir: () => exigeCaixaSincronizado(abrirRecebimento), fechar: fecharRecebimento },
      pendentes: { abrir: () => exigeCaixaSincronizado(() => void navegar({ to: '/pendentes' })) },
      valePresente: { aberto: vale, abrir: abrirVale, fechar: fecharVale },
      cambio: { aberto: cambio, abrir: abrirCambio, fechar: fecharCambio },
      pdf: { atual: pdf, abrir: setPdf, fechar: () => setPdf(null) },
      fecharCaixa: { aberto: fechando, abrir: () => exigeCaixaSincronizado(abrirFechamento), fechar: fecharFechamento },
    }),
    [
      caixaServidorId, exigeCaixaSincronizado, situacao, t, abrirAbertura, abrindo, fecharAbertura, movimento,
      recebendo, abrirRecebimento, fecharRecebimento, navegar, vale, abrirVale, fecharVale, cambio, abrirCambio,
      fecharCambio, pdf, fechando, abrirFechamento, fecharFechamento,
    ],
  )
}
