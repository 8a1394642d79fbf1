// The web application's diagnostic log: three channels, one line per event, each handed
// to the host's append_log (one file per channel in a folder per day under logs/).
// Logging never throws and never waits for anything but its own write.
import { dentroDoApp, invocar } from './host'
import { versaoApp } from './versao'

export type CanalDeLog = 'boot' | 'general' | 'request'

/** The file (append_log's `name`) of each channel. */
export const arquivoDoCanal: Record<CanalDeLog, string> = {
  boot: 'inicializacao',
  general: 'geral',
  request: 'requisicao',
}

const dois = (n: number) => String(n).padStart(2, '0')

/** Local calendar date of the moment, as year-month-day. */
export function dataDoLog(momento: Date): string {
  return `${String(momento.getFullYear()).padStart(4, '0')}-${dois(momento.getMonth() + 1)}-${dois(momento.getDate())}`
}

/** A log line: local date and time, then version, context and message, each after " | ". */
export function linhaDeLog(momento: Date, contexto: string, mensagem: string): string {
  const hora = `${dois(momento.getHours())}:${dois(momento.getMinutes())}:${dois(momento.getSeconds())}`
  return `${dataDoLog(momento)} ${hora} | ${versaoApp} | ${contexto} | ${mensagem}`
}

/**
 * The message text of a logged value: an error's message alone; a text as it is, except
 * that its library lines (after the first line) are dropped and counted; anything else
 * as JSON, or as plain text when it has none.
 */
export function textoDoLog(valor: unknown): string {
  try {
    if (valor instanceof Error) return String(valor.message)
    if (typeof valor === 'string') return semLinhasDeBiblioteca(valor)
    try {
      const json = JSON.stringify(valor)
      if (json !== undefined) return json
    } catch {
      // cyclic or not serialisable: its plain text below
    }
    return String(valor)
  } catch {
    // Even the plain text conversion can throw (an object without a prototype).
    return Object.prototype.toString.call(valor)
  }
}

function semLinhasDeBiblioteca(texto: string): string {
  const linhas = texto.split('\n')
  if (linhas.length < 2) return texto
  const mantidas = [linhas[0], ...linhas.slice(1).filter((l) => !l.includes('node_modules'))]
  const omitidas = linhas.length - mantidas.length
  if (omitidas === 0) return texto
  return `${mantidas.join('\n')}\n  (+${omitidas} linhas de biblioteca omitidas)`
}

async function escrever(canal: CanalDeLog, contexto: string, valor: unknown): Promise<void> {
  const nome = arquivoDoCanal[canal]
  let linha = ''
  try {
    // The moment is taken once, before anything waits: a line built at 23:59:59 goes to
    // that day's folder however late it is written.
    const momento = new Date()
    linha = linhaDeLog(momento, String(contexto), textoDoLog(valor))
    if (!dentroDoApp()) {
      console.error(`[${nome}] ${linha}`)
      return
    }
    await invocar('append_log', { date: dataDoLog(momento), name: nome, line: linha })
  } catch (erro) {
    try {
      console.error('Falha ao gravar log:', erro, linha)
    } catch {
      // nowhere left to report it
    }
  }
}

export const logger = {
  boot: (contexto: string, valor: unknown): Promise<void> => escrever('boot', contexto, valor),
  general: (contexto: string, valor: unknown): Promise<void> => escrever('general', contexto, valor),
  request: (contexto: string, valor: unknown): Promise<void> => escrever('request', contexto, valor),
}

/** Opens the log folder in the file manager; outside the desktop program it does nothing. */
export async function abrirPastaLogs(): Promise<void> {
  if (!dentroDoApp()) return
  await invocar('abrir_pasta_logs')
}
