// The cash-register menu of the sale screens: which dialog is open, and the guards
// every cash action passes first (an open register, known to the server).
import { useNavigate } from '@tanstack/react-router'
import { useCallback, useMemo, useRef, useState, type ReactElement } from 'react'
import { textoDoErro } from '../../dados/sql'
import { type ResumoFechamento, useImpressaoFechamentoCaixa } from '../../impressao/cupons'
import { type FormatoImpressao, imprimeDireto, useImpressaoAoConcluir } from '../../impressao/servico'
import { useTraducao } from '../../shell/i18n'
import { toast } from '../../shell/ui'
import { impedimentoDaAbertura, impedimentoDoMovimento, type SituacaoCaixa } from './estadoCaixa'
import type { FechamentoInformado } from './fechamento/contagem'
import { fechamentoService } from './fechamento/fechamentoService'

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
  fecharCaixa: EstadoAberto & {
    fechando: boolean
    offline: { perguntando: boolean; confirmar: () => void; cancelar: () => void }
    confirmar: (valores: FechamentoInformado) => void
  }
  resumoFechamento: {
    atual: { caixaId: number; resumo: ResumoFechamento } | null
    temImpressora: boolean
    concluir: (caixaId: number) => void
    perguntaDeImpressao: ReactElement
    fechar: () => void
    reimprimir: (caixaId: number, formato: FormatoImpressao | 'cupom') => void
  }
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
  const [enviandoFechamento, setEnviandoFechamento] = useState(false)
  const [valoresOffline, setValoresOffline] = useState<FechamentoInformado | null>(null)
  const [resumo, setResumo] = useState<{ caixaId: number; resumo: ResumoFechamento } | null>(null)
  const enviandoRef = useRef(false)
  // Registers whose receipt was printed from the summary: concluding does not print it again.
  const impressosDoResumo = useRef(new Set<number>())
  const impressaoAoConcluir = useImpressaoAoConcluir()
  const impressaoFechamento = useImpressaoFechamentoCaixa()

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

  const abrirPdfDoFechamento = useCallback(
    async (caixaId: number, formato: string) => {
      try {
        setPdf({ url: await fechamentoService.cupomResumo(caixaId, formato), titulo: t('caixa.fechamento.tituloPdf') })
      } catch (erro) {
        toast.error(textoDoErro(erro, t('caixa.fechamento.erro')))
      }
    },
    [t],
  )

  const confirmarFechamento = useCallback(
    async (valores: FechamentoInformado) => {
      const caixaId = caixaServidorId
      if (caixaId === null || enviandoRef.current) return
      enviandoRef.current = true
      setEnviandoFechamento(true)
      try {
        const r = await fechamentoService.fecharEResumir(caixaId, valores)
        if (!r.ok) {
          if (r.semConexao) setValoresOffline(valores)
          else toast.error(r.msg || t('caixa.fechamento.erro'))
          return
        }
        fecharFechamento()
        if (r.resumo) setResumo({ caixaId, resumo: r.resumo })
        else
          toast(t('caixa.fechamento.semCupom'), {
            action: { label: t('caixa.fechamento.reimprimir'), onClick: () => void abrirPdfDoFechamento(caixaId, 'cupom') },
          })
        void fechamentoService.baixarFechamento().catch(() => {})
      } catch (erro) {
        toast.error(textoDoErro(erro, t('caixa.fechamento.erro')))
      } finally {
        enviandoRef.current = false
        setEnviandoFechamento(false)
      }
    },
    [caixaServidorId, fecharFechamento, abrirPdfDoFechamento, t],
  )

  const fecharOffline = useCallback(async () => {
    const valores = valoresOffline
    if (!valores || enviandoRef.current) return
    enviandoRef.current = true
    setEnviandoFechamento(true)
    try {
      await fechamentoService.fecharOffline(valores)
      setValoresOffline(null)
      fecharFechamento()
      toast.success(t('caixa.fechamento.offlineFeito'))
    } catch (erro) {
      toast.error(textoDoErro(erro, t('caixa.fechamento.erro')))
    } finally {
      enviandoRef.current = false
      setEnviandoFechamento(false)
    }
  }, [valoresOffline, fecharFechamento, t])

  const { temImpressora, documentoPorId, imprimirPorId } = impressaoFechamento
  const { aoConcluir: imprimirAoConcluir, dialogo: perguntaDeImpressao } = impressaoAoConcluir

  const concluirResumo = useCallback(
    (caixaId: number) => {
      setResumo(null)
      if (!temImpressora || impressosDoResumo.current.has(caixaId)) return
      documentoPorId(caixaId)
        .then((documento) => imprimirAoConcluir(documento, { rotulo: t('caixa.fechamento.documento'), direto: imprimeDireto('fechamento') }))
        .catch((erro) => toast.error(textoDoErro(erro, t('caixa.fechamento.erro'))))
    },
    [temImpressora, documentoPorId, imprimirAoConcluir, t],
  )

  const reimprimir = useCallback(
    (caixaId: number, formato: FormatoImpressao | 'cupom') => {
      if (formato === 'termica') {
        impressosDoResumo.current.add(caixaId)
        void imprimirPorId(caixaId)
      } else void abrirPdfDoFechamento(caixaId, formato)
    },
    [imprimirPorId, abrirPdfDoFechamento],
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
      fecharCaixa: {
        aberto: fechando,
        abrir: () => exigeCaixaSincronizado(abrirFechamento),
        fechar: () => {
          if (!enviandoRef.current) fecharFechamento()
        },
        fechando: enviandoFechamento,
        offline: {
          perguntando: valoresOffline !== null,
          confirmar: () => void fecharOffline(),
          cancelar: () => setValoresOffline(null),
        },
        confirmar: (valores) => void confirmarFechamento(valores),
      },
      resumoFechamento: {
        atual: resumo,
        temImpressora,
        concluir: concluirResumo,
        perguntaDeImpressao,
        fechar: () => setResumo(null),
        reimprimir,
      },
    }),
    [
      caixaServidorId, exigeCaixaSincronizado, situacao, t, abrirAbertura, abrindo, fecharAbertura, movimento,
      recebendo, abrirRecebimento, fecharRecebimento, navegar, vale, abrirVale, fecharVale, cambio, abrirCambio,
      fecharCambio, pdf, fechando, abrirFechamento, fecharFechamento, enviandoFechamento, valoresOffline, fecharOffline,
      confirmarFechamento, resumo, temImpressora, concluirResumo, perguntaDeImpressao, reimprimir,
    ],
  )
}
