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
      },
      "ficha": {
        "tituloNovo": "Incluir cliente na condicional",
        "textoNovo": "Escolha o cliente e defina o que ele pode. Quem não tem ficha já pode tudo — a ficha existe para a exceção.",
        "titulo": "Ficha do cliente na condicional",
        "texto": "Só o que você alterar é gravado; campo esvaziado volta ao padrão (prazo da loja, limite não informado).",
        "cliente": "Cliente",
        "buscarCliente": "Buscar cliente…",
        "condicional": "Condicional",
        "reserva": "Reserva",
        "permitida": "Permitida",
        "bloqueada": "Bloqueada",
        "status": "Status",
        "limite": "Limite",
        "prazo": "Prazo (dias) · exceção",
        "dias": "dias",
        "dicaLimite": "Limite é obrigatório quando liberada",
        "dicaPrazo": "Prazo não informado respeita o parâmetro da loja",
        "motivo": "Motivo *",
        "motivoPlaceholder": "Por que este cliente tem regra própria?",
        "faltam": "Faltam {{caracteres}} caractere(s) e {{palavras}} palavra(s)",
        "gravada": "Ficha gravada",
        "recusa": {
          "escolhaCliente": "Escolha o cliente",
          "nadaAlterado": "Nada foi alterado",
          "limiteCondicional": "Informe o limite da condicional",
          "limiteReserva": "Informe o limite da reserva",
          "motivo": "Motivo"
        }
      },
      "clientes": {
        "titulo": "Condicional - Clientes",
        "subtitulo": "Clientes com regra própria na condicional — permissão, prazo e limite",
        "codCliente": "Cód. Cliente",
        "nome": "Nome",
        "condicional": "Condicional",
        "reserva": "Reserva",
        "faixa": "Faixa de score",
        "todas": "Todas",
        "permitidas": "Permitidas",
        "bloqueadas": "Bloqueadas",
        "permitida": "Permitida",
        "bloqueada": "Bloqueada",
        "desde": "Desde",
        "score": "Score",
        "limiteCond": "Limite cond.",
        "limiteRes": "Limite res.",
        "semLimite": "limite não informado",
        "prazoCond": "Prazo exceção (dias)",
        "prazoRes": "Prazo exceção reserva (dias)",
        "liberado": "Liberado",
        "bloqueado": "Bloqueado",
        "atualizadoEm": "Atualizado em",
        "registros": "Registros: ",
        "manual": "Manual de regras",
        "faixas": {
          "0-100": "🚨 Risco – Bloqueado (0–100)",
          "101-200": "⚠️ Risco – Inseguro (101–200)",
          "201-400": "🔍 Em Observação (201–400)",
          "401-500": "🟡 Regular (401–500)",
          "501-700": "✅ Confiável (501–700)",
          "701-900": "⭐ VIP (701–900)",
          "901-1000": "👑 Premium (901–1000)"
        }
      }
    },
    "conditionalClients": {
      "title": "Condicional - Clientes"
    },
    "conditional": {
      "title": "Condicional/Reserva"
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
      },
      "ficha": {
        "tituloNovo": "Incluir cliente en el condicional",
        "textoNovo": "Elija el cliente y defina lo que puede. Quien no tiene ficha ya puede todo — la ficha existe para la excepción.",
        "titulo": "Ficha del cliente en el condicional",
        "texto": "Solo se graba lo que usted cambie; un campo vaciado vuelve al estándar (plazo de la tienda, límite no informado).",
        "cliente": "Cliente",
        "buscarCliente": "Buscar cliente…",
        "condicional": "Condicional",
        "reserva": "Reserva",
        "permitida": "Permitida",
        "bloqueada": "Bloqueada",
        "status": "Estado",
        "limite": "Límite",
        "prazo": "Plazo (días) · excepción",
        "dias": "días",
        "dicaLimite": "El límite es obligatorio cuando está permitida",
        "dicaPrazo": "Un plazo no informado respeta el parámetro de la tienda",
        "motivo": "Motivo *",
        "motivoPlaceholder": "¿Por qué este cliente tiene una regla propia?",
        "faltam": "Faltan {{caracteres}} carácter(es) y {{palavras}} palabra(s)",
        "gravada": "Ficha grabada",
        "recusa": {
          "escolhaCliente": "Elija el cliente",
          "nadaAlterado": "No se cambió nada",
          "limiteCondicional": "Informe el límite del condicional",
          "limiteReserva": "Informe el límite de la reserva",
          "motivo": "Motivo"
        }
      },
      "clientes": {
        "titulo": "Condicional - Clientes",
        "subtitulo": "Clientes con regla propia en el condicional — permiso, plazo y límite",
        "codCliente": "Cód. Cliente",
        "nome": "Nombre",
        "condicional": "Condicional",
        "reserva": "Reserva",
        "faixa": "Rango de score",
        "todas": "Todas",
        "permitidas": "Permitidas",
        "bloqueadas": "Bloqueadas",
        "permitida": "Permitida",
        "bloqueada": "Bloqueada",
        "desde": "Desde",
        "score": "Score",
        "limiteCond": "Límite cond.",
        "limiteRes": "Límite res.",
        "semLimite": "límite no informado",
        "prazoCond": "Plazo excepción (días)",
        "prazoRes": "Plazo excepción reserva (días)",
        "liberado": "Liberado",
        "bloqueado": "Bloqueado",
        "atualizadoEm": "Actualizado el",
        "registros": "Registros: ",
        "manual": "Manual de reglas",
        "faixas": {
          "0-100": "🚨 Riesgo – Bloqueado (0–100)",
          "101-200": "⚠️ Riesgo – Inseguro (101–200)",
          "201-400": "🔍 En Observación (201–400)",
          "401-500": "🟡 Regular (401–500)",
          "501-700": "✅ Confiable (501–700)",
          "701-900": "⭐ VIP (701–900)",
          "901-1000": "👑 Premium (901–1000)"
        }
      }
    },
    "conditionalClients": {
      "title": "Condicional - Clientes"
    },
    "conditional": {
      "title": "Condicional/Reserva"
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
      },
      "ficha": {
        "tituloNovo": "Add a customer to consignments",
        "textoNovo": "Choose the customer and set what they may do. A customer without a profile may do everything — the profile is for the exception.",
        "titulo": "Customer's consignment profile",
        "texto": "Only what you change is saved; an emptied field goes back to the default (the store's deadline, no limit).",
        "cliente": "Customer",
        "buscarCliente": "Search customer…",
        "condicional": "Consignment",
        "reserva": "Reservation",
        "permitida": "Allowed",
        "bloqueada": "Blocked",
        "status": "Status",
        "limite": "Limit",
        "prazo": "Deadline (days) · exception",
        "dias": "days",
        "dicaLimite": "A limit is required when allowed",
        "dicaPrazo": "A deadline left empty follows the store's setting",
        "motivo": "Reason *",
        "motivoPlaceholder": "Why does this customer have a rule of their own?",
        "faltam": "{{caracteres}} character(s) and {{palavras}} word(s) missing",
        "gravada": "Profile saved",
        "recusa": {
          "escolhaCliente": "Choose the customer",
          "nadaAlterado": "Nothing was changed",
          "limiteCondicional": "Enter the consignment limit",
          "limiteReserva": "Enter the reservation limit",
          "motivo": "Reason"
        }
      },
      "clientes": {
        "titulo": "Consignment - Customers",
        "subtitulo": "Customers with their own consignment rules — permission, deadline and limit",
        "codCliente": "Customer code",
        "nome": "Name",
        "condicional": "Consignment",
        "reserva": "Reservation",
        "faixa": "Score range",
        "todas": "All",
        "permitidas": "Allowed",
        "bloqueadas": "Blocked",
        "permitida": "Allowed",
        "bloqueada": "Blocked",
        "desde": "Since",
        "score": "Score",
        "limiteCond": "Consignment limit",
        "limiteRes": "Reservation limit",
        "semLimite": "no limit set",
        "prazoCond": "Exception deadline (days)",
        "prazoRes": "Reservation exception deadline (days)",
        "liberado": "Allowed",
        "bloqueado": "Blocked",
        "atualizadoEm": "Updated on",
        "registros": "Records: ",
        "manual": "Rules manual",
        "faixas": {
          "0-100": "🚨 Risk – Blocked (0–100)",
          "101-200": "⚠️ Risk – Unsafe (101–200)",
          "201-400": "🔍 Under watch (201–400)",
          "401-500": "🟡 Regular (401–500)",
          "501-700": "✅ Reliable (501–700)",
          "701-900": "⭐ VIP (701–900)",
          "901-1000": "👑 Premium (901–1000)"
        }
      }
    },
    "conditionalClients": {
      "title": "Consignment - Customers"
    },
    "conditional": {
      "title": "Consignment/Reservation"
    }
  }
} satisfies GrupoDeTextos
