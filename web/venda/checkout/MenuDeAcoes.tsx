// The cash-register menu of the sale screens' header: every visible action sorted by
// its label in the operator's language, in two columns, with its key beside it.
import { Menu } from 'lucide-react'
import { useMemo, type ReactElement } from 'react'
import { useTraducao } from '../../shell/i18n'
import {
  Button,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuSeparator,
  DropdownMenuSub,
  DropdownMenuSubContent,
  DropdownMenuSubTrigger,
  DropdownMenuTrigger,
  Kbd,
} from '../../shell/ui'
import { acoesDoCheckout, type Acao, type DefinicaoDeAcao } from '../abas'

export interface PropsMenuDeAcoes {
  aoEscolher(acao: Acao, variante?: 'nova' | 'lista'): void
  aoSair(): void
  ocultar: ReadonlySet<Acao>
}

/** The visible actions by label, the first column holding the larger half. */
export function colunasDoMenu(rotulo: (a: Acao) => string, ocultar: ReadonlySet<Acao>, idioma: string): [DefinicaoDeAcao[], DefinicaoDeAcao[]] {
  const visiveis = acoesDoCheckout.filter((a) => !ocultar.has(a.acao)).sort((a, b) => rotulo(a.acao).localeCompare(rotulo(b.acao), idioma))
  const metade = Math.ceil(visiveis.length / 2)
  return [visiveis.slice(0, metade), visiveis.slice(metade)]
}

export function MenuDeAcoes({ aoEscolher, aoSair, ocultar }: PropsMenuDeAcoes) {
  const { t, i18n } = useTraducao()
  const idioma = i18n.language ?? 'pt-BR'
  const colunas = useMemo(() => colunasDoMenu((a) => t(`checkout.acoes.${a}`), ocultar, idioma), [t, ocultar, idioma])

  const item = (a: DefinicaoDeAcao) => {
    const corpo = (
      <>
        <span className="flex-1 truncate">{t(`checkout.acoes.${a.acao}`)}</span>
        {a.atalho ? <Kbd className="ml-2">{a.atalho}</Kbd> : null}
      </>
    )
    if ((a.acao === 'sangria' || a.acao === 'suprimento') && a.ativa)
      return (
        <DropdownMenuSub key={a.acao}>
          <DropdownMenuSubTrigger data-acao={a.acao}>{corpo}</DropdownMenuSubTrigger>
          <DropdownMenuSubContent>
            <DropdownMenuItem onSelect={() => aoEscolher(a.acao, 'nova')}>{t('venda.menu.nova')}</DropdownMenuItem>
            <DropdownMenuItem onSelect={() => aoEscolher(a.acao, 'lista')}>{t('venda.menu.lancamentos')}</DropdownMenuItem>
          </DropdownMenuSubContent>
        </DropdownMenuSub>
      )
    return (
      <DropdownMenuItem key={a.acao} disabled={!a.ativa} data-acao={a.acao} onSelect={() => aoEscolher(a.acao)}>
        {corpo}
      </DropdownMenuItem>
    )
  }

  return (
    <DropdownMenu>
      <DropdownMenuTrigger asChild>
        <Button size="sm" variant="ghost" className="text-primary-foreground hover:bg-primary-foreground/15 hover:text-primary-foreground" data-testid="menu-caixa">
          <Menu />
          {t('venda.menu.titulo')}
        </Button>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end" className="w-[min(40rem,95vw)]" data-testid="menu-caixa-conteudo">
        <div className="grid grid-cols-2 gap-x-2">
          <div>{colunas[0].map(item)}</div>
          <div>{colunas[1].map(item)}</div>
        </div>
        <DropdownMenuSeparator />
        <DropdownMenuItem onSelect={aoSair} data-acao="sair">
          {t('venda.menu.fecharJanela')}
        </DropdownMenuItem>
      </DropdownMenuContent>
    </DropdownMenu>
  )
}

/**
 * The menu as the header's element, kept while its actions and hidden set are the same:
 * the header then does not render again with every change of the sale below it.
 */
export function useMenuDeAcoes({ aoEscolher, aoSair, ocultar }: PropsMenuDeAcoes): ReactElement {
  return useMemo(() => <MenuDeAcoes aoEscolher={aoEscolher} aoSair={aoSair} ocultar={ocultar} />, [aoEscolher, aoSair, ocultar])
}
