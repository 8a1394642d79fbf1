// Reading the labels printed by weighing scales. The mask of the sale parameters says
// where the product code ("C"), the weight ("P", kilograms with 3 places) and the price
// ("T", 2 places) sit in a 13-digit EAN label; the digits before its first "C" are the
// prefix that tells a label from a plain barcode.

import { ehZero } from './contas'

export interface CamposEtiqueta {
  codigo: string
  peso: string | null
  preco: string | null
}

export type LeituraBalanca = { tipo: 'peso'; codigo: string; quantidade: string } | { tipo: 'valor'; codigo: string; total: string } | null

function digitoEan13Valido(codigo: string): boolean {
  let soma = 0
  for (let i = 11, peso = 3; i >= 0; i--, peso = peso === 3 ? 1 : 3) soma += Number(codigo[i]) * peso
  return (10 - (soma % 10)) % 10 === Number(codigo[12])
}

function campo(mascara: string, letra: string, codigo: string): string | null {
  const inicio = mascara.indexOf(letra)
  if (inicio < 0) return null
  const tamanho = mascara.split(letra).length - 1
  return codigo.slice(inicio, inicio + tamanho)
}

function comPonto(digitos: string, casas: number): string {
  const d = digitos.padStart(casas + 1, '0')
  const inteiro = d.slice(0, d.length - casas).replace(/^0+(?=\d)/, '')
  return inteiro + '.' + d.slice(d.length - casas)
}

/** The fields of a scale label, or null when the code is not one for this mask. */
export function etiquetaBalanca(mascaraBruta: string | null | undefined, codigo: string): CamposEtiqueta | null {
  const mascara = (mascaraBruta ?? '').trim().toUpperCase()
  const c = mascara.indexOf('C')
  if (c <= 0) return null
  const prefixo = mascara.slice(0, c)
  if (!/^\d{13}$/.test(codigo) || !codigo.startsWith(prefixo) || !digitoEan13Valido(codigo)) return null
  if (!mascara.includes('P') && !mascara.includes('T')) return null
  const cod = campo(mascara, 'C', codigo)
  if (!cod) return null
  const p = campo(mascara, 'P', codigo)
  const t = campo(mascara, 'T', codigo)
  return {
    codigo: cod.replace(/^0+(?=\d)/, ''),
    peso: p ? comPonto(p, 3) : null,
    preco: t ? comPonto(t, 2) : null,
  }
}

/** What the scale store answers for a scanned code. */
export function lerEtiqueta(mascara: string | null | undefined, codigo: string): LeituraBalanca {
  const e = etiquetaBalanca(mascara, codigo)
  if (!e) return null
  if (e.peso !== null && !ehZero(e.peso)) return { tipo: 'peso', codigo: e.codigo, quantidade: e.peso }
  if (e.preco !== null && !ehZero(e.preco)) return { tipo: 'valor', codigo: e.codigo, total: e.preco }
  return null
}
