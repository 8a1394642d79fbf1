// The product area as the sale, the authorisation and the image sync take it: the local
// product readers, the price check's service and its rules.
export { consultaProdutoService } from './consultaProdutoService'
export { chaveSaldo, type FiltrosBuscaLocal, type LinhaBuscaLocal, produtoHelper } from './produtoHelper'
export { exibeSaldo, juntarGrade } from './regrasDaConsulta'
