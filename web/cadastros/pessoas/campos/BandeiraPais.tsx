// A country's flag from the flag-icons set, by its two-letter code. The 4×3 drawings of every
// code a picker can show are one WebP sheet (bandeiras/gerar.mjs draws it at twice the size a
// flag shows), a file of the package that the web view fetches when the first flag shows; a
// flag is its cell of the sheet.

import folha from './bandeiras/bandeiras.json'
import urlDaFolha from './bandeiras/bandeiras.webp?url'

const celula = new Map(folha.codigos.map((c, i) => [c, i]))
const linhas = Math.ceil(folha.codigos.length / folha.colunas)

/** The flag-icons code of an ISO 3166 alpha-2 text, or null: two letters a–z, not the user-assigned x… codes. */
export function codigoDaBandeira(iso2: string | null | undefined): string | null {
  const c = String(iso2 ?? '').trim().toLowerCase()
  return /^[a-wyz][a-z]$/.test(c) ? c : null
}

/** Whether the sheet draws the code's flag. */
export function temBandeira(codigo: string): boolean {
  return celula.has(codigo)
}

/** The background that shows the code's cell of the sheet in a box of the given size, or null for a code the set does not draw. */
export function fundoDaBandeira(codigo: string, largura: number, altura: number): { backgroundImage: string; backgroundSize: string; backgroundPosition: string } | null {
  const i = celula.get(codigo)
  if (i === undefined) return null
  return {
    backgroundImage: `url("${urlDaFolha}")`,
    backgroundSize: `${folha.colunas * largura}px ${linhas * altura}px`,
    backgroundPosition: `${-(i % folha.colunas) * largura}px ${-Math.floor(i / folha.colunas) * altura}px`,
  }
}

export function BandeiraPais({ iso2, tamanho = 18 }: { iso2: string | null | undefined; tamanho?: number }) {
  const codigo = codigoDaBandeira(iso2)
  if (!codigo) return null
  const altura = Math.round((tamanho * 3) / 4)
  return (
    <span
      className={`fi fi-${codigo} inline-block shrink-0 rounded-[2px] bg-no-repeat`}
      style={{ width: tamanho, height: altura, lineHeight: 'normal', ...fundoDaBandeira(codigo, tamanho, altura) }}
      data-bandeira={codigo}
      aria-hidden="true"
    />
  )
}
