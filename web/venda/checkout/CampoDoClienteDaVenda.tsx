// Where the sale screens place the customer: the people area's customer field, whose
// choice becomes the sale's customer summary.
import { CampoCliente, type PessoaEscolhida } from '../../cadastros/pessoas/selecao'
import type { ClienteDaVenda } from '../abas'

export interface PropsCampoDoCliente {
  valor: ClienteDaVenda | null
  aoMudar(cliente: ClienteDaVenda | null): void
  aoTrocar?(): void
  autoFocus?: boolean
}

const comoCliente = (p: PessoaEscolhida): ClienteDaVenda => ({ id: p.id, nome: p.nome ?? null, fantasia: p.fantasia ?? null, cpf_cnpj: p.cpf_cnpj ?? null })

export function CampoDoClienteDaVenda({ valor, aoMudar, aoTrocar, autoFocus }: PropsCampoDoCliente) {
  return <CampoCliente value={valor} onChange={(p) => aoMudar(p ? comoCliente(p) : null)} aoTrocar={aoTrocar} autoFocus={autoFocus} label="" />
}
