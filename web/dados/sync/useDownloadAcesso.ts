// The access poll of the login screen while the terminal waits for its release: every
// few seconds it asks the back office for the access batch and shows how that went, and
// after each try lets the screen read the terminal status again.
import { useEffect, useRef, useState } from 'react'
import { acesso } from './acesso'

export type FaseAcesso = 'preparando' | 'consultando' | 'executou' | 'semNovidade' | 'semConexao'

export interface EstadoFaixaAcesso {
  visivel: boolean
  fase: FaseAcesso
  registros: number
}

export const tempos = { antesMs: 5000, preparandoMs: 500, resultadoMs: 1500, entreMs: 5000 }

const OCULTO: EstadoFaixaAcesso = { visivel: false, fase: 'preparando', registros: 0 }

export function useDownloadAcesso(ativo: boolean, aoConcluir?: () => unknown): EstadoFaixaAcesso {
  const [estado, setEstado] = useState<EstadoFaixaAcesso>(OCULTO)
  const concluir = useRef(aoConcluir)
  concluir.current = aoConcluir

  useEffect(() => {
    if (!ativo) return
    let vivo = true
    let timer: ReturnType<typeof setTimeout> | undefined
    // A cancelled wait never resolves, so nothing after it runs once the poll is gone.
    const esperar = (ms: number) => new Promise<void>((ok) => (timer = setTimeout(ok, ms)))
    const mostrar = (e: EstadoFaixaAcesso) => {
      if (vivo) setEstado(e)
    }
    void (async () => {
      await esperar(tempos.antesMs)
      while (vivo) {
        mostrar({ visivel: true, fase: 'preparando', registros: 0 })
        await esperar(tempos.preparandoMs)
        mostrar({ visivel: true, fase: 'consultando', registros: 0 })
        let resultado: EstadoFaixaAcesso
        try {
          const r = await acesso.sincronizar()
          resultado =
            r.tipo === 'atualizado'
              ? { visivel: true, fase: 'executou', registros: r.registros }
              : { visivel: true, fase: 'semNovidade', registros: 0 }
        } catch {
          resultado = { visivel: true, fase: 'semConexao', registros: 0 }
        }
        if (!vivo) return
        mostrar(resultado)
        try {
          await concluir.current?.()
        } catch {
          // the screen reads the status again on the next round
        }
        if (!vivo) return
        await esperar(tempos.resultadoMs)
        mostrar(OCULTO)
        await esperar(tempos.entreMs)
      }
    })()
    return () => {
      vivo = false
      if (timer !== undefined) clearTimeout(timer)
      setEstado(OCULTO)
    }
  }, [ativo])

  return estado
}
