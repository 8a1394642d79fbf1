// Texts of the sale-document print dialog and its A4 preview.
import type { GrupoDeTextos } from '../grupos'

export default {
  'pt-BR': {
    davImpressao: {
      titulo: 'Imprimir o DAV',
      descricao: 'Como o papel desta venda sai. A escolha fica marcada para a próxima.',
      formato: { cupom: 'Térmica', a4: 'A4' },
      impressoraA4: 'Impressora A4',
      escolhaImpressora: 'Escolha a impressora',
      montando: 'Montando o DAV…',
      duasNaFolha: 'Cabe em meia folha: as duas vias saem na mesma página.',
      umaPorFolha: 'Não cabe em meia folha: uma via por página.',
      segundaVia: 'Imprimir também a 2ª via',
      naoImprimir: 'Não imprimir',
      visualizar: 'Visualizar',
      imprimir: 'Imprimir',
      visualizarAntes: 'Visualizar antes de imprimir',
      tituloPrevia: 'DAV nº {{numero}}',
    },
  },
  es: {
    davImpressao: {
      titulo: 'Imprimir el DAV',
      descricao: 'Cómo sale el papel de esta venta. La elección queda marcada para la próxima.',
      formato: { cupom: 'Térmica', a4: 'A4' },
      impressoraA4: 'Impresora A4',
      escolhaImpressora: 'Elija la impresora',
      montando: 'Armando el DAV…',
      duasNaFolha: 'Cabe en media hoja: las dos vías salen en la misma página.',
      umaPorFolha: 'No cabe en media hoja: una vía por página.',
      segundaVia: 'Imprimir también la 2ª vía',
      naoImprimir: 'No imprimir',
      visualizar: 'Ver',
      imprimir: 'Imprimir',
      visualizarAntes: 'Ver antes de imprimir',
      tituloPrevia: 'DAV nº {{numero}}',
    },
  },
  en: {
    davImpressao: {
      titulo: 'Print the sale document',
      descricao: 'How the paper of this sale comes out. The choice stays selected for next time.',
      formato: { cupom: 'Thermal', a4: 'A4' },
      impressoraA4: 'A4 printer',
      escolhaImpressora: 'Choose the printer',
      montando: 'Building the document…',
      duasNaFolha: 'Fits half a sheet: both copies print on the same page.',
      umaPorFolha: 'Does not fit half a sheet: one copy per page.',
      segundaVia: 'Also print the 2nd copy',
      naoImprimir: 'Do not print',
      visualizar: 'Preview',
      imprimir: 'Print',
      visualizarAntes: 'Preview before printing',
      tituloPrevia: 'Document no. {{numero}}',
    },
  },
} satisfies GrupoDeTextos
