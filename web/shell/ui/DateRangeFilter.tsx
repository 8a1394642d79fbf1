// The period filter of list screens: a preset list, or two calendars for a custom range.
// The filter keeps its own preset and dates; its owner only receives ranges. "Today" and
// the periods counted from it are the company's days (its time zone), not the machine's:
// each day is handed out as noon of a local date that carries the company's day.

import { format } from 'date-fns'
import { CalendarDays, X } from 'lucide-react'
import { useEffect, useState, type KeyboardEvent } from 'react'
import { DayPicker } from 'react-day-picker'
import { enUS } from 'react-day-picker/locale/en-US'
import { es } from 'react-day-picker/locale/es'
import { ptBR } from 'react-day-picker/locale/pt-BR'
import { useTraducao } from '../i18n'
import { Button } from './basicos'
import { marcaPresetPeriodo, navegarSetas } from './foco'
import { intervaloDoPreset, noMeioDia, presetsPeriodo, type IntervaloDatas, type PresetPeriodo } from './intervaloDoPreset'
import { juntarClasses } from './juntarClasses'
import { Popover, PopoverContent, PopoverTrigger } from './primitivos'
import { toast } from './Toaster'
import { relogioDoFuso } from '../datas'
import { useAtual } from '../useAtual'
import { useDataEmpresa } from '../useDataEmpresa'

export interface DateRangeFilterProps {
  label?: string
  onChange: (intervalo: IntervaloDatas) => void
  defaultPreset?: PresetPeriodo
  initialCustomStart?: Date | null
  initialCustomEnd?: Date | null
  includeNone?: boolean
  onPresetChange?: (preset: PresetPeriodo) => void
  onClear?: () => void
  fullWidth?: boolean
}

function localeDoIdioma(idioma: string) {
  if (idioma.startsWith('es')) return es
  if (idioma.startsWith('pt')) return ptBR
  return enUS
}

function CampoCalendario({ rotulo, valor, aoMudar, idioma, hoje }: { rotulo: string; valor: Date | null; aoMudar: (d: Date | null) => void; idioma: string; hoje: Date }) {
  const [aberto, setAberto] = useState(false)
  return (
    <div className="flex items-center gap-1">
      <Popover open={aberto} onOpenChange={setAberto}>
        <PopoverTrigger asChild>
          <Button variant="outline" size="sm" data-campo-calendario={rotulo}>
            <CalendarDays />
            {valor ? format(valor, 'dd/MM/yyyy') : rotulo}
          </Button>
        </PopoverTrigger>
        <PopoverContent className="w-auto p-2">
          <DayPicker
            mode="single"
            weekStartsOn={0}
            today={hoje}
            locale={localeDoIdioma(idioma)}
            selected={valor ?? undefined}
            defaultMonth={valor ?? undefined}
            onSelect={(d) => {
              aoMudar(d ? noMeioDia(d) : null)
              setAberto(false)
            }}
          />
        </PopoverContent>
      </Popover>
      {valor ? (
        <Button variant="ghost" size="icon" className="size-7" aria-label={rotulo} onClick={() => aoMudar(null)}>
          <X />
        </Button>
      ) : null}
    </div>
  )
}

