// A piece's picture from the back office, or a package mark when it has none or it fails to load.
import { Package } from 'lucide-react'
import { useState } from 'react'
import { juntarClasses } from '../../shell/ui'

export function FotoDaPeca({ url, tamanho = 'size-9', className }: { url?: string | null; tamanho?: string; className?: string }) {
  const [falhou, setFalhou] = useState(false)
  if (!url || falhou)
    return (
      <span className={juntarClasses('flex shrink-0 items-center justify-center rounded bg-muted text-muted-foreground', tamanho, className)}>
        <Package className="size-4" />
      </span>
    )
  return <img src={url} alt="" loading="lazy" onError={() => setFalhou(true)} className={juntarClasses('shrink-0 rounded object-cover', tamanho, className)} />
}
