// The closing of the open register: the count, the service, the dialogs and the
// exchange rates the count uses.
export * from './contagem'
export { fechamentoService, type ResultadoFechamento } from './fechamentoService'
export { cambioService } from './cambioService'
export { DialogoFechamentoCaixa } from './DialogoFechamentoCaixa'
export { ResumoFechamentoCaixa } from './ResumoFechamentoCaixa'
export { DialogoCambio } from './DialogoCambio'
