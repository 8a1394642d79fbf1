// A select for long lists (products, customers, cities): a button that opens a list with
// a search box. Only a window of the matches is drawn (100 at first, 100 more near the
// end), so a list of thousands of customers opens at once.

import { Check, ChevronDown, ChevronsUpDown, Loader2, Plus, RefreshCw } from 'lucide-react'
import { useEffect, useMemo, useRef, useState, type KeyboardEvent } from 'react'
import { useTraducao } from '../i18n'
import { Button, Input } from './basicos'
import { juntarClasses } from './juntarClasses'
import { filtrarOpcoes, janelaParaEscolhida, proximoSelecionavel, selecionavel, tamanhoDaJanela, type Opcao } from './opcoes'
import { Popover, PopoverContent, PopoverTrigger } from './primitivos'

export interface SearchableSelectProps {
  options: Opcao[]
  value: string | null | undefined
  onValueChange: (value: string) => void
  placeholder?: string
  searchPlaceholder?: string
  emptyMessage?: string
  hideDescriptionOnTrigger?: boolean
  disabled?: boolean
  onCreateNew?: (texto: string) => Promise<string | null | undefined> | string | null | undefined
  onCreateClick?: (texto: string) => void
  onRefresh?: () => unknown
  seta?: 'dupla' | 'simples'
  id?: string
  className?: string
  /** Replaces the plain text match, for lists with their own matching rule (codes, word order). */
  filtrar?: (opcoes: readonly Opcao[], busca: string) => Opcao[]
}

/** Calls the refresh and keeps the spinner for at least half a second. */
export function useAtualizacao(onRefresh?: () => unknown) {
  const [girando, setGirando] = useState(false)
  const atualizar = async () => {
    if (!onRefresh || girando) return
    setGirando(true)
    const minimo = new Promise((r) => setTimeout(r, 500))
    try {
      await Promise.all([Promise.resolve(onRefresh()), minimo])
    } catch {
      await minimo
    } finally {
      setGirando(false)
    }
  }
  return { girando, atualizar }
}

