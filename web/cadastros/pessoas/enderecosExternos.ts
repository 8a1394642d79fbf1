// Outside addresses the person form opens (social profiles, attachments) and the settings
// it sends with uploads. Only http(s) addresses are ever opened, through the program's
// own opener; anything else is refused.
import { invocar } from '../../shell/host'
import { dentroDoApp } from '../../dados/sql'
import { anexo } from '../../dados/anexo'
import { definirServicoImagens, servicoImagens } from '../../shell/ui'

export const ajustesPessoas = {
  /** The bucket name sent as `bucketaws` with attachments. */
  bucketDocumentos: 'documents',
  /** The chat service's address; the profile's chat link adds the country code and the phone. */
  enderecoChat: 'https://wa.me/',
  placeholderEmail: 'cliente@exemplo.com.br',
  prefixosRedes: {
    INSTAGRAM: 'https://www.instagram.com/',
    TIKTOK: 'https://www.tiktok.com/@',
    FACEBOOK: 'https://www.facebook.com/',
    LINKEDIN: 'https://www.linkedin.com/in/',
  } as Record<string, string>,
}

export const ehHttp = (url: string) => /^https?:\/\//i.test(url.trim())

/** Opens an http(s) address in the system browser; anything else is refused (false). */
export async function abrirEndereco(url: string): Promise<boolean> {
  const u = url.trim()
  if (!ehHttp(u)) return false
  if (dentroDoApp()) await invocar('abrir_url', { url: u })
  else window.open(u, '_blank', 'noopener')
  return true
}

/** The profile address of a social link under a medium, or null when the medium is not one of the four networks. */
export function enderecoDoPerfil(midia: string | null | undefined, link: string): string | null {
  const l = link.trim()
  if (!l || !midia) return null
  const nome = midia.toUpperCase()
  const rede = ['INSTAGRAM', 'TIKTOK', 'FACEBOOK', 'LINKEDIN'].find((r) => nome.includes(r))
  if (!rede) return null
  if (l.toLowerCase().startsWith('http')) return ehHttp(l) ? l : null
  return ajustesPessoas.prefixosRedes[rede] + l.replace(/^@/, '')
}

/** The image field's upload and download go to the back office's file service. */
export function garantirServicoImagens(): void {
  try {
    servicoImagens()
  } catch {
    definirServicoImagens({
      enviarImagem: async (arquivo) => {
        const r = (await anexo.imagem<Record<string, unknown>>(arquivo)) ?? {}
        return { ...r, url: String(r.url ?? '') }
      },
      baixar: async (url) => anexo.baixar(url),
    })
  }
}

/** The file id of an upload answer: id, else arquivo_id, else data.id. */
export function idDoArquivo(r: unknown): string | number | null {
  const o = (r && typeof r === 'object' ? r : {}) as Record<string, unknown>
  const d = (o.data && typeof o.data === 'object' ? o.data : {}) as Record<string, unknown>
  for (const v of [o.id, o.arquivo_id, d.id]) if (v !== null && v !== undefined && v !== '') return v as string | number
  return null
}

/** The kind of icon an attachment gets, by its extension. */
export function tipoDoArquivo(extensao: string | null | undefined, nome?: string | null, url?: string | null): 'pdf' | 'imagem' | 'documento' | 'planilha' | 'compactado' | 'outro' {
  const depoisDoPonto = (t: string | null | undefined) => {
    const s = String(t ?? '')
    const i = s.lastIndexOf('.')
    return i >= 0 ? s.slice(i + 1) : ''
  }
  const caminho = (() => {
    try {
      return url ? new URL(url).pathname : ''
    } catch {
      return ''
    }
  })()
  const e = (extensao || depoisDoPonto(nome) || depoisDoPonto(caminho)).toLowerCase()
  if (e === 'pdf') return 'pdf'
  if (['jpg', 'jpeg', 'png', 'gif', 'webp', 'svg', 'bmp'].includes(e)) return 'imagem'
  if (['doc', 'docx', 'txt', 'rtf', 'odt'].includes(e)) return 'documento'
  if (['xls', 'xlsx', 'csv', 'ods'].includes(e)) return 'planilha'
  if (['zip', 'rar', '7z', 'tar', 'gz'].includes(e)) return 'compactado'
  return 'outro'
}
