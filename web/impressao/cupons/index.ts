// The receipts of a sale and of a cash-register closing, and the hooks that print them.
export * from './venda'
export * from './useImprimirVenda'
export * from './fechamento'
export * from './useImpressaoFechamentoCaixa'
