import type { GrupoDeTextos } from '../grupos'

// The access download: its journal entries and the strip of the login screen.
export default {
  'pt-BR': {
    acesso: {
      preparando: 'Preparando para checar o servidor…',
      consultando: 'Consultando o servidor…',
      executou: 'Atualização recebida ({{count}} registros)',
      semNovidade: 'Nenhuma atualização',
      semConexao: 'Sem conexão — nova tentativa em 5s',
      confirmFalha: 'Falha ao confirmar — registros vão repetir',
    },
  },
  es: {
    acesso: {
      preparando: 'Preparando para consultar el servidor…',
      consultando: 'Consultando el servidor…',
      executou: 'Actualización recibida ({{count}} registros)',
      semNovidade: 'Ninguna actualización',
      semConexao: 'Sin conexión — nuevo intento en 5s',
      confirmFalha: 'Error al confirmar — los registros se repetirán',
    },
  },
  en: {
    acesso: {
      preparando: 'Getting ready to check the server…',
      consultando: 'Checking the server…',
      executou: 'Update received ({{count}} records)',
      semNovidade: 'No updates',
      semConexao: 'No connection — retrying in 5s',
      confirmFalha: 'Could not confirm — the records will come again',
    },
  },
} satisfies GrupoDeTextos
