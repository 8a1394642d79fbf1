// The cash drawer after a finished operation: opened through the printer when the
// terminal asks for it and the operation took money in. Nothing here reaches the
// operator; a drawer that did not open is a line in the log.
import { pdvHelper } from '../../dados/pdv'
import { textoDoErro } from '../../dados/sql'
import { impressao, type ResultadoImpressao } from '../../impressao/servico'
import { logger } from '../../shell/logger'
import { lerBooleano } from '../../shell/textos'
import { eventosGaveta, type EventoGaveta } from './estadoCaixa'

export const gavetaService = {
  async aoConcluir(evento: EventoGaveta): Promise<void> {
    const contexto = 'gaveta/' + evento
    try {
      if (!eventosGaveta[evento]) return
      const pdv = await pdvHelper.obter()
      if (!lerBooleano(pdv?.gaveta_automatica, false)) return
      const r = await impressao.abrirGaveta()
      if (!r.ok && r.motivo === 'falha') void logger.general(contexto, r.msg)
    } catch (erro) {
      void logger.general(contexto, textoDoErro(erro))
    }
  },

  abrir: (): Promise<ResultadoImpressao> => impressao.abrirGaveta(),
}
