// The back office's product pictures and company logos, as real image bytes: a small PNG
// drawn in a colour of the product's own, or a JPEG carrying the product in a comment, so
// every file differs and each checks as an image on the terminal.
import { crc32, deflateSync } from 'node:zlib'

// An 8×8 baseline JPEG (made with ImageMagick); a comment segment makes each copy unique.
const JPEG_BASE = Buffer.from(
  '/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAYEBQYFBAYGBQYHBwYIChAKCgkJChQODwwQFxQYGBcUFhYaHSUfGhsjHBYWICwgIyYnKSopGR8tMC0oMCUoKSj/2wBDAQcHBwoIChMKChMoGhYaKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCj/wAARCAAIAAgDASIAAhEBAxEB/8QAFQABAQAAAAAAAAAAAAAAAAAAAAb/xAAUEAEAAAAAAAAAAAAAAAAAAAAA/8QAFQEBAQAAAAAAAAAAAAAAAAAABgf/xAAUEQEAAAAAAAAAAAAAAAAAAAAA/9oADAMBAAIRAxEAPwCYAFFNf//Z',
  'base64',
)

export function jpeg(texto) {
  const comentario = Buffer.from(String(texto), 'utf8')
  const segmento = Buffer.alloc(4)
  segmento.writeUInt16BE(0xfffe, 0)
  segmento.writeUInt16BE(comentario.length + 2, 2)
  return Buffer.concat([JPEG_BASE.subarray(0, 2), segmento, comentario, JPEG_BASE.subarray(2)])
}

function bloco(tipo, dados) {
  const tamanho = Buffer.alloc(4)
  tamanho.writeUInt32BE(dados.length)
  const corpo = Buffer.concat([Buffer.from(tipo, 'ascii'), dados])
  const crc = Buffer.alloc(4)
  crc.writeUInt32BE(crc32(corpo) >>> 0)
  return Buffer.concat([tamanho, corpo, crc])
}

/** A `lado`×`lado` RGB PNG of one colour taken from `semente`. */
export function png(semente, lado = 16) {
  const n = Number(semente) || 0
  const cor = [(n * 67) & 0xff, (n * 131 + 40) & 0xff, (n * 29 + 90) & 0xff]
  const cabecalho = Buffer.alloc(13)
  cabecalho.writeUInt32BE(lado, 0)
  cabecalho.writeUInt32BE(lado, 4)
  cabecalho[8] = 8 // bits per channel
  cabecalho[9] = 2 // RGB
  const linha = Buffer.alloc(1 + lado * 3)
  for (let x = 0; x < lado; x++) linha.set(cor, 1 + x * 3)
  const pixels = Buffer.concat(Array.from({ length: lado }, () => linha))
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    bloco('IHDR', cabecalho),
    bloco('IDAT', deflateSync(pixels)),
    bloco('IEND', Buffer.alloc(0)),
  ])
}

/** One picture per product: even ids get a PNG, odd ids a JPEG. */
export function imagensDosProdutos(produtos) {
  return produtos.map((p) => ({
    produto_id: p.id,
    filename: `produto-${p.id}.${p.id % 2 === 0 ? 'png' : 'jpg'}`,
    sequencia: 1,
    img_ativa: true,
    arquivo_id: 100000 + Number(p.id),
  }))
}

/** The bytes of a picture by its file name. */
export function bytesDaImagem(entrada) {
  return String(entrada.filename).endsWith('.png') ? png(entrada.arquivo_id) : jpeg(`produto ${entrada.produto_id} arquivo ${entrada.arquivo_id}`)
}
