// The customer's buying profile, computed by the back office over a window of months and
// a store (or the whole group); nothing of it is kept on the terminal.
import { format, subMonths } from 'date-fns'
import { catalogoApi } from '../../../dados/catalogoApi'
import { clienteErp } from '../../../dados/clienteErp'

export type PeriodoPerfil = { mes: number } | { data_inicial: string }

export interface RfmPerfil {
  empresa_id: number
  janela_meses: number
}

export const janelasPerfil = [6, 12, 24] as const

/** Up to 12 months the back office takes the count; a longer window goes as its first day (the month's last day when shorter). */
export function periodoDoPerfil(meses: number, hoje: Date = new Date()): PeriodoPerfil {
  if (meses <= 12) return { mes: meses }
  return { data_inicial: format(subMonths(hoje, meses), 'yyyy-MM-dd') }
}

/** A failed answer as an error that keeps its status code, so the toast can tell its kind. */
export class FalhaDoPerfil extends Error {
  constructor(
    mensagem: string,
    readonly statusCode: number,
  ) {
    super(mensagem)
  }
}

export const perfilClienteService = {
  async getProfile<T = Record<string, unknown>>(pessoaId: number | string, periodo: PeriodoPerfil, rfm?: RfmPerfil): Promise<T> {
    const r = await clienteErp.post<T>(catalogoApi.RELATIONSHIP.PERSON_PROFILE(pessoaId), { ...periodo, ...(rfm ? { rfm } : {}) })
    if (r.error) throw new FalhaDoPerfil(r.msg || `Erro ${r.statusCode}`, r.statusCode)
    return r.data
  },
}
