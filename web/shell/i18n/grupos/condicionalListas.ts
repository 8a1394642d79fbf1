// The consignment lists, the customer profile, the fiscal document of a consignment,
// and bringing a consignment or a quote into a sale.
import type { GrupoDeTextos } from '../grupos'

export default {
  "pt-BR": {
    "condicionalListas": {
      "conversao": {
        "kitSemKit": "componente de kit sem o kit identificado",
        "foraDeVenda": "fora de venda ou sem preço",
        "recusado": "recusado",
        "naoEOrcamento": "O documento não é um orçamento.",
        "jaConvertido": "Orçamento já convertido.",
        "cancelado": "Orçamento cancelado não pode ser convertido.",
        "convertidoNaDav": "Orçamento já convertido na DAV {{documento}} deste terminal.",
        "convertidoNumaVenda": "Orçamento já convertido numa venda deste terminal.",
        "erro": "Erro ao converter o orçamento",
        "pergunta": "Converter o orçamento {{numero}} em DAV?",
        "perguntaTexto": "Abre uma DAV com o cliente, o vendedor e os itens do orçamento, com o preço de hoje. O item que mudou de preço desde o orçamento fica marcado na linha.",
        "vencido": "Este orçamento venceu em {{data}}.",
        "sucesso": "Orçamento convertido em DAV.",
        "mudaram_one": "{{count}} item mudou de preço desde o orçamento — veja a marcação na linha.",
        "mudaram_other": "{{count}} itens mudaram de preço desde o orçamento — veja a marcação nas linhas.",
        "naoConvertidosTitulo": "Itens que não entraram na DAV",
        "naoConvertidosTexto": "A DAV foi aberta com os demais itens. Estes ficaram de fora:",
        "entendi": "Entendi"
      }
    }
  },
  "es": {
    "condicionalListas": {
      "conversao": {
        "kitSemKit": "componente de kit sin el kit identificado",
        "foraDeVenda": "fuera de venta o sin precio",
        "recusado": "rechazado",
        "naoEOrcamento": "El documento no es un presupuesto.",
        "jaConvertido": "Presupuesto ya convertido.",
        "cancelado": "Un presupuesto cancelado no puede convertirse.",
        "convertidoNaDav": "Presupuesto ya convertido en el DAV {{documento}} de esta terminal.",
        "convertidoNumaVenda": "Presupuesto ya convertido en una venta de esta terminal.",
        "erro": "Error al convertir el presupuesto",
        "pergunta": "¿Convertir el presupuesto {{numero}} en DAV?",
        "perguntaTexto": "Abre un DAV con el cliente, el vendedor y los ítems del presupuesto, con el precio de hoy. El ítem cuyo precio cambió desde el presupuesto queda marcado en la línea.",
        "vencido": "Este presupuesto venció el {{data}}.",
        "sucesso": "Presupuesto convertido en DAV.",
        "mudaram_one": "{{count}} ítem cambió de precio desde el presupuesto — vea la marca en la línea.",
        "mudaram_other": "{{count}} ítems cambiaron de precio desde el presupuesto — vea las marcas en las líneas.",
        "naoConvertidosTitulo": "Ítems que no entraron en el DAV",
        "naoConvertidosTexto": "El DAV se abrió con los demás ítems. Estos quedaron fuera:",
        "entendi": "Entendido"
      }
    }
  },
  "en": {
    "condicionalListas": {
      "conversao": {
        "kitSemKit": "kit component without its kit",
        "foraDeVenda": "not for sale or without a price",
        "recusado": "refused",
        "naoEOrcamento": "The document is not a quote.",
        "jaConvertido": "Quote already converted.",
        "cancelado": "A cancelled quote cannot be converted.",
        "convertidoNaDav": "Quote already converted into DAV {{documento}} on this terminal.",
        "convertidoNumaVenda": "Quote already converted into a sale on this terminal.",
        "erro": "Error converting the quote",
        "pergunta": "Convert quote {{numero}} into a DAV?",
        "perguntaTexto": "Opens a DAV with the quote's customer, seller and items at today's prices. An item whose price changed since the quote is marked on its line.",
        "vencido": "This quote expired on {{data}}.",
        "sucesso": "Quote converted into a DAV.",
        "mudaram_one": "{{count}} item changed price since the quote — see the mark on its line.",
        "mudaram_other": "{{count}} items changed price since the quote — see the marks on the lines.",
        "naoConvertidosTitulo": "Items left out of the DAV",
        "naoConvertidosTexto": "The DAV was opened with the other items. These were left out:",
        "entendi": "Got it"
      }
    }
  }
} satisfies GrupoDeTextos
