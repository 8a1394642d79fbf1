// The consignments of the back office.
export * from './condicionalService'
export * from './tipos'
