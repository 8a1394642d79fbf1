// The thermal printer choice on the settings screen, from the lists the machine offers
// and the name saved in conf.ini. A saved printer that is not listed now keeps a group
// of its own, so opening the screen with the printer off never loses it.

import type { ListaImpressoras } from '../servico/impressao'

export const valorNenhuma = '__none__'

export interface OpcaoImpressora {
  /** Unique among the options: a port and a queue may share a name. */
  valor: string
  /** What is shown, and what is stored when chosen: the entry exactly as listed. */
  nome: string
}

export interface EscolhaImpressora {
  /** The option shown as chosen. */
  valor: string
  configurada: OpcaoImpressora | null
  portas: OpcaoImpressora[]
  filas: OpcaoImpressora[]
}

const comparavel = (nome: string) => nome.trim().toLowerCase()

export function escolhaImpressoraEscPos(lista: ListaImpressoras, salvo: string | null | undefined): EscolhaImpressora {
  const portas = lista.portas.map((nome, i) => ({ valor: `porta:${i}`, nome }))
  const filas = lista.filas.map((nome, i) => ({ valor: `fila:${i}`, nome }))
  const nome = (salvo ?? '').trim()
  if (nome === '') return { valor: valorNenhuma, configurada: null, portas, filas }
  const achada = [...portas, ...filas].find((o) => comparavel(o.nome) === comparavel(nome))
  if (achada) return { valor: achada.valor, configurada: null, portas, filas }
  const configurada = { valor: 'configurada', nome }
  return { valor: configurada.valor, configurada, portas, filas }
}

/** The text stored for a chosen option: empty for "Nenhuma", else the name as listed. */
export function nomeDaEscolha(escolha: EscolhaImpressora, valor: string): string | null {
  if (valor === valorNenhuma) return ''
  const opcao = [escolha.configurada, ...escolha.portas, ...escolha.filas].find((o) => o?.valor === valor)
  return opcao ? opcao.nome : null
}

/** The models offered, in order; star, diebold and generico print with the epson dialect. */
export const modelosImpressora: readonly { valor: string; rotulo: string }[] = [
  { valor: 'epson', rotulo: 'Epson (ESC/POS)' },
  { valor: 'bematech', rotulo: 'Bematech' },
  { valor: 'daruma', rotulo: 'Daruma' },
  { valor: 'elgin', rotulo: 'Elgin' },
  { valor: 'star', rotulo: 'Star' },
  { valor: 'diebold', rotulo: 'Diebold' },
  { valor: 'generico', rotulo: 'Genérico (ESC/POS)' },
]

export const paginasCodigo: readonly string[] = ['pcNone', 'pc437', 'pc850', 'pc852', 'pc860', 'pcUTF8', 'pc1252']

export const limitesColunas = { min: 20, max: 96 } as const
export const limitesPular = { min: 0, max: 30 } as const
