// The header of every signed-in screen: the brand mark, the back button, the module's
// icon and title; on the right the company's registry number and unit, the clock, the
// notifications bell and the user menu.
import { ArrowLeft, Bell } from 'lucide-react'
import { memo, useEffect, useState, useSyncExternalStore, type ReactNode } from 'react'
import { empresaStore } from '../../dados/empresa'
import { mascararDocumento } from '../documentos'
import { idiomaAtivo, useTraducao } from '../i18n'
import { Button, Kbd, Tooltip, TooltipContent, TooltipTrigger } from '../ui'
import { MarcaOrbe } from './MarcaOrbe'
import { MenuUsuario } from './MenuUsuario'
import { useIrPara } from './navegacao'
import { contagemDoSino, useNotificacoes } from './notificacoes'

export interface AppHeaderProps {
  titulo: ReactNode
  rotulo?: ReactNode
  icone?: ReactNode
  aoVoltar?: () => void
  menu?: ReactNode
}

export function localeDoIdioma(idioma: string): string {
  if (idioma.startsWith('pt')) return 'pt-BR'
  if (idioma.startsWith('es')) return 'es-ES'
  return 'en-US'
}

// The clock's formats, made once per locale: building them is most of a tick's cost.
const formatosDoRelogio = new Map<string, { hora: Intl.DateTimeFormat; data: Intl.DateTimeFormat }>()

export function textosDoRelogio(agora: Date, idioma: string): { hora: string; data: string } {
  const loc = localeDoIdioma(idioma)
  let f = formatosDoRelogio.get(loc)
  if (!f) {
    f = {
      hora: new Intl.DateTimeFormat(loc, { hour: '2-digit', minute: '2-digit', second: '2-digit', hour12: false }),
      data: new Intl.DateTimeFormat(loc, { day: '2-digit', month: 'short', year: 'numeric' }),
    }
    formatosDoRelogio.set(loc, f)
  }
  return { hora: f.hora.format(agora), data: f.data.format(agora) }
}

// Ticks on its own: the screen around it does not render it again.
const Relogio = memo(function Relogio() {
  const { i18n } = useTraducao()
  const [agora, setAgora] = useState(() => new Date())
  useEffect(() => {
    const id = setInterval(() => setAgora(new Date()), 1000)
    return () => clearInterval(id)
  }, [])
  const { hora, data } = textosDoRelogio(agora, i18n.language ?? idiomaAtivo())
  return (
    <div className="text-right leading-tight" data-testid="relogio">
      <div className="font-mono text-sm font-semibold tabular-nums">{hora}</div>
      <div className="text-2xs opacity-80">{data}</div>
    </div>
  )
})

function Sino() {
  const { t } = useTraducao()
  const { naoLidas } = useNotificacoes()
  const ir = useIrPara()
  if (naoLidas <= 0) return null
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <button
          type="button"
          className="relative inline-flex size-9 items-center justify-center rounded-full bg-primary-foreground/15 hover:bg-primary-foreground/25"
          aria-label={t('quadro.novas', { count: naoLidas })}
          onClick={() => ir('/notificacoes')}
          data-testid="sino"
        >
          <Bell className="size-5" />
          <span className="absolute -right-1 -top-1 min-w-5 rounded-full bg-red-600 px-1 text-center text-2xs font-bold leading-5 text-white" data-testid="contagem-sino">
            {contagemDoSino(naoLidas)}
          </span>
        </button>
      </TooltipTrigger>
      <TooltipContent>{t('quadro.novas', { count: naoLidas })}</TooltipContent>
    </Tooltip>
  )
}

export function CabecalhoDireita({ menu }: { menu?: ReactNode }) {
  const { t } = useTraducao()
  const empresa = useSyncExternalStore(empresaStore.subscribe, empresaStore.atual, empresaStore.atual)
  const cnpj = empresa?.cnpj ? mascararDocumento(empresa.cnpj) : ''
  const unidade = empresa?.unidade?.trim() || ''
  return (
    <div className="flex shrink-0 items-center gap-4">
      <div className="hidden text-right leading-tight md:block">
        <div className="text-2xs uppercase opacity-75">{t('quadro.cnpj')}</div>
        <div className="font-mono text-xs" data-testid="cnpj">{cnpj || '—'}</div>
      </div>
      <div className="hidden max-w-48 text-right leading-tight md:block">
        <div className="text-2xs uppercase opacity-75">{t('quadro.unidade')}</div>
        <div className="truncate text-xs font-medium" title={unidade || undefined} data-testid="unidade">
          {unidade || '—'}
        </div>
      </div>
      <Relogio />
      <Sino />
      {menu ?? <MenuUsuario tone="primary" />}
    </div>
  )
}

// Renders again only when its own props change (a screen passes its menu and icon as kept
// elements), not with every render of the screen below it.
export const AppHeader = memo(function AppHeader({ titulo, rotulo, icone, aoVoltar, menu }: AppHeaderProps) {
  const { t } = useTraducao()
  return (
    <header className="flex h-16 shrink-0 items-center gap-3 bg-primary px-4 text-primary-foreground shadow" data-testid="cabecalho">
      <MarcaOrbe tom="claro" className="text-xl" />
      <span className="h-8 w-px bg-primary-foreground/30" />
      {aoVoltar && (
        <Tooltip>
          <TooltipTrigger asChild>
            <Button size="sm" variant="ghost" className="text-primary-foreground hover:bg-primary-foreground/15 hover:text-primary-foreground" onClick={aoVoltar} aria-label={t('quadro.voltar')} data-testid="voltar">
              <ArrowLeft />
              <Kbd variant="on-primary">Esc</Kbd>
            </Button>
          </TooltipTrigger>
          <TooltipContent>{`${t('quadro.voltar')} (Esc)`}</TooltipContent>
        </Tooltip>
      )}
      {icone && <span className="[&_svg]:size-6">{icone}</span>}
      <div className="min-w-0 flex-1 leading-tight">
        <div className="truncate text-2xs font-semibold uppercase tracking-wider opacity-75">{rotulo ?? t('quadro.modulo')}</div>
        <h1 className="truncate text-lg font-bold" data-testid="titulo-tela">
          {titulo}
        </h1>
      </div>
      <CabecalhoDireita menu={menu} />
    </header>
  )
})
