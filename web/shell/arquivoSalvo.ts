// What became of a file the page handed to the desktop program as a download (a grid's
// spreadsheet): the host saves it in the user's downloads folder under a name of its
// own and says where, or why it could not. In a plain browser the browser saves it and
// nothing is told.
import { dentroDoApp, ouvirEvento } from './host'

export type ArquivoSalvo = { salvo: true; caminho: string } | { salvo: false; erro: string }

const PRAZO_MS = 60_000

/**
 * Calls `aoSaber` once with the host's word on the next file the page saves; answers the
 * removal. Nothing is called outside the program or when no word comes in a minute.
 */
export function aoSalvarArquivo(aoSaber: (r: ArquivoSalvo) => void): () => void {
  if (!dentroDoApp()) return () => {}
  const parar = () => {
    clearTimeout(prazo)
    pararSalvo()
    pararFalha()
  }
  const prazo = setTimeout(parar, PRAZO_MS)
  const pararSalvo = ouvirEvento('arquivo-salvo', (carga) => {
    parar()
    aoSaber({ salvo: true, caminho: String((carga as { caminho?: unknown })?.caminho ?? '') })
  })
  const pararFalha = ouvirEvento('arquivo-nao-salvo', (carga) => {
    parar()
    aoSaber({ salvo: false, erro: String((carga as { erro?: unknown })?.erro ?? '') })
  })
  return parar
}
