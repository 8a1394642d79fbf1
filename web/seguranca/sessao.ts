// The signed-in operator, held in memory only: every start begins signed out. The token
// service and the company readers take the operator from here.
import { Observaveis } from '../shell/observaveis'
import { definirEmpresaDaSessao } from '../dados/empresa'
import { definirUsuarioDaSessao } from '../dados/sincronizacao'
import { definirFonteDaSessao } from './erpAuth'

export interface Sessao {
  /** The typed e-mail, trimmed and lower-cased. */
  email: string
  /** The password as typed: the back-office token is asked with it. */
  senha: string
  usuarioId: number
  empresaId: number | null
  nome: string
  nivelId: number | null
  nivelNome: string | null
  idioma: string | null
  avatarUrl: string | null
}

let atual: Sessao | null = null
const observaveis = new Observaveis()

export const sessao = {
  definir(s: Sessao): void {
    atual = { ...s }
    observaveis.notificar()
  },
  obter(): Sessao | null {
    return atual
  },
  limpar(): void {
    if (atual === null) return
    atual = null
    observaveis.notificar()
  },
  subscribe(fn: () => void): () => void {
    return observaveis.subscribe(fn)
  },
}

definirFonteDaSessao(() => atual)
definirEmpresaDaSessao(() => atual?.empresaId ?? null)
definirUsuarioDaSessao(() => atual?.usuarioId ?? null)
