// Supervisor authorisation of the sale's exceptions.
export * from './liberacaoHelper'
export * from './liberacaoVenda'
export * from './ModalLiberacao'
export * from './LiberacaoProvider'
