// Options of the selects and their search, apart from React.
import type { ReactNode } from 'react'

export interface Opcao {
  value: string
  label: string
  description?: string
  searchText?: string
  icon?: ReactNode
  iconOnly?: boolean
  inactive?: boolean
  isGroup?: boolean
  isSeparator?: boolean
  descriptionNode?: ReactNode
}

export const tamanhoDaJanela = 100
export const janelaMaxima = 1000

export function selecionavel(o: Opcao): boolean {
  return !o.isGroup && !o.isSeparator
}

/**
 * The options matching the search (label, description or search text, any case); a
 * group heading stays when one of its options matches; separators go while searching.
 */
export function filtrarOpcoes(opcoes: readonly Opcao[], busca: string): Opcao[] {
  const b = busca.trim().toLocaleLowerCase('pt-BR')
  if (b === '') return [...opcoes]
  const saida: Opcao[] = []
  let grupo: Opcao | null = null
  for (const o of opcoes) {
    if (o.isSeparator) continue
    if (o.isGroup) {
      grupo = o
      continue
    }
    const alvo = [o.label, o.description, o.searchText].filter(Boolean).join('\n').toLocaleLowerCase('pt-BR')
    if (alvo.includes(b)) {
      if (grupo) {
        saida.push(grupo)
        grupo = null
      }
      saida.push(o)
    }
  }
  return saida
}

/** How many options to draw on opening so the chosen one is among them. */
export function janelaParaEscolhida(indice: number): number {
  if (indice < 0) return tamanhoDaJanela
  return Math.min(janelaMaxima, Math.ceil((indice + 1) / tamanhoDaJanela) * tamanhoDaJanela)
}

/** The next selectable index from `de` in direction `passo`, or `de` when there is none. */
export function proximoSelecionavel(itens: readonly Opcao[], de: number, passo: 1 | -1): number {
  for (let i = de + passo; i >= 0 && i < itens.length; i += passo) if (selecionavel(itens[i])) return i
  return de
}
