// The cash-register change signal: raised after every opening and closing, so the
// store and whoever else keeps a copy of the state read it again.
import { Observaveis } from '../../shell/observaveis'

const ouvintes = new Observaveis()

export function avisarMudancaCaixa(): void {
  ouvintes.notificar()
}

export function observarMudancaCaixa(ouvinte: () => void): () => void {
  return ouvintes.subscribe(ouvinte)
}
