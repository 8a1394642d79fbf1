// The back office's notices for the signed-in operator: pages of the list, the unread
// count, opening one (which the back office records as read), the catalogues that name
// products and kinds, and the real-time socket that announces a new notice. Nothing is
// kept locally.
import { catalogoApi } from '../../dados/catalogoApi'
import { clienteErp } from '../../dados/clienteErp'
import { deduplicar, limparDeduplicacao } from '../../dados/deduplicar'
import { listasCurtas } from '../../dados/listasCurtas'
import { dadosOuErro } from '../../dados/respostaApi'
import { socket } from '../../dados/sync'
import { erpAuth } from '../../seguranca/erpAuth'
import type { NotificacaoDoStore } from '../quadro/notificacoes'

export interface EmpresaDaNotificacao {
  nomeresumido?: string | null
  nome?: string | null
  cnpj?: string | null
}

export interface Notificacao extends NotificacaoDoStore {
  data_leitura?: string | null
  schema_info_id?: number | null
  empresa?: EmpresaDaNotificacao | null
  dados?: Record<string, unknown> | null
}

export interface PaginaNotificacoes {
  itens: Notificacao[]
  pagina: number
  limite: number
  total: number
  paginas: number
  fim: boolean
}

export interface FiltrosNotificacoes {
  limite?: number | null
  pagina?: number | null
  apenas_nao_lidas?: true | null
  grupo?: string | null
  data_inicial?: string | null
  data_final?: string | null
}

export interface ItemDeCatalogo {
  codigo: string
  descricao: string
}

export const paginaVazia = (): PaginaNotificacoes => ({ itens: [], pagina: 1, limite: 0, total: 0, paginas: 0, fim: true })

/** The request body: the default page size, then every filter that carries a value. */
export function corpoDaLista(filtros: FiltrosNotificacoes): Record<string, unknown> {
  const corpo: Record<string, unknown> = { limite: 20 }
  for (const [k, v] of Object.entries(filtros)) {
    if (v === null || v === undefined || v === '') continue
    corpo[k] = v
  }
  return corpo
}

/** Any answer of the list read as a page: a bare array is one final page. */
export function paginaDaResposta(dados: unknown): PaginaNotificacoes {
  if (dados === null || dados === undefined || typeof dados !== 'object') return paginaVazia()
  if (Array.isArray(dados)) return { itens: dados as Notificacao[], pagina: 1, limite: dados.length, total: dados.length, paginas: 1, fim: true }
  const d = dados as Partial<PaginaNotificacoes>
  const itens = Array.isArray(d.itens) ? d.itens : []
  return {
    itens,
    pagina: typeof d.pagina === 'number' ? d.pagina : 1,
    limite: typeof d.limite === 'number' ? d.limite : 0,
    total: typeof d.total === 'number' ? d.total : itens.length,
    paginas: typeof d.paginas === 'number' ? d.paginas : 1,
    fim: typeof d.fim === 'boolean' ? d.fim : true,
  }
}

function catalogo(linhas: unknown[]): ItemDeCatalogo[] {
  return linhas
    .map((l) => l as { codigo?: unknown; descricao?: unknown })
    .filter((l) => typeof l.codigo === 'string' && l.codigo !== '')
    .map((l) => ({ codigo: l.codigo as string, descricao: typeof l.descricao === 'string' ? l.descricao : '' }))
}

// Each connection asks a freshly issued token.
const provedorDeToken = async (): Promise<string> => {
  erpAuth.limpar()
  return erpAuth.obterToken()
}

export const notificacaoService = {
  listar(filtros: FiltrosNotificacoes = {}): Promise<PaginaNotificacoes> {
    return deduplicar('listar:' + JSON.stringify(filtros), async () => {
      const r = await clienteErp.post<unknown>(catalogoApi.WORKSPACE.NOTIFICACAO_LIST, corpoDaLista(filtros))
      return r.error ? paginaVazia() : paginaDaResposta(r.data)
    })
  },

  /**
   * One page for the notifications screen, where a failed answer must not read as "no
   * notices" or as the end of the list: it fails with the answer's message instead.
   */
  async pagina(filtros: FiltrosNotificacoes = {}): Promise<PaginaNotificacoes> {
    const r = await clienteErp.post<unknown>(catalogoApi.WORKSPACE.NOTIFICACAO_LIST, corpoDaLista(filtros))
    return paginaDaResposta(dadosOuErro(r))
  },

  naoLidas(): Promise<number> {
    return deduplicar('naoLidas', async () => {
      const r = await clienteErp.get<{ nao_lidas?: unknown }>(catalogoApi.WORKSPACE.NOTIFICACAO_UNREAD)
      const n = r.error ? 0 : Number(r.data?.nao_lidas)
      return Number.isFinite(n) && n > 0 ? n : 0
    })
  },

  async abrir(id: number | string): Promise<Notificacao | null> {
    const r = await clienteErp.get<Notificacao>(catalogoApi.WORKSPACE.NOTIFICACAO_BY_ID(encodeURIComponent(String(id))))
    return r.error || !r.data || typeof r.data !== 'object' || Array.isArray(r.data) ? null : r.data
  },

  async catalogos(): Promise<{ grupos: ItemDeCatalogo[]; tipos: ItemDeCatalogo[] }> {
    try {
      const l = await listasCurtas.obter(['grupo_termos', 'tipo_notificacao'])
      return { grupos: catalogo(l.grupo_termos), tipos: catalogo(l.tipo_notificacao) }
    } catch {
      return { grupos: [], tipos: [] }
    }
  },

  conectar(): void {
    socket.conectar(provedorDeToken)
  },

  desconectar(): void {
    socket.desconectar()
  },

  limpar(): void {
    limparDeduplicacao()
  },

  aoChegar(fn: (carga: unknown) => void): () => void {
    return socket.ouvir('notificacao_nova', (carga) => fn(carga ?? null))
  },
}
