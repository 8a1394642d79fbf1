// Product pictures kept beside the program: the back office lists, per terminal, the
// image changes since the last acknowledged batch; every decision is taken against the
// folders as they are before any file moves, the work runs twelve at a time, and the
// batch is acknowledged only when nothing failed, so a failed one comes again whole.
import { produtoHelper } from '../../cadastros/produtos'
import { invocar } from '../../shell/host'
import { logger } from '../../shell/logger'
import { caminhoPdv } from '../caminhos'
import { clienteHttp } from '../clienteHttp'
import { pdvHelper } from '../pdv'
import { mensagemDeErro } from '../respostaApi'
import { textoDoErro } from '../sql'

export interface EntradaImagem {
  produto_id?: unknown
  filename?: unknown
  file?: unknown
  sequencia?: unknown
  img_ativa?: unknown
  url?: unknown
  arquivo_id?: unknown
}

export type TarefaImagem =
  | { tipo: 'invalida'; motivo: string }
  | { tipo: 'nada' }
  | { tipo: 'baixar'; arquivo: string; url: string }
  | { tipo: 'renomear'; de: string; para: string }
  | { tipo: 'remover'; arquivo: string }

export interface ResultadoImagens {
  tipo: 'semToken' | 'semNovidade' | 'aplicado'
  baixadas: number
  removidas: number
  falhas: number
}

export interface ProgressoImagens {
  feitas: number
  total: number
}

export const paralelismoImagens = 12

const texto = (v: unknown): string => (typeof v === 'string' ? v.trim() : '')

function nomeDoServidor(e: EntradaImagem): string {
  return texto(e.filename) || texto(e.file)
}

function sequenciaDe(v: unknown): number {
  const n = typeof v === 'number' ? v : typeof v === 'string' && v.trim() ? Number(v) : NaN
  return Number.isFinite(n) ? Math.max(0, Math.trunc(n)) : 0
}

/** "007_camisa.jpg": the order as the prefix the picture display sorts by, then the server's name. */
export function nomeArquivoImagem(e: EntradaImagem): string {
  const nome = nomeDoServidor(e)
  if (!nome) return ''
  return String(sequenciaDe(e.sequencia)).padStart(3, '0') + '_' + nome
}

function idDoProduto(e: EntradaImagem): number {
  const n = typeof e.produto_id === 'number' ? e.produto_id : Number(e.produto_id)
  return Number.isInteger(n) ? n : NaN
}

/** What to do with one entry, given the product folder's listing. */
export function decidir(e: EntradaImagem, arquivos: readonly string[]): TarefaImagem {
  const produtoId = idDoProduto(e)
  if (!(produtoId > 0)) return { tipo: 'invalida', motivo: 'produto_id inválido: ' + String(e.produto_id) }
  const nome = nomeDoServidor(e)
  if (!nome) return { tipo: 'invalida', motivo: `sem filename — produto ${produtoId}, arquivo ${String(e.arquivo_id)}` }
  const alvo = nomeArquivoImagem(e)
  const existente = arquivos.find((a) => a.endsWith('_' + nome))
  if (e.img_ativa === false) return { tipo: 'remover', arquivo: existente ?? alvo }
  if (existente === alvo) return { tipo: 'nada' }
  if (existente) return { tipo: 'renomear', de: existente, para: alvo }
  return { tipo: 'baixar', arquivo: alvo, url: texto(e.url) }
}

/** Runs `fazer` over the items with at most `limite` at a time, starting them in order. */
export async function emParalelo<T>(itens: readonly T[], limite: number, fazer: (item: T) => Promise<void>): Promise<void> {
  let proximo = 0
  const trabalhador = async () => {
    while (proximo < itens.length) await fazer(itens[proximo++])
  }
  await Promise.all(Array.from({ length: Math.min(limite, itens.length) }, trabalhador))
}

async function listar(produtoId: number): Promise<string[]> {
  try {
    const r = await invocar<unknown>('img_listar', { produtoId })
    return Array.isArray(r) ? r.map(String) : []
  } catch {
    return []
  }
}

/** The products that have a folder; null when the host could not say. */
async function produtosComPasta(): Promise<Set<number> | null> {
  try {
    const r = await invocar<unknown>('img_produtos_com_pasta')
    return Array.isArray(r) ? new Set(r.map(Number)) : null
  } catch {
    return null
  }
}

function lerLote(corpo: unknown): { protocolo: string | null; entradas: EntradaImagem[] } {
  if (!corpo || typeof corpo !== 'object') throw new Error('download-img: lote ilegível')
  const o = corpo as { protocolo?: unknown; resultado?: { produtos_imagem?: unknown } }
  const lista = o.resultado?.produtos_imagem
  return {
    protocolo: o.protocolo === undefined || o.protocolo === null ? null : String(o.protocolo),
    entradas: Array.isArray(lista) ? (lista.filter((x) => x && typeof x === 'object') as EntradaImagem[]) : [],
  }
}