export function DateRangeFilter({ label, onChange, defaultPreset = 'este_mes', initialCustomStart = null, initialCustomEnd = null, includeNone = false, onPresetChange, onClear, fullWidth }: DateRangeFilterProps) {
  const { t, i18n } = useTraducao()
  const [preset, setPreset] = useState<PresetPeriodo>(defaultPreset)
  const [aberto, setAberto] = useState(false)
  const [inicio, setInicio] = useState<Date | null>(initialCustomStart)
  const [fim, setFim] = useState<Date | null>(initialCustomEnd)
  const onChangeRef = useAtual(onChange)
  const { fuso } = useDataEmpresa()
  const agora = () => relogioDoFuso(new Date(), fuso)
  const doPreset = (p: string) => intervaloDoPreset(p, agora())

  useEffect(() => {
    if (defaultPreset === 'none') return
    if (defaultPreset === 'personalizado') onChangeRef.current({ dataInicio: initialCustomStart, dataFinal: initialCustomEnd })
    else onChangeRef.current(doPreset(defaultPreset))
    // eslint-disable-next-line react-hooks/exhaustive-deps -- reported once, on creation
  }, [])

  const escolher = (p: PresetPeriodo) => {
    setPreset(p)
    setAberto(false)
    onPresetChange?.(p)
    if (p === 'personalizado') onChange({ dataInicio: inicio, dataFinal: fim })
    else onChange(doPreset(p))
  }

  const mudarCustom = (novoInicio: Date | null, novoFim: Date | null) => {
    setInicio(novoInicio)
    setFim(novoFim)
    if (novoInicio && novoFim && novoFim.getTime() < novoInicio.getTime()) {
      toast.error(t('dateRange.endBeforeStart'))
      return
    }
    onChange({ dataInicio: novoInicio, dataFinal: novoFim })
  }

  const limpar = () => {
    setPreset('none')
    onPresetChange?.('none')
    onChange({ dataInicio: null, dataFinal: null })
    onClear?.()
  }

  const visiveis = presetsPeriodo.filter((p) => includeNone || p !== 'none')
  const curto = (d: Date | null) => (d ? format(d, 'dd/MM/yy') : '')
  const aoTeclarLista = (e: KeyboardEvent<HTMLDivElement>) => {
    navegarSetas(e, `[${marcaPresetPeriodo}]`, 'vertical')
  }

  return (
    <div className={juntarClasses('flex flex-wrap items-center gap-2', fullWidth && 'w-full')}>
      {label ? <span className="text-sm font-medium">{label}</span> : null}
      <div className="flex items-center">
        <Popover open={aberto} onOpenChange={setAberto}>
          <PopoverTrigger asChild>
            <Button variant="outline" className={juntarClasses(fullWidth && 'w-full justify-start')} data-filtro-periodo="">
              <CalendarDays />
              {preset ? t(`dateRange.${preset}`) : t('dateRange.period')}
            </Button>
          </PopoverTrigger>
          <PopoverContent className="w-72 p-1" onKeyDown={aoTeclarLista}>
            {visiveis.map((p) => {
              const r = p === 'none' || p === 'personalizado' ? null : doPreset(p)
              return (
                <button
                  key={p}
                  type="button"
                  {...{ [marcaPresetPeriodo]: p }}
                  className={juntarClasses('flex w-full items-center justify-between rounded-sm px-2 py-1.5 text-left text-sm hover:bg-accent focus:bg-accent focus:outline-none', p === preset && 'font-semibold')}
                  onClick={() => escolher(p)}
                >
                  <span>{t(`dateRange.${p}`)}</span>
                  {r ? <span className="text-xs text-muted-foreground">{curto(r.dataInicio)} - {curto(r.dataFinal)}</span> : null}
                </button>
              )
            })}
          </PopoverContent>
        </Popover>
        {preset !== 'none' ? (
          <Button variant="ghost" size="icon" className="size-8" aria-label={t('common.clear')} onClick={limpar}>
            <X />
          </Button>
        ) : null}
      </div>
      {preset === 'personalizado' ? (
        <div className="flex items-center gap-2">
          <CampoCalendario rotulo={t('dateRange.start')} valor={inicio} idioma={i18n.language} hoje={agora()} aoMudar={(d) => mudarCustom(d, fim)} />
          <span className="text-sm text-muted-foreground">{t('dateRange.until')}</span>
          <CampoCalendario rotulo={t('dateRange.end')} valor={fim} idioma={i18n.language} hoje={agora()} aoMudar={(d) => mudarCustom(inicio, d)} />
        </div>
      ) : null}
    </div>
  )
}
