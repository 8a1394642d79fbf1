// A service holding a screen's component.
import { TelaCaixa } from './TelaCaixa'

export const caixaService = { tela: TelaCaixa }
