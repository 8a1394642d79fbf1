// A person's consignments ("condicionais" and reservations) on the back office, the
// PDF of one, and the PDF of everything the customer still holds.
import { baixarPdf } from '../../dados/baixarPdf'
import { catalogoApi } from '../../dados/catalogoApi'
import { clienteErp } from '../../dados/clienteErp'
import { dadosOuErro } from '../../dados/respostaApi'
import { listaDaResposta } from '../financeiro/respostas'

export interface FiltrosCondicionaisDaPessoa {
  pessoaId: number
  [filtro: string]: unknown
}

export interface EscolhaPendencias {
  incluirFaturados: boolean
  incluirDevolvidos: boolean
}

export const condicionalService = {
  async list({ pessoaId, ...filtros }: FiltrosCondicionaisDaPessoa): Promise<Record<string, unknown>[]> {
    return listaDaResposta(dadosOuErro(await clienteErp.post(catalogoApi.RELATIONSHIP.PERSON_CONSIGNED(pessoaId), filtros)))
  },

  pdf: (id: number | string, formato: string = 'a4') => baixarPdf(catalogoApi.SALES.CONDITIONAL_PDF(id), { 'kind-report': formato }),

  pdfPendencias(pessoaId: number, { incluirFaturados, incluirDevolvidos }: EscolhaPendencias): Promise<string> {
    const headers: Record<string, string> = {}
    if (incluirFaturados) headers['incluir-faturados'] = 'true'
    if (incluirDevolvidos) headers['incluir-devolvidos'] = 'true'
    return baixarPdf(catalogoApi.SALES.CONDITIONAL_CLIENT_PENDING_PDF(pessoaId), headers)
  },
}
