// The A4 document's fonts, part of the application's assets and fetched only for the
// first A4 document, then kept until the application closes.

import type { FontesPdf } from './davA4'

function deDataUrl(url: string): Uint8Array {
  const binario = atob(url.slice(url.indexOf(',') + 1))
  const bytes = new Uint8Array(binario.length)
  for (let i = 0; i < binario.length; i++) bytes[i] = binario.charCodeAt(i)
  return bytes
}

let fontes: Promise<FontesPdf> | null = null

export function fontesRoboto(): Promise<FontesPdf> {
  fontes ??= Promise.all([import('./robotoRegular'), import('./robotoNegrito')]).then(([r, n]) => ({
    regular: deDataUrl(r.default),
    negrito: deDataUrl(n.default),
  }))
  // A failed load is not kept: the next document tries again.
  fontes.catch(() => {
    fontes = null
  })
  return fontes
}
