// A list of check boxes behind a button, for filters with several choices.

import { ChevronDown, Loader2, RefreshCw, X } from 'lucide-react'
import { useState, type KeyboardEvent } from 'react'
import { useTraducao } from '../i18n'
import { Badge, Button, Input, Label } from './basicos'
import { descerParaOpcoes, enterClica, marcaOpcaoCombo, navegarSetas } from './foco'
import { juntarClasses } from './juntarClasses'
import type { Opcao } from './opcoes'
import { Checkbox, Popover, PopoverContent, PopoverTrigger } from './primitivos'
import { useAtualizacao } from './SearchableSelect'

export interface MultiSelectProps {
  label: string
  options: Opcao[]
  selected: string[]
  onChange: (values: string[]) => void
  searchThreshold?: number
  disabled?: boolean
  hideLabel?: boolean
  renderAsBadges?: boolean
  showSelectAll?: boolean
  selectAllLabel?: string
  labelAbove?: boolean
  summarizeAfter?: number
  onRefresh?: () => unknown
}

/** What the closed button says about the choice. */
export function resumoDaEscolha(p: Pick<MultiSelectProps, 'label' | 'options' | 'selected' | 'showSelectAll' | 'selectAllLabel' | 'summarizeAfter'>): string {
  const escolhidas = p.options.filter((o) => p.selected.includes(o.value))
  if (p.showSelectAll && p.options.length > 0 && escolhidas.length === p.options.length) return p.selectAllLabel ?? 'Todas'
  if (p.summarizeAfter !== undefined && escolhidas.length > p.summarizeAfter) return `${escolhidas.length} ${p.label}`
  return escolhidas.map((o) => o.label).join(', ')
}

export function MultiSelect({ label, options, selected, onChange, searchThreshold = 6, disabled, hideLabel, renderAsBadges, showSelectAll, selectAllLabel, labelAbove, summarizeAfter, onRefresh }: MultiSelectProps) {
  const { t } = useTraducao()
  const [busca, setBusca] = useState('')
  const { girando, atualizar } = useAtualizacao(onRefresh)
  const comBusca = options.length > searchThreshold
  const b = busca.trim().toLocaleLowerCase('pt-BR')
  const visiveis = b === '' ? options : options.filter((o) => o.label.toLocaleLowerCase('pt-BR').includes(b))
  const todas = options.length > 0 && options.every((o) => selected.includes(o.value))
  const alternar = (v: string) => onChange(selected.includes(v) ? selected.filter((x) => x !== v) : [...selected, v])
  const seletor = `[${marcaOpcaoCombo}]`

  const aoTeclar = (e: KeyboardEvent<HTMLDivElement>) => {
    if (descerParaOpcoes(e, seletor)) return
    // the check box primitive ignores Enter; at the counter Enter toggles
    if (enterClica(e, seletor)) return
    navegarSetas(e, seletor, 'vertical')
  }

  const resumo = resumoDaEscolha({ label, options, selected, showSelectAll, selectAllLabel: selectAllLabel ?? t('common.allFemale'), summarizeAfter })
  const escolhidas = options.filter((o) => selected.includes(o.value))

  return (
    <div className={juntarClasses('flex gap-2', labelAbove ? 'flex-col' : 'items-center')}>
      {!hideLabel ? <Label>{label}</Label> : null}
      <div className="flex items-center gap-1">
        <Popover onOpenChange={(a) => !a && setBusca('')}>
          <PopoverTrigger asChild>
            <button type="button" disabled={disabled} className="flex min-h-9 min-w-40 items-center justify-between gap-2 rounded-md border border-input bg-field px-3 py-1 text-left text-sm disabled:opacity-50">
              {renderAsBadges && escolhidas.length > 0 && !(showSelectAll && todas) ? (
                <span className="flex flex-wrap gap-1">
                  {escolhidas.map((o) => (
                    <Badge key={o.value} variant="secondary" className="gap-1">
                      {o.label}
                      <span role="button" aria-label={`${t('common.remove')} ${o.label}`} onPointerDown={(e) => { e.preventDefault(); e.stopPropagation(); alternar(o.value) }}>
                        <X className="size-3" />
                      </span>
                    </Badge>
                  ))}
                </span>
              ) : (
                <span className={juntarClasses('truncate', resumo === '' && 'text-muted-foreground')}>{resumo || label}</span>
              )}
              <ChevronDown className="size-4 shrink-0 opacity-50" />
            </button>
          </PopoverTrigger>
          <PopoverContent className="w-64 p-1" onKeyDown={aoTeclar}>
            {comBusca ? <Input className="mb-1" value={busca} placeholder={t('common.search')} onChange={(e) => setBusca(e.target.value)} /> : null}
            <div role="listbox" aria-multiselectable className="max-h-72 overflow-y-auto">
              {showSelectAll && b === '' ? (
                <label className="flex items-center gap-2 rounded-sm px-2 py-1.5 text-sm hover:bg-accent">
                  <Checkbox {...{ [marcaOpcaoCombo]: '' }} checked={todas ? true : selected.length > 0 ? 'indeterminate' : false} onCheckedChange={() => onChange(todas ? [] : options.map((o) => o.value))} />
                  {selectAllLabel ?? t('common.allFemale')}
                </label>
              ) : null}
              {visiveis.map((o) => (
                <label key={o.value} className="flex items-center gap-2 rounded-sm px-2 py-1.5 text-sm hover:bg-accent">
                  <Checkbox {...{ [marcaOpcaoCombo]: o.value }} checked={selected.includes(o.value)} onCheckedChange={() => alternar(o.value)} />
                  {o.label}
                </label>
              ))}
              {visiveis.length === 0 ? <div className="px-2 py-3 text-center text-sm text-muted-foreground">{t('common.noResults')}</div> : null}
            </div>
          </PopoverContent>
        </Popover>
        {selected.length > 0 && !disabled ? (
          <Button variant="ghost" size="icon" className="size-8" aria-label={t('common.clear')} onClick={() => onChange([])}>
            <X />
          </Button>
        ) : null}
        {onRefresh ? (
          <Button variant="ghost" size="icon" className="size-8" aria-label={t('common.refresh')} disabled={girando} onClick={() => void atualizar()}>
            {girando ? <Loader2 className="animate-spin" /> : <RefreshCw />}
          </Button>
        ) : null}
      </div>
    </div>
  )
}
