// The customers waiting for products, read from the back office on every opening.
import { catalogoApi } from '../../../dados/catalogoApi'
import { clienteErp } from '../../../dados/clienteErp'
import { dadosOuErro } from '../../../dados/respostaApi'

export interface Interesse {
  id: number | string
  n_produto: string
  referencia?: string | null
  gtin?: string | null
  nome_tamanho?: string | null
  nome_cor?: string | null
  nome_marca?: string | null
  posicao: number | string
  cliente_id: number | string
  nome_cliente?: string | null
  saldo: number
  datacriacao: string
  nome_vendedor?: string | null
  observacao?: string | null
}

export const interessesService = {
  async listarInteressados(): Promise<Interesse[]> {
    return dadosOuErro(await clienteErp.get<Interesse[]>(catalogoApi.INVENTORY.WISHLIST_INTERESSADOS))
  },
}

export interface MarcasDoInteresse {
  comSaldo: boolean
  primeiro: boolean
  urgente: boolean
}

export function marcasDoInteresse(i: Pick<Interesse, 'saldo' | 'posicao'>): MarcasDoInteresse {
  const comSaldo = Number(i.saldo) > 0
  const primeiro = String(i.posicao) === '1'
  return { comSaldo, primeiro, urgente: comSaldo && primeiro }
}

/** The customer's name, or "#" and the id when the back office sent none. */
export const nomeDoCliente = (i: Pick<Interesse, 'nome_cliente' | 'cliente_id'>): string =>
  i.nome_cliente && i.nome_cliente.trim() ? i.nome_cliente : `#${i.cliente_id}`

export const nomeDoVendedor = (nome: string | null | undefined): string => (nome && nome.trim() ? nome.trim() : '—')

/** The answer as a list; anything else is no entries. */
export const listaDeInteresses = (r: unknown): Interesse[] => (Array.isArray(r) ? (r as Interesse[]) : [])
