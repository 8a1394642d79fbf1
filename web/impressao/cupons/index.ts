// The sale's receipt (its shape, the rules of a quote and a DAV, the exchange slips) and the
// cash-register closing's, with the hooks that print them.
export { type ResumoFechamento, type ValoresConferencia } from './fechamento'
export { useImpressaoFechamentoCaixa } from './useImpressaoFechamentoCaixa'
export { useImprimirVenda } from './useImprimirVenda'
export { combinadoDaVenda, ehDav, ehDavOuOrcamento, ehOrcamento, maximoComprovantesTroca, type NomesDaVenda, validadeOrcamento, type VendaCupom, vendaParaCupom, viasComprovanteTroca } from './venda'
