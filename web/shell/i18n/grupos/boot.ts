// The boot panel's own words beside the journal texts.
import type { GrupoDeTextos } from '../grupos'

export default {
  'pt-BR': { boot: { progresso: '{{percent}}% — {{baixado}} de {{total}}' } },
  es: { boot: { progresso: '{{percent}}% — {{baixado}} de {{total}}' } },
  en: { boot: { progresso: '{{percent}}% — {{baixado}} of {{total}}' } },
} satisfies GrupoDeTextos
