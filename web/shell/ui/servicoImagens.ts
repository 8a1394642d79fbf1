// The door to the back office's file service for the image field. The data layer owns
// the HTTP client and hands its image upload and download in once, when it loads; until
// then an upload fails with a clear message and nothing is lost.

export interface RegistroUpload {
  url: string
  previewUrl?: string | null
  [campo: string]: unknown
}

export interface ServicoImagens {
  enviarImagem(arquivo: File): Promise<RegistroUpload>
  baixar(url: string): Promise<Blob>
}

let servico: ServicoImagens | null = null

export function definirServicoImagens(s: ServicoImagens | null): void {
  servico = s
}

export function servicoImagens(): ServicoImagens {
  if (!servico) throw new Error('serviço de arquivos indisponível')
  return servico
}

// Pictures kept for the whole run, by address without its query.
const copias = new Map<string, Blob>()
export const semConsulta = (url: string) => url.split('?')[0]
export const copiaGuardada = (url: string) => copias.get(semConsulta(url))
export function guardarCopia(url: string | null | undefined, b: Blob): void {
  if (url) copias.set(semConsulta(url), b)
}
