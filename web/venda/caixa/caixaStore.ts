// The cash-register state as the screens see it: read once after sign-in, again on
// every change signal and after every data download, and forgotten at sign-out. A read
// that a newer one overtook is dropped, so a slow answer never overwrites a fresh one.
import { useEffect, useSyncExternalStore } from 'react'
import { textoDoErro } from '../../dados/sql'
import { sync } from '../../dados/sync'
import { definirPassosDaSessao } from '../../seguranca/abrirSessao'
import { logger } from '../../shell/logger'
import { Observaveis } from '../../shell/observaveis'
import { caixaService } from './caixaService'
import type { SituacaoCaixa } from './estadoCaixa'
import { observarMudancaCaixa } from './mudancaCaixa'

export interface EstadoDoStore {
  situacao: SituacaoCaixa | null
  carregando: boolean
}

const observaveis = new Observaveis()
let estado: EstadoDoStore = { situacao: null, carregando: false }
let leitura = 0
let carregado = false
let assinaturas: (() => void)[] = []

function publicar(novo: EstadoDoStore): void {
  estado = novo
  observaveis.notificar()
}

export const caixaStore = {
  estado: (): EstadoDoStore => estado,
  observar: (fn: () => void): (() => void) => observaveis.subscribe(fn),

  async recarregar(): Promise<void> {
    const minha = ++leitura
    publicar({ situacao: estado.situacao, carregando: true })
    let situacao: SituacaoCaixa
    try {
      situacao = await caixaService.situacao()
    } catch (erro) {
      void logger.general('caixaStore', textoDoErro(erro))
      situacao = { estado: 'fechado', aberto: null }
    }
    if (minha === leitura) publicar({ situacao, carregando: false })
  },

  garantirCarga(): void {
    if (carregado) return
    carregado = true
    const recarregar = () => void caixaStore.recarregar()
    // A data download may bring the server's copy of the register (its id, or its closing).
    let ultimoDados = sync.status().dados.em
    const aposSync = () => {
      const em = sync.status().dados.em
      if (em === ultimoDados) return
      ultimoDados = em
      recarregar()
    }
    assinaturas = [observarMudancaCaixa(recarregar), sync.observar(aposSync)]
    recarregar()
  },

  limpar(): void {
    carregado = false
    leitura++
    for (const remover of assinaturas) remover()
    assinaturas = []
    publicar({ situacao: null, carregando: false })
  },
}

// The next operator starts from a fresh read, not from this one's register and signals.
definirPassosDaSessao({ limparCaixa: () => caixaStore.limpar() })

export function useSituacaoCaixa(ativo: boolean): SituacaoCaixa | null {
  const atual = useSyncExternalStore(caixaStore.observar, caixaStore.estado, caixaStore.estado)
  useEffect(() => {
    if (ativo) caixaStore.garantirCarga()
  }, [ativo])
  return atual.situacao
}
