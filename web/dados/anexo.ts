// File upload to the back office and download of a file by its outside address.
import { erpAuth } from '../seguranca/erpAuth'
import { CAMINHO_UPLOAD } from './caminhos'
import { clienteHttp } from './clienteHttp'
import { dadosOuErro, mensagemDeErro } from './respostaApi'

/**
 * The name of a downloaded file: the last piece of its address without the query; when
 * that is empty, "imagem." and the address's extension ("jpg" when it has none, or when
 * what follows the last dot is not an extension but part of a host or folder).
 */
export function nomeDoArquivoBaixado(url: string): string {
  const semQuery = url.split(/[?#]/)[0]
  const ultimo = semQuery.split('/').pop() ?? ''
  if (ultimo) return ultimo
  const i = semQuery.lastIndexOf('.')
  const ext = i >= 0 ? semQuery.slice(i + 1) : ''
  return 'imagem.' + (ext && !ext.includes('/') ? ext : 'jpg')
}

export const anexo = {
  async upload<T = unknown>(formData: FormData, headers: Record<string, string> = {}): Promise<T> {
    const token = await erpAuth.obterToken()
    const r = await clienteHttp.fetch<T>(CAMINHO_UPLOAD, {
      method: 'POST',
      body: formData,
      auth: { tipo: 'bearer', token },
      headers,
    })
    return dadosOuErro(r)
  },

  imagem<T = unknown>(arquivo: File): Promise<T> {
    const form = new FormData()
    form.append('file', arquivo)
    return anexo.upload<T>(form, { bucketaws: 'images', 'File-name': arquivo.name })
  },

  async baixar(url: string): Promise<File> {
    const r = await clienteHttp.fetchRaw(url, { baseUrl: '', auth: { tipo: 'nenhum' } })
    if (!r.ok) throw new Error(await mensagemDeErro(r))
    const corpo = await r.blob()
    return new File([corpo], nomeDoArquivoBaixado(url), { type: corpo.type || 'image/jpeg' })
  },
}
