// The first-download watcher of the login screen: while the terminal has never
// confirmed a data download, it runs the boot's data cycle and tries again every 15 s,
// one run at a time, until the terminal has its data.
import { useEffect, useState } from 'react'
import { logger } from '../../shell/logger'
import { diarioSync } from '../diarioSync'
import { pdvStore } from '../pdv'
import { sync } from './sync'

export interface EstadoPrimeiroSync {
  pendente: boolean
  baixando: boolean
}

export const esperaPrimeiroSyncMs = 15000

// One run at a time across activations: a new activation waits for the run in progress.
let emCurso: Promise<void> = Promise.resolve()

export function usePrimeiroSync(ativo: boolean): EstadoPrimeiroSync {
  // Pending until the terminal's row says otherwise: taken as done before that answer, the
  // sign-in form was drawn enabled for a moment and then replaced by the download's panel,
  // taking the keys typed into it.
  const [estado, setEstado] = useState<EstadoPrimeiroSync>({ pendente: true, baixando: false })

  useEffect(() => {
    if (!ativo) return
    let vivo = true
    let timer: ReturnType<typeof setTimeout> | undefined
    const mostrar = (e: EstadoPrimeiroSync) => {
      if (vivo) setEstado(e)
    }
    const rodada = async (): Promise<void> => {
      if (!vivo) return
      const precisa = await pdvStore.precisaPrimeiroSync().catch(() => false)
      if (!vivo) return
      if (!precisa) {
        mostrar({ pendente: false, baixando: false })
        return
      }
      mostrar({ pendente: true, baixando: true })
      try {
        await sync.noBoot(true)
      } catch (e) {
        void logger.boot('primeiroSync', e)
        diarioSync.adicionar({ chave: 'db.novaTentativa', tipo: 'passo' })
      }
      const ainda = await pdvStore.precisaPrimeiroSync().catch(() => true)
      mostrar({ pendente: ainda, baixando: false })
      if (ainda && vivo) timer = setTimeout(() => void iniciar(), esperaPrimeiroSyncMs)
    }
    const iniciar = () => {
      emCurso = emCurso.then(rodada, rodada)
      return emCurso
    }
    void iniciar()
    return () => {
      vivo = false
      if (timer !== undefined) clearTimeout(timer)
    }
  }, [ativo])

  return estado
}
