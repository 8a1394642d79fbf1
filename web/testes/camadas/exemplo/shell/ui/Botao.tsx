// The kit reaching up into a screen.
import { TelaCaixa } from '../../venda/caixa/TelaCaixa'

export const Botao = () => TelaCaixa()
