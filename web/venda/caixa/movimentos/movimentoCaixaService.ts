// Cash movements of the open register (sangria takes cash out, suprimento puts it in).
// They live on the back office only: nothing is written or queued here, so a movement
// either reached the server or did not happen.
import { baixarPdf } from '../../../dados/baixarPdf'
import { catalogoApi } from '../../../dados/catalogoApi'
import { clienteErp } from '../../../dados/clienteErp'
import { dadosOuErro } from '../../../dados/respostaApi'

export type TipoMovimento = 'sangria' | 'suprimento'

export interface NovoMovimento {
  pessoa_id: number
  valor: number
  obs: string
}

/** A movement as the back office answers it (list item, detail and creation). */
export interface MovimentoCaixa {
  id: number
  caixa_id: number
  valor: number | string
  ativo: boolean
  pessoa_id: number | null
  n_pessoa?: string | null
  operador_id?: number | null
  n_operador?: string | null
  n_usuario?: string | null
  obs?: string | null
  usuario_conferencia_id?: number | null
  n_conferencia?: string | null
  data_conferencia?: string | null
  obs_conferencia?: string | null
  usuario_recebido_id?: number | null
  n_recebido?: string | null
  data_recebido?: string | null
  obs_recebido?: string | null
  datacriacao?: string | null
  dataatualizacao?: string | null
}

const F = catalogoApi.FINANCE
const lista = (tipo: TipoMovimento, caixaId: number) => (tipo === 'sangria' ? F.CASHIER_SANGRIA_LIST(caixaId) : F.CASHIER_SUPRIMENTO_LIST(caixaId))
const registro = (tipo: TipoMovimento, caixaId: number, id: number) =>
  tipo === 'sangria' ? F.CASHIER_SANGRIA(caixaId, id) : F.CASHIER_SUPRIMENTO(caixaId, id)

export const movimentoCaixaService = {
  async listarDoCaixa(tipo: TipoMovimento, caixaId: number): Promise<MovimentoCaixa[]> {
    const dados = dadosOuErro(await clienteErp.get<MovimentoCaixa[]>(lista(tipo, caixaId)))
    return Array.isArray(dados) ? dados : []
  },

  async obter(tipo: TipoMovimento, caixaId: number, id: number): Promise<MovimentoCaixa> {
    return dadosOuErro(await clienteErp.get<MovimentoCaixa>(registro(tipo, caixaId, id)))
  },

  async registrar(tipo: TipoMovimento, caixaId: number, corpo: NovoMovimento): Promise<MovimentoCaixa> {
    const path = tipo === 'sangria' ? F.CASHIER_SANGRIA_CREATE(caixaId) : F.CASHIER_SUPRIMENTO_CREATE(caixaId)
    return dadosOuErro(await clienteErp.post<MovimentoCaixa>(path, corpo))
  },

  /** The server's rendering of the record: "cupom" for the receipt format, "pdf" for any other. */
  pdf(tipo: TipoMovimento, caixaId: number, id: number, formato: string): Promise<string> {
    return baixarPdf(registro(tipo, caixaId, id), { 'kind-report': formato === 'cupom' ? 'cupom' : 'pdf' })
  },

  cupom(tipo: TipoMovimento, caixaId: number, id: number): Promise<string> {
    return movimentoCaixaService.pdf(tipo, caixaId, id, 'cupom')
  },

  /**
   * Records the movement, then fetches its receipt. Once the server has recorded it the
   * movement is done: a receipt that cannot be fetched comes back as `falhaDoCupom`, never
   * as a failure of the whole, which would invite recording it a second time.
   */
  async registrarComCupom(tipo: TipoMovimento, caixaId: number, corpo: NovoMovimento): Promise<MovimentoComCupom> {
    const novo = await movimentoCaixaService.registrar(tipo, caixaId, corpo)
    try {
      return { registro: novo, cupomUrl: await movimentoCaixaService.cupom(tipo, caixaId, novo.id), falhaDoCupom: null }
    } catch (erro) {
      return { registro: novo, cupomUrl: null, falhaDoCupom: erro }
    }
  },
}

export type MovimentoComCupom =
  | { registro: MovimentoCaixa; cupomUrl: string; falhaDoCupom: null }
  | { registro: MovimentoCaixa; cupomUrl: null; falhaDoCupom: unknown }

export type ErroDoMovimento = 'semPessoa' | 'valorInvalido' | 'semObservacao'

/** The form's checks in order, before anything is sent; the body when all pass. */
export function corpoDoMovimento(
  pessoaId: number | null | undefined,
  valor: number | null | undefined,
  obs: string | null | undefined,
): { ok: true; corpo: NovoMovimento } | { ok: false; erro: ErroDoMovimento } {
  if (pessoaId === null || pessoaId === undefined) return { ok: false, erro: 'semPessoa' }
  if (valor === null || valor === undefined || !Number.isFinite(valor) || !(valor > 0)) return { ok: false, erro: 'valorInvalido' }
  const texto = (obs ?? '').trim()
  if (!texto) return { ok: false, erro: 'semObservacao' }
  return { ok: true, corpo: { pessoa_id: pessoaId, valor, obs: texto } }
}
