// What escapes every handler of the page (an error thrown outside React, a promise that
// nobody awaited) is written to the general log with its stack, so a failure the operator
// never saw still leaves a line for support.
import { logger } from './logger'

function comPilha(mensagem: string, erro: unknown): string {
  const pilha = erro instanceof Error ? (erro.stack ?? '') : ''
  return mensagem + '\n' + pilha
}

/** Installs the page's last-resort loggers on `alvo` (the window); answers their removal. */
export function registrarErrosGlobais(alvo: Pick<Window, 'addEventListener' | 'removeEventListener'> = window): () => void {
  const aoErro = (e: ErrorEvent) => void logger.general('window.onerror', comPilha(String(e.message ?? ''), e.error))
  const aoRecusar = (e: PromiseRejectionEvent) => {
    const motivo = e.reason
    void logger.general('unhandledrejection', comPilha(motivo instanceof Error ? motivo.message : String(motivo), motivo))
  }
  alvo.addEventListener('error', aoErro)
  alvo.addEventListener('unhandledrejection', aoRecusar)
  return () => {
    alvo.removeEventListener('error', aoErro)
    alvo.removeEventListener('unhandledrejection', aoRecusar)
  }
}
