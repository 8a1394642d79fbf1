// The brand mark: the logo picture and the product-line badge, sized by the caller's
// font size.
import type { CSSProperties } from 'react'
import { useTraducao } from '../i18n'
import { juntarClasses } from '../ui'
import logoClaro from './logo-claro.svg'
import logoEscuro from './logo-escuro.svg'

export function MarcaOrbe({ tom = 'escuro', className, style }: { tom?: 'claro' | 'escuro'; className?: string; style?: CSSProperties }) {
  const { t } = useTraducao()
  return (
    <span role="img" aria-label={t('app.name')} data-marca-orbe={tom} className={juntarClasses('inline-flex items-center gap-[0.3em] leading-none', className)} style={style}>
      <img src={tom === 'claro' ? logoClaro : logoEscuro} alt="" className="h-[1em] w-auto" draggable={false} />
      <span className="rounded-[0.3em] bg-marca-orbe px-[0.35em] py-[0.12em] text-[0.62em] font-black italic text-marca-orbe-foreground">Orbe</span>
    </span>
  )
}
