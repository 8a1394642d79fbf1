import type { ReactNode } from 'react'

/** A label above a box showing a value that cannot be edited. */
export function ReadOnlyField({ label, value, icon }: { label: ReactNode; value: ReactNode; icon?: ReactNode }) {
  return (
    <div className="flex flex-col gap-1.5">
      <span className="text-sm font-medium">{label}</span>
      <div className="flex min-h-9 items-center gap-2 rounded-md border border-input bg-muted px-3 py-1 text-sm">
        {icon ? <span className="shrink-0 text-muted-foreground [&_svg]:size-4">{icon}</span> : null}
        <span className="truncate">{value}</span>
      </div>
    </div>
  )
}
