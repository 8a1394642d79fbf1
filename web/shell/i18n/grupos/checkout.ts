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
      escolha: {
        titulo: 'Selecione o item',
        descricao: 'Mais de um produto encontrado para o código. Escolha o item correto.',
        tituloVariacao: 'Qual variação?',
        descricaoVariacao: 'O código casa mais de uma variação. Escolha a certa.',
        vazio: 'Nenhum item para escolher.',
        codigo: 'Cód: {{id}}',
        referencia: 'Ref: {{referencia}}',
        gtin: 'GTIN: {{gtin}}',
        saldo: 'Saldo: {{saldo}}',
        semSaldo: 'Sem saldo',
        rodapeUse: 'Use',
        rodapeNavegar: 'para navegar e',
        rodapeSelecionar: 'para selecionar.',
      },
      erroAlterar: 'Não foi possível alterar a venda.',
    },
    productSearchModal: { title: 'Pesquisar Produto' },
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
      escolha: {
        titulo: 'Seleccione el ítem',
        descricao: 'Se encontró más de un producto para el código. Elija el ítem correcto.',
        tituloVariacao: '¿Qué variación?',
        descricaoVariacao: 'El código coincide con más de una variación. Elija la correcta.',
        vazio: 'Ningún ítem para elegir.',
        codigo: 'Cód: {{id}}',
        referencia: 'Ref: {{referencia}}',
        gtin: 'GTIN: {{gtin}}',
        saldo: 'Saldo: {{saldo}}',
        semSaldo: 'Sin saldo',
        rodapeUse: 'Use',
        rodapeNavegar: 'para navegar y',
        rodapeSelecionar: 'para seleccionar.',
      },
      erroAlterar: 'No fue posible modificar la venta.',
    },
    productSearchModal: { title: 'Buscar producto' },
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
      escolha: {
        titulo: 'Select the item',
        descricao: 'More than one product was found for the code. Choose the right item.',
        tituloVariacao: 'Which variation?',
        descricaoVariacao: 'The code matches more than one variation. Choose the right one.',
        vazio: 'No item to choose.',
        codigo: 'Code: {{id}}',
        referencia: 'Ref: {{referencia}}',
        gtin: 'GTIN: {{gtin}}',
        saldo: 'Stock: {{saldo}}',
        semSaldo: 'Out of stock',
        rodapeUse: 'Use',
        rodapeNavegar: 'to move and',
        rodapeSelecionar: 'to select.',
      },
      erroAlterar: 'The sale could not be changed.',
    },
    productSearchModal: { title: 'Search product' },
  },
} satisfies GrupoDeTextos
