// Lines brought into a sale from a back-office quote or a customer's consignments.
export * from './conversaoOrcamento'
export * from './useConverterOrcamento'
export * from './ItensNaoConvertidos'
export * from './DialogosDaImportacao'
export * from './importacaoCondicional'
export * from './useImportarCondicional'
export * from './EscolhaDeVendedor'
