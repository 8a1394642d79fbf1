// A text area with the back office's help: dictation (recorded here, transcribed there),
// rewriting by instruction, copying, variables for message templates and an optional
// send button. Words inside braces are variables and the rewriting is told to keep them.
import { Braces, Copy, Loader2, Mic, Send, Sparkles, Square } from 'lucide-react'
import { useEffect, useRef, useState } from 'react'
import { useTraducao } from '../i18n'
import { logger } from '../logger'
import {
  Button,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuLabel,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
  Input,
  juntarClasses,
  toast,
} from '../ui'
import { assistenteService } from './servicos'

/** Instructions sent to the back office, in its own language. */
export const instrucoesDeMelhoria = {
  melhorar: 'melhorar meu texto',
  formal: 'tornar o texto mais formal',
  amigavel: 'tornar o texto mais amigável',
  curto: 'tornar o texto mais curto',
  persuasivo: 'tornar o texto mais persuasivo',
  corrigir: 'corrigir ortografia e gramática',
  emoji: 'adicionar emojis ao texto',
} as const
export type OpcaoMelhoria = keyof typeof instrucoesDeMelhoria

const AVISO_VARIAVEIS = '. IMPORTANTE: não alterar palavras entre chaves {} pois são variáveis dinâmicas, mantenha-as exatamente como estão.'

/** The `acao` sent with a rewriting: the instruction (or the default one) and the variables rule. */
export function acaoDeMelhoria(instrucao: string): string {
  return (instrucao.trim() || instrucoesDeMelhoria.melhorar) + AVISO_VARIAVEIS
}

export const gruposDeVariaveis = {
  cumprimentos: ['{saudacao}'],
  pessoa: ['{nome}', '{apelido}', '{fantasia}'],
  aReceber: ['{diasVencidos}', '{valorAReceber}', '{listaAVencer}'],
  cashback: ['{CashBackValor}', '{CashBackValidadeDias}', '{CashBackVencimento}', '{CashBackSaldo}', '{CashBackValidoApartir}'],
} as const

export interface CampoTextoAssistidoProps {
  value: string
  onChange: (v: string) => void
  placeholder?: string
  submitLabel?: string
  onSubmit?: (texto: string) => void | Promise<void>
  showSubmit?: boolean
  showImprove?: boolean
  showAudio?: boolean
  showVariables?: boolean
  extraVariableGroups?: ('aReceber' | 'cashback')[]
  rows?: number
  expandedRows?: number
  disabled?: boolean
  fill?: boolean
  autoFocus?: boolean
  /** Told true while the box records, transcribes, rewrites or sends, so a panel can hold its confirm button. */
  onBusyChange?: (ocupado: boolean) => void
}

/** The recording format the web view offers, webm first; null when it offers neither. */
export function formatoDeGravacao(): string | null {
  const MR = (globalThis as { MediaRecorder?: typeof MediaRecorder }).MediaRecorder
  for (const tipo of ['audio/webm', 'audio/mp4']) if (MR?.isTypeSupported?.(tipo)) return tipo
  return null
}

