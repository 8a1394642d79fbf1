// A country's flag from the bundled flag-icons set, by its two-letter code.
import 'flag-icons/css/flag-icons.min.css'

/** The flag-icons code of an ISO 3166 alpha-2 text, or null: two letters a–z, not the user-assigned x… codes. */
export function codigoDaBandeira(iso2: string | null | undefined): string | null {
  const c = String(iso2 ?? '').trim().toLowerCase()
  return /^[a-wyz][a-z]$/.test(c) ? c : null
}

export function BandeiraPais({ iso2, tamanho = 18 }: { iso2: string | null | undefined; tamanho?: number }) {
  const codigo = codigoDaBandeira(iso2)
  if (!codigo) return null
  return (
    <span
      className={`fi fi-${codigo} inline-block shrink-0 rounded-[2px] bg-cover`}
      style={{ width: tamanho, height: Math.round((tamanho * 3) / 4), lineHeight: 'normal' }}
      data-bandeira={codigo}
      aria-hidden="true"
    />
  )
}
