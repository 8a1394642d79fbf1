// Read-only views of the back office's sales: the sales API (the document as the server
// renders it, the item history, the seller's dashboard), the sale view dialog with its
// item cards and section navigator, the shared status badges and a quote's status.
export * from './vendaConsultaService'
export * from './situacaoOrcamento'
export * from './Selos'
export * from './CartaoItemVenda'
export * from './NavegacaoSecoes'
export * from './VisualizarVendaDialog'