export function SearchableSelect({ options, value, onValueChange, placeholder, searchPlaceholder, emptyMessage, hideDescriptionOnTrigger, disabled, onCreateNew, onCreateClick, onRefresh, seta = 'dupla', id, className, filtrar = filtrarOpcoes }: SearchableSelectProps) {
  const { t } = useTraducao()
  const [aberto, setAberto] = useState(false)
  const [busca, setBusca] = useState('')
  const [limite, setLimite] = useState(tamanhoDaJanela)
  const [destaque, setDestaque] = useState(-1)
  const [criando, setCriando] = useState<string | null>(null)
  const buscaRef = useRef<HTMLInputElement>(null)
  // The search as typed: keys that come before the search box takes the focus, faster
  // than the list renders, add to it here.
  const buscaAtual = useRef('')
  const listaRef = useRef<HTMLDivElement>(null)
  const { girando, atualizar } = useAtualizacao(onRefresh)

  const escolhida = options.find((o) => selecionavel(o) && o.value === value) ?? null
  const itens = useMemo(() => filtrar(options, busca), [filtrar, options, busca])
  const desenhados = itens.slice(0, limite)
  const totalSelecionaveis = useMemo(() => itens.filter(selecionavel).length, [itens])
  const selecionaveisDesenhados = desenhados.filter(selecionavel).length

  const abrir = (buscaInicial: string) => {
    buscaAtual.current = buscaInicial
    setBusca(buscaInicial)
    setCriando(null)
    const lista = filtrar(options, buscaInicial)
    const primeira = proximoSelecionavel(lista, -1, 1)
    if (buscaInicial === '' && escolhida) {
      const i = lista.indexOf(escolhida)
      const janela = janelaParaEscolhida(i)
      setLimite(janela)
      setDestaque(i >= 0 && i < janela ? i : primeira)
    } else {
      setLimite(tamanhoDaJanela)
      setDestaque(primeira)
    }
    setAberto(true)
    setTimeout(() => buscaRef.current?.focus(), 50)
  }

  useEffect(() => {
    if (!aberto || destaque < 0) return
    listaRef.current?.querySelector(`[data-indice="${destaque}"]`)?.scrollIntoView({ block: 'nearest' })
  }, [aberto, destaque])

  const mudarBusca = (texto: string) => {
    buscaAtual.current = texto
    setBusca(texto)
    setLimite(tamanhoDaJanela)
    setDestaque(proximoSelecionavel(filtrar(options, texto), -1, 1))
  }

  const escolher = (o: Opcao) => {
    onValueChange(o.value)
    setAberto(false)
  }

  const aoTeclarBotao = (e: KeyboardEvent<HTMLButtonElement>) => {
    if (disabled) return
    if (aberto) {
      // Open, the search box takes the focus a moment later; what is typed until then
      // still goes to the search, and Enter takes the match as the search box would.
      if (e.ctrlKey || e.altKey || e.metaKey) return
      if (e.key.length === 1) {
        e.preventDefault()
        mudarBusca(buscaAtual.current + e.key)
      } else if (e.key === 'Backspace') {
        e.preventDefault()
        mudarBusca(buscaAtual.current.slice(0, -1))
      } else if (e.key === 'Enter') {
        e.preventDefault()
        // the list as drawn, unless keys came in since it last rendered
        let o = itens[destaque]
        if (buscaAtual.current !== busca) {
          const lista = filtrar(options, buscaAtual.current)
          o = lista[proximoSelecionavel(lista, -1, 1)]
        }
        if (o && selecionavel(o)) escolher(o)
      }
      return
    }
    if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      e.preventDefault()
      abrir('')
    } else if (e.key.length === 1 && e.key !== ' ' && !e.ctrlKey && !e.altKey && !e.metaKey) {
      e.preventDefault()
      abrir(e.key)
    }
  }

  const aoTeclarBusca = (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key === 'ArrowDown') {
      e.preventDefault()
      const prox = proximoSelecionavel(itens, destaque, 1)
      if (prox >= limite) setLimite((l) => l + tamanhoDaJanela)
      setDestaque(prox)
    } else if (e.key === 'ArrowUp') {
      e.preventDefault()
      setDestaque(proximoSelecionavel(itens, destaque, -1))
    } else if (e.key === 'Enter') {
      e.preventDefault()
      e.stopPropagation()
      const o = itens[destaque]
      if (o && selecionavel(o)) escolher(o)
    }
  }

  const aoRolar = () => {
    const l = listaRef.current
    if (l && l.scrollHeight - l.scrollTop - l.clientHeight <= 80 && limite < itens.length) setLimite((x) => x + tamanhoDaJanela)
  }

  const salvarNovo = async () => {
    if (criando === null || !onCreateNew) return
    const novo = await onCreateNew(criando.trim().toUpperCase())
    if (novo !== null && novo !== undefined && novo !== '') {
      onValueChange(novo)
      setAberto(false)
    }
  }

  const podeCriar = (onCreateNew || onCreateClick) && busca.trim() !== '' && totalSelecionaveis === 0
  const Seta = seta === 'dupla' ? ChevronsUpDown : ChevronDown
  const dica = escolhida ? [escolhida.label, escolhida.description].filter(Boolean).join(' — ') : undefined

  return (
    <div className={juntarClasses('flex w-full items-center gap-1', className)}>
      <Popover open={aberto} onOpenChange={(a) => (a ? abrir('') : setAberto(false))}>
        <PopoverTrigger asChild>
          <button
            id={id}
            type="button"
            role="combobox"
            aria-expanded={aberto}
            disabled={disabled}
            title={dica}
            onKeyDown={aoTeclarBotao}
            className="flex h-9 w-full min-w-0 items-center justify-between gap-2 rounded-md border border-input bg-field px-3 text-left text-sm focus:outline-none focus:ring-1 focus:ring-ring disabled:opacity-50"
          >
            <span className={juntarClasses('flex min-w-0 items-center gap-2 truncate', !escolhida && 'text-muted-foreground')}>
              {escolhida?.icon}
              {escolhida ? (escolhida.iconOnly ? null : escolhida.label) : (placeholder ?? t('common.select'))}
              {escolhida?.description && !hideDescriptionOnTrigger ? (
                <span className="truncate rounded bg-muted px-1.5 text-2xs text-muted-foreground">{escolhida.description}</span>
              ) : null}
            </span>
            <Seta className="size-4 shrink-0 opacity-50" />
          </button>
        </PopoverTrigger>
        <PopoverContent className="w-[var(--radix-popover-trigger-width)] min-w-64 p-0" onOpenAutoFocus={(e) => e.preventDefault()}>
          <div className="border-b p-2">
            <Input ref={buscaRef} value={busca} placeholder={searchPlaceholder ?? t('common.search')} onChange={(e) => mudarBusca(e.target.value)} onKeyDown={aoTeclarBusca} />
          </div>
          {criando !== null ? (
            <div className="flex flex-col gap-2 p-2">
              <span className="text-sm font-medium">{t('common.new')}</span>
              <Input value={criando} onChange={(e) => setCriando(e.target.value.toUpperCase())} />
              <div className="flex justify-end gap-2">
                <Button variant="outline" size="sm" onClick={() => setCriando(null)}>{t('common.cancel')}</Button>
                <Button size="sm" onClick={() => void salvarNovo()}>{t('common.save')}</Button>
              </div>
            </div>
          ) : (
            <div ref={listaRef} role="listbox" className="max-h-72 overflow-y-auto p-1" onScroll={aoRolar}>
              {desenhados.map((o, i) =>
                o.isSeparator ? (
                  <div key={`sep-${i}`} role="separator" className="-mx-1 my-1 h-px bg-border" />
                ) : o.isGroup ? (
                  <div key={`grp-${o.value}-${i}`} className="px-2 py-1 text-xs font-semibold text-muted-foreground">{o.label}</div>
                ) : (
                  <div
                    key={o.value}
                    role="option"
                    data-indice={i}
                    aria-selected={i === destaque}
                    onMouseEnter={() => setDestaque(i)}
                    onMouseDown={(e) => e.preventDefault()}
                    onClick={() => escolher(o)}
                    className={juntarClasses('flex cursor-default items-center gap-2 rounded-sm px-2 py-1.5 text-sm', i === destaque && 'bg-accent text-accent-foreground')}
                  >
                    <Check className={juntarClasses('size-4 shrink-0', o.value === value ? 'opacity-100' : 'opacity-0')} />
                    {o.icon}
                    <span className="flex min-w-0 flex-col">
                      <span className="truncate">
                        {o.label}
                        {o.inactive ? <span className="text-destructive">{t('common.inactiveSuffix')}</span> : null}
                      </span>
                      {o.descriptionNode ?? (o.description ? <span className="truncate text-xs text-muted-foreground">{o.description}</span> : null)}
                    </span>
                  </div>
                ),
              )}
              {totalSelecionaveis === 0 ? <div className="px-2 py-4 text-center text-sm text-muted-foreground">{emptyMessage ?? t('common.noResultsFound')}</div> : null}
              {podeCriar ? (
                <Button
                  variant="ghost"
                  size="sm"
                  className="w-full justify-start"
                  onClick={() => {
                    if (onCreateClick) {
                      setAberto(false)
                      onCreateClick(busca.trim())
                    } else setCriando(busca.trim().toUpperCase())
                  }}
                >
                  <Plus />
                  {t('common.create')}
                </Button>
              ) : null}
            </div>
          )}
          {criando === null && selecionaveisDesenhados < totalSelecionaveis ? (
            <div className="border-t px-2 py-1 text-2xs text-muted-foreground">
              {t('common.searchableShowingFirst', { shown: selecionaveisDesenhados, total: totalSelecionaveis })}
            </div>
          ) : null}
        </PopoverContent>
      </Popover>
      {onRefresh ? (
        <Button variant="ghost" size="icon" aria-label={t('common.refresh')} disabled={girando} onClick={() => void atualizar()}>
          {girando ? <Loader2 className="animate-spin" /> : <RefreshCw />}
        </Button>
      ) : null}
    </div>
  )
}
