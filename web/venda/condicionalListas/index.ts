// The consignment lists, the customers' own consignment rules and the fiscal document
// of an outgoing consignment.
export * from './fichaCondicional'
export * from './FichaClienteCondicional'
export * from './ListaClientesCondicional'
export * from './listaCondicional'
export * from './DialogosDaLista'
export * from './ListaCondicional'
