// The small rounded labels the after-sale lists share: a sale, quote or consignment
// status, a quoted item's sold situation, reservation or consignment, a delay, and the
// grade of an item.
import { Grid3x3 } from 'lucide-react'
import type { ReactNode } from 'react'
import { formatarData } from '../../shell/datas'
import { useTraducao } from '../../shell/i18n'
import { juntarClasses, Tooltip, TooltipContent, TooltipTrigger } from '../../shell/ui'
import { corDoSeloStatus, textoDoSeloStatus, type CorSelo, type SituacaoVendida } from './situacaoOrcamento'

const cores: Record<CorSelo | 'azul' | 'violeta', string> = {
  verde: 'bg-emerald-100 text-emerald-800 border-emerald-200',
  ambar: 'bg-amber-100 text-amber-800 border-amber-200',
  vermelho: 'bg-red-100 text-red-800 border-red-200',
  cinza: 'bg-slate-200 text-slate-700 border-slate-300',
  neutro: 'bg-muted text-muted-foreground border-border',
  azul: 'bg-sky-100 text-sky-800 border-sky-200',
  violeta: 'bg-violet-100 text-violet-800 border-violet-200',
}

function Selo({ cor, children, className, ...resto }: { cor: keyof typeof cores; children: ReactNode; className?: string } & Record<`data-${string}`, string>) {
  return (
    <span className={juntarClasses('inline-flex max-w-full items-center gap-1 truncate rounded-full border px-2 py-0.5 text-xs font-medium', cores[cor], className)} data-cor={cor} {...resto}>
      {children}
    </span>
  )
}

export function SeloStatus({ valor }: { valor: unknown }) {
  const texto = textoDoSeloStatus(valor)
  if (!texto) return null
  return (
    <Selo cor={corDoSeloStatus(valor)} data-selo="status">
      {texto}
    </Selo>
  )
}

const corVendido: Record<SituacaoVendida, CorSelo> = { total: 'verde', parcial: 'ambar', nao: 'cinza' }

export function SeloVendido({ situacao, texto }: { situacao: SituacaoVendida; texto: string }) {
  return (
    <Selo cor={corVendido[situacao]} data-selo="vendido">
      {texto}
    </Selo>
  )
}

export function SeloTipoConsignacao({ valor }: { valor: string | null | undefined }) {
  const texto = (valor ?? '').trim()
  if (!texto) return null
  return (
    <Selo cor={texto.toLowerCase().includes('reserva') ? 'azul' : 'violeta'} data-selo="tipoConsignacao">
      {texto}
    </Selo>
  )
}

export function SeloAtraso({ dias, limite }: { dias: number; limite?: string | null }) {
  const { t } = useTraducao()
  const selo = (
    <Selo cor="vermelho" data-selo="atraso">
      {dias > 0 ? t('vendaConsulta.selos.diasEmAtraso', { dias }) : t('vendaConsulta.selos.emAtraso')}
    </Selo>
  )
  if (!limite) return selo
  return (
    <Tooltip>
      <TooltipTrigger asChild>{selo}</TooltipTrigger>
      <TooltipContent>{t('vendaConsulta.selos.conclusaoAte', { data: formatarData(limite) })}</TooltipContent>
    </Tooltip>
  )
}

export function SeloGrade({ grades }: { grades: readonly (string | null | undefined)[] }) {
  const texto = grades
    .map((g) => (g ?? '').trim())
    .filter((g) => g !== '')
    .join(' / ')
  if (!texto) return <span className="text-muted-foreground">—</span>
  return (
    <Selo cor="azul" data-selo="grade">
      <Grid3x3 className="size-3 shrink-0" aria-hidden />
      <span className="truncate">{texto}</span>
    </Selo>
  )
}
