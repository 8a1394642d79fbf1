// The customer history and what it is made of.
export * from './abasHistorico'
export * from './historicoClienteService'
export * from './useColunasPersistidas'
export * from './HistoricoCliente'
