// The terminal's outbox: every record made for the back office (sales, cash-register
// records, sign-ins) waits here as one JSON document and goes to the server strictly in
// queuing order. A batch stops at the first refusal so nothing overtakes a record the
// server has not taken; an accepted row is deleted, a refused one keeps its attempts and
// waits its tier. Queuing may share the caller's native transaction, so a sale and its
// row commit or vanish together. No screen is needed: it runs from boot to exit.
import { Observaveis } from '../shell/observaveis'
import { logger } from '../shell/logger'
import { caminhoPdv } from './caminhos'
import { clienteHttp } from './clienteHttp'
import { pdvHelper } from './pdv'
import { atrasoRetentativa } from './retentativa'
import { obterBanco, textoDoErro, type ExecutorSql } from './sql'

export type TipoSincronizacao = 'venda' | 'financeiro_caixa' | 'login'

export interface LinhaSincronizacao {
  id: number
  tipo: TipoSincronizacao | string
  referencia: number | null
  json: string
  usuario_id: number
  tentativas: number
}

export interface ItemDaFila {
  id: number
  tipo: string
  referencia: number | null
  status: 'pendente' | 'erro' | string
  tentativas: number
  ultimoErro: string | null
  datacriacao: string
  dataatualizacao: string | null
  json: string
}

export interface EstadoSincronizacao {
  rodando: boolean
  ultimoEnvioEm: string | null
}

export interface ResultadoEnvio {
  enviados: number
  parouEm: LinhaSincronizacao | null
  motivo: 'rede' | 'servidor' | null
}

export const esperaOciosaFila = 30000
export const LIMITE_DA_LISTAGEM = 50
const LIMITE_DO_ERRO = 2000
const CONTEXTO = 'sincronizacao'

const MEMBRO_DO_TIPO: Record<string, string> = { venda: 'venda', financeiro_caixa: 'caixa', login: 'login' }
const LISTAS_COM_IDENTIDADE = [
  'itens',
  'pagamento',
  'desdobramento',
  'financeiro',
  'financeiroBaixa',
  'financeiroBaixaItens',
  'financeiroLiquidacao',
  'log',
]
const OBJETOS_COM_IDENTIDADE = ['caixaBalcao', 'valeCredito', 'sefaz']

export const consultasSincronizacao = {
  lote:
    "SELECT id, tipo, referencia, json, usuario_id, tentativas FROM sincronizacao WHERE status IN ('pendente', 'erro') ORDER BY id",
  listagem:
    "SELECT id, tipo, referencia, status, tentativas, ultimo_erro, datacriacao, dataatualizacao, json FROM sincronizacao WHERE status IN ('pendente', 'erro') ORDER BY id LIMIT " +
    LIMITE_DA_LISTAGEM,
  quantidade: "SELECT COUNT(*) AS n FROM sincronizacao WHERE status IN ('pendente', 'erro')",
  resumo:
    "SELECT COUNT(*) AS pendentes, COALESCE(SUM(CASE WHEN status = 'erro' THEN 1 ELSE 0 END), 0) AS comErro FROM sincronizacao WHERE status IN ('pendente', 'erro')",
  ultimoErro:
    "SELECT ultimo_erro FROM sincronizacao WHERE status = 'erro' ORDER BY dataatualizacao DESC, id DESC LIMIT 1",
}

const temUuid = (v: unknown): boolean => {
  if (!v || typeof v !== 'object') return false
  const u = (v as Record<string, unknown>).pdv_uuid
  return typeof u === 'string' && u.trim() !== ''
}

/** The paths of the document's parts that lack their `pdv_uuid`; a sign-in needs none. */
export function faltandoPdvUuid(tipo: string, documento: unknown): string[] {
  if (tipo === 'login') return []
  if (!documento || typeof documento !== 'object' || Array.isArray(documento)) return ['(documento vazio)']
  const doc = documento as Record<string, unknown>
  const faltando: string[] = []
  if (!temUuid(doc)) faltando.push(tipo)
  for (const membro of LISTAS_COM_IDENTIDADE) {
    const lista = doc[membro]
    if (!Array.isArray(lista)) continue
    lista.forEach((el, i) => {
      if (!temUuid(el)) faltando.push(`${membro}[${i}]`)
    })
  }
  for (const membro of OBJETOS_COM_IDENTIDADE) {
    const v = doc[membro]
    if (v !== undefined && v !== null && !temUuid(v)) faltando.push(membro)
  }
  return faltando
}

