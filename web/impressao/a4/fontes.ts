// The A4 document's fonts, part of the application's assets as the font files themselves
// (a base64 text in a script would ship a third more and be decoded again), fetched only
// for the first A4 document, then kept until the application closes.

import urlNegrito from '/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf?url'
import urlRegular from '/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf?url'
import type { FontesPdf } from './davA4'

async function baixar(url: string): Promise<Uint8Array> {
  const resposta = await fetch(url)
  if (!resposta.ok) throw new Error(`Fonte ${url}: ${resposta.status}`)
  return new Uint8Array(await resposta.arrayBuffer())
}

let fontes: Promise<FontesPdf> | null = null

export function fontesRoboto(): Promise<FontesPdf> {
  fontes ??= Promise.all([baixar(urlRegular), baixar(urlNegrito)]).then(([regular, negrito]) => ({ regular, negrito }))
  // A failed load is not kept: the next document tries again.
  fontes.catch(() => {
    fontes = null
  })
  return fontes
}
