// Build settings of the back-office addresses, read once from the build's environment:
//   VITE_LUMENO_API         the back-office API origin (default: the simulator, http://127.0.0.1:8917)
//   VITE_LUMENO_TEMPO_REAL  the real-time server origin (default: the API origin)
// Plain http is accepted for a loopback host only; anywhere else the address must be https.

const PADRAO = 'http://127.0.0.1:8917'

/** The address as an origin without trailing slash; refuses plain http outside loopback. */
export function enderecoDoServidor(valor: string | undefined, padrao: string): string {
  const texto = (valor ?? '').trim() || padrao
  let url: URL
  try {
    url = new URL(texto)
  } catch {
    throw new Error('Endereço do servidor inválido: ' + texto)
  }
  const loopback = url.hostname === '127.0.0.1' || url.hostname === 'localhost' || url.hostname === '[::1]'
  if (url.protocol !== 'https:' && !(url.protocol === 'http:' && loopback))
    throw new Error('Endereço do servidor precisa usar https: ' + texto)
  return texto.replace(/\/+$/, '')
}

const env = ((import.meta as unknown as { env?: Record<string, string | undefined> }).env ?? {}) as Record<
  string,
  string | undefined
>

const baseApi = enderecoDoServidor(env.VITE_LUMENO_API, PADRAO)

export const ajustes = {
  /** Origin of the back-office API; every request path is appended to it. */
  baseApi,
  /** Origin of the real-time socket server. */
  tempoReal: enderecoDoServidor(env.VITE_LUMENO_TEMPO_REAL, baseApi),
}

/**
 * The training-video player: the control script the tutorial dialog loads once per run
 * (VITE_LUMENO_PLAYER_SCRIPT; default: the back office's own copy). The player pages
 * themselves come with each video record.
 */
export const ajustesVideo = {
  scriptPlayer: (env.VITE_LUMENO_PLAYER_SCRIPT ?? '').trim() || `${baseApi}/ead/player.js`,
}

/**
 * Outside addresses of the home screen, opened in the default browser: the back
 * office's web workspace and the maker's social-network page with its handle
 * (VITE_LUMENO_WORKSPACE, VITE_LUMENO_REDE_SOCIAL, VITE_LUMENO_REDE_SOCIAL_PERFIL).
 */
export const ajustesInicio = {
  workspace: (env.VITE_LUMENO_WORKSPACE ?? '').trim() || 'https://workspace.zelvor.com.br',
  redeSocial: (env.VITE_LUMENO_REDE_SOCIAL ?? '').trim() || 'https://www.instagram.com/zelvorsistemas',
  redeSocialPerfil: (env.VITE_LUMENO_REDE_SOCIAL_PERFIL ?? '').trim() || '@zelvorsistemas',
}