/** The upload body of one row: `usuario_id` first, then the document under its kind's member. */
export function corpoUpload(linha: Pick<LinhaSincronizacao, 'tipo' | 'json' | 'usuario_id'>): Record<string, unknown> {
  const membro = MEMBRO_DO_TIPO[linha.tipo] ?? linha.tipo
  return { usuario_id: linha.usuario_id, [membro]: JSON.parse(linha.json) }
}

/** The signed-in operator's id, given by the session once it opens. */
let usuarioDaSessao: () => number | null | undefined = () => null

export function definirUsuarioDaSessao(fonte: () => number | null | undefined): void {
  usuarioDaSessao = fonte
}

const observaveis = new Observaveis((e) => void logger.general(CONTEXTO, 'observador falhou: ' + textoDoErro(e)))
let estadoAtual: EstadoSincronizacao = { rodando: false, ultimoEnvioEm: null }
let ocupado = false
let denovo = false
let agendamentoLigado = false
let temporizador: ReturnType<typeof setTimeout> | null = null

function mudarEstado(parcial: Partial<EstadoSincronizacao>): void {
  estadoAtual = { ...estadoAtual, ...parcial }
  observaveis.notificar()
}

function cancelarTemporizador(): void {
  if (temporizador !== null) clearTimeout(temporizador)
  temporizador = null
}

/** Replaces the one pending look; arms nothing while scheduling is off. */
function agendar(ms: number): void {
  cancelarTemporizador()
  if (!agendamentoLigado) return
  temporizador = setTimeout(() => {
    temporizador = null
    enviarPendentes().catch(() => {})
  }, ms)
}

interface Tentativa {
  ok: boolean
  status: number
  texto: string
}

async function enviarDocumento(linha: LinhaSincronizacao): Promise<Tentativa> {
  const token = await pdvHelper.obterToken()
  if (!token) return { ok: false, status: 0, texto: 'PDV sem token' }
  const corpo = corpoUpload(linha)
  const r = await clienteHttp.fetch(caminhoPdv(token, 'upload/v2'), {
    method: 'POST',
    auth: { tipo: 'sha256' },
    body: corpo,
  })
  if (!r.error) return { ok: true, status: r.statusCode, texto: '' }
  return { ok: false, status: r.statusCode, texto: r.msg || 'HTTP ' + r.statusCode }
}

async function enviarEmOrdem(linhas: LinhaSincronizacao[]): Promise<ResultadoEnvio> {
  let enviados = 0
  for (const linha of [...linhas].sort((a, b) => a.id - b.id)) {
    const t = await enviarDocumento(linha)
    if (t.ok) {
      await sincronizacao.remover(linha.id)
      enviados += 1
      continue
    }
    await sincronizacao.registrarFalha(linha.id, t.texto)
    return { enviados, parouEm: linha, motivo: t.status === 0 ? 'rede' : 'servidor' }
  }
  return { enviados, parouEm: null, motivo: null }
}

async function enviarPendentes(): Promise<ResultadoEnvio | null> {
  if (ocupado) {
    denovo = true
    return null
  }
  ocupado = true
  let marcouRodando = false
  try {
    const db = await obterBanco()
    const linhas = await db.select<LinhaSincronizacao>(consultasSincronizacao.lote)
    if (linhas.length === 0) {
      agendar(esperaOciosaFila)
      return { enviados: 0, parouEm: null, motivo: null }
    }
    marcouRodando = true
    mudarEstado({ rodando: true })
    const r = await enviarEmOrdem(linhas)
    if (r.parouEm) {
      const n = Number(r.parouEm.tentativas ?? 0) + 1
      const atraso = atrasoRetentativa(n)
      void logger.general(
        CONTEXTO,
        `parou em #${r.parouEm.id} (${r.parouEm.tipo} ref ${r.parouEm.referencia ?? '-'}, tentativa ${n}) por ${r.motivo}; ` +
          `${r.enviados} enviado(s) antes; próxima em ${Math.round(atraso / 1000)}s`,
      )
      agendar(atraso)
    } else {
      if (r.enviados > 0) void logger.general(CONTEXTO, `${r.enviados} documento(s) enviado(s)`)
      agendar(esperaOciosaFila)
    }
    if (r.enviados > 0) mudarEstado({ ultimoEnvioEm: new Date().toISOString() })
    return r
  } finally {
    ocupado = false
    if (marcouRodando && estadoAtual.rodando) mudarEstado({ rodando: false })
    if (denovo) {
      denovo = false
      enviarPendentes().catch(() => {})
    }
  }
}

