// The user menu: who is signed in, the operator's own screens, the local tools, and the
// two ways out, each asked first. Alt+U opens it from any screen, wherever the focus is
// held (the sale screens keep it in their fields), and the arrows and Enter work it.
import { useNavigate } from '@tanstack/react-router'
import { ChevronDown, LogOut, Power } from 'lucide-react'
import { useEffect, useState, useSyncExternalStore } from 'react'
import { sessao } from '../../seguranca/sessao'
import { useAuth } from '../../seguranca/useAuth'
import { useTraducao } from '../i18n'
import { janela } from '../janela'
import { abrirPastaLogs } from '../logger'
import { abrirConsoleSql } from '../console/abrirConsoleSql'
import {
  Avatar,
  ConfirmDialog,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuLabel,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
  juntarClasses,
  Kbd,
  overlayAberto,
} from '../ui'
import { useIrPara } from './navegacao'

/** Alt+U, by the key's place, so a keyboard layout that types another letter there still opens it. */
export const teclaDoMenuUsuario = (e: Pick<KeyboardEvent, 'code' | 'altKey' | 'ctrlKey' | 'metaKey' | 'shiftKey'>) =>
  e.code === 'KeyU' && e.altKey && !e.ctrlKey && !e.metaKey && !e.shiftKey

// One listener for the run, not one per header: between two screens, while the next
// header is not mounted yet, the key is kept for it (for a moment) instead of lost.
const abridores = new Set<() => void>()
let pedidoSemMenuEm = 0
let ouvindo = false
const GUARDA_PEDIDO_MS = 1000

function ouvirTeclaDoMenu(abrir: () => void): () => void {
  if (!ouvindo) {
    ouvindo = true
    window.addEventListener('keydown', (e) => {
      if (e.defaultPrevented || !teclaDoMenuUsuario(e) || overlayAberto()) return
      e.preventDefault()
      if (abridores.size === 0) pedidoSemMenuEm = Date.now()
      else for (const f of abridores) f()
    })
  }
  abridores.add(abrir)
  if (pedidoSemMenuEm > 0 && Date.now() - pedidoSemMenuEm < GUARDA_PEDIDO_MS) abrir()
  pedidoSemMenuEm = 0
  return () => {
    abridores.delete(abrir)
  }
}

const telasDoOperador = [
  ['perfil', '/perfil'],
  ['minhasVendas', '/minhas-vendas'],
  ['agenda', '/agenda'],
  ['expediente', '/expediente'],
  ['interesses', '/interesses'],
  ['notificacoes', '/notificacoes'],
] as const

export function MenuUsuario({ tone = 'primary' }: { tone?: 'primary' | 'card' }) {
  const { t } = useTraducao()
  const { session, logout } = useAuth()
  const dados = useSyncExternalStore(sessao.subscribe, sessao.obter, sessao.obter)
  const ir = useIrPara()
  const navegar = useNavigate()
  const [pergunta, setPergunta] = useState<null | 'logout' | 'sair'>(null)
  const [aberto, setAberto] = useState(false)
  const nome = session?.name?.trim() || '—'
  const nivel = dados?.nivelNome?.trim() || '—'

  const responder = async (sim: boolean) => {
    const qual = pergunta
    setPergunta(null)
    if (!sim || !qual) return
    logout()
    if (qual === 'logout') void navegar({ to: '/login', replace: true })
    else await janela.closeApp()
  }

  useEffect(() => {
    const abrir = () => setAberto(true)
    return ouvirTeclaDoMenu(abrir)
  }, [])

  return (
    <>
      <DropdownMenu open={aberto} onOpenChange={setAberto}>
        <DropdownMenuTrigger
          className={juntarClasses(
            'flex items-center gap-2 rounded-md px-2 py-1 text-left outline-none focus-visible:ring-2 focus-visible:ring-ring',
            tone === 'primary' ? 'hover:bg-primary-foreground/15' : 'hover:bg-accent',
          )}
          title={t('quadro.menuUsuarioDica')}
          aria-keyshortcuts="Alt+U"
          data-testid="menu-usuario"
        >
          <Avatar src={dados?.avatarUrl} name={session?.name} size="sm" />
          <span className="hidden max-w-40 leading-tight lg:block">
            <span className="block truncate text-sm font-semibold">{nome}</span>
            <span className="block truncate text-2xs opacity-75">{nivel}</span>
          </span>
          <Kbd variant={tone === 'primary' ? 'on-primary' : 'muted'} className="hidden lg:inline-flex">
            Alt+U
          </Kbd>
          <ChevronDown className="size-4 opacity-75" />
        </DropdownMenuTrigger>
        <DropdownMenuContent align="end" className="w-56">
          <DropdownMenuLabel className="leading-tight">
            <span className="block truncate">{nome}</span>
            <span className="block truncate text-xs font-normal text-muted-foreground">{nivel}</span>
          </DropdownMenuLabel>
          <DropdownMenuSeparator />
          {telasDoOperador.map(([chave, destino]) => (
            <DropdownMenuItem key={chave} onSelect={() => ir(destino)}>
              {t(`quadro.${chave}`)}
            </DropdownMenuItem>
          ))}
          <DropdownMenuSeparator />
          <DropdownMenuItem onSelect={() => ir('/configuracao')}>{t('quadro.configuracaoLocal')}</DropdownMenuItem>
          <DropdownMenuItem onSelect={() => ir('/configuracao-pdv')}>{t('quadro.configuracaoPdv')}</DropdownMenuItem>
          <DropdownMenuItem onSelect={() => abrirConsoleSql()}>{t('quadro.consoleSql')}</DropdownMenuItem>
          <DropdownMenuItem onSelect={() => void abrirPastaLogs()}>{t('quadro.abrirLogs')}</DropdownMenuItem>
          <DropdownMenuSeparator />
          <DropdownMenuItem className="text-destructive focus:text-destructive" onSelect={() => setPergunta('logout')} data-testid="menu-logout">
            <LogOut className="size-4" /> {t('quadro.logout')}
          </DropdownMenuItem>
          <DropdownMenuItem className="text-destructive focus:text-destructive" onSelect={() => setPergunta('sair')} data-testid="menu-sair">
            <Power className="size-4" /> {t('quadro.sair')}
          </DropdownMenuItem>
        </DropdownMenuContent>
      </DropdownMenu>
      <ConfirmDialog
        aberta={pergunta !== null}
        perigoso
        titulo={pergunta === 'sair' ? t('quadro.sairTitulo') : t('quadro.logoutTitulo')}
        descricao={pergunta === 'sair' ? t('quadro.sairTexto') : t('quadro.logoutTexto')}
        aoResponder={(sim) => void responder(sim)}
      />
    </>
  )
}
