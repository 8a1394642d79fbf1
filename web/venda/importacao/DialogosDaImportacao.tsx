// The dialogs that bring lines from documents made elsewhere into the sale screens.
import { DialogosDaConversao } from './ItensNaoConvertidos'
import type { ConversaoDeOrcamento } from './useConverterOrcamento'

export interface ImportacoesDaVenda {
  conversao: ConversaoDeOrcamento
}

export function DialogosDaImportacao({ importacoes, aoConverter, aoDevolverFoco }: { importacoes: ImportacoesDaVenda; aoConverter(): void; aoDevolverFoco?: () => void }) {
  const { conversao } = importacoes
  return (
    <DialogosDaConversao
      conversao={{
        ...conversao,
        // The customer history gives way to the new DAV once the operator says yes.
        responder: (sim) => {
          if (sim) aoConverter()
          return conversao.responder(sim)
        },
      }}
      aoDevolverFoco={aoDevolverFoco}
    />
  )
}
