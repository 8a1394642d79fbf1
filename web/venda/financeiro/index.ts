// The bills and settlements of the back office and the payment receipt.
export * from './contaFinanceiraService'
export * from './cupomPagamento'
export * from './useImpressaoPagamento'
export * from './respostas'
