// The people area's fields other screens show: the country's flag, the company picker and
// the consignment rules dialog.
export { RegrasCondicionalDialog } from './RegrasCondicionalDialog'
export { empresaAtual, escolhaAutomatica, SeletorEmpresa, useOpcoesEmpresa } from './SeletorEmpresa'
