// Pending cash sales and their settlement at the cashier.
export * from './quitacaoService'
export * from './regrasQuitacao'
export { useQuitacao, linhaDaLiberacao, type Quitacao } from './useQuitacao'
export { ListaPendentes } from './ListaPendentes'
export { TelaPendentes } from './TelaPendentes'
