// After an operation that prints: the first copy at once or after a question, a second
// copy only after a second question, and the caller's continuation once at the end.
// Without a thermal printer nothing prints, a log line says so, and the flow ends.

import { useCallback, useEffect, useRef, useState, useSyncExternalStore, type ReactElement } from 'react'
import { config } from '../../shell/config'
import { useTraducao } from '../../shell/i18n'
import { logger } from '../../shell/logger'
import { ConfirmDialog } from '../../shell/ui/ConfirmDialog'
import { SoQuandoAberto } from '../../shell/ui/Dialog'
import { toast } from '../../shell/ui/Toaster'
import { textoDoErro } from '../../dados/sql'
import type { DocumentoImpressao } from '../documento'
import { avisarResultadoImpressao } from './avisos'
import { configImpressora, impressao } from './impressao'

export type EtapaImpressao = 'fim' | 'imprimir' | 'perguntarImprimir' | 'perguntarSegundaVia'

export interface EstadoDoFluxo {
  /** Copies printed so far. */
  vias: number
  direto: boolean
  /** The pending answer to the current question: none yet, yes or no. */
  resposta: boolean | null
}

/** The step that follows from the flow's state. */
export function etapaImpressao(estado: EstadoDoFluxo, temImpressora: boolean): EtapaImpressao {
  if (!temImpressora) return 'fim'
  if (estado.vias === 0) {
    if (estado.direto) return 'imprimir'
    if (estado.resposta === null) return 'perguntarImprimir'
    return estado.resposta ? 'imprimir' : 'fim'
  }
  if (estado.vias === 1) {
    if (estado.resposta === null) return 'perguntarSegundaVia'
    return estado.resposta ? 'imprimir' : 'fim'
  }
  return 'fim'
}

export interface OpcoesAoConcluir {
  rotulo?: string | null
  direto: boolean
  aoTerminar?: () => void
}

interface Fluxo extends EstadoDoFluxo {
  id: number
  documento: DocumentoImpressao
  rotulo: string
  aoTerminar?: () => void
}

export function useTemImpressoraConfigurada(): boolean {
  const settings = useSyncExternalStore(config.subscribe, config.getSettings, config.getSettings)
  return (settings.impressoraEscPos ?? '').trim() !== ''
}

export interface ImpressaoAoConcluir {
  temImpressora: boolean
  aoConcluir(documento: DocumentoImpressao, opcoes: OpcoesAoConcluir): void
  /** The question dialog; the calling screen renders it. */
  dialogo: ReactElement
}

export function useImpressaoAoConcluir(): ImpressaoAoConcluir {
  const { t } = useTraducao()
  const temImpressora = useTemImpressoraConfigurada()
  const [fluxo, setFluxo] = useState<Fluxo | null>(null)
  const proximoId = useRef(0)
  // The copy being printed ("<flow id>:<copies>") and the flows already finished, so a
  // render that repeats an effect never prints the same copy twice or ends a flow twice.
  const imprimindo = useRef<string | null>(null)
  const terminado = useRef<number | null>(null)

  const aoConcluir = useCallback((documento: DocumentoImpressao, opcoes: OpcoesAoConcluir) => {
    if (configImpressora().impressora === '') {
      void logger.general('impressao.concluir', `${documento.titulo}: não impresso — sem impressora no conf.ini`)
      opcoes.aoTerminar?.()
      return
    }
    proximoId.current += 1
    setFluxo({
      id: proximoId.current,
      documento,
      rotulo: opcoes.rotulo ?? '',
      direto: opcoes.direto,
      aoTerminar: opcoes.aoTerminar,
      vias: 0,
      resposta: null,
    })
  }, [])

  const etapa = fluxo ? etapaImpressao(fluxo, configImpressora().impressora !== '') : null

  useEffect(() => {
    if (!fluxo || etapa === null) return
    if (etapa === 'fim') {
      if (terminado.current === fluxo.id) return
      terminado.current = fluxo.id
      setFluxo((atual) => (atual?.id === fluxo.id ? null : atual))
      fluxo.aoTerminar?.()
      return
    }
    if (etapa !== 'imprimir') return
    const chave = `${fluxo.id}:${fluxo.vias}`
    if (imprimindo.current === chave) return
    imprimindo.current = chave
    const { id, documento } = fluxo
    void (async () => {
      try {
        avisarResultadoImpressao(await impressao.imprimir(documento), t)
      } catch (e) {
        toast.error(t('common.error'))
        void logger.general('impressao.concluir', `${documento.titulo}: ${textoDoErro(e)}`)
      }
      // A failed copy still counts, so the second-copy question follows it.
      setFluxo((atual) => (atual?.id === id ? { ...atual, vias: atual.vias + 1, resposta: null } : atual))
    })()
  }, [fluxo, etapa, t])

  const perguntando = etapa === 'perguntarImprimir' || etapa === 'perguntarSegundaVia'
  const responder = useCallback((sim: boolean) => {
    setFluxo((atual) => (atual ? { ...atual, resposta: sim } : atual))
  }, [])

  const dialogo = (
    <SoQuandoAberto aberto={perguntando}>
      <ConfirmDialog
        aberta={perguntando}
        titulo={
          etapa === 'perguntarSegundaVia'
            ? t('impressao.perguntaSegundaVia')
            : t('impressao.perguntaImprimir', { documento: fluxo?.rotulo ?? '' })
        }
        aoResponder={responder}
      />
    </SoQuandoAberto>
  )

  return { temImpressora, aoConcluir, dialogo }
}
