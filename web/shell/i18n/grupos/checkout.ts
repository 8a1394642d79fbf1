// The sale screens' texts: the cash-register guards they show and the sale opening.
import type { GrupoDeTextos } from '../grupos'

export default {
  'pt-BR': {
    checkout: {
      caixa: {
        semCaixaAberto: 'Não há caixa aberto neste terminal.',
        naoSincronizado: 'O caixa ainda não foi sincronizado com o servidor — aguarde para lançar movimentos.',
        jaAberto: 'O caixa já está aberto.',
        naoOpera: 'Este terminal não opera caixa.',
        fecharComVenda: 'Há venda em andamento — feche ou descarte as vendas antes de fechar o caixa.',
      },
      abertura: {
        erro: 'Não foi possível iniciar a venda.',
        abraOCaixa: 'Abra o caixa antes de iniciar uma venda.',
      },
      erroAlterar: 'Não foi possível alterar a venda.',
    },
  },
  es: {
    checkout: {
      caixa: {
        semCaixaAberto: 'No hay caja abierta en este terminal.',
        naoSincronizado: 'La caja aún no se sincronizó con el servidor — espere para registrar movimientos.',
        jaAberto: 'La caja ya está abierta.',
        naoOpera: 'Este terminal no opera caja.',
        fecharComVenda: 'Hay una venta en curso — cierre o descarte las ventas antes de cerrar la caja.',
      },
      abertura: {
        erro: 'No fue posible iniciar la venta.',
        abraOCaixa: 'Abra la caja antes de iniciar una venta.',
      },
      erroAlterar: 'No fue posible modificar la venta.',
    },
  },
  en: {
    checkout: {
      caixa: {
        semCaixaAberto: 'There is no open cash register on this terminal.',
        naoSincronizado: 'The cash register has not reached the server yet — wait before recording movements.',
        jaAberto: 'The cash register is already open.',
        naoOpera: 'This terminal does not operate a cash register.',
        fecharComVenda: 'A sale is in progress — close or discard the sales before closing the cash register.',
      },
      abertura: {
        erro: 'The sale could not be started.',
        abraOCaixa: 'Open the cash register before starting a sale.',
      },
      erroAlterar: 'The sale could not be changed.',
    },
  },
} satisfies GrupoDeTextos
