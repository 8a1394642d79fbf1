// This terminal's record on the back office: read it, the company's short lists its
// choices come from, and save it. The local terminal row follows with the next download.
import { clienteErp } from '../../dados/clienteErp'
import { catalogoApi } from '../../dados/catalogoApi'
import { dadosOuErro } from '../../dados/respostaApi'
import { nomesDasListasPdv, type LinhaDeLista, type ListasDoPdv, type RegistroPdv } from './regras'

export const configuracaoPdvService = {
  async obter(id: number | string): Promise<RegistroPdv> {
    return dadosOuErro(await clienteErp.get<RegistroPdv>(catalogoApi.PDV.BY_ID(encodeURIComponent(String(id)))))
  },

  async listas(empresaId: number | string): Promise<ListasDoPdv> {
    const r = await clienteErp.post<Record<string, unknown>>(
      catalogoApi.GENERAL.SHORT_LIST,
      { get: [...nomesDasListasPdv] },
      { headers: { 'serie-empresa': String(empresaId), 'armazenamento-empresa': String(empresaId) } },
    )
    const dados = (dadosOuErro(r) ?? {}) as Record<string, unknown>
    const lista = (n: string) => (Array.isArray(dados[n]) ? (dados[n] as LinhaDeLista[]) : [])
    return Object.fromEntries(nomesDasListasPdv.map((n) => [n, lista(n)])) as ListasDoPdv
  },

  async salvar(id: number | string, registro: RegistroPdv): Promise<unknown> {
    return dadosOuErro(await clienteErp.put(catalogoApi.PDV.UPDATE(encodeURIComponent(String(id))), registro))
  },
}
