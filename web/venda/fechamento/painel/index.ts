// The closing flow the sale screens open: the hook that holds it and the panel that shows it.
export { useFechamentoDaVenda, itensDoMenu, menusDoModo, type Fechamento, type UsoFechamento, type NfceDoFechamento, type TipoDoMenu } from './useFechamentoDaVenda'
export { PainelFechamento, type PropsPainelFechamento } from './PainelFechamento'
export { ListaDeOpcoes, type OpcaoDaLista } from './ListaDeOpcoes'
export { DialogoComprovantesTroca } from './DialogoComprovantesTroca'
export { DialogoValidadeOrcamento } from './DialogoValidadeOrcamento'
