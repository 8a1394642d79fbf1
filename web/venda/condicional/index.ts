// The consignments of the back office.
export * from './condicionalService'
