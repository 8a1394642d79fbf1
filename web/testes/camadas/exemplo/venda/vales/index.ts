export * from './valesService'
