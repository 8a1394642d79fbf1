// List, deactivate and audit of one kind of back-office record.
import { clienteErp } from './clienteErp'
import { textoParaCabecalho } from './caminhos'
import { dadosOuErro } from './respostaApi'

type Id = string | number

export interface ConfigCrud {
  lista: string
  listaPorGet?: boolean
  inativar?: (id: Id) => string
  porId: (id: Id) => string
  auditoria?: (id: Id) => string
  headers?: Record<string, string>
}

export interface CrudService<L = unknown, A = unknown> {
  listar(filtros?: unknown): Promise<L>
  inativar(id: Id, motivo: string): Promise<void>
  auditoria?: (id: Id) => Promise<A[]>
}

export function criarCrudService<L = unknown, A = unknown>(config: ConfigCrud): CrudService<L, A> {
  const servico: CrudService<L, A> = {
    async listar(filtros) {
      const r = config.listaPorGet
        ? await clienteErp.get<L>(config.lista, { headers: config.headers })
        : await clienteErp.post<L>(config.lista, filtros, { headers: config.headers })
      return dadosOuErro(r)
    },
    async inativar(id, motivo) {
      const headers = { motivo: textoParaCabecalho(motivo) }
      const r = config.inativar
        ? await clienteErp.put(config.inativar(id), {}, { headers })
        : await clienteErp.delete(config.porId(id), { headers })
      dadosOuErro(r)
    },
  }
  if (config.auditoria) {
    const caminho = config.auditoria
    servico.auditoria = async (id) => {
      const dados = dadosOuErro(await clienteErp.get<A[] | null>(caminho(id)))
      return dados ?? []
    }
  }
  return servico
}
