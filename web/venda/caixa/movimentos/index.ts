// Cash movements of the open register: the service, the receipt and its printing, and
// the dialogs the register's panel shows.
export * from './movimentoCaixaService'
export { cupomMovimento } from './cupomMovimento'
export { useImpressaoMovimentoCaixa } from './useImpressaoMovimentoCaixa'
export { DialogoNovoMovimento } from './DialogoNovoMovimento'
export { ListaMovimentos } from './ListaMovimentos'
export { DetalheMovimento } from './DetalheMovimento'
