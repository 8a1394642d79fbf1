// The local stock of every product of the open sales, per storage, read again only when
// the set of storages and products changes or a data sync ends.
import { useEffect, useMemo, useState, useSyncExternalStore } from 'react'
import { consultaProdutoService } from '../../cadastros/produtos'
import { sync } from '../../dados/sync'
import { textoDoErro } from '../../dados/sql'
import { logger } from '../../shell/logger'
import type { AbaVenda } from '../modeloVenda'
import { exibeSaldo } from '../regrasCarrinho'

/** One text per storage with its sorted distinct products: equal texts, equal reads. */
export function pedidoDosSaldos(vendas: readonly Pick<AbaVenda, 'cabecalho' | 'itens'>[]): { armazemId: number; produtoIds: number[] }[] {
  const porArmazem = new Map<number, Set<number>>()
  for (const v of vendas) {
    const a = Number(v.cabecalho.armazenamento_id ?? 0)
    const s = porArmazem.get(a) ?? new Set<number>()
    for (const l of v.itens) s.add(l.produto_id)
    porArmazem.set(a, s)
  }
  return [...porArmazem.entries()]
    .sort(([a], [b]) => a - b)
    .map(([armazemId, s]) => ({ armazemId, produtoIds: [...s].sort((x, y) => x - y) }))
    .filter((p) => p.produtoIds.length > 0)
}

const emDoSync = () => sync.status().dados.em

export function useSaldosDaVenda(vendas: readonly AbaVenda[], pdv: object | null): Map<string, string> | null {
  const ligado = exibeSaldo(pdv as { exibir_saldo?: unknown } | null)
  const pedido = useMemo(() => pedidoDosSaldos(vendas), [vendas])
  const chave = JSON.stringify(pedido)
  const ultimoSync = useSyncExternalStore(sync.observar, emDoSync, emDoSync)
  const [saldos, setSaldos] = useState<Map<string, string>>(new Map())

  useEffect(() => {
    if (!ligado) return
    let vivo = true
    const lido: { armazemId: number; produtoIds: number[] }[] = JSON.parse(chave)
    if (lido.length === 0) return
    consultaProdutoService
      .saldosLocais(lido)
      .then((m) => vivo && setSaldos(m))
      .catch((e: unknown) => void logger.general('useSaldosDaVenda', textoDoErro(e)))
    return () => {
      vivo = false
    }
  }, [ligado, chave, ultimoSync])

  return ligado ? saldos : null
}
