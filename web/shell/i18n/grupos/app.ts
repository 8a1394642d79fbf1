// The product's name and the texts of the mandatory update.
import type { GrupoDeTextos } from '../grupos'

export default {
  'pt-BR': {
    app: {
      name: 'Zelvor Orbe',
      company: 'Zelvor Sistemas',
      atualizacaoObrigatoria: 'Nova versão disponível — atualizar é obrigatório antes de vender',
      baixandoAtualizacao: 'Baixando a atualização…',
      confirmeNoWindows: 'O Windows vai pedir confirmação — clique em Sim',
      reiniciando: 'Instalado. Reiniciando o aplicativo…',
      atualizacaoNaoVerificada: 'Não foi possível verificar se há versão nova',
      atualizacaoFalhouBaixar: 'Não foi possível baixar a atualização. Feche e abra o PDV para tentar de novo.',
      atualizacaoFalhouInstalar:
        'A atualização não foi concluída. Feche e abra o PDV, e clique em Sim quando o Windows perguntar.',
    },
  },
  es: {
    app: {
      name: 'Zelvor Orbe',
      company: 'Zelvor Sistemas',
      atualizacaoObrigatoria: 'Nueva versión disponible — actualizar es obligatorio antes de vender',
      baixandoAtualizacao: 'Descargando la actualización…',
      confirmeNoWindows: 'Windows pedirá confirmación — haga clic en Sí',
      reiniciando: 'Instalado. Reiniciando la aplicación…',
      atualizacaoNaoVerificada: 'No fue posible verificar si hay una versión nueva',
      atualizacaoFalhouBaixar: 'No fue posible descargar la actualización. Cierre y abra el PDV para intentarlo de nuevo.',
      atualizacaoFalhouInstalar:
        'La actualización no se completó. Cierre y abra el PDV, y haga clic en Sí cuando Windows lo pregunte.',
    },
  },
  en: {
    app: {
      name: 'Zelvor Orbe',
      company: 'Zelvor Sistemas',
      atualizacaoObrigatoria: 'New version available — updating is required before selling',
      baixandoAtualizacao: 'Downloading the update…',
      confirmeNoWindows: 'Windows will ask for confirmation — click Yes',
      reiniciando: 'Installed. Restarting the application…',
      atualizacaoNaoVerificada: 'Could not check for a new version',
      atualizacaoFalhouBaixar: 'Could not download the update. Close and open the terminal to try again.',
      atualizacaoFalhouInstalar:
        'The update did not finish. Close and open the terminal, and click Yes when Windows asks.',
    },
  },
} satisfies GrupoDeTextos
