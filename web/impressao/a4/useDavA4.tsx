// Gathering what the A4 sale document needs (fonts, logo, store, stamp, formatters), and
// the reprint of list screens: the thermal receipt, or the A4 preview printed on a
// chosen system printer.

import { useCallback, useState, type ReactElement } from 'react'
import { config } from '../../shell/config'
import { useTraducao } from '../../shell/i18n'
import { logger } from '../../shell/logger'
import { Button } from '../../shell/ui/basicos'
import { toast } from '../../shell/ui/Toaster'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../shell/ui/primitivos'
import { logo as logoDaEmpresa } from '../../dados/sync'
import { pdvStore } from '../../dados/pdv'
import { textoDoErro } from '../../dados/sql'
import { textoOuNulo } from '../../shell/textos'
import type { Carimbo } from '../documento'
import { useImprimirVenda, lojaDaVenda } from '../cupons/useImprimirVenda'
import type { VendaCupom } from '../cupons/venda'
import { avisarResultadoImpressao } from '../servico/avisos'
import { useFormatoImpressao } from '../servico/formatadores'
import { impressao, nomeDoOperador } from '../servico/impressao'
import { VisualizadorPdf } from '../servico/VisualizadorPdf'
import type { ModoFolhaDav } from './davA4'
import { fontesRoboto } from './fontes'
import { logoParaPdf } from './logo'

export function carimboDoTerminal(): Carimbo {
  const pdv = pdvStore.atual() as { id?: unknown; apelido?: unknown } | null
  const terminal = [textoOuNulo(pdv?.id), textoOuNulo(pdv?.apelido)].filter((x) => x !== null).join(' ')
  return { em: new Date(), por: nomeDoOperador(), terminal: terminal === '' ? null : terminal }
}

export type GerarDavA4 = (venda: VendaCupom, segundaVia: boolean) => Promise<{ pdf: Uint8Array; modo: ModoFolhaDav }>

export function useDavA4(): GerarDavA4 {
  const { formato, lojaLocal } = useFormatoImpressao()
  return useCallback(
    async (venda: VendaCupom, segundaVia: boolean) => {
      const loja = lojaDaVenda(venda, lojaLocal)
      // pdf-lib and fontkit load with the first document, not with the screens that offer one
      const [{ gerarDavA4 }, fontes, logo] = await Promise.all([import('./davA4'), fontesRoboto(), logoDaEmpresa.ler().then(logoParaPdf)])
      return gerarDavA4({ venda, logo, loja, formato, carimbo: carimboDoTerminal() }, fontes, { segundaVia })
    },
    [formato, lojaLocal],
  )
}

/** The formats a DAV or quote is reprinted in through `useReimpressaoDavA4`. */
export const formatosReimpressaoDav = ['a4', 'termica'] as const

interface Previa {
  url: string
  pdf: Uint8Array
  numero: string
}

/** The preview's printer select and print button, shared by the reprint and the DAV dialog. */
export function AcoesPreviaA4({ filas, impressora, aoEscolher, ocupado, aoImprimir }: { filas: string[]; impressora: string; aoEscolher: (v: string) => void; ocupado: boolean; aoImprimir: () => void }) {
  const { t } = useTraducao()
  return (
    <>
      <Select value={filas.includes(impressora) ? impressora : ''} onValueChange={aoEscolher}>
        <SelectTrigger className="w-64" data-campo="impressoraPrevia">
          <SelectValue placeholder={t('davImpressao.escolhaImpressora')} />
        </SelectTrigger>
        <SelectContent>
          {filas.map((f) => (
            <SelectItem key={f} value={f}>
              {f}
            </SelectItem>
          ))}
        </SelectContent>
      </Select>
      <Button data-foco-inicial="" data-acao="imprimirPrevia" disabled={ocupado || impressora.trim() === ''} onClick={aoImprimir}>
        {t('davImpressao.imprimir')}
      </Button>
    </>
  )
}

export interface ReimpressaoDavA4 {
  /** Prints or previews; a document that cannot be built is shown as a toast, never thrown. */
  imprimir(venda: VendaCupom, formato: 'a4' | 'termica'): Promise<void>
  /** True while the A4 document is built (the first one also loads its fonts). */
  gerando: boolean
  dialogo: ReactElement | null
}

export function useReimpressaoDavA4(): ReimpressaoDavA4 {
  const { t } = useTraducao()
  const { imprimirVenda } = useImprimirVenda()
  const gerar = useDavA4()
  const [previa, setPrevia] = useState<Previa | null>(null)
  const [filas, setFilas] = useState<string[]>([])
  const [impressora, setImpressora] = useState('')
  const [ocupado, setOcupado] = useState(false)
  const [gerando, setGerando] = useState(false)

  const imprimir = useCallback(
    async (venda: VendaCupom, formato: 'a4' | 'termica') => {
      if (formato === 'termica') {
        await imprimirVenda(venda)
        return
      }
      setGerando(true)
      try {
        const settings = config.getSettings()
        const { pdf } = await gerar(venda, settings.davSegundaVia)
        setImpressora(settings.impressoraA4)
        void impressao.disponiveis().then((l) => setFilas(l.filas))
        const url = URL.createObjectURL(new Blob([pdf as BlobPart], { type: 'application/pdf' }))
        setPrevia({ url, pdf, numero: textoOuNulo(venda.documento) ?? '' })
      } catch (e) {
        void logger.general('dav.a4.reimpressao', textoDoErro(e))
        toast.error(textoDoErro(e, t('davImpressao.erroGerar')))
      } finally {
        setGerando(false)
      }
    },
    [gerar, imprimirVenda, t],
  )

  const imprimirPrevia = async () => {
    if (!previa) return
    setOcupado(true)
    try {
      avisarResultadoImpressao(await impressao.imprimirPdf(previa.pdf, impressora), t)
      setPrevia(null)
    } catch (e) {
      void logger.general('dav.a4.reimpressao', textoDoErro(e))
      toast.error(textoDoErro(e, t('davImpressao.erroImprimir')))
    } finally {
      setOcupado(false)
    }
  }

  const dialogo = previa ? (
    <VisualizadorPdf
      url={previa.url}
      titulo={t('davImpressao.tituloPrevia', { numero: previa.numero })}
      aoFechar={() => setPrevia(null)}
      acoes={<AcoesPreviaA4 filas={filas} impressora={impressora} aoEscolher={setImpressora} ocupado={ocupado} aoImprimir={() => void imprimirPrevia()} />}
    />
  ) : null
  return { imprimir, gerando, dialogo }
}
