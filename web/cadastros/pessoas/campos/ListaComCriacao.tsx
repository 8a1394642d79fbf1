// List pickers of the person form that can create a missing item on the back office:
// one for several items (segments), one for a single item (region, position). The
// typed name is trimmed and upper-cased; a name already in the list is refused here.
import { Check, ChevronDown, Loader2, Plus, X } from 'lucide-react'
import { useRef, useState, type KeyboardEvent } from 'react'
import { useTraducao } from '../../../shell/i18n'
import { Badge, Button, Input, juntarClasses, Popover, PopoverContent, PopoverTrigger, toast } from '../../../shell/ui'
import { UppercaseInput } from './UppercaseInput'

export interface ItemDaLista {
  id: number | string
  descricao: string
}

type Id = ItemDaLista['id']

/** The items whose description holds the search text, ignoring case. */
export function filtrarItens(itens: readonly ItemDaLista[], busca: string): ItemDaLista[] {
  const b = busca.toLowerCase()
  return itens.filter((i) => String(i.descricao ?? '').toLowerCase().includes(b))
}

/** The name a new item gets: trimmed and upper case. */
export const nomeDoNovo = (texto: string) => texto.trim().toUpperCase()

export const jaExiste = (itens: readonly ItemDaLista[], nome: string) => itens.some((i) => String(i.descricao ?? '').toUpperCase() === nome)

const seletorItem = '[data-item-lista]'

function moverEntreItens(e: KeyboardEvent<HTMLElement>, raiz: HTMLElement | null) {
  if ((e.key !== 'ArrowDown' && e.key !== 'ArrowUp') || !raiz) return
  const itens = Array.from(raiz.querySelectorAll<HTMLElement>(seletorItem))
  if (!itens.length) return
  e.preventDefault()
  const atual = itens.indexOf(document.activeElement as HTMLElement)
  if (atual < 0) {
    if (e.key === 'ArrowDown') itens[0].focus()
    return
  }
  itens[e.key === 'ArrowDown' ? Math.min(atual + 1, itens.length - 1) : Math.max(atual - 1, 0)].focus()
}

interface Comum {
  items: ItemDaLista[]
  onRefreshItems?: () => unknown
  placeholder?: string
  searchPlaceholder?: string
  error?: boolean
  id?: string
}

interface Nucleo extends Comum {
  multiplo: boolean
  escolhidos: Id[]
  aoEscolher: (item: ItemDaLista) => void
  aoTirar: (id: Id) => void
  onCreateItem?: (descricao: string) => Promise<Id | null | undefined> | Id | null | undefined
  aoCriado: (id: Id) => void
}

