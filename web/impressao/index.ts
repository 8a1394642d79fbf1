// The receipt side of printing in one import: the document and its builders, the
// shared receipt pieces and the ESC/POS encoder.

export * from './documento'
export * from './textosCupom'
export * from './pecasCupom'
export * from './escpos'
export { dialetoDe, dialetosEscPos, type Dialeto, type NomeDialeto } from './dialetos'
export { mapaCp850 } from './mapaCaracteres'
export { escalaFaixa, desenharFaixa, empacotarBitsFaixa } from './faixa'
export { fonteFaixa } from './glifos'
export * from './servico'
export * from './cupons'
export * from './a4'