export function CampoTextoAssistido({
  value,
  onChange,
  placeholder,
  submitLabel,
  onSubmit,
  showSubmit = true,
  showImprove = true,
  showAudio = true,
  showVariables = false,
  extraVariableGroups = [],
  rows = 2,
  expandedRows = 5,
  disabled = false,
  fill = false,
  autoFocus = false,
  onBusyChange,
}: CampoTextoAssistidoProps) {
  const { t } = useTraducao()
  const area = useRef<HTMLTextAreaElement>(null)
  const [focado, setFocado] = useState(false)
  const [ocupado, setOcupado] = useState<null | 'melhorando' | 'transcrevendo' | 'enviando'>(null)
  const [gravando, setGravando] = useState(false)
  const [segundos, setSegundos] = useState(0)
  const [personalizada, setPersonalizada] = useState('')
  const gravador = useRef<MediaRecorder | null>(null)
  const relogio = useRef<ReturnType<typeof setInterval> | null>(null)
  const valorAtual = useRef(value)
  valorAtual.current = value

  useEffect(
    () => () => {
      if (relogio.current) clearInterval(relogio.current)
      gravador.current?.stream.getTracks().forEach((f) => f.stop())
    },
    [],
  )

  const aoMudarOcupado = useRef(onBusyChange)
  aoMudarOcupado.current = onBusyChange
  const estaOcupado = gravando || ocupado !== null
  useEffect(() => aoMudarOcupado.current?.(estaOcupado), [estaOcupado])

  const linhas = focado || value ? expandedRows : rows
  const dicaDoCampo =
    gravando ? t('assistido.gravando') : ocupado === 'transcrevendo' ? t('assistido.transcrevendo') : (placeholder ?? t('assistido.placeholder'))

  async function iniciarGravacao() {
    const md = (globalThis.navigator as Navigator | undefined)?.mediaDevices
    if (!md?.getUserMedia || typeof MediaRecorder === 'undefined') {
      toast.error(t('assistido.semAudio'))
      return
    }
    let fluxo: MediaStream
    try {
      fluxo = await md.getUserMedia({ audio: true })
    } catch {
      toast.error(t('assistido.semMicrofone'))
      return
    }
    const tipo = formatoDeGravacao()
    let r: MediaRecorder
    try {
      if (!tipo) throw new Error('sem formato de gravação')
      r = new MediaRecorder(fluxo, { mimeType: tipo, audioBitsPerSecond: 32000 })
    } catch {
      // the microphone is let go, or its light stays on with nothing recording
      fluxo.getTracks().forEach((f) => f.stop())
      toast.error(t('assistido.semAudio'))
      return
    }
    const partes: Blob[] = []
    r.ondataavailable = (e) => {
      if (e.data.size > 0) partes.push(e.data)
    }
    r.onstop = () => {
      fluxo.getTracks().forEach((f) => f.stop())
      void transcrever(new Blob(partes, { type: tipo }), tipo === 'audio/webm' ? 'gravacao.webm' : 'gravacao.mp4')
    }
    gravador.current = r
    r.start(1000)
    setSegundos(0)
    setGravando(true)
    relogio.current = setInterval(() => setSegundos((s) => s + 1), 1000)
  }

  function pararGravacao() {
    if (relogio.current) clearInterval(relogio.current)
    relogio.current = null
    setGravando(false)
    gravador.current?.stop()
    gravador.current = null
  }

  async function transcrever(audio: Blob, nome: string) {
    if (audio.size === 0) return
    setOcupado('transcrevendo')
    try {
      const texto = (await assistenteService.transcrever(audio, nome)).trim()
      if (!texto) toast.info(t('assistido.semTranscricao'))
      else onChange(valorAtual.current ? `${valorAtual.current} ${texto}` : texto)
    } catch (e) {
      void logger.general('texto-assistido/transcrever', e)
      toast.error(t('assistido.erroTranscricao'))
    } finally {
      setOcupado(null)
    }
  }

  async function melhorar(instrucao: string) {
    if (!value.trim() || ocupado) return
    setOcupado('melhorando')
    try {
      const texto = await assistenteService.reescrever(value, acaoDeMelhoria(instrucao))
      if (texto.trim()) {
        onChange(texto)
        toast.success(t('assistido.melhorado'))
      } else toast.info(t('assistido.semMelhoria'))
    } catch (e) {
      void logger.general('texto-assistido/melhorar', e)
      toast.error(t('assistido.erroMelhorar'))
    } finally {
      setOcupado(null)
    }
  }

  async function copiar() {
    try {
      await navigator.clipboard.writeText(value.trim())
      toast.success(t('assistido.copiado'))
    } catch (e) {
      void logger.general('texto-assistido/copiar', e)
    }
  }

  function inserir(variavel: string) {
    const el = area.current
    const ini = el?.selectionStart ?? value.length
    const fim = el?.selectionEnd ?? value.length
    onChange(value.slice(0, ini) + variavel + value.slice(fim))
    requestAnimationFrame(() => {
      el?.focus()
      el?.setSelectionRange(ini + variavel.length, ini + variavel.length)
    })
  }

  async function enviar() {
    const texto = value.trim()
    if (!texto || !onSubmit || ocupado) return
    setOcupado('enviando')
    try {
      await onSubmit(texto)
    } finally {
      setOcupado(null)
    }
  }

  const grupos = (['cumprimentos', 'pessoa', ...extraVariableGroups] as const).filter((g, i, a) => a.indexOf(g) === i)
  const bloqueado = disabled || ocupado !== null

  return (
    <div className={juntarClasses('grid gap-1', fill && 'h-full grid-rows-[1fr_auto]')}>
      <textarea
        ref={area}
        value={value}
        rows={linhas}
        autoFocus={autoFocus}
        data-foco-inicial={autoFocus ? '' : undefined}
        placeholder={dicaDoCampo}
        disabled={disabled || gravando || ocupado === 'transcrevendo'}
        onChange={(e) => onChange(e.target.value)}
        onFocus={() => setFocado(true)}
        onBlur={() => setFocado(false)}
        spellCheck={false}
        className="w-full resize-none rounded-md border border-input bg-field px-3 py-2 text-sm placeholder:text-muted-foreground focus-visible:outline-none focus-visible:ring-1 focus-visible:ring-ring disabled:opacity-60"
        data-testid="texto-assistido"
      />
      <div className="flex flex-wrap items-center gap-1">
        {showAudio &&
          (gravando ? (
            <Button type="button" size="sm" variant="destructive" onClick={pararGravacao} title={t('assistido.parar')}>
              <Square /> {Math.floor(segundos / 60)}:{String(segundos % 60).padStart(2, '0')}
            </Button>
          ) : (
            <Button type="button" size="sm" variant="ghost" onClick={() => void iniciarGravacao()} disabled={bloqueado} title={t('assistido.gravar')}>
              {ocupado === 'transcrevendo' ? <Loader2 className="animate-spin" /> : <Mic />}
            </Button>
          ))}
        {showImprove && value.trim() !== '' && (
          <DropdownMenu>
            <DropdownMenuTrigger asChild>
              <Button type="button" size="sm" variant="ghost" disabled={bloqueado} title={t('assistido.melhorarIa')}>
                {ocupado === 'melhorando' ? <Loader2 className="animate-spin" /> : <Sparkles />}
                <span className="text-xs">{t('assistido.melhorarIa')}</span>
              </Button>
            </DropdownMenuTrigger>
            <DropdownMenuContent align="start" className="w-64">
              {(Object.keys(instrucoesDeMelhoria) as OpcaoMelhoria[]).map((k) => (
                <DropdownMenuItem key={k} onSelect={() => void melhorar(instrucoesDeMelhoria[k])}>
                  {t(`assistido.${k}`)}
                </DropdownMenuItem>
              ))}
              <DropdownMenuSeparator />
              <DropdownMenuLabel className="text-xs">{t('assistido.personalizado')}</DropdownMenuLabel>
              <div className="flex gap-1 p-1" onKeyDown={(e) => e.stopPropagation()}>
                <Input value={personalizada} onChange={(e) => setPersonalizada(e.target.value)} className="h-8" />
                <Button size="sm" onClick={() => void melhorar(personalizada)}>
                  {t('assistido.aplicar')}
                </Button>
              </div>
            </DropdownMenuContent>
          </DropdownMenu>
        )}
        <Button type="button" size="sm" variant="ghost" onClick={() => void copiar()} disabled={!value.trim()} title={t('assistido.copiar')}>
          <Copy />
        </Button>
        {showVariables && (
          <DropdownMenu>
            <DropdownMenuTrigger asChild>
              <Button type="button" size="sm" variant="ghost" disabled={bloqueado} title={t('assistido.variavel')}>
                <Braces />
              </Button>
            </DropdownMenuTrigger>
            <DropdownMenuContent align="start">
              {grupos.map((g) => (
                <div key={g}>
                  <DropdownMenuLabel className="text-xs">{t(`assistido.${g}`)}</DropdownMenuLabel>
                  {gruposDeVariaveis[g].map((v) => (
                    <DropdownMenuItem key={v} onSelect={() => inserir(v)}>
                      {v}
                    </DropdownMenuItem>
                  ))}
                </div>
              ))}
            </DropdownMenuContent>
          </DropdownMenu>
        )}
        {showSubmit && onSubmit && (
          <Button type="button" size="sm" className="ml-auto" onClick={() => void enviar()} disabled={bloqueado || !value.trim()}>
            {ocupado === 'enviando' ? <Loader2 className="animate-spin" /> : <Send />}
            {submitLabel ?? t('assistido.enviar')}
          </Button>
        )}
      </div>
    </div>
  )
}
