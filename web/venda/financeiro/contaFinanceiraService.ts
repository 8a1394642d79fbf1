// The customers' and suppliers' bills ("títulos") on the back office and their
// settlements ("baixas"), as the terminal reads them: a person's open and settled
// titles, a title's details and statement, a settlement's record and the server-rendered
// PDFs. `tipo` "C" is a receivable (credit), anything else a payable (debit).
import { baixarPdf } from '../../dados/baixarPdf'
import { catalogoApi } from '../../dados/catalogoApi'
import { clienteErp } from '../../dados/clienteErp'
import { textoParaCabecalho } from '../../dados/caminhos'
import { dadosOuErro } from '../../dados/respostaApi'
import { listaDaResposta, registroDaResposta } from './respostas'

const F = catalogoApi.FINANCE
const R = catalogoApi.RELATIONSHIP

export type TipoConta = 'C' | 'D'

type Objeto = Record<string, unknown>

export interface FiltrosDaPessoa {
  pessoaId: number
  [filtro: string]: unknown
}

const ehCredito = (tipo: string | null | undefined) => (tipo ?? 'C') === 'C'
const caminhoDaBaixa = (id: number | string, tipo?: string) => (ehCredito(tipo) ? F.BILL_CREDIT_PAID_BY_ID(id) : F.BILL_DEBIT_PAID_BY_ID(id))
const caminhoDoTitulo = (id: number | string, tipo?: string) => (ehCredito(tipo) ? F.BILL_CREDIT_BY_ID(id) : F.BILL_DEBIT_BY_ID(id))
// A new bill is posted to the kind's collection, which has no entry of its own among the record paths.
const colecao = (tipo?: string) => (ehCredito(tipo) ? '/finance/bill/credit' : '/finance/bill/debit')

/** The settlement record in the version that carries the customer, titles and forms. */
const V2 = { versao: 'v2' }

export const contaFinanceiraService = {
  async update<T = Objeto>(id: number | string, corpo: unknown, tipo: string = 'C', pago = false): Promise<T> {
    const caminho = caminhoDoTitulo(id, tipo) + (pago ? '/paid' : '')
    return registroDaResposta<T>(dadosOuErro(await clienteErp.put(caminho, corpo)))
  },

  async create<T = Objeto>(corpo: unknown, tipo: string = 'C', headers?: Record<string, string>): Promise<T> {
    return registroDaResposta<T>(dadosOuErro(await clienteErp.post(colecao(tipo), corpo, headers ? { headers } : undefined)))
  },

  async getById<T = Objeto>(id: number | string, tipo: string = 'C'): Promise<T> {
    return registroDaResposta<T>(dadosOuErro(await clienteErp.get(caminhoDoTitulo(id, tipo))))
  },

  /** Undoes a settlement; the reason travels as a header, so it is made safe for one. */
  async reversePaid(id: number | string, motivo: string, tipo: string = 'C'): Promise<void> {
    const caminho = ehCredito(tipo) ? F.BILL_CREDIT_PAID_REVERSE(id) : F.BILL_DEBIT_PAID_REVERSE(id)
    dadosOuErro(await clienteErp.delete(caminho, { headers: { motivo: textoParaCabecalho(motivo) } }))
  },

  async list({ pessoaId, ...filtros }: FiltrosDaPessoa): Promise<Objeto[]> {
    return listaDaResposta(dadosOuErro(await clienteErp.post(R.PERSON_BILLS(pessoaId), filtros)))
  },

  async listPaid({ pessoaId, ...filtros }: FiltrosDaPessoa): Promise<Objeto[]> {
    return listaDaResposta(dadosOuErro(await clienteErp.post(R.PERSON_PAID(pessoaId), filtros)))
  },

  async getPaidById<T = Objeto>(id: number | string, tipo: string = 'C'): Promise<T> {
    return registroDaResposta<T>(dadosOuErro(await clienteErp.get(caminhoDaBaixa(id, tipo), { headers: V2 })))
  },

  async getDetails<T = Objeto>(id: number | string): Promise<T> {
    return registroDaResposta<T>(dadosOuErro(await clienteErp.get(F.BILL_DETAILS(id))))
  },

  async extrato<T = Objeto>(id: number | string): Promise<T> {
    return registroDaResposta<T>(dadosOuErro(await clienteErp.get(F.BILL_STATEMENT(id))))
  },

  extratoPdf: (id: number | string) => baixarPdf(F.BILL_STATEMENT(id), { 'kind-report': 'pdf' }),

  comprovanteBaixaPdf: (id: number | string, tipo: string = 'C', modelo: string = 'a4') =>
    baixarPdf(caminhoDaBaixa(id, tipo), { ...V2, 'kind-report': 'pdf', 'modelo-impressao': modelo }),

}
