// Receivables at the cashier: a customer's open titles, their settlement and the statement.
export * from './recebimentoService'
export * from './regrasRecebimento'
export * from './cupomPendencias'
export { useImpressaoPendencias } from './useImpressaoPendencias'
export { DialogoRecebimento } from './DialogoRecebimento'
export { DialogoLiquidacaoTitulo } from './DialogoLiquidacaoTitulo'
export { DialogoPagamentoRecebimento } from './DialogoPagamentoRecebimento'
export { DialogoBaixaConcluida } from './DialogoBaixaConcluida'
