// The back-office calls of the list framework's own dialogs: the text assistant
// (dictation and rewriting) and the training videos (player data and progress). Answers
// are unwrapped from RespostaApi; an error answer throws its text.
import { catalogoApi } from '../../dados/catalogoApi'
import { clienteErp } from '../../dados/clienteErp'
import { dadosOuErro } from '../../dados/respostaApi'

export interface RegistroVideo {
  url_player?: string | null
  status?: string | null
  descricao?: string | null
  observacao?: string | null
  tempo_atual?: number | null
  duracao?: number | null
  tempo_video?: number | null
  concluido?: boolean | null
  status_conclusao?: string | null
}

export interface ProgressoVideo {
  inicio: number
  fim: number
  tempo_video: number
}

function textoDe(r: unknown): string {
  const t = r && typeof r === 'object' ? (r as { texto?: unknown }).texto : null
  return typeof t === 'string' ? t : ''
}

export const assistenteService = {
  async transcrever(audio: Blob, nome: string): Promise<string> {
    const corpo = new FormData()
    corpo.append('file', audio, nome)
    return textoDe(dadosOuErro(await clienteErp.upload(catalogoApi.GENERAL.TRANSCRIBE, corpo)))
  },
  async reescrever(texto: string, acao: string): Promise<string> {
    return textoDe(dadosOuErro(await clienteErp.post(catalogoApi.GENERAL.GPT, { texto, acao })))
  },
}

export const videoService = {
  async player(id: string | number): Promise<RegistroVideo> {
    const d = dadosOuErro(await clienteErp.get<RegistroVideo | { data: RegistroVideo }>(catalogoApi.EXCLUSIVE.VIDEO_PLAYER(id)))
    const embrulhado = d && typeof d === 'object' && 'data' in d && d.data && typeof d.data === 'object'
    return (embrulhado ? (d as { data: RegistroVideo }).data : d) as RegistroVideo
  },
  async progresso(id: string | number, p: ProgressoVideo): Promise<{ status_conclusao?: string | null }> {
    const d = dadosOuErro(await clienteErp.post<{ status_conclusao?: string | null }>(catalogoApi.EXCLUSIVE.VIDEO_PROGRESS(id), p))
    return d ?? {}
  },
}
