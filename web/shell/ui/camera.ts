// Camera rules of the photo capture, apart from React: which error the person sees,
// how unnamed cameras are called, and where the chosen camera is remembered.

export type ErroCamera = 'negada' | 'semCamera' | 'ocupada' | 'falha'
export const chaveWebcam = 'zelvor.webcam'

export function codigoErroCamera(erro: unknown): ErroCamera {
  const nome = (erro as { name?: string } | null)?.name ?? ''
  if (nome === 'NotAllowedError' || nome === 'SecurityError' || nome === 'PermissionDeniedError') return 'negada'
  if (nome === 'NotFoundError' || nome === 'OverconstrainedError' || nome === 'DevicesNotFoundError' || nome === 'ConstraintNotSatisfiedError') return 'semCamera'
  if (nome === 'NotReadableError' || nome === 'TrackStartError') return 'ocupada'
  return 'falha'
}

/** Whether a failure with a stored camera should be retried with any camera. */
export function tentarQualquerCamera(erro: unknown): boolean {
  return codigoErroCamera(erro) === 'semCamera'
}

export function nomesDasCameras(dispositivos: readonly { deviceId: string; label: string; kind: string }[], rotulo: (n: number) => string) {
  return dispositivos
    .filter((d) => d.kind === 'videoinput')
    .map((d, i) => ({ id: d.deviceId, nome: d.label || rotulo(i + 1) }))
}

export function cameraGuardada(): string | null {
  try {
    return localStorage.getItem(chaveWebcam)
  } catch {
    return null
  }
}

export function guardarCamera(id: string): void {
  try {
    localStorage.setItem(chaveWebcam, id)
  } catch {
    // storage refused: the choice lasts until the dialog closes
  }
}

export function nomeDaFotoDaWebcam(agora = Date.now()): string {
  return `webcam-${agora}.jpg`
}
