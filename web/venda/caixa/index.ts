// The cash register: its state and rules, the opening, the store the screens observe,
// the drawer, and the menu and panel the sale screens host.
export * from './estadoCaixa'
export { caixaHelper } from './caixaHelper'
export { caixaService, planoDaResposta, type DisponibilidadeCaixa } from './caixaService'
export { avisarMudancaCaixa, observarMudancaCaixa } from './mudancaCaixa'
export { caixaStore, useSituacaoCaixa, type EstadoDoStore } from './caixaStore'
export { gavetaService } from './gavetaService'
export { useMenuDoCaixa, type MenuDoCaixa, type TipoMovimento, type ModoMovimento } from './useMenuDoCaixa'
export { PainelDoCaixa } from './PainelDoCaixa'
export { DialogoAbrirCaixa } from './DialogoAbrirCaixa'
export * from './movimentos'
export * from './fechamento'
