// The home screen's gift-card tile (F6) opens the statement dialog.
import { definirDialogoDoInicio } from '../../shell/quadro/dialogosDoInicio'
import { DialogoValePresente } from './DialogoValePresente'

definirDialogoDoInicio('valePresente', DialogoValePresente)
