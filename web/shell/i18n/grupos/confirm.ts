// Questions asked before leaving: the program and the session.
import type { GrupoDeTextos } from '../grupos'

export default {
  'pt-BR': { confirm: { exitTitle: 'Encerrar o aplicativo?', exitDesc: 'O terminal de vendas será fechado.' } },
  es: { confirm: { exitTitle: '¿Cerrar la aplicación?', exitDesc: 'El terminal de ventas se cerrará.' } },
  en: { confirm: { exitTitle: 'Close the application?', exitDesc: 'The sales terminal will be closed.' } },
} satisfies GrupoDeTextos
