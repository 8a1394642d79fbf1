// Supervisor authorisation of the sale's exceptions: the provider and its hook, the
// requests and records, and the discount's percentage.
export { LiberacaoProvider, useLiberacao } from './LiberacaoProvider'
export { liberacaoVenda, type PedidoLiberacao, percentualDesconto, type RegistroLiberacao } from './liberacaoVenda'
