// The exchange rates of the company's base currency, read from the local records and
// changed on the back office (the next data download brings them back).
import { cambioHelper, type TabelaCambio } from '../../../dados/cambio'
import { catalogoApi } from '../../../dados/catalogoApi'
import { clienteErp } from '../../../dados/clienteErp'
import { dadosOuErro } from '../../../dados/respostaApi'
import { sincronizarDados } from '../sincronizarDados'

export const cambioService = {
  async obter(): Promise<TabelaCambio> {
    let tabela: TabelaCambio | null = null
    try {
      tabela = await cambioHelper.obter()
    } catch {
      tabela = null
    }
    if (!tabela || tabela.transacoes.length === 0) throw new Error('Câmbio não configurado para a empresa.')
    return tabela
  },

  async salvar(moedaBaseId: number, transacoes: readonly { moeda_id: number; cambio: number }[]): Promise<void> {
    dadosOuErro(
      await clienteErp.put(catalogoApi.GENERAL.COIN_CAMBIO_PUT(moedaBaseId), {
        transacoes: transacoes.map((t) => ({ moeda_id: t.moeda_id, cambio: t.cambio })),
      }),
    )
    void sincronizarDados().catch(() => {})
  },
}
