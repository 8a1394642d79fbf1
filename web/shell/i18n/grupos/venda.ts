// The sale screens: tabs, header, actions, the checkout and counter screens.
import type { GrupoDeTextos } from '../grupos'

export default {
  'pt-BR': {
    venda: {
      referencia: {
        titulo: 'Informe a referência',
        placeholder: 'Referência do produto',
        lancar: 'Lançar',
        obrigatoria: 'A referência é obrigatória para lançar este produto.',
        ehCodigoDeBarras:
          'Isso é o código de barras de um produto, não a referência. O produto bipado NÃO entrou: informe a referência deste item e bipe o produto de novo.',
      },
      cabecalho: {
        vendedorComPecas: 'O vendedor não pode ser alterado numa venda com peças de condicional.',
        canalComPecas: 'O canal de venda não pode ser alterado numa venda com peças de condicional.',
        clienteDeCondicional: 'O cliente não pode ser alterado numa venda que veio de condicional/reserva.',
        tabelaNova_one: 'A tabela nova vale para os próximos itens. O item já lançado mantém o preço da tabela anterior.',
        tabelaNova_other: 'A tabela nova vale para os próximos itens. Os {{count}} itens já lançados mantêm o preço da tabela anterior.',
      },
      itens: {
        liberacaoNaoRegistrada: 'A liberação foi dada, mas não ficou registrada na venda — avise o suporte.',
      },
      acoes: {
        semVendaParaBuscar: 'Inicie uma venda antes de buscar produtos.',
        selecioneLinha: 'Selecione uma linha da venda para consultar o preço dela (F10).',
        falhaGaveta: 'Falha na impressão',
        indisponivel: '{{acao}}: ainda não disponível neste terminal.',
      },
    },
  },
  es: {
    venda: {
      referencia: {
        titulo: 'Informe la referencia',
        placeholder: 'Referencia del producto',
        lancar: 'Registrar',
        obrigatoria: 'La referencia es obligatoria para registrar este producto.',
        ehCodigoDeBarras:
          'Eso es el código de barras de un producto, no la referencia. El producto escaneado NO entró: informe la referencia de este ítem y escanee el producto de nuevo.',
      },
      cabecalho: {
        vendedorComPecas: 'El vendedor no puede cambiarse en una venta con piezas de condicional.',
        canalComPecas: 'El canal de venta no puede cambiarse en una venta con piezas de condicional.',
        clienteDeCondicional: 'El cliente no puede cambiarse en una venta que vino de condicional/reserva.',
        tabelaNova_one: 'La nueva tabla vale para los próximos ítems. El ítem ya registrado mantiene el precio de la tabla anterior.',
        tabelaNova_other: 'La nueva tabla vale para los próximos ítems. Los {{count}} ítems ya registrados mantienen el precio de la tabla anterior.',
      },
      itens: {
        liberacaoNaoRegistrada: 'La autorización fue dada, pero no quedó registrada en la venta — avise al soporte.',
      },
      acoes: {
        semVendaParaBuscar: 'Inicie una venta antes de buscar productos.',
        selecioneLinha: 'Seleccione una línea de la venta para consultar su precio (F10).',
        falhaGaveta: 'Falla de impresión',
        indisponivel: '{{acao}}: aún no disponible en este terminal.',
      },
    },
  },
  en: {
    venda: {
      referencia: {
        titulo: 'Enter the reference',
        placeholder: 'Product reference',
        lancar: 'Add',
        obrigatoria: 'The reference is required to add this product.',
        ehCodigoDeBarras:
          "That is a product's barcode, not the reference. The scanned product was NOT added: enter this item's reference and scan the product again.",
      },
      cabecalho: {
        vendedorComPecas: 'The seller cannot be changed on a sale holding consignment pieces.',
        canalComPecas: 'The sales channel cannot be changed on a sale holding consignment pieces.',
        clienteDeCondicional: 'The customer cannot be changed on a sale that came from a consignment/reservation.',
        tabelaNova_one: 'The new table applies to the next items. The item already added keeps the previous table price.',
        tabelaNova_other: 'The new table applies to the next items. The {{count}} items already added keep the previous table price.',
      },
      itens: {
        liberacaoNaoRegistrada: 'The authorisation was given but not recorded on the sale — tell support.',
      },
      acoes: {
        semVendaParaBuscar: 'Start a sale before searching products.',
        selecioneLinha: 'Select a line of the sale to check its price (F10).',
        falhaGaveta: 'Printing failure',
        indisponivel: '{{acao}}: not available on this terminal yet.',
      },
    },
  },
} satisfies GrupoDeTextos
