// The closing arithmetic: pure functions over the sale lines and the payment entries.
export * from './ajustes'
export * from './crediario'
export * from './financeiro'
export * from './pagamentos'
