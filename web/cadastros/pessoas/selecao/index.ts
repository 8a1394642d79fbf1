// Choosing a person on other screens: the customer field, the person picker, the salesperson field.
export * from './CampoCliente'
export * from './SelecionarPessoaDialog'
export * from './CampoVendedor'
export * from './vendedores'
