// Dictation through the web view's own speech recognition, where it has one.

export interface TrechoDitado {
  texto: string
  final: boolean
}

/**
 * What the box shows while listening: the text it held when dictation began (trailing
 * blanks dropped), a space, every finished phrase followed by a space and the phrase
 * still being heard, the whole trimmed. The recogniser hands over the whole session on
 * every result, so the text is rebuilt from it each time and no phrase is added twice.
 */
export function textoDitado(base: string, trechos: TrechoDitado[]): string {
  const finais = trechos.filter((t) => t.final).map((t) => t.texto.trim() + ' ').join('')
  const provisorio = trechos.filter((t) => !t.final).map((t) => t.texto.trim()).join(' ')
  const ditado = (finais + provisorio).trim()
  const inicio = base.replace(/\s+$/, '')
  return (inicio ? `${inicio} ${ditado}` : ditado).trim()
}

interface ResultadoFala {
  readonly isFinal: boolean
  readonly length: number
  [i: number]: { transcript: string }
}
export interface EventoFala {
  results: { readonly length: number; [i: number]: ResultadoFala }
}
export interface Reconhecedor {
  lang: string
  continuous: boolean
  interimResults: boolean
  onresult: ((e: EventoFala) => void) | null
  onerror: ((e: unknown) => void) | null
  onend: (() => void) | null
  start(): void
  stop(): void
}

/** The recogniser class of the web view, or null where it has none. */
export function classeDeReconhecimento(): (new () => Reconhecedor) | null {
  const w = globalThis as { SpeechRecognition?: new () => Reconhecedor; webkitSpeechRecognition?: new () => Reconhecedor }
  return w.SpeechRecognition ?? w.webkitSpeechRecognition ?? null
}

export function trechosDoEvento(e: EventoFala): TrechoDitado[] {
  const saida: TrechoDitado[] = []
  for (let i = 0; i < e.results.length; i++) {
    const r = e.results[i]
    saida.push({ texto: r[0]?.transcript ?? '', final: r.isFinal })
  }
  return saida
}
