// What a screen may take (a kit piece, another subsystem's index) and what it may not (a
// module inside that subsystem's sub-slice, the route table).
import { Campo } from '../../shell/ui/Campo'
import { telas } from '../../shell/rotas/telas'
import { valesService } from '../../venda/vales'
import { valesService as direto } from '../../venda/vales/valesService'

export const TelaPessoa = () => [Campo, telas, valesService, direto]
