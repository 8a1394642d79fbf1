// The people area as the sale and the profile take it: the local readers, the service,
// the credit file, the person record rules and the addresses of the image service. Choosing
// a person (selecao) and the fields (campos) have their own doors.
export { type Crediario } from './crediario'
export { garantirServicoImagens, idDoArquivo } from './enderecosExternos'
export { type Endereco, type Participacao } from './pessoaHelper'
export { pessoasService, type ResumoLocal, vendedoresDaEmpresa } from './pessoasService'
export { faltaNoMotivo } from './regrasPessoa'
