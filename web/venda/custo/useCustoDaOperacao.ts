// The cost of the operation of one open sale, read when the view opens for it; an answer
// that arrives after the view closed or moved to another sale is dropped.
import { useEffect, useState } from 'react'
import { textoDoErro } from '../../dados/sql'
import { t } from '../../shell/i18n'
import type { CustoDaOperacao } from '../itens/custoDaOperacao'
import { itemService } from '../itens/itemService'

export function useCustoDaOperacao(hibridoId: number | null) {
  const [estado, setEstado] = useState<{ dados: CustoDaOperacao | null; erro: string | null; carregando: boolean }>({ dados: null, erro: null, carregando: false })
  useEffect(() => {
    if (hibridoId === null) {
      setEstado({ dados: null, erro: null, carregando: false })
      return
    }
    let vivo = true
    setEstado({ dados: null, erro: null, carregando: true })
    itemService.custoDaOperacao(hibridoId).then(
      (dados) => vivo && setEstado({ dados, erro: null, carregando: false }),
      (e: unknown) => vivo && setEstado({ dados: null, erro: textoDoErro(e, t('custoVenda.erro')), carregando: false }),
    )
    return () => {
      vivo = false
    }
  }, [hibridoId])
  return estado
}
