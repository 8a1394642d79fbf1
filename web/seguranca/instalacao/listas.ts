// The company's short lists the new terminal's choices come from.
import { clienteErp } from '../../dados/clienteErp'
import { catalogoApi } from '../../dados/catalogoApi'
import { dadosOuErro } from '../../dados/respostaApi'
import { nomesDasListas, type LinhaCurta, type ListasPdv } from './escolhas'

export async function listasCurtasDoPdv(empresaId: number): Promise<ListasPdv> {
  const r = await clienteErp.post<Record<string, unknown>>(
    catalogoApi.GENERAL.SHORT_LIST,
    { get: [...nomesDasListas] },
    { headers: { 'serie-empresa': String(empresaId), 'armazenamento-empresa': String(empresaId) } },
  )
  const dados = (dadosOuErro(r) ?? {}) as Record<string, unknown>
  const lista = (n: string) => (Array.isArray(dados[n]) ? (dados[n] as LinhaCurta[]) : [])
  return {
    tabela_preco: lista('tabela_preco'),
    canal_venda: lista('canal_venda'),
    produto_armazenamento: lista('produto_armazenamento'),
    conta_corrente: lista('conta_corrente'),
    modelo_documento: lista('modelo_documento'),
  }
}
