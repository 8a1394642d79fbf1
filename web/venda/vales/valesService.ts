// The vouchers live on the back office and are only read here: credit vouchers by code
// or id and a customer's list, gift cards with their movements, and the customer's
// cashback balance. Every look-up is online; the cashback never fails a sale.
import { pessoaHelper } from '../../cadastros/pessoas/pessoaHelper'
import { baixarPdf } from '../../dados/baixarPdf'
import { catalogoApi } from '../../dados/catalogoApi'
import { clienteErp } from '../../dados/clienteErp'
import { deduplicar } from '../../dados/deduplicar'
import { pdvHelper } from '../../dados/pdv'
import { dadosOuErro } from '../../dados/respostaApi'
import { textoDoErro } from '../../dados/sql'
import { logger } from '../../shell/logger'
import { numeroOuNulo } from '../fechamento/centavos'
import { ValeNaoEncontrado, type MovimentoValePresente, type ValeCredito, type ValePresente } from './regrasVale'

const F = catalogoApi.FINANCE
const R = catalogoApi.RELATIONSHIP

/** The record of an answer that carries it bare or under `data`. */
function registroDe<T>(corpo: unknown): T | null {
  if (!corpo || typeof corpo !== 'object' || Array.isArray(corpo)) return null
  const o = corpo as Record<string, unknown>
  if ('id' in o) return o as T
  const d = o.data
  return d && typeof d === 'object' && !Array.isArray(d) ? (d as T) : null
}

function listaDe<T>(corpo: unknown): T[] {
  if (Array.isArray(corpo)) return corpo as T[]
  const d = (corpo as { data?: unknown } | null)?.data
  return Array.isArray(d) ? (d as T[]) : []
}

export interface FiltrosValeCredito {
  pessoaId: number
  empresas?: number[]
  status?: string[]
  [outro: string]: unknown
}

async function valePorCodigo(codigo: string | number): Promise<ValeCredito> {
  const v = registroDe<ValeCredito>(dadosOuErro(await clienteErp.get(F.VOUCHER_CREDIT_BY_CODE(codigo))))
  if (!v) throw new ValeNaoEncontrado()
  return v
}

async function listar({ pessoaId, ...filtros }: FiltrosValeCredito): Promise<ValeCredito[]> {
  return listaDe<ValeCredito>(dadosOuErro(await clienteErp.post(R.PERSON_VOUCHER_CREDIT(pessoaId), filtros)))
}

export const valeCreditoService = {
  porCodigo: (codigo: string) => valePorCodigo(codigo),
  detalhe: (id: number) => valePorCodigo(id),
  list: listar,

  async disponiveisDoCliente(clienteId: number | null | undefined): Promise<ValeCredito[]> {
    try {
      if (!clienteId) return []
      const empresa = numeroOuNulo((await pdvHelper.obter())?.empresa_id)
      if (!empresa) return []
      return await listar({ pessoaId: clienteId, empresas: [empresa], status: ['P'] })
    } catch (e) {
      void logger.general('voucherCredit.disponiveisDoCliente', textoDoErro(e))
      return []
    }
  },

  pdf: (id: number, tipo = 'a4') => baixarPdf(F.VOUCHER_CREDIT_PDF(id), { 'kind-report': tipo }),
}

function codigoDoCartao(codigo: string | null | undefined): string {
  const c = (codigo ?? '').trim()
  if (!c) throw new Error('Informe o código do vale-presente.')
  return c
}

export const valePresenteService = {
  async porCodigo(codigo: string): Promise<ValePresente | null> {
    const c = codigoDoCartao(codigo)
    const r = await clienteErp.get(F.GIFT_VOUCHER(encodeURIComponent(c)))
    if (r.error && r.statusCode === 404) return null
    const v = registroDe<ValePresente>(dadosOuErro(r))
    return v && v.id !== null && v.id !== undefined ? v : null
  },

  extrato(codigo: string): Promise<MovimentoValePresente[]> {
    const c = codigoDoCartao(codigo)
    return deduplicar(`valePresente:${c}`, async () =>
      listaDe<MovimentoValePresente>(dadosOuErro(await clienteErp.get(F.GIFT_VOUCHER_HISTORIC(encodeURIComponent(c))))),
    )
  },

  async pdf(codigo: string): Promise<string> {
    return baixarPdf(F.GIFT_VOUCHER_HISTORIC(encodeURIComponent(codigoDoCartao(codigo))), { 'kind-report': 'pdf' })
  },
}

export interface SaldoCashback {
  disponivel: number
  aLiberar: number
}

export interface MovimentoCashback {
  [campo: string]: unknown
}

export const cashbackService = {
  async saldoNaVenda(clienteId: number | null | undefined): Promise<SaldoCashback | null> {
    if (!clienteId || clienteId === 1) return null
    try {
      const [ativo, participacao] = await Promise.all([pessoaHelper.cashbackAtivoNaEmpresa(), pessoaHelper.participacao(clienteId)])
      if (!ativo || !participacao.cashback) return null
      const r = await clienteErp.get<unknown>(R.PERSON_CASHBACK(clienteId))
      if (r.error) return null
      const d = registroDeSaldo(r.data)
      if (!d || d.participante !== true) return null
      const disponivel = numeroOuNulo(d.disponivel) ?? 0
      const aLiberar = numeroOuNulo(d.futuro) ?? 0
      return disponivel > 0 || aLiberar > 0 ? { disponivel, aLiberar } : null
    } catch (e) {
      void logger.general('cashback.saldoNaVenda', `cliente ${clienteId}: ${textoDoErro(e)}`)
      return null
    }
  },

  extrato(clienteId: number): Promise<MovimentoCashback[]> {
    return deduplicar(`cashback:${clienteId}`, async () =>
      listaDe<MovimentoCashback>(dadosOuErro(await clienteErp.get(R.PERSON_CASHBACK_EXTRATO(clienteId)))),
    )
  },

  pdf: (clienteId: number) => baixarPdf(R.PERSON_CASHBACK_EXTRATO(clienteId), { 'kind-report': 'pdf' }),
}

function registroDeSaldo(corpo: unknown): Record<string, unknown> | null {
  if (!corpo || typeof corpo !== 'object') return null
  const o = corpo as Record<string, unknown>
  if ('participante' in o) return o
  const d = o.data
  return d && typeof d === 'object' ? (d as Record<string, unknown>) : null
}
