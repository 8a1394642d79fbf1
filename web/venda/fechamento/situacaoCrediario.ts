// A customer's crediário as the closing sees it: the back office's answer when it has
// one, the local credit file when the server cannot answer, and the last situation of
// each customer kept for the process's life, so the panels can check without a round
// trip and the end of the closing asks the server afresh.
import { catalogoApi } from '../../dados/catalogoApi'
import { clienteErp } from '../../dados/clienteErp'
import { pessoaHelper } from '../../cadastros/pessoas/pessoaHelper'
import { normalizarCrediario, type Crediario } from '../../cadastros/pessoas/crediario'
import { textoDoErro } from '../../dados/sql'
import { logger } from '../../shell/logger'
import { numeroOuNulo } from './centavos'
import { CONSUMIDOR_FINAL } from './pagamentos'

export type StatusCrediario = 'liberado' | 'liberado_manual' | 'atencao' | 'em_analise' | 'bloqueado' | 'suspenso_manual' | 'sem_crediario'

export interface SituacaoDoCrediario {
  permitido: boolean
  motivo: null | 'semCrediario' | 'naoLiberado'
  status: StatusCrediario | string
  limiteDisponivel: number | null
  limiteBruto: number | null
  vencido: number | null
  utilizado: number | null
  titulosVencidos: number | null
  diasVencido: number | null
  motivoBloqueio: string | null
  fonte: 'servidor' | 'local'
}

export type RecusaDoCheque = 'consumidor' | 'semCrediario' | 'foraDaFicha'

/** The payment form id of a cheque in the credit file's list. */
export const FORMA_CHEQUE = 3

const PERMITIDOS: readonly string[] = ['liberado', 'liberado_manual']

export function semCrediario(fonte: SituacaoDoCrediario['fonte']): SituacaoDoCrediario {
  return {
    permitido: false,
    motivo: 'semCrediario',
    status: 'sem_crediario',
    limiteDisponivel: null,
    limiteBruto: null,
    vencido: null,
    utilizado: null,
    titulosVencidos: null,
    diasVencido: null,
    motivoBloqueio: null,
    fonte,
  }
}

function comPermissao(s: SituacaoDoCrediario): SituacaoDoCrediario {
  if (PERMITIDOS.includes(s.status)) return { ...s, permitido: true, motivo: null, motivoBloqueio: null }
  return { ...s, permitido: false, motivo: 'naoLiberado' }
}

const ou0 = (v: unknown) => numeroOuNulo(v) ?? 0

/** The server's `data` of the credit-situation answer. */
export function situacaoDoServidor(data: unknown): SituacaoDoCrediario {
  const d = (data && typeof data === 'object' ? data : {}) as Record<string, unknown>
  const c = d.crediario as Record<string, unknown> | null | undefined
  if (!c || typeof c !== 'object' || c.existe !== true || c.ativo !== true) return semCrediario('servidor')
  const vencido = ou0(d.vencido)
  const status = typeof c.status === 'string' && c.status.trim() ? c.status.trim() : 'sem_crediario'
  return comPermissao({
    permitido: false,
    motivo: null,
    status,
    limiteDisponivel: ou0(d.limiteDisponivel),
    limiteBruto: d.limiteCredito === undefined ? null : numeroOuNulo(d.limiteCredito),
    vencido,
    utilizado: ou0(d.utilizado),
    titulosVencidos: ou0(d.titulos_vencidos),
    diasVencido: ou0(d.dias_vencido),
    motivoBloqueio: vencido > 0 ? 'titulo_vencido' : null,
    fonte: 'servidor',
  })
}

/** The local credit file (already normalised) when the server could not answer. */
/** The block reason in the operator's words ("titulo_vencido" → "título vencido"); a reason the file keeps as free text is shown as it is. */
export function textoDoMotivo(motivo: string, t: (chave: string, opcoes: { defaultValue: string }) => string): string {
  return t(`crediario.motivo.${motivo}`, { defaultValue: motivo })
}

export function situacaoDaFicha(ficha: Crediario | null): SituacaoDoCrediario {
  if (!ficha) return semCrediario('local')
  return comPermissao({
    permitido: false,
    motivo: null,
    status: ficha.status,
    limiteDisponivel: numeroOuNulo(ficha.limiteDisponivel),
    limiteBruto: numeroOuNulo(ficha.limiteBruto),
    vencido: null,
    utilizado: null,
    titulosVencidos: null,
    diasVencido: null,
    motivoBloqueio: ficha.motivoBloqueio,
    fonte: 'local',
  })
}

async function fichaLocal(clienteId: number): Promise<Crediario | null> {
  try {
    return normalizarCrediario(await pessoaHelper.crediario(clienteId))
  } catch (e) {
    void logger.general('situacaoCrediario.ficha', textoDoErro(e))
    return null
  }
}

const memoria = new Map<number, SituacaoDoCrediario>()
const semCliente = (id: number | null | undefined): id is null | undefined => !id || id === CONSUMIDOR_FINAL

export const situacaoCrediario = {
  async situacao(clienteId: number | null | undefined): Promise<SituacaoDoCrediario> {
    if (semCliente(clienteId)) return semCrediario('local')
    const r = await clienteErp.get<{ data?: unknown }>(catalogoApi.RELATIONSHIP.PERSON_CREDIT_SITUATION(clienteId))
    let s: SituacaoDoCrediario
    if (!r.error) s = situacaoDoServidor(r.data?.data)
    else if (r.statusCode === 400) s = semCrediario('servidor')
    else s = situacaoDaFicha(await fichaLocal(clienteId))
    memoria.set(clienteId, s)
    return s
  },

  async recusaDoCheque(clienteId: number | null | undefined): Promise<RecusaDoCheque | null> {
    if (semCliente(clienteId)) return 'consumidor'
    const ficha = await fichaLocal(clienteId)
    if (!ficha) return 'semCrediario'
    return ficha.formaPagamentos.includes(FORMA_CHEQUE) ? null : 'foraDaFicha'
  },

  daMemoria(clienteId: number | null | undefined): SituacaoDoCrediario | null {
    return clienteId ? (memoria.get(clienteId) ?? null) : null
  },

  /** Forgets every customer (tests, and a new operator's session). */
  esquecer(): void {
    memoria.clear()
  },
}
