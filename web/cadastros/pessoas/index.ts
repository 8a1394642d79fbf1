// The people area: local readers, the service the screens call, the credit file, the
// person record rules and the country switch.
export * from './pessoaHelper'
export * from './pessoasService'
export * from './crediario'
export * from './regrasPessoa'
export * from './pais'
export * from './paraguai'
export * from './campos'
export * from './formulario'
export * from './rapido/rapido'
export * from './rapido/CadastroRapido'
export * from './formulario/FormularioPessoa'
export { TelaPessoa } from './TelaPessoa'
