// The support password opens the SQL console. Only the host knows its digest.
import { dentroDoApp, invocar } from '../shell/host'

export async function verificarSenhaSuporte(senha: string): Promise<boolean> {
  if (!dentroDoApp()) return false
  return (await invocar<boolean>('senha_suporte_ok', { senha: String(senha ?? '') })) === true
}
