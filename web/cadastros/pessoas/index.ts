// The people area as the sale and the profile take it: the people service, the record
// rules, the image service's addresses and the record's types (the sale's services read the
// customer and the credit file from their own modules, named in the layer rule). Choosing a
// person (selecao) and the fields (campos) have their own doors.
export { type Crediario } from './crediario'
export { garantirServicoImagens, idDoArquivo } from './enderecosExternos'
export { type Endereco, type Participacao } from './pessoaHelper'
export { pessoasService, type ResumoLocal, vendedoresDaEmpresa } from './pessoasService'
export { faltaNoMotivo } from './regrasPessoa'
