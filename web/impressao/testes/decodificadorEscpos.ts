// Test-only reader of a whole print job: frames the bytes into the commands of one
// dialect, text runs and line feeds, the way the printer itself would read them. Any
// byte it cannot place (an unknown command, a command cut short, a stray control byte,
// a length that does not match its payload) is reported, so a job that would derail a
// real printer fails the test that decodes it.

import type { NomeDialeto } from '../dialetos'
import { caractereDoByte, type PaginaCodigo } from '../mapaCaracteres'

export type Elemento =
  | { tipo: 'texto'; texto: string }
  | { tipo: 'LF' }
  | { tipo: 'comando'; nome: string; args: number[]; dados?: number[] }

export interface LinhaImpressa {
  texto: string
  negrito: boolean
  duplo: boolean
}

export interface Decodificacao {
  elementos: Elemento[]
  erros: string[]
  /** The text lines as printed, with the bold and double-size state they were printed in. */
  linhas: LinhaImpressa[]
}

type Leitor = (b: ArrayLike<number>, i: number) => { nome: string; fim: number; args: number[]; dados?: number[] } | string

const ESC = 27
const GS = 29

// A fixed-size command: name and total length (prefix included).
function fixo(nome: string, tamanho: number, prefixo: number): Leitor {
  return (b, i) => {
    if (i + tamanho > b.length) return `${nome} truncado na posição ${i}`
    return { nome, fim: i + tamanho, args: Array.from({ length: tamanho - prefixo }, (_, k) => b[i + prefixo + k]) }
  }
}

function code128Comprimento(exigePrefixoB: boolean): Leitor {
  return (b, i) => {
    if (i + 4 > b.length) return `GS k truncado na posição ${i}`
    const m = b[i + 2]
    if (m !== 73) return `GS k com sistema ${m} desconhecido na posição ${i}`
    const n = b[i + 3]
    if (i + 4 + n > b.length) return `CODE128 declara ${n} bytes e só há ${b.length - i - 4} na posição ${i}`
    const dados = Array.from({ length: n }, (_, k) => b[i + 4 + k])
    if (exigePrefixoB && (dados[0] !== 123 || dados[1] !== 66)) return `CODE128 sem "{B" na posição ${i}`
    for (const d of exigePrefixoB ? dados.slice(2) : dados) {
      if (d < 32 || d > 126) return `CODE128 com byte ${d} fora do conjunto B na posição ${i}`
    }
    return { nome: 'code128', fim: i + 4 + n, args: [n], dados }
  }
}

function gsK(exigePrefixoB: boolean, qrBematech: boolean): Leitor {
  const code128 = code128Comprimento(exigePrefixoB)
  return (b, i) => {
    if (qrBematech && b[i + 2] === 81) {
      if (i + 9 > b.length) return `QR truncado na posição ${i}`
      const n = b[i + 7] + 256 * b[i + 8]
      if (i + 9 + n > b.length) return `QR declara ${n} bytes e só há ${b.length - i - 9} na posição ${i}`
      return {
        nome: 'qr',
        fim: i + 9 + n,
        args: [b[i + 3], b[i + 4], b[i + 5], b[i + 6]],
        dados: Array.from({ length: n }, (_, k) => b[i + 9 + k]),
      }
    }
    return code128(b, i)
  }
}

const gsParenteseK: Leitor = (b, i) => {
  if (i + 5 > b.length) return `GS ( k truncado na posição ${i}`
  const n = b[i + 3] + 256 * b[i + 4]
  if (n < 3) return `GS ( k declara só ${n} bytes na posição ${i}`
  if (i + 5 + n > b.length) return `GS ( k declara ${n} bytes e só há ${b.length - i - 5} na posição ${i}`
  const corpo = Array.from({ length: n }, (_, k) => b[i + 5 + k])
  if (corpo[0] !== 49) return `GS ( k de outra função (${corpo[0]}) na posição ${i}`
  const fn = corpo[1]
  const esperado: Record<number, number | null> = { 65: 4, 67: 3, 69: 3, 80: null, 81: 3 }
  if (!(fn in esperado)) return `GS ( k função ${fn} desconhecida na posição ${i}`
  if (esperado[fn] !== null && esperado[fn] !== n) return `GS ( k função ${fn} com ${n} bytes na posição ${i}`
  return fn === 80
    ? { nome: 'qr:guardar', fim: i + 5 + n, args: [corpo[2]], dados: corpo.slice(3) }
    : { nome: 'qr:' + fn, fim: i + 5 + n, args: corpo.slice(2) }
}

const raster: Leitor = (b, i) => {
  if (i + 8 > b.length) return `GS v 0 truncado na posição ${i}`
  if (b[i + 2] !== 48) return `GS v com função ${b[i + 2]} desconhecida na posição ${i}`
  const x = b[i + 4] + 256 * b[i + 5]
  const y = b[i + 6] + 256 * b[i + 7]
  if (i + 8 + x * y > b.length) return `GS v 0 declara ${x}×${y} bytes e só há ${b.length - i - 8} na posição ${i}`
  return { nome: 'raster', fim: i + 8 + x * y, args: [b[i + 3], x, y], dados: Array.from({ length: x * y }, (_, k) => b[i + 8 + k]) }
}

