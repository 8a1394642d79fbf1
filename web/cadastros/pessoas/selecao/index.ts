// Choosing a person on other screens: the customer field, the chosen person, the
// salesperson field and its options.
export { CampoCliente, CampoPessoa } from './CampoCliente'
export { CampoVendedor } from './CampoVendedor'
export { type PessoaEscolhida } from './SelecionarPessoaDialog'
export { filtrarOpcoesDeVendedores } from './vendedores'
