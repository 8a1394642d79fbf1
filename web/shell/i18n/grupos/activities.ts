// The column configuration of the customer history's grids.
import type { GrupoDeTextos } from '../grupos'

export default {
  'pt-BR': { activities: { configSaved: 'Configuração salva com sucesso!' } },
  es: { activities: { configSaved: '¡Configuración guardada con éxito!' } },
  en: { activities: { configSaved: 'Settings saved successfully!' } },
} satisfies GrupoDeTextos
