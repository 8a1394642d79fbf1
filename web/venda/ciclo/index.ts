// The sale lifecycle: opening, header changes, voiding and reopening open sales.
export { vendaLocalHelper, COLUNAS_DO_CABECALHO, type SerieFiscal, type DadosDoRotulo, type Opcao } from './vendaLocalHelper'
export { vendaService, type Exigencias, type VendaAberta, type VendaReaberta, type PedidoDeAbertura } from './vendaService'
export { motivoMinimo, ehParaguai, TEXTO_MOTIVO_CURTO } from './motivo'
