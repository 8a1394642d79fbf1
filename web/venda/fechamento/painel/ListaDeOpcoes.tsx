// A vertical list of choices: the focus starts on the chosen row (or the first), Up,
// Down, Home and End move it, Enter or a click chooses. A row may carry its own action
// on the right (a button that does not choose the row).
import { useEffect, useRef, type KeyboardEvent, type ReactNode } from 'react'
import { juntarClasses } from '../../../shell/ui'

export interface OpcaoDaLista<K extends string | number> {
  id: K
  rotulo: ReactNode
  detalhe?: ReactNode
  acao?: ReactNode
  desabilitada?: boolean
}

export interface PropsListaDeOpcoes<K extends string | number> {
  opcoes: readonly OpcaoDaLista<K>[]
  selecionada: K | null
  aoEscolher: (id: K) => void
  rotulo?: string
  focarAoAbrir?: boolean
  testid?: string
}

export function ListaDeOpcoes<K extends string | number>({ opcoes, selecionada, aoEscolher, rotulo, focarAoAbrir = true, testid }: PropsListaDeOpcoes<K>) {
  const lista = useRef<HTMLDivElement>(null)
  useEffect(() => {
    if (!focarAoAbrir) return
    const alvo =
      lista.current?.querySelector<HTMLElement>('[data-opcao][aria-checked="true"]') ?? lista.current?.querySelector<HTMLElement>('[data-opcao]')
    alvo?.focus()
    // only on opening: a later choice keeps the focus where the operator put it
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [])

  const aoTeclar = (e: KeyboardEvent<HTMLDivElement>) => {
    const botoes = Array.from(lista.current?.querySelectorAll<HTMLButtonElement>('[data-opcao]') ?? []).filter((b) => !b.disabled)
    if (!botoes.length) return
    const atual = botoes.findIndex((b) => b === document.activeElement)
    let destino = -1
    if (e.key === 'ArrowDown') destino = Math.min(atual + 1, botoes.length - 1)
    else if (e.key === 'ArrowUp') destino = Math.max(atual - 1, 0)
    else if (e.key === 'Home') destino = 0
    else if (e.key === 'End') destino = botoes.length - 1
    else return
    e.preventDefault()
    e.stopPropagation()
    botoes[destino]?.focus()
    botoes[destino]?.scrollIntoView?.({ block: 'nearest' })
  }

  return (
    <div ref={lista} role="radiogroup" aria-label={rotulo} className="grid gap-1" onKeyDown={aoTeclar} data-testid={testid}>
      {opcoes.map((o) => {
        const escolhida = o.id === selecionada
        return (
          <div key={o.id} className="flex items-stretch gap-1">
            <button
              type="button"
              role="radio"
              data-opcao={String(o.id)}
              aria-checked={escolhida}
              disabled={o.desabilitada}
              onClick={() => aoEscolher(o.id)}
              className={juntarClasses(
                'flex min-h-10 flex-1 items-center justify-between gap-3 rounded-md border px-3 py-2 text-left text-sm transition-colors',
                'focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring disabled:opacity-50',
                escolhida ? 'border-primary bg-primary/10 font-medium' : 'hover:bg-accent',
              )}
            >
              <span className="min-w-0 break-words">{o.rotulo}</span>
              {o.detalhe ? <span className="shrink-0 text-right text-xs text-muted-foreground">{o.detalhe}</span> : null}
            </button>
            {o.acao}
          </div>
        )
      })}
    </div>
  )
}
