// Short lists of reference records, several in one call.
import { catalogoApi } from './catalogoApi'
import { clienteErp } from './clienteErp'
import { dadosOuErro } from './respostaApi'

export const listasCurtas = {
  async obter(nomes: string[]): Promise<Record<string, unknown[]>> {
    if (!nomes.length) return {}
    const dados = dadosOuErro(await clienteErp.post<Record<string, unknown>>(catalogoApi.GENERAL.SHORT_LIST, { get: nomes }))
    const resultado: Record<string, unknown[]> = {}
    for (const nome of nomes) {
      const lista = (dados as Record<string, unknown> | null)?.[nome]
      resultado[nome] = Array.isArray(lista) ? lista : []
    }
    return resultado
  },
}
