// Consignments and reservations: the back-office calls, the receipt, and the screens.
export * from './condicionalService'
export * from './tipos'
export * from './leituraDePecas'
export * from './cupomCondicional'
export { useCupomCondicional } from './useCupomCondicional'
export { NovaCondicional } from './NovaCondicional'
export { DialogoPecasPendentes, type PecaMarcada, type DialogoPecasPendentesProps } from './DialogoPecasPendentes'
export { DetalheCondicionalCompleto, VisualizarCondicionalDialog, TelaDetalheCondicional } from './DetalheCondicionalCompleto'
