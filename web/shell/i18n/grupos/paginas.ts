// The router's own pages: not found, failed, and the screens still to come.
import type { GrupoDeTextos } from '../grupos'

export default {
  'pt-BR': {
    paginas: {
      naoEncontradaTitulo: 'Página não encontrada',
      naoEncontradaTexto: 'A página que você procura não existe ou foi movida.',
      voltarInicio: 'Voltar ao início',
      falhouTitulo: 'Esta página não carregou',
      falhouTexto: 'Algo deu errado. Tente recarregar ou volte ao início.',
      tentarNovamente: 'Tentar novamente',
      emConstrucao: 'Esta tela ainda não está disponível neste terminal.',
      entrar: 'Entrar — {{app}}',
    },
  },
  es: {
    paginas: {
      naoEncontradaTitulo: 'Página no encontrada',
      naoEncontradaTexto: 'La página que busca no existe o fue movida.',
      voltarInicio: 'Volver al inicio',
      falhouTitulo: 'Esta página no cargó',
      falhouTexto: 'Algo salió mal. Intente recargar o vuelva al inicio.',
      tentarNovamente: 'Intentar de nuevo',
      emConstrucao: 'Esta pantalla aún no está disponible en este terminal.',
      entrar: 'Entrar — {{app}}',
    },
  },
  en: {
    paginas: {
      naoEncontradaTitulo: 'Page not found',
      naoEncontradaTexto: 'The page you are looking for does not exist or was moved.',
      voltarInicio: 'Back to start',
      falhouTitulo: 'This page did not load',
      falhouTexto: 'Something went wrong. Try reloading or go back to the start.',
      tentarNovamente: 'Try again',
      emConstrucao: 'This screen is not available on this terminal yet.',
      entrar: 'Sign in — {{app}}',
    },
  },
} satisfies GrupoDeTextos
