// The product area: local product readers, the price check's service and its rules.
export * from './produtoHelper'
export * from './consultaProdutoService'
export * from './regrasDaConsulta'
