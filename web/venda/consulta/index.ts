// Read-only views of the back office's sales: the item history and the seller's dashboard.
export * from './vendaConsultaService'
