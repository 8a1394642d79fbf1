// The boot and sync journal as a list: one line per entry, the running step spinning,
// errors in the destructive colour, downloads with their bar.
import { CircleAlert, CircleCheck, LoaderCircle } from 'lucide-react'
import { useEffect, useRef } from 'react'
import type { PassoSync } from '../dados/diarioSync'
import { idiomaAtivo, useTraducao } from './i18n'
import { juntarClasses } from './ui'

const unidades = ['B', 'KB', 'MB', 'GB']

/** Bytes in B, KB, MB or GB (steps of 1024): no decimals for B, one otherwise. */
export function tamanhoLegivel(bytes: number, idioma: string = idiomaAtivo()): string {
  let valor = Math.max(0, Number(bytes) || 0)
  let i = 0
  while (valor >= 1024 && i < unidades.length - 1) {
    valor /= 1024
    i++
  }
  if (i === 0) return `${Math.round(valor)} B`
  const texto = new Intl.NumberFormat(idioma, { minimumFractionDigits: 1, maximumFractionDigits: 1 }).format(valor)
  return `${texto} ${unidades[i]}`
}

/** Whole percent of a download, at most 100; null when the total is unknown. */
export function percentual(baixado: number, total: number): number | null {
  if (!(total > 0)) return null
  return Math.min(100, Math.round((baixado / total) * 100))
}

export interface ListaDiarioSyncProps {
  eventos: readonly PassoSync[]
  emAndamento: boolean
  rolar?: boolean
}

function Linha({ evento, girando }: { evento: PassoSync; girando: boolean }) {
  const { t } = useTraducao()
  const erro = evento.tipo === 'erro'
  const texto =
    t(evento.chave, evento.registros !== undefined ? { count: evento.registros } : undefined) +
    (evento.vezes && evento.vezes > 1 ? ` (×${evento.vezes})` : '')
  const p = evento.progresso
  const pct = p ? percentual(p.baixado, p.total) : null
  return (
    <li className="flex items-start gap-2 py-1 text-sm" data-tipo={evento.tipo} data-chave={evento.chave}>
      {girando ? (
        <LoaderCircle className="mt-0.5 size-4 shrink-0 animate-spin text-primary" aria-hidden />
      ) : erro ? (
        <CircleAlert className="mt-0.5 size-4 shrink-0 text-destructive" aria-hidden />
      ) : (
        <CircleCheck className="mt-0.5 size-4 shrink-0 text-success" aria-hidden />
      )}
      <div className="min-w-0 flex-1">
        <p className={juntarClasses('break-words', erro && 'font-medium text-destructive')}>{texto}</p>
        {p &&
          (pct !== null ? (
            <div className="mt-1">
              <div className="h-1.5 w-full overflow-hidden rounded-full bg-muted" role="progressbar" aria-valuenow={pct} aria-valuemin={0} aria-valuemax={100}>
                <div className="h-full bg-primary transition-[width]" style={{ width: `${pct}%` }} />
              </div>
              <p className="mt-0.5 text-xs text-muted-foreground" data-testid="progresso">
                {t('boot.progresso', { percent: pct, baixado: tamanhoLegivel(p.baixado), total: tamanhoLegivel(p.total) })}
              </p>
            </div>
          ) : (
            <p className="mt-0.5 text-xs text-muted-foreground" data-testid="progresso">
              {tamanhoLegivel(p.baixado)}
            </p>
          ))}
        {evento.detalhe && (
          <p className={juntarClasses('mt-0.5 font-mono text-xs break-all whitespace-pre-wrap', erro ? 'text-destructive' : 'text-muted-foreground')}>
            {evento.detalhe}
          </p>
        )}
      </div>
    </li>
  )
}

export function ListaDiarioSync({ eventos, emAndamento, rolar = false }: ListaDiarioSyncProps) {
  const fim = useRef<HTMLLIElement>(null)
  useEffect(() => {
    if (rolar) fim.current?.scrollIntoView?.({ behavior: 'smooth', block: 'end' })
  }, [rolar, eventos.length])
  const ultimo = eventos.length - 1
  return (
    <ul className="flex flex-col" data-testid="diario-sync">
      {eventos.map((e, i) => (
        <Linha key={i} evento={e} girando={emAndamento && i === ultimo && e.tipo === 'passo'} />
      ))}
      <li ref={fim} aria-hidden className="h-0" />
    </ul>
  )
}
