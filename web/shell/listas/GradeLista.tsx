// The list's grid as the screens use it. AG Grid is over a megabyte of script and its
// styles: it loads with the first list or history that opens, not with the screens that
// merely link to one.
import { lazy, Suspense, type ComponentType } from 'react'
import type { GradeListaProps, Linha } from './tipos'

const Grade = lazy(() => import('./GradeAgGrid').then((m) => ({ default: m.GradeAgGrid as ComponentType<GradeListaProps<Linha>> })))

export function GradeLista<T extends Linha = Linha>(p: GradeListaProps<T>) {
  return (
    <Suspense fallback={<div className="ag-theme-alpine ag-theme-erp size-full min-h-40" data-grade-carregando="" />}>
      <Grade {...(p as unknown as GradeListaProps<Linha>)} />
    </Suspense>
  )
}
