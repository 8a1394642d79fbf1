#!/usr/bin/env node
// Draws the 4×3 flag of every two-letter code of flag-icons into one lossless WebP sheet, at
// twice the size the screens show a flag (18 px wide), and writes the codes in the sheet's
// order beside it. The sheet is a file of the package, fetched when the first flag shows;
// 255 SVG files would ship four times as much. Run it again when flag-icons changes:
//   node cadastros/pessoas/campos/bandeiras/gerar.mjs   (from web/, needs /usr/bin/chromium)
import { readFileSync, readdirSync, writeFileSync } from 'node:fs'
import { dirname, join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { chromium } from 'playwright-core'

const aqui = dirname(fileURLToPath(import.meta.url))
const pasta = join(aqui, '../../../../node_modules/flag-icons/flags/4x3')
const LARGURA = 36
const ALTURA = 27
const COLUNAS = 16

const codigos = readdirSync(pasta)
  .filter((n) => /^[a-wyz][a-z]\.svg$/.test(n))
  .map((n) => n.slice(0, 2))
  .sort()
const desenhos = codigos.map((c) => 'data:image/svg+xml;base64,' + readFileSync(join(pasta, c + '.svg')).toString('base64'))

const navegador = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] })
try {
  const pagina = await navegador.newPage()
  const bytes = await pagina.evaluate(
    async ({ desenhos, LARGURA, ALTURA, COLUNAS }) => {
      const tela = document.createElement('canvas')
      tela.width = COLUNAS * LARGURA
      tela.height = Math.ceil(desenhos.length / COLUNAS) * ALTURA
      const g = tela.getContext('2d')
      for (let i = 0; i < desenhos.length; i++) {
        const imagem = new Image()
        imagem.src = desenhos[i]
        await imagem.decode()
        g.drawImage(imagem, (i % COLUNAS) * LARGURA, Math.floor(i / COLUNAS) * ALTURA, LARGURA, ALTURA)
      }
      // quality 1 is the lossless encoder
      const blob = await new Promise((r) => tela.toBlob(r, 'image/webp', 1))
      return Array.from(new Uint8Array(await blob.arrayBuffer()))
    },
    { desenhos, LARGURA, ALTURA, COLUNAS },
  )
  writeFileSync(join(aqui, 'bandeiras.webp'), Buffer.from(bytes))
  writeFileSync(join(aqui, 'bandeiras.json'), JSON.stringify({ largura: LARGURA, altura: ALTURA, colunas: COLUNAS, codigos }) + '\n')
  console.log(`${codigos.length} bandeiras, ${bytes.length} bytes`)
} finally {
  await navegador.close()
}
