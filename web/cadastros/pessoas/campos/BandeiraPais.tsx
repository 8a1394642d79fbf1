// A country's flag from the flag-icons set, by its two-letter code. Only the 4×3 drawings
// of the codes a picker can show ship, each its own file that the web view fetches when a
// flag first shows (the set's stylesheet would bring both aspect ratios and inline most
// flags as data in one large CSS file).

const desenhos = import.meta.glob<string>('../../../node_modules/flag-icons/flags/4x3/[a-wyz][a-z].svg', { query: '?no-inline', import: 'default', eager: true })

const urlDaBandeira = new Map(Object.entries(desenhos).map(([caminho, url]) => [caminho.slice(-6, -4), url]))

/** The flag-icons code of an ISO 3166 alpha-2 text, or null: two letters a–z, not the user-assigned x… codes. */
export function codigoDaBandeira(iso2: string | null | undefined): string | null {
  const c = String(iso2 ?? '').trim().toLowerCase()
  return /^[a-wyz][a-z]$/.test(c) ? c : null
}

/** Where the flag's drawing is served, or null for a code the set does not draw. */
export function desenhoDaBandeira(codigo: string): string | null {
  return urlDaBandeira.get(codigo) ?? null
}

export function BandeiraPais({ iso2, tamanho = 18 }: { iso2: string | null | undefined; tamanho?: number }) {
  const codigo = codigoDaBandeira(iso2)
  if (!codigo) return null
  const url = desenhoDaBandeira(codigo)
  return (
    <span
      className={`fi fi-${codigo} inline-block shrink-0 rounded-[2px] bg-cover bg-center bg-no-repeat`}
      style={{ width: tamanho, height: Math.round((tamanho * 3) / 4), lineHeight: 'normal', backgroundImage: url ? `url("${url}")` : undefined }}
      data-bandeira={codigo}
      aria-hidden="true"
    />
  )
}