function ListaComCriacao(p: Nucleo) {
  const { t } = useTraducao()
  const [aberto, setAberto] = useState(false)
  const [busca, setBusca] = useState('')
  const [novo, setNovo] = useState<string | null>(null)
  const [salvando, setSalvando] = useState(false)
  const raiz = useRef<HTMLDivElement>(null)
  const campoNovo = useRef<HTMLInputElement>(null)

  const achados = filtrarItens(p.items, busca)
  const oferecerNovo = busca.trim() !== '' && achados.length === 0 && !!p.onCreateItem
  const escolhidos = p.escolhidos.map((id) => p.items.find((i) => String(i.id) === String(id))).filter((i): i is ItemDaLista => !!i)

  const fecharNovo = () => setNovo(null)
  const mudarAberto = (a: boolean) => {
    setAberto(a)
    if (!a) {
      setBusca('')
      setNovo(null)
    }
  }
  const abrirNovo = () => {
    setNovo(nomeDoNovo(busca))
    setTimeout(() => campoNovo.current?.focus(), 0)
  }

  const confirmar = async () => {
    if (novo === null || salvando || !p.onCreateItem) return
    const nome = nomeDoNovo(novo)
    if (!nome) return
    if (jaExiste(p.items, nome)) {
      toast.error(t('seletores.itemExiste'))
      return
    }
    setSalvando(true)
    try {
      const id = await p.onCreateItem(nome)
      if (id === null || id === undefined || id === '') return
      await p.onRefreshItems?.()
      p.aoCriado(id)
      setNovo(null)
      setBusca('')
      if (!p.multiplo) mudarAberto(false)
      toast.success(t('seletores.itemCriado'))
    } catch {
      toast.error(t('seletores.erroCriar'))
    } finally {
      setSalvando(false)
    }
  }

  const aoTeclarBusca = (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key === 'Enter') {
      e.preventDefault()
      e.stopPropagation()
      if (!p.multiplo && achados[0]) {
        p.aoEscolher(achados[0])
        mudarAberto(false)
      }
    }
  }

  return (
    <Popover open={aberto} onOpenChange={mudarAberto}>
      <PopoverTrigger asChild>
        <div
          id={p.id}
          role="combobox"
          aria-expanded={aberto}
          tabIndex={0}
          data-lista-com-criacao=""
          className={juntarClasses(
            'flex min-h-9 w-full cursor-pointer flex-wrap items-center gap-1 rounded-md border border-input bg-field px-2 py-1 text-sm focus-visible:outline-none focus-visible:ring-1 focus-visible:ring-ring',
            p.error && 'border-destructive',
          )}
          onKeyDown={(e) => {
            if ((e.key === 'Enter' || e.key === 'ArrowDown' || e.key === ' ') && !aberto) {
              e.preventDefault()
              mudarAberto(true)
            }
          }}
        >
          {escolhidos.length === 0 && <span className="flex-1 truncate text-muted-foreground">{p.placeholder ?? t('seletores.selecionar')}</span>}
          {p.multiplo &&
            escolhidos.map((i) => (
              <Badge key={i.id} variant="secondary" className="gap-1" data-escolhido={i.descricao}>
                <span className="max-w-40 truncate">{i.descricao}</span>
                <button
                  type="button"
                  aria-label={t('seletores.remover', { item: i.descricao })}
                  className="rounded-sm hover:bg-muted"
                  onPointerDown={(e) => {
                    e.preventDefault()
                    e.stopPropagation()
                  }}
                  onClick={(e) => {
                    e.preventDefault()
                    e.stopPropagation()
                    p.aoTirar(i.id)
                  }}
                >
                  <X className="size-3" />
                </button>
              </Badge>
            ))}
          {!p.multiplo && escolhidos[0] && (
            <>
              <span className="flex-1 truncate" data-escolhido={escolhidos[0].descricao}>
                {escolhidos[0].descricao}
              </span>
              <button
                type="button"
                aria-label={t('seletores.limpar')}
                className="rounded-sm p-0.5 hover:bg-muted"
                onPointerDown={(e) => {
                  e.preventDefault()
                  e.stopPropagation()
                }}
                onClick={(e) => {
                  e.preventDefault()
                  e.stopPropagation()
                  p.aoTirar(escolhidos[0].id)
                }}
              >
                <X className="size-3.5" />
              </button>
            </>
          )}
          <ChevronDown className="ml-auto size-4 shrink-0 opacity-50" />
        </div>
      </PopoverTrigger>
      <PopoverContent className="w-[var(--radix-popover-trigger-width)] p-0" align="start">
        <div ref={raiz} className="flex flex-col" onKeyDown={(e) => e.target !== campoNovo.current && moverEntreItens(e, raiz.current)}>
          <div className="border-b p-2">
            <Input autoFocus value={busca} placeholder={p.searchPlaceholder ?? t('seletores.buscar')} onChange={(e) => setBusca(e.target.value)} onKeyDown={aoTeclarBusca} data-busca-lista="" />
          </div>
          <div className="max-h-64 overflow-y-auto p-1" role="listbox">
            {achados.length === 0 && !oferecerNovo && <div className="px-2 py-3 text-center text-sm text-muted-foreground">{t('seletores.nenhumItem')}</div>}
            {achados.map((i) => {
              const marcado = p.escolhidos.some((id) => String(id) === String(i.id))
              return (
                <button
                  key={i.id}
                  type="button"
                  role="option"
                  aria-selected={marcado}
                  data-item-lista={i.descricao}
                  className="flex w-full items-center gap-2 rounded-sm px-2 py-1.5 text-left text-sm hover:bg-accent focus:bg-accent focus:outline-none"
                  onClick={() => {
                    if (p.multiplo && marcado) p.aoTirar(i.id)
                    else p.aoEscolher(i)
                    if (!p.multiplo) mudarAberto(false)
                  }}
                >
                  <Check className={juntarClasses('size-4 shrink-0', marcado ? 'opacity-100' : 'opacity-0')} />
                  <span className="truncate">{i.descricao}</span>
                </button>
              )
            })}
            {oferecerNovo && novo === null && (
              <button
                type="button"
                data-item-lista=""
                data-adicionar-item=""
                className="flex w-full items-center gap-1 rounded-sm px-2 py-1.5 text-left text-sm text-primary hover:bg-accent focus:bg-accent focus:outline-none"
                onClick={abrirNovo}
              >
                <Plus className="size-4 shrink-0" />
                <span className="truncate">
                  {t('seletores.adicionar')}"{nomeDoNovo(busca)}"
                </span>
              </button>
            )}
            {novo !== null && (
              <div className="flex items-center gap-1 p-1">
                <UppercaseInput
                  ref={campoNovo}
                  value={novo}
                  placeholder={t('seletores.nomeNovoItem')}
                  data-novo-item=""
                  onChange={(e) => setNovo(e.target.value)}
                  onKeyDown={(e) => {
                    if (e.key === 'Enter') {
                      e.preventDefault()
                      e.stopPropagation()
                      void confirmar()
                    } else if (e.key === 'Escape') {
                      e.preventDefault()
                      e.stopPropagation()
                      fecharNovo()
                    }
                  }}
                />
                <Button type="button" size="icon" disabled={salvando || novo.trim() === ''} onClick={() => void confirmar()} aria-label={t('seletores.confirmarNovo')} data-confirmar-novo="">
                  {salvando ? <Loader2 className="size-4 animate-spin" /> : <Check className="size-4" />}
                </Button>
                <Button type="button" size="icon" variant="outline" onClick={fecharNovo} aria-label={t('seletores.cancelarNovo')}>
                  <X className="size-4" />
                </Button>
              </div>
            )}
          </div>
        </div>
      </PopoverContent>
    </Popover>
  )
}

