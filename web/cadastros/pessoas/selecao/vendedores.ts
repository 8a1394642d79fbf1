// Which salespeople a typed text matches: a code prefix, or name words in order.
import { normalizarTexto } from '../../../shell/textos'
import type { Vendedor } from '../../../seguranca/usuarioHelper'

/**
 * Blank → everyone in list order; only digits → the ids that start with them, by id;
 * otherwise every word, without accents, found in the name after the previous one.
 */
export function filtrarVendedores<V extends Vendedor>(vendedores: readonly V[], texto: string): V[] {
  const t = texto.trim()
  if (t === '') return [...vendedores]
  if (/^\d+$/.test(t)) return vendedores.filter((v) => String(v.id).startsWith(t)).sort((a, b) => a.id - b.id)
  const palavras = normalizarTexto(t).split(/\s+/).filter(Boolean)
  return vendedores.filter((v) => {
    const nome = normalizarTexto(v.nome)
    let desde = 0
    for (const p of palavras) {
      const i = nome.indexOf(p, desde)
      if (i < 0) return false
      desde = i + p.length
    }
    return true
  })
}

/** The same matching over select options whose value is the salesperson's id and label the name. */
export function filtrarOpcoesDeVendedores<O extends { value: string; label: string }>(opcoes: readonly O[], texto: string): O[] {
  const comoVendedor = opcoes.map((o) => ({ id: Number(o.value), nome: o.label, opcao: o }))
  return filtrarVendedores(comoVendedor, texto).map((v) => v.opcao)
}
