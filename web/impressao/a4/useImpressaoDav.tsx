// The sale-document print dialog's state: the remembered choices from conf.ini, the A4
// PDF built for the current choices (a build that answers after the choices changed is
// dropped), the preview, and the caller's continuation, called exactly once.

import { useCallback, useEffect, useRef, useState, type ReactElement } from 'react'
import { config } from '../../shell/config'
import { useTraducao } from '../../shell/i18n'
import { SoQuandoAberto } from '../../shell/ui/Dialog'
import { logger } from '../../shell/logger'
import { textoDoErro } from '../../dados/sql'
import type { DocumentoImpressao } from '../documento'
import type { VendaCupom } from '../cupons/venda'
import { avisarResultadoImpressao } from '../servico/avisos'
import { impressao } from '../servico/impressao'
import type { OpcoesAoConcluir } from '../servico/useImpressaoAoConcluir'
import { VisualizadorPdf } from '../servico/VisualizadorPdf'
import type { ModoFolhaDav } from './davA4'
import { DialogoImpressaoDav, type FormatoDav } from './DialogoImpressaoDav'
import { AcoesPreviaA4, useDavA4, type GerarDavA4 } from './useDavA4'

export interface UsoImpressaoDav {
  documentoDaVenda: (venda: VendaCupom) => DocumentoImpressao
  aoConcluir: (documento: DocumentoImpressao, opcoes: OpcoesAoConcluir) => void
  /** The A4 builder; `useDavA4` unless a caller brings its own. */
  gerar?: GerarDavA4
}

export function useImpressaoDav({ documentoDaVenda, aoConcluir, gerar: gerarProprio }: UsoImpressaoDav): {
  abrir: (venda: VendaCupom, aoTerminar?: () => void) => void
  dialogo: ReactElement
} {
  const { t } = useTraducao()
  const gerarPadrao = useDavA4()
  const gerar = gerarProprio ?? gerarPadrao
  const [venda, setVenda] = useState<VendaCupom | null>(null)
  const [formato, setFormato] = useState<FormatoDav>('cupom')
  const [acao, setAcao] = useState<'imprimir' | 'visualizar'>('imprimir')
  const [impressora, setImpressora] = useState('')
  const [segundaVia, setSegundaVia] = useState(false)
  const [filas, setFilas] = useState<string[]>([])
  const [gerado, setGerado] = useState<{ pdf: Uint8Array; modo: ModoFolhaDav } | null>(null)
  const [previa, setPrevia] = useState<string | null>(null)
  const [ocupado, setOcupado] = useState(false)
  const continuacao = useRef<(() => void) | null>(null)
  const geracao = useRef(0)

  const tomarContinuacao = () => {
    const c = continuacao.current
    continuacao.current = null
    return c
  }

  const abrir = useCallback((v: VendaCupom, aoTerminar?: () => void) => {
    const s = config.getSettings()
    setFormato(s.davFormato === 'a4' ? 'a4' : 'cupom')
    setAcao(s.davAcao === 'visualizar' ? 'visualizar' : 'imprimir')
    setImpressora((s.impressoraA4 ?? '').trim())
    setSegundaVia(s.davSegundaVia)
    continuacao.current = aoTerminar ?? null
    setGerado(null)
    setPrevia(null)
    setVenda(v)
    void impressao.disponiveis().then((l) => setFilas(l.filas))
  }, [])

  useEffect(() => {
    geracao.current += 1
    const esta = geracao.current
    setGerado(null)
    if (!venda || formato !== 'a4') return
    gerar(venda, segundaVia).then(
      (r) => {
        if (geracao.current === esta) setGerado(r)
      },
      (e) => void logger.general('dav.a4', textoDoErro(e)),
    )
  }, [venda, formato, segundaVia, gerar])

  const lembrar = () => {
    const s = config.getSettings()
    config.save({ ...s, davFormato: formato, davAcao: acao, impressoraA4: impressora.trim(), davSegundaVia: segundaVia }).catch((e) => {
      void logger.general('dav.lembrar', textoDoErro(e))
    })
  }

  const fechar = () => {
    setVenda(null)
    setPrevia(null)
    tomarContinuacao()?.()
  }

  const imprimirA4 = async () => {
    if (!gerado) return
    setOcupado(true)
    try {
      avisarResultadoImpressao(await impressao.imprimirPdf(gerado.pdf, impressora), t)
    } finally {
      setOcupado(false)
      fechar()
    }
  }

  const podeConfirmar = !ocupado && (formato === 'cupom' || (gerado !== null && (acao === 'visualizar' || impressora.trim() !== '')))

  const confirmar = () => {
    if (!podeConfirmar || !venda) return
    if (formato === 'a4' && acao === 'visualizar') {
      lembrar()
      setPrevia(URL.createObjectURL(new Blob([gerado!.pdf as BlobPart], { type: 'application/pdf' })))
      return
    }
    lembrar()
    if (formato === 'cupom') {
      const cont = tomarContinuacao()
      setVenda(null)
      aoConcluir(documentoDaVenda(venda), { direto: true, rotulo: t('impressao.documentoDav'), aoTerminar: cont ?? undefined })
      return
    }
    void imprimirA4()
  }

  const imprimirDaPrevia = () => {
    setPrevia(null)
    lembrar()
    void imprimirA4()
  }

  const dialogo = (
    <>
      <SoQuandoAberto aberto={venda !== null}>
        <DialogoImpressaoDav
          aberto={venda !== null}
          formato={formato}
          aoMudarFormato={setFormato}
          filas={filas}
          impressora={impressora}
          aoMudarImpressora={setImpressora}
          segundaVia={segundaVia}
          aoMudarSegundaVia={setSegundaVia}
          visualizar={acao === 'visualizar'}
          aoMudarVisualizar={(v) => setAcao(v ? 'visualizar' : 'imprimir')}
          modo={gerado?.modo ?? null}
          ocupado={ocupado}
          podeConfirmar={podeConfirmar}
          aoConfirmar={confirmar}
          aoFechar={fechar}
        />
      </SoQuandoAberto>
      {previa && venda ? (
        <VisualizadorPdf
          url={previa}
          titulo={t('davImpressao.tituloPrevia', { numero: String(venda.documento ?? '') })}
          aoFechar={() => setPrevia(null)}
          acoes={<AcoesPreviaA4 filas={filas} impressora={impressora} aoEscolher={setImpressora} ocupado={ocupado} aoImprimir={imprimirDaPrevia} />}
        />
      ) : null}
    </>
  )
  return { abrir, dialogo }
}
