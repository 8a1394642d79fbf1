// The sale receipts put to work with this terminal's printer, currency and store.

import { useCallback } from 'react'
import { useTraducao } from '../../shell/i18n'
import type { DadosLoja, DocumentoImpressao } from '../documento'
import { empresaDoRegistro } from '../textosCupom'
import { avisarResultadoImpressao } from '../servico/avisos'
import { useFormatoImpressao } from '../servico/formatadores'
import { impressao } from '../servico/impressao'
import { useTemImpressoraConfigurada } from '../servico/useImpressaoAoConcluir'
import { comprovanteTroca, cupomDaVenda, pagamentosDaVenda, parcelasDaVenda, type VendaCupom } from './venda'

/** The store a sale's receipt prints: the one the record names, else this terminal's. */
export function lojaDaVenda(venda: VendaCupom, lojaLocal: () => DadosLoja): DadosLoja {
  const doRegistro = empresaDoRegistro(venda)
  return doRegistro.nome !== '' ? doRegistro : lojaLocal()
}

export interface ImprimirVenda {
  temImpressora: boolean
  documentoDaVenda(venda: VendaCupom): DocumentoImpressao
  comprovanteDaVenda(venda: VendaCupom): DocumentoImpressao
  imprimirVenda(venda: VendaCupom): Promise<void>
}

export function useImprimirVenda(): ImprimirVenda {
  const { t } = useTraducao()
  const temImpressora = useTemImpressoraConfigurada()
  const { formato, lojaLocal, colunas } = useFormatoImpressao()
  const documentoDaVenda = useCallback(
    (venda: VendaCupom) =>
      cupomDaVenda(
        venda,
        lojaDaVenda(venda, lojaLocal),
        formato,
        colunas,
        pagamentosDaVenda(venda, formato.moeda),
        parcelasDaVenda(venda, formato.moeda),
      ),
    [formato, lojaLocal, colunas],
  )
  const comprovanteDaVenda = useCallback(
    (venda: VendaCupom) => comprovanteTroca(venda, lojaDaVenda(venda, lojaLocal), colunas),
    [lojaLocal, colunas],
  )
  const imprimirVenda = useCallback(
    async (venda: VendaCupom) => {
      avisarResultadoImpressao(await impressao.imprimir(documentoDaVenda(venda)), t)
    },
    [documentoDaVenda, t],
  )
  return { temImpressora, documentoDaVenda, comprovanteDaVenda, imprimirVenda }
}
