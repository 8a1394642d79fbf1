// The company logo as the A4 document embeds it: PNG or JPEG as they are, anything else
// the web view can decode converted to PNG; a logo that cannot be used is left out.

import { logger } from '../../shell/logger'
import { textoDoErro } from '../../dados/sql'

export interface LogoPdf {
  bytes: Uint8Array
  tipo: 'png' | 'jpg'
}

async function paraPng(bytes: Uint8Array): Promise<Uint8Array> {
  const imagem = await createImageBitmap(new Blob([bytes as BlobPart]))
  const tela = document.createElement('canvas')
  tela.width = imagem.width
  tela.height = imagem.height
  tela.getContext('2d')?.drawImage(imagem, 0, 0)
  const png = await new Promise<Blob | null>((ok) => tela.toBlob(ok, 'image/png'))
  if (!png) throw new Error('o canvas não gerou o PNG')
  return new Uint8Array(await png.arrayBuffer())
}

export async function logoParaPdf(logo: { bytes: Uint8Array; tipo: 'png' | 'jpg' | null } | null | undefined): Promise<LogoPdf | null> {
  if (!logo || logo.bytes.length === 0) return null
  if (logo.tipo === 'png' || logo.tipo === 'jpg') return { bytes: logo.bytes, tipo: logo.tipo }
  try {
    return { bytes: await paraPng(logo.bytes), tipo: 'png' }
  } catch (e) {
    void logger.general('logo.converter', textoDoErro(e))
    return null
  }
}
