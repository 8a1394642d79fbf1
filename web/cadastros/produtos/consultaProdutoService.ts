// The price check's service over the local product tables and the back office. For now
// the local balances the sale and its authorisations read.
import { chaveSaldo, produtoHelper } from './produtoHelper'

export interface PedidoDeSaldos {
  armazemId: number | null | undefined
  produtoIds: readonly number[]
}

export const consultaProdutoService = {
  /** Balance by "<storage>:<product>:<variation or 0>"; variants without a balance are absent. */
  async saldosLocais(pedidos: readonly PedidoDeSaldos[]): Promise<Map<string, string>> {
    const mapa = new Map<string, string>()
    for (const p of pedidos) {
      if (p.armazemId === null || p.armazemId === undefined) continue
      for (const s of await produtoHelper.saldos(p.armazemId, [...new Set(p.produtoIds)])) {
        if (s.saldo !== null) mapa.set(chaveSaldo(p.armazemId, s.produto_id, s.grade_id), s.saldo)
      }
    }
    return mapa
  },
}
