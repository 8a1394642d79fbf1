// Dates and small texts the consignment screens show.
import { lerData } from '../../shell/datas'

const dois = (n: number) => String(n).padStart(2, '0')

/** "dd/MM/yy" of a date or date-time; empty when unreadable. */
export function formatarDiaCurto(v: string | null | undefined): string {
  const d = v ? lerData(v) : null
  return d ? `${dois(d.getDate())}/${dois(d.getMonth() + 1)}/${String(d.getFullYear()).slice(-2)}` : ''
}

/** Whole days from the date's day to `hoje`'s; null when unreadable. */
export function diasDesde(v: string | null | undefined, hoje: Date): number | null {
  const d = v ? lerData(v) : null
  if (!d) return null
  const inicio = Date.UTC(d.getFullYear(), d.getMonth(), d.getDate())
  const fim = Date.UTC(hoje.getFullYear(), hoje.getMonth(), hoje.getDate())
  return Math.round((fim - inicio) / 86400000)
}

/** The customer code padded to six digits, as the consignment screens name a customer. */
export const codigoDoCliente = (id: unknown) => String(id ?? '').padStart(6, '0')
