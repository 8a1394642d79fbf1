// One editable cell of the counter grid. In selection mode the text is selected and the
// caret hidden; typing a digit or F2 starts editing. A value is sent once however often
// the cell is left or confirmed, and a burst of keys ending in Enter is a scan, not a
// quantity.
import { forwardRef, useEffect, useImperativeHandle, useRef, useState, type KeyboardEvent } from 'react'
import { juntarClasses } from '../../shell/ui/juntarClasses'
import { TemposDeTeclas } from '../checkout/pareceLeitor'
import { comparar } from '../contas'
import { acaoDaTecla } from './regrasDaGrade'

export type Movimento = 'proxima' | 'cima' | 'baixo'

export interface PropsCelulaEditavel {
  /** The stored value as the cell shows it. */
  exibido: string
  /** The stored value as editing starts from it. */
  paraEditar: string
  aceitaZero?: boolean
  /** Sends the typed text; false is a refusal (the cell keeps the focus). */
  aoSalvar(texto: string): Promise<boolean>
  aoFocar(): void
  aoMover(m: Movimento): void
  aoRemover(): void
  aoLinhaNova(): void
  aoBipar(texto: string): void
  rotulo: string
  testid?: string
  vermelho?: boolean
}

export interface ControleDaCelula {
  focar(): void
  sairDaEdicao(): void
}

/** The typed text as a decimal ("9,50" → "9.50"), or null when it is none. */
export function lerDigitado(texto: string): string | null {
  const s = texto.trim()
  const t = s.includes(',') ? s.replace(/\./g, '').replace(',', '.') : s
  return /^-?\d+(\.\d+)?$/.test(t) ? t : null
}

export const CelulaEditavel = forwardRef<ControleDaCelula, PropsCelulaEditavel>(function CelulaEditavel(p, ref) {
  const [editando, setEditando] = useState(false)
  const [texto, setTexto] = useState(p.exibido)
  const input = useRef<HTMLInputElement>(null)
  const tempos = useRef(new TemposDeTeclas())
  const enviando = useRef<{ texto: string; promessa: Promise<boolean> } | null>(null)
  const digitado = useRef('')

  useEffect(() => {
    if (!editando) setTexto(p.exibido)
  }, [p.exibido, editando])

  // The text is selected on the next frame (after the focus has settled). On a busy
  // terminal that frame can come after the operator typed the first digits or moved on to
  // another cell: it must neither select what was typed (the next key would replace it)
  // nor take the focus back, which select() does.
  const emEdicao = useRef(false)
  const quadro = useRef(0)
  const selecionar = () => {
    cancelAnimationFrame(quadro.current)
    quadro.current = requestAnimationFrame(() => {
      const el = input.current
      if (el && !emEdicao.current && document.activeElement === el) el.select()
    })
  }

  useImperativeHandle(ref, () => ({
    focar() {
      input.current?.focus()
      selecionar()
    },
    sairDaEdicao() {
      emEdicao.current = false
      setEditando(false)
      setTexto(p.exibido)
    },
  }))

  const restaurar = () => {
    emEdicao.current = false
    setEditando(false)
    setTexto(p.exibido)
  }

  /** True when the cell may be left: unchanged, restored, or accepted. */
  const salvar = async (): Promise<boolean> => {
    if (!editando) return true
    const valor = lerDigitado(texto)
    if (texto.trim() === p.paraEditar.trim() || texto.trim() === p.exibido.trim()) {
      restaurar()
      return true
    }
    if (valor === null || comparar(valor, '0') < 0 || (!p.aceitaZero && comparar(valor, '0') === 0)) {
      restaurar()
      return true
    }
    if (!enviando.current || enviando.current.texto !== valor) enviando.current = { texto: valor, promessa: p.aoSalvar(valor) }
    const atual = enviando.current
    const ok = await atual.promessa
    if (enviando.current === atual) enviando.current = null
    restaurar()
    if (!ok) selecionar()
    return ok
  }

  const comecarEdicao = (inicial: string | null) => {
    tempos.current.reiniciar()
    digitado.current = ''
    emEdicao.current = true
    cancelAnimationFrame(quadro.current)
    setEditando(true)
    if (inicial !== null) setTexto(inicial)
  }

  const aoTeclar = async (e: KeyboardEvent<HTMLInputElement>) => {
    const modo = editando ? 'edicao' : 'selecao'
    const acao = acaoDaTecla(modo, e.nativeEvent)
    if (acao === 'remover') {
      e.preventDefault()
      return p.aoRemover()
    }
    if (acao === 'linhaNova') {
      e.preventDefault()
      e.stopPropagation()
      return p.aoLinhaNova()
    }
    if (acao === 'cancelarEdicao') {
      e.preventDefault()
      e.stopPropagation()
      restaurar()
      return selecionar()
    }
    if (acao === 'editar') {
      e.preventDefault()
      if (e.key === 'F2') {
        comecarEdicao(null)
        requestAnimationFrame(() => {
          const el = input.current
          if (el) el.setSelectionRange(el.value.length, el.value.length)
        })
      } else {
        comecarEdicao(e.key)
        tempos.current.anotar(e.nativeEvent)
        digitado.current = e.key
      }
      return
    }
    if (!editando && ['ArrowLeft', 'ArrowRight', 'Home', 'End'].includes(e.key)) return e.preventDefault()
    if (e.key === 'Enter') {
      e.preventDefault()
      if (editando && tempos.current.pareceLeitor()) {
        const lido = digitado.current
        restaurar()
        return p.aoBipar(lido)
      }
      if (await salvar()) p.aoMover('proxima')
      return
    }
    if (e.key === 'ArrowUp' || e.key === 'ArrowDown') {
      e.preventDefault()
      if (await salvar()) p.aoMover(e.key === 'ArrowUp' ? 'cima' : 'baixo')
      return
    }
    if (editando && e.key.length === 1 && !e.ctrlKey && !e.altKey && !e.metaKey) {
      tempos.current.anotar(e.nativeEvent)
      digitado.current += e.key
    }
    if (!editando && e.key.length === 1 && !e.ctrlKey && !e.metaKey) e.preventDefault()
  }

  return (
    <input
      ref={input}
      value={editando ? texto : p.exibido}
      aria-label={p.rotulo}
      data-testid={p.testid}
      data-editando={editando}
      inputMode="decimal"
      className={juntarClasses(
        'h-8 w-full rounded border border-transparent bg-transparent px-1.5 text-right tabular-nums outline-none focus:border-primary focus:bg-background',
        !editando && 'caret-transparent selection:bg-primary/25',
        p.vermelho && 'text-destructive',
      )}
      onFocus={() => {
        p.aoFocar()
        if (!editando) selecionar()
      }}
      onMouseDown={() => {
        if (!editando) comecarEdicao(null)
      }}
      onChange={(e) => editando && setTexto(e.target.value)}
      onKeyDown={(e) => void aoTeclar(e)}
      onBlur={() => void salvar()}
    />
  )
})
