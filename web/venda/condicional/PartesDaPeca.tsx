// The pieces as every consignment grid shows them (picture, code, description with brand
// and reference, variation) and the scanning field above those grids.
import { ScanLine } from 'lucide-react'
import { forwardRef, type ComponentProps, type ReactNode } from 'react'
import { useTraducao } from '../../shell/i18n'
import { Input } from '../../shell/ui'
import { FotoDaPeca } from './FotoDaPeca'
import type { PecaCondicional } from './tipos'

type Traduzir = (chave: string) => string

/** Brand and reference joined by " • "; empty when the piece has neither. */
export const extrasDaPeca = (p: Pick<PecaCondicional, 'n_marca' | 'referencia'>, t: Traduzir): string =>
  [p.n_marca, p.referencia ? `${t('condicional.pecas.ref')}${p.referencia}` : null].filter(Boolean).join(' • ')

/** Whether any piece of the grid has a variation, so the grid has its column. */
export const algumaGradeEm = (pecas: readonly PecaCondicional[]): boolean => pecas.some((p) => p.grade_1 || p.grade_2)

/** The scanning field with its icon, filling the row it sits in. */
export const CampoDeBipe = forwardRef<HTMLInputElement, ComponentProps<typeof Input>>(function CampoDeBipe({ className, ...props }, ref) {
  return (
    <div className="relative flex-1">
      <ScanLine className="pointer-events-none absolute left-3 top-1/2 size-4 -translate-y-1/2 text-muted-foreground" />
      <Input ref={ref} className={['pl-9', className].filter(Boolean).join(' ')} data-campo="bipe" {...props} />
    </div>
  )
})

/** The first header cells of a pieces grid. */
export function CabecalhoDaPeca({ algumaGrade }: { algumaGrade: boolean }) {
  const { t } = useTraducao()
  return (
    <>
      <th className="w-12 px-2" />
      <th className="px-2">{t('condicional.pecas.codigo')}</th>
      <th className="px-2">{t('condicional.pecas.produto')}</th>
      {algumaGrade ? <th className="px-2">{t('condicional.pecas.grade')}</th> : null}
    </>
  )
}

/** The first cells of a piece's row; `selos` go beside the brand and reference. */
export function CelulasDaPeca({ peca: p, algumaGrade, largura, selos }: { peca: PecaCondicional; algumaGrade: boolean; largura: string; selos?: ReactNode }) {
  const { t } = useTraducao()
  const extras = extrasDaPeca(p, t)
  return (
    <>
      <td className="px-2">
        <FotoDaPeca url={p.url_view} />
      </td>
      <td className="px-2 tabular-nums">{p.produto_id}</td>
      <td className={`${largura} px-2`}>
        <div className="truncate font-medium">{p.descricao}</div>
        {selos ? (
          <div className="flex min-w-0 items-center gap-1.5 text-xs text-muted-foreground">
            {extras ? <span className="truncate">{extras}</span> : null}
            {selos}
          </div>
        ) : extras ? (
          <div className="truncate text-xs text-muted-foreground">{extras}</div>
        ) : null}
      </td>
      {algumaGrade ? <td className="whitespace-nowrap px-2">{[p.grade_1, p.grade_2].filter(Boolean).join(' / ') || '—'}</td> : null}
    </>
  )
}
