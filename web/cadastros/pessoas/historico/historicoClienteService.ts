// The customer history's requests: each tab's list through the service that owns those
// documents, and the server-rendered PDF of a tab's list (the same request with
// `kind-report` "pdf"; the returns' PDF comes from the company's returns list).
import { baixarPdf } from '../../../dados/baixarPdf'
import { catalogoApi } from '../../../dados/catalogoApi'
import { condicionalService } from '../../../venda/condicional'
import { vendaConsultaService } from '../../../venda/consulta'
import { devolucaoService } from '../../../venda/devolucao'
import { contaFinanceiraService, listaDaResposta } from '../../../venda/financeiro'
import { valeCreditoService } from '../../../venda/vales'
import type { ChaveAba, Linha } from './abasHistorico'

const R = catalogoApi.RELATIONSHIP

const caminhoDaLista: Record<ChaveAba, (pessoaId: number) => string> = {
  vendas: R.PERSON_SALES,
  orcamento: R.PERSON_SALES,
  condicional: R.PERSON_CONSIGNED,
  aberto: R.PERSON_BILLS,
  liquidadas: R.PERSON_PAID,
  devolucao: R.PERSON_DEVOLUTION,
  vale_credito: R.PERSON_VOUCHER_CREDIT,
}

export const historicoClienteService = {
  async listar(aba: ChaveAba, pessoaId: number, corpo: Record<string, unknown>): Promise<Linha[]> {
    const pedido = { pessoaId, ...corpo }
    switch (aba) {
      case 'vendas':
      case 'orcamento':
        return listaDaResposta<Linha>(await vendaConsultaService.list(pedido))
      case 'condicional':
        return condicionalService.list(pedido)
      case 'aberto':
        return contaFinanceiraService.list(pedido)
      case 'liquidadas':
        return contaFinanceiraService.listPaid(pedido)
      case 'devolucao':
        return (await devolucaoService.list(pedido)) as unknown as Linha[]
      case 'vale_credito':
        return valeCreditoService.list(pedido) as Promise<Linha[]>
    }
  },

  temPdfDaLista: (aba: ChaveAba): boolean => aba !== 'orcamento',

  pdfDaLista(aba: ChaveAba, pessoaId: number, corpo: Record<string, unknown>): Promise<string> {
    const cabecalhos = { 'kind-report': 'pdf' }
    if (aba === 'devolucao') return baixarPdf(catalogoApi.SALES.DEVOLUTION_LIST, cabecalhos, { ...corpo, cliente_id: pessoaId })
    return baixarPdf(caminhoDaLista[aba](pessoaId), cabecalhos, corpo)
  },
}
