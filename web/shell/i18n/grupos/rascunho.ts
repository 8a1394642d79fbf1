// What the closing tells the operator when a stored draft does not fit the mode it is
// read in (the register closed meanwhile, a sale turned into a quote).
import type { GrupoDeTextos } from '../grupos'

export default {
  'pt-BR': {
    rascunho: {
      descartados: 'O rascunho deste fechamento tinha pagamentos que este modo não aceita; foram retirados: {{formas}}.',
      semEntrega: '“Receber na entrega” não vale neste modo e foi desmarcado.',
    },
  },
  es: {
    rascunho: {
      descartados: 'El borrador de este cierre tenía pagos que este modo no acepta; fueron retirados: {{formas}}.',
      semEntrega: '“Cobrar en la entrega” no vale en este modo y fue desmarcado.',
    },
  },
  en: {
    rascunho: {
      descartados: "This closing's draft held payments this mode does not take; they were removed: {{formas}}.",
      semEntrega: '“Receive on delivery” does not apply in this mode and was cleared.',
    },
  },
} satisfies GrupoDeTextos
