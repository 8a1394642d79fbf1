// The product area: local product readers and the price check's service.
export * from './produtoHelper'
export * from './consultaProdutoService'
