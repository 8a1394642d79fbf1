// The agenda area: the seller's agenda, the working week and the interest queue, all
// read from the back office on every use.
export * from './agendaService'
export * from './calendario'
export * from './AvisoErpOffline'
export * from './paineis/icones'
export * from './interesses/interessesService'
