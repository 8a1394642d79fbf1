// The program version as the terminal shows and reports it. The build version comes
// from web/package.json, its one source on this side.
import { version as versaoDoBuild } from '../package.json'

/**
 * Display form of a build version: "1.26.818-beta.1" → "v1.26.08.18-beta.1". The patch
 * number is split into its hundreds and its last two digits, each with at least two
 * digits; major and minor are written as given; a missing part counts as "0".
 */
export function versaoDeExibicao(build: string): string {
  const traco = build.indexOf('-')
  const nucleo = traco < 0 ? build : build.slice(0, traco)
  const preLancamento = traco < 0 ? undefined : build.slice(traco + 1)
  const partes = nucleo.split('.')
  const maior = partes[0] || '0'
  const menor = partes[1] || '0'
  const lido = Number(partes[2] || '0')
  const patch = Number.isFinite(lido) ? Math.trunc(lido) : 0
  const dois = (n: number) => String(n).padStart(2, '0')
  const texto = `v${maior}.${menor}.${dois(Math.floor(patch / 100))}.${dois(patch % 100)}`
  return preLancamento === undefined ? texto : `${texto}-${preLancamento}`
}

/** Shown on the home footer, written in every log line and in every saved sale. */
export const versaoApp: string = versaoDeExibicao(versaoDoBuild)