const barrasDaruma: Leitor = (b, i) => {
  if (i + 6 > b.length) return `ESC b truncado na posição ${i}`
  const cabeca = [b[i + 2], b[i + 3], b[i + 4], b[i + 5]]
  if (cabeca.join() !== '5,2,80,1') return `ESC b com parâmetros ${cabeca.join(' ')} na posição ${i}`
  let fim = i + 6
  while (fim < b.length && b[fim] !== 0) {
    if (b[fim] < 32 || b[fim] > 126) return `ESC b com byte ${b[fim]} fora do conjunto B na posição ${i}`
    fim++
  }
  if (fim >= b.length) return `ESC b sem o zero final na posição ${i}`
  return { nome: 'code128', fim: fim + 1, args: cabeca, dados: Array.from({ length: fim - i - 6 }, (_, k) => b[i + 6 + k]) }
}

// Command tables by prefix (ESC x or GS x).
function tabela(dialeto: NomeDialeto): Map<string, Leitor> {
  const t = new Map<string, Leitor>()
  const esc = (c: string, l: Leitor) => t.set(`${ESC},${c.charCodeAt(0)}`, l)
  const gs = (c: string, l: Leitor) => t.set(`${GS},${c.charCodeAt(0)}`, l)
  esc('@', fixo('inicializar', 2, 2))
  esc('t', fixo('pagina', 3, 2))
  gs('v', raster)
  if (dialeto === 'epson') {
    esc('E', fixo('negrito', 3, 2))
    gs('!', fixo('duplo', 3, 2))
    esc('a', fixo('alinhar', 3, 2))
    gs('V', fixo('cortar', 3, 2))
    esc('p', fixo('gaveta', 5, 2))
    gs('k', gsK(true, false))
    gs('(', gsParenteseK)
  } else {
    esc('E', fixo('negritoLiga', 2, 2))
    esc('F', fixo('negritoDesliga', 2, 2))
    esc('m', fixo('cortar', 2, 2))
  }
  if (dialeto === 'bematech' || dialeto === 'elgin') {
    esc('W', fixo('larguraDupla', 3, 2))
    esc('d', fixo('alturaDupla', 3, 2))
    esc('a', fixo('alinhar', 3, 2))
    esc('v', fixo('gaveta', dialeto === 'elgin' ? 4 : 3, 2))
    gs('k', gsK(false, true))
  }
  if (dialeto === 'daruma') {
    esc('w', fixo('duplo', 3, 2))
    esc('j', fixo('alinhar', 3, 2))
    esc('p', fixo('gaveta', 2, 2))
    esc('b', barrasDaruma)
    gs('(', gsParenteseK)
  }
  if (dialeto !== 'daruma') {
    gs('H', fixo('barrasTexto', 3, 2))
    gs('h', fixo('barrasAltura', 3, 2))
    gs('w', fixo('barrasModulo', 3, 2))
  }
  return t
}

/** Frames a whole job; `pagina` is the table its text bytes are read with. */
export function decodificarEscPos(
  bytes: ArrayLike<number>,
  dialeto: NomeDialeto,
  pagina: PaginaCodigo = 'CP850',
): Decodificacao {
  const comandos = tabela(dialeto)
  const elementos: Elemento[] = []
  const erros: string[] = []
  const linhas: LinhaImpressa[] = []
  let negrito = false
  let duplo = false
  let linha = ''
  let i = 0
  while (i < bytes.length) {
    const b = bytes[i]
    if (b === 10) {
      elementos.push({ tipo: 'LF' })
      linhas.push({ texto: linha, negrito, duplo })
      linha = ''
      i++
      continue
    }
    if (b === ESC || b === GS) {
      if (i + 1 >= bytes.length) {
        erros.push(`prefixo ${b} sem comando no fim`)
        break
      }
      const leitor = comandos.get(`${b},${bytes[i + 1]}`)
      if (!leitor) {
        erros.push(`comando desconhecido ${b} ${bytes[i + 1]} na posição ${i}`)
        i += 2
        continue
      }
      const r = leitor(bytes, i)
      if (typeof r === 'string') {
        erros.push(r)
        break
      }
      elementos.push({ tipo: 'comando', nome: r.nome, args: r.args, ...(r.dados ? { dados: r.dados } : {}) })
      if (r.nome === 'negrito') negrito = r.args[0] === 1
      if (r.nome === 'negritoLiga') negrito = true
      if (r.nome === 'negritoDesliga') negrito = false
      if (r.nome === 'duplo' || r.nome === 'larguraDupla') duplo = r.args[0] === 1
      i = r.fim
      continue
    }
    if (b < 32) {
      erros.push(`byte de controle ${b} solto na posição ${i}`)
      i++
      continue
    }
    let texto = ''
    while (i < bytes.length && bytes[i] >= 32) {
      const c = caractereDoByte(bytes[i], pagina)
      if (c === undefined || bytes[i] === 127) erros.push(`byte ${bytes[i]} sem caractere na posição ${i}`)
      texto += c ?? '\uFFFD'
      i++
    }
    elementos.push({ tipo: 'texto', texto })
    linha += texto
  }
  if (linha !== '') linhas.push({ texto: linha, negrito, duplo })
  return { elementos, erros, linhas }
}

/** "1b 40 1b74 02" → bytes (blanks ignored). */
export function deHex(hex: string): number[] {
  const limpo = hex.replace(/\s+/g, '')
  if (limpo.length % 2 !== 0 || /[^0-9a-f]/i.test(limpo)) throw new Error('hex inválido: ' + hex)
  return Array.from({ length: limpo.length / 2 }, (_, k) => parseInt(limpo.slice(2 * k, 2 * k + 2), 16))
}

export function paraHex(bytes: ArrayLike<number>): string {
  return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join(' ')
}