async function sincronizar(aoProgresso?: (p: ProgressoImagens) => void): Promise<ResultadoImagens> {
  const token = await pdvHelper.obterToken()
  if (!token) return { tipo: 'semToken', baixadas: 0, removidas: 0, falhas: 0 }
  const r = await clienteHttp.fetchRaw(caminhoPdv(token, 'download-img'), { auth: { tipo: 'sha256' } })
  if (r.status === 204) return { tipo: 'semNovidade', baixadas: 0, removidas: 0, falhas: 0 }
  if (!r.ok) throw new Error('download-img: ' + (await mensagemDeErro(r)))
  let corpo: unknown
  try {
    corpo = JSON.parse(await r.text())
  } catch {
    throw new Error('download-img: lote ilegível')
  }
  const { protocolo, entradas } = lerLote(corpo)

  const porProduto = new Map<number | string, EntradaImagem[]>()
  for (const e of entradas) {
    const chave = Number.isNaN(idDoProduto(e)) ? String(e.produto_id) : idDoProduto(e)
    const lista = porProduto.get(chave)
    if (lista) lista.push(e)
    else porProduto.set(chave, [e])
  }

  let falhas = 0
  let baixadas = 0
  let removidas = 0
  const tarefas: { produtoId: number; tarefa: TarefaImagem }[] = []
  let feitas = 0
  // A product without a folder has nothing to list: one answer spares a call per product
  // (the first batch of a shop has thousands). Only when the host cannot say is every
  // product listed. The folders are read twelve at a time; the decisions are still taken
  // in batch order.
  const listagens = new Map<number, string[]>()
  const comPasta = await produtosComPasta()
  const validos = [...porProduto.keys()].filter((k): k is number => typeof k === 'number' && k > 0 && (comPasta?.has(k) ?? true))
  await emParalelo(validos, paralelismoImagens, async (id) => {
    listagens.set(id, await listar(id))
  })
  for (const [chave, lista] of porProduto) {
    const produtoId = typeof chave === 'number' ? chave : NaN
    const arquivos = listagens.get(produtoId) ?? []
    for (const e of lista) {
      const tarefa = decidir(e, arquivos)
      if (tarefa.tipo === 'invalida') {
        falhas += 1
        feitas += 1
        void logger.general('imagem/linha', tarefa.motivo)
      } else if (tarefa.tipo === 'nada') feitas += 1
      else tarefas.push({ produtoId, tarefa })
    }
  }

  const total = entradas.length
  aoProgresso?.({ feitas, total })
  await emParalelo(tarefas, paralelismoImagens, async ({ produtoId, tarefa }) => {
    try {
      if (tarefa.tipo === 'baixar') {
        try {
          await invocar('img_baixar', { produtoId, arquivo: tarefa.arquivo, url: tarefa.url })
          baixadas += 1
        } catch (e) {
          falhas += 1
          void logger.general('imagem/baixar', tarefa.url + ' — ' + textoDoErro(e, String(e)))
        }
      } else if (tarefa.tipo === 'renomear') {
        try {
          await invocar('img_renomear', { produtoId, de: tarefa.de, para: tarefa.para })
        } catch (e) {
          falhas += 1
          void logger.general('imagem/renomear', textoDoErro(e, String(e)))
        }
      } else if (tarefa.tipo === 'remover') {
        try {
          await invocar('img_remover', { produtoId, arquivo: tarefa.arquivo })
          removidas += 1
        } catch (e) {
          falhas += 1
          void logger.general('imagem/remover', textoDoErro(e, String(e)))
        }
      }
    } finally {
      feitas += 1
      aoProgresso?.({ feitas, total })
    }
  })

  if (falhas > 0) {
    void logger.general('imagem/sync', `${falhas} imagem(ns) falharam — lote não confirmado`)
    return { tipo: 'aplicado', baixadas, removidas, falhas }
  }
  const c = await clienteHttp.fetchRaw(caminhoPdv(token, 'confirm-download-img'), { method: 'PUT', auth: { tipo: 'sha256' } })
  if (!c.ok) void logger.general('imagem/confirm', `lote ${protocolo ?? '?'}: HTTP ${c.status} — cursor não avançou`)
  return { tipo: 'aplicado', baixadas, removidas, falhas }
}

async function podarOrfas(): Promise<number> {
  const ids = await produtoHelper.todosOsIds()
  let pastas: number[] = []
  try {
    const r = await invocar<unknown>('img_produtos_com_pasta')
    pastas = Array.isArray(r) ? r.map(Number) : []
  } catch {
    pastas = []
  }
  // An empty or missing product table would read as "every folder is an orphan".
  const conhecidos = new Set(ids ?? [])
  const orfas = ids && ids.length > 0 ? pastas.filter((p) => !conhecidos.has(p)) : []
  if (orfas.length === 0) {
    if (ids && ids.length === 0) void logger.general('imagem/podar', 'base sem produtos — poda ignorada por segurança')
    return 0
  }
  let removidas = 0
  await emParalelo(orfas, paralelismoImagens, async (produtoId) => {
    try {
      await invocar('img_remover_produto', { produtoId })
      removidas += 1
    } catch (e) {
      void logger.general('imagem/podar', textoDoErro(e, String(e)))
    }
  })
  if (removidas > 0) void logger.general('imagem/podar', `${removidas} pasta(s) de produto que saiu da base`)
  return removidas
}

export const imagem = { sincronizar, podarOrfas }
