// The sale screens' read-only views of an open sale: its cost and an item's price history.
export * from './DialogoCustoDaOperacao'
export * from './DialogoHistoricoDoItem'
export * from './regrasDoHistorico'
