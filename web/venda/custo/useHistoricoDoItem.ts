// The item history's query: it runs only when the product, the customer scope, the start
// or the end changed since the last one, and only the latest query's answer is kept.
import { useCallback, useRef, useState } from 'react'
import { textoDoErro } from '../../dados/sql'
import { t } from '../../shell/i18n'
import { vendaConsultaService, type FiltroHistorico, type LinhaDoHistorico } from '../consulta/vendaConsultaService'
import { chaveDoFiltro } from './regrasDoHistorico'

export function useHistoricoDoItem() {
  const [linhas, setLinhas] = useState<LinhaDoHistorico[]>([])
  const [erro, setErro] = useState<string | null>(null)
  const [carregando, setCarregando] = useState(false)
  const ultima = useRef<string | null>(null)
  const pedido = useRef(0)

  const buscar = useCallback((filtro: FiltroHistorico | null) => {
    if (!filtro) return
    const chave = chaveDoFiltro(filtro)
    if (chave === ultima.current) return
    ultima.current = chave
    const meu = ++pedido.current
    setCarregando(true)
    setErro(null)
    vendaConsultaService.historicoDoItem(filtro).then(
      (r) => {
        if (pedido.current !== meu) return
        setLinhas(r)
        setCarregando(false)
      },
      (e: unknown) => {
        if (pedido.current !== meu) return
        setLinhas([])
        setErro(textoDoErro(e, t('custoVenda.erroHistorico')))
        setCarregando(false)
      },
    )
  }, [])

  /** Forgets the last query, so the next opening asks again. */
  const limpar = useCallback(() => {
    pedido.current++
    ultima.current = null
    setLinhas([])
    setErro(null)
    setCarregando(false)
  }, [])

  return { linhas, erro, carregando, buscar, limpar }
}