export interface ListaMultiplaComCriacaoProps extends Comum {
  selected: Id[]
  onChange: (ids: Id[]) => void
  onCreateItem?: (descricao: string) => Promise<Id | null | undefined> | Id | null | undefined
}

export function ListaMultiplaComCriacao({ selected, onChange, onCreateItem, ...comum }: ListaMultiplaComCriacaoProps) {
  const mesmo = (a: Id, b: Id) => String(a) === String(b)
  return (
    <ListaComCriacao
      {...comum}
      multiplo
      escolhidos={selected}
      aoEscolher={(i) => onChange([...selected, i.id])}
      aoTirar={(id) => onChange(selected.filter((s) => !mesmo(s, id)))}
      onCreateItem={onCreateItem}
      aoCriado={(id) => onChange([...selected, id])}
    />
  )
}

export interface ListaSimplesComCriacaoProps extends Comum {
  selected: Id | null
  onChange: (id: Id | null) => void
  onCreateItem: (descricao: string) => Promise<Id | null | undefined> | Id | null | undefined
}

export function ListaSimplesComCriacao({ selected, onChange, onCreateItem, ...comum }: ListaSimplesComCriacaoProps) {
  return (
    <ListaComCriacao
      {...comum}
      multiplo={false}
      escolhidos={selected === null || selected === undefined ? [] : [selected]}
      aoEscolher={(i) => onChange(i.id)}
      aoTirar={() => onChange(null)}
      onCreateItem={onCreateItem}
      aoCriado={(id) => onChange(id)}
    />
  )
}