export const sincronizacao = {
  async enfileirar(
    tipo: TipoSincronizacao | string,
    referencia: number | null,
    documento: unknown,
    transacao?: ExecutorSql,
    usuarioId?: number | null,
  ): Promise<void> {
    const faltando = faltandoPdvUuid(tipo, documento)
    if (faltando.length > 0) throw new Error('Documento sem `pdv_uuid`: ' + faltando.slice(0, 5).join(', '))
    const usuario = usuarioId ?? usuarioDaSessao() ?? 0
    const executor = transacao ?? (await obterBanco())
    await executor.execute(
      "INSERT INTO sincronizacao (tipo, referencia, json, usuario_id, status, tentativas, datacriacao) VALUES ($1, $2, $3, $4, 'pendente', 0, $5)",
      [tipo, referencia ?? null, JSON.stringify(documento), usuario, new Date().toISOString()],
    )
    // Inside a transaction the row is invisible until the caller commits; it dispatches then.
    if (!transacao) sincronizacao.despachar()
  },

  despachar(): void {
    observaveis.notificar()
    enviarPendentes().catch(() => {})
  },

  enviarPendentes,

  async remover(id: number): Promise<void> {
    const db = await obterBanco()
    await db.execute('DELETE FROM sincronizacao WHERE id = $1', [id])
    observaveis.notificar()
  },

  async registrarFalha(id: number, msg: string): Promise<void> {
    const db = await obterBanco()
    await db.execute(
      "UPDATE sincronizacao SET status = 'erro', tentativas = tentativas + 1, ultimo_erro = $1, dataatualizacao = $2 WHERE id = $3",
      [String(msg ?? '').slice(0, LIMITE_DO_ERRO), new Date().toISOString(), id],
    )
    observaveis.notificar()
  },

  /** Boot: scheduling on, and a first batch at once; answers when that batch ends, never failing. */
  async iniciar(): Promise<void> {
    sincronizacao.parar()
    agendamentoLigado = true
    await enviarPendentes().catch(() => {})
  },

  parar(): void {
    agendamentoLigado = false
    cancelarTemporizador()
  },

  limpar(): void {
    estadoAtual = { rodando: false, ultimoEnvioEm: null }
    observaveis.notificar()
  },

  estado: (): EstadoSincronizacao => estadoAtual,

  async resumo(): Promise<{ pendentes: number; comErro: number; ultimoErro: string | null }> {
    const db = await obterBanco()
    const [r] = await db.select<{ pendentes: number; comErro: number }>(consultasSincronizacao.resumo)
    const [u] = await db.select<{ ultimo_erro: string | null }>(consultasSincronizacao.ultimoErro)
    return { pendentes: Number(r?.pendentes ?? 0), comErro: Number(r?.comErro ?? 0), ultimoErro: u?.ultimo_erro ?? null }
  },

  async listar(): Promise<ItemDaFila[]> {
    const db = await obterBanco()
    const linhas = await db.select<Record<string, unknown>>(consultasSincronizacao.listagem)
    return linhas.map((l) => ({
      id: Number(l.id),
      tipo: String(l.tipo),
      referencia: l.referencia === null || l.referencia === undefined ? null : Number(l.referencia),
      status: String(l.status),
      tentativas: Number(l.tentativas ?? 0),
      ultimoErro: (l.ultimo_erro as string | null) ?? null,
      datacriacao: String(l.datacriacao),
      dataatualizacao: (l.dataatualizacao as string | null) ?? null,
      json: String(l.json),
    }))
  },

  async quantidadePendente(): Promise<number> {
    const db = await obterBanco()
    const [r] = await db.select<{ n: number }>(consultasSincronizacao.quantidade)
    return Number(r?.n ?? 0)
  },

  observar(fn: () => void): () => void {
    return observaveis.subscribe(fn)
  },
}

/** For tests: forget flags, timer and state between cases. */
export function reiniciarSincronizacao(): void {
  cancelarTemporizador()
  agendamentoLigado = false
  ocupado = false
  denovo = false
  estadoAtual = { rodando: false, ultimoEnvioEm: null }
}
