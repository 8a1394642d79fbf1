// Consignments as the customer's history takes them: the back-office calls, the receipt's
// hook and the detail dialog. The screens load from the route table.
export { VisualizarCondicionalDialog } from './DetalheCondicionalCompleto'
export { condicionalService, type EscolhaPendencias } from './condicionalService'
export { useCupomCondicional } from './useCupomCondicional'
