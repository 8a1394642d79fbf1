// The sale-document print dialog, its A4 preview in the web view's PDF viewer, the print-format
// menu and the settings screen, in Chromium.
import { deepStrictEqual as igual, strictEqual as mesmo, ok as verdade } from 'node:assert/strict'
import { execFileSync } from 'node:child_process'
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { ateIgual, espera } from '../espera.mjs'
import { comHost } from '../hostDeTeste.mjs'

const dialogo = (pagina) => pagina.locator('[data-dialogo=impressao-dav]')
const modo = (pagina) => pagina.locator('[data-modo-folha]').getAttribute('data-modo-folha')
const formatoMarcado = (pagina) => pagina.locator('[data-formato-dav][data-state=checked]').getAttribute('data-formato-dav')
const contar = async (eventos, nome) => (await eventos()).filter((e) => e === nome || (Array.isArray(e) && e[0] === nome)).length
const pasta = process.env.CAPTURAS ?? '/tmp/capturas-impressao'

async function captura(pagina, nome) {
  mkdirSync(pasta, { recursive: true })
  for (const [w, h] of [[1280, 800], [1920, 1080]]) {
    await pagina.setViewportSize({ width: w, height: h })
    await espera(300)
    await pagina.screenshot({ path: `${pasta}/${nome}-${w}x${h}.png` })
  }
}

// The pictures a PDF draws (`pdfimages -list`, alpha masks left out), whether one point of
// its first page rendered at 72 dpi (x, y in points from the top left) is red, how many
// of that page's points are, and the left end of the store name.
function lerPdf(arquivo, x, y) {
  const imagens = execFileSync('pdfimages', ['-list', arquivo])
    .toString()
    .split('\n')
    .slice(2)
    .map((l) => l.trim().split(/\s+/))
    .filter((c) => c[2] === 'image')
    .map((c) => `${c[3]}x${c[4]} ${c[8]}`)
  const ppm = execFileSync('pdftoppm', ['-r', '72', '-f', '1', '-l', '1', arquivo], { maxBuffer: 8 << 20 })
  const cabeca = /^P6\s+(\d+)\s+\d+\s+255\s/.exec(ppm.toString('latin1', 0, 32))
  const i = cabeca[0].length + (Math.round(y) * Number(cabeca[1]) + Math.round(x)) * 3
  const vermelho = (j) => ppm[j] > 200 && ppm[j + 1] < 60 && ppm[j + 2] < 60
  let vermelhos = 0
  for (let j = cabeca[0].length; j < ppm.length; j += 3) if (vermelho(j)) vermelhos++
  const bbox = execFileSync('pdftotext', ['-bbox', '-f', '1', '-l', '1', arquivo, '-']).toString()
  const nome = Number(/xMin="([\d.]+)"[^>]*>ZELVOR</.exec(bbox)[1])
  return { imagens, noMeio: vermelho(i), vermelhos, nome }
}

export const casos = {
  async 'A4 header: the logo the program holds, as it is or converted to PNG; one it cannot use leaves the document without it'({ pagina, abrir }) {
    await comHost(pagina, async (base) => {
      await abrir('?c=logo')
      await pagina.waitForFunction(() => window.__eventos.includes('pronta'))
      const imagens = Object.fromEntries(Object.entries(await pagina.evaluate(() => window.__imagens())).map(([k, v]) => [k, Buffer.from(v, 'base64')]))
      // what the web view wrote is what each case says it is
      mesmo(imagens.png.subarray(1, 4).toString(), 'PNG')
      igual([...imagens.jpg.subarray(0, 3)], [0xff, 0xd8, 0xff])
      mesmo(imagens.webp.subarray(8, 12).toString(), 'WEBP')
      mkdirSync(join(base, 'img', 'empresa'), { recursive: true })
      const arquivoLogo = join(base, 'img', 'empresa', 'logo')
      // the 60 × 30 picture fits the 36 pt box as 36 × 18 at (L + 6, top + 4); the store
      // name moves 44 pt to the right of where it starts without a logo
      const L = 22.68
      const meioDoLogo = [L + 6 + 18, L + 4 + 9]
      const tabela = [
        ['PNG as it is', imagens.png, ['60x30 image', '60x30 image']],
        ['JPEG as it is', imagens.jpg, ['60x30 jpeg', '60x30 jpeg']],
        ['WebP converted to PNG', imagens.webp, ['60x30 image', '60x30 image']],
        ['bytes no picture format reads', Buffer.from('não é uma imagem'), []],
        ['a PNG cut short', imagens.png.subarray(0, 40), []],
        ['no logo file', null, []],
      ]
      for (const [nome, bytes, esperadas] of tabela) {
        if (bytes) writeFileSync(arquivoLogo, bytes)
        else rmSync(arquivoLogo, { force: true })
        const pdf = join(base, 'dav.pdf')
        writeFileSync(pdf, Buffer.from(await pagina.evaluate(() => window.__gerarA4()), 'base64'))
        const lido = lerPdf(pdf, ...meioDoLogo)
        igual(lido.imagens, esperadas, nome)
        // both copies of the half sheet carry it: about 36 × 18 red points each
        mesmo(lido.noMeio, esperadas.length > 0, nome)
        verdade(esperadas.length > 0 ? lido.vermelhos > 2 * 500 : lido.vermelhos === 0, `${nome}: ${lido.vermelhos}`)
        verdade(Math.abs(lido.nome - (L + 8 + (esperadas.length > 0 ? 44 : 0))) < 1, `${nome}: ${lido.nome}`)
      }
      // only the picture the web view could not decode is a conversion failure
      const logs = join(base, 'logs')
      const geral = existsSync(logs) ? readdirSync(logs).map((d) => join(logs, d, 'geral.log')).filter(existsSync).map((f) => readFileSync(f, 'utf8')).join('') : ''
      mesmo(geral.split('\n').filter((l) => l.includes('logo.converter')).length, 1, geral)
    })
  },

  async 'DAV dialog: opens on the remembered A4 with preview and builds at once; Enter while building does nothing'({ pagina, abrir, eventos }) {
    await abrir('?c=dav&formato=a4&acao=visualizar&segurar=1')
    await dialogo(pagina).waitFor()
    mesmo(await formatoMarcado(pagina), 'a4')
    mesmo(await pagina.locator('[data-campo=visualizarAntes]').getAttribute('data-state'), 'checked')
    mesmo(await modo(pagina), 'montando')
    mesmo(await contar(eventos, 'gerar'), 1)
    await pagina.keyboard.press('Enter')
    await espera(200)
    mesmo(await pagina.locator('[data-visualizador-pdf]').count(), 0)
    verdade(await pagina.locator('[data-acao=confirmarDav]').isDisabled())
    await pagina.evaluate(() => window.__liberar())
    await pagina.waitForSelector('[data-modo-folha=duasNaFolha]')
    mesmo(await pagina.locator('[data-campo=segundaVia]').count(), 0)
    await captura(pagina, 'dialogo-dav')
  },

  async 'DAV dialog: 2 then 1 then 2 quickly; the first build, answering late, is dropped'({ pagina, abrir, eventos }) {
    await abrir('?c=dav&segurar=1')
    await dialogo(pagina).waitFor()
    mesmo(await formatoMarcado(pagina), 'cupom')
    mesmo(await contar(eventos, 'gerar'), 0)
    await pagina.keyboard.press('2')
    await pagina.keyboard.press('1')
    mesmo(await formatoMarcado(pagina), 'cupom')
    await pagina.keyboard.press('ArrowRight')
    mesmo(await formatoMarcado(pagina), 'a4')
    mesmo(await contar(eventos, 'gerar'), 2)
    await pagina.evaluate(() => window.__liberar()) // the first build answers
    await pagina.waitForFunction(() => window.__eventos.filter((e) => Array.isArray(e) && e[0] === 'gerado').length === 1)
    await espera(100)
    mesmo(await modo(pagina), 'montando')
    await pagina.evaluate(() => window.__liberar())
    await pagina.waitForSelector('[data-modo-folha=duasNaFolha]')
  },

  async 'DAV dialog: the focus follows the format that 1, 2 and the arrows choose'({ pagina, abrir }) {
    await abrir('?c=dav')
    await dialogo(pagina).waitFor()
    const focado = () => pagina.evaluate(() => (document.activeElement?.matches(':focus-visible') ? document.activeElement.getAttribute('data-formato-dav') ?? document.activeElement.getAttribute('data-campo') : 'sem anel'))
    await ateIgual(focado, 'cupom')
    for (const [tecla, formato] of [['2', 'a4'], ['ArrowLeft', 'cupom'], ['ArrowRight', 'a4'], ['1', 'cupom']]) {
      await pagina.keyboard.press(tecla)
      mesmo(await formatoMarcado(pagina), formato)
      mesmo(await focado(), formato, tecla)
    }
    // from a control of the A4 choice, which the thermal choice takes away
    await pagina.keyboard.press('2')
    await pagina.locator('[data-campo=visualizarAntes]').focus()
    await pagina.keyboard.press('1')
    await pagina.locator('[data-campo=visualizarAntes]').waitFor({ state: 'detached' })
    mesmo(await focado(), 'cupom')
  },

  async 'DAV dialog: keys from an input are ignored; Esc calls the continuation once'({ pagina, abrir, eventos }) {
    await abrir('?c=dav')
    await dialogo(pagina).waitFor()
    await pagina.evaluate(() => {
      const i = document.createElement('input')
      i.setAttribute('data-testid', 'entrada')
      document.querySelector('[data-dialogo=impressao-dav]').appendChild(i)
      i.focus()
    })
    for (const k of ['2', 'ArrowRight', 'Enter']) await pagina.keyboard.press(k)
    mesmo(await formatoMarcado(pagina), 'cupom')
    mesmo(await contar(eventos, 'termica'), 0)
    mesmo(await pagina.locator('[data-testid=entrada]').inputValue(), '2')
    await pagina.keyboard.press('Escape')
    await dialogo(pagina).waitFor({ state: 'detached' })
    await pagina.keyboard.press('Escape')
    await espera(200)
    await ateIgual(eventos, ['terminou'])
    // closing remembers nothing
    mesmo((await pagina.evaluate(() => window.__config())).davFormato, 'cupom')
  },

  async 'DAV dialog: the thermal receipt goes to the print-after-conclude flow with the continuation'({ pagina, abrir, eventos }) {
    await abrir('?c=dav&formato=a4')
    await dialogo(pagina).waitFor()
    await pagina.keyboard.press('1')
    await pagina.keyboard.press('Enter')
    await dialogo(pagina).waitFor({ state: 'detached' })
    await ateIgual(async () => (await eventos()).filter((e) => !(Array.isArray(e) && (e[0] === 'gerar' || e[0] === 'gerado'))), [['termica', 'cupom venda 4567', true, 'o DAV'], 'terminou'])
    mesmo((await pagina.evaluate(() => window.__config())).davFormato, 'cupom')
  },

  async 'DAV dialog: A4 without a printer cannot confirm; a long sale offers the second copy'({ pagina, abrir, eventos }) {
    await abrir('?c=dav&formato=a4&itens=40&segurar=1')
    await dialogo(pagina).waitFor()
    await pagina.evaluate(() => window.__liberar())
    await pagina.waitForSelector('[data-modo-folha=umaPorFolha]', { timeout: 30000 })
    verdade(await pagina.locator('[data-acao=confirmarDav]').isDisabled())
    await pagina.keyboard.press('Enter')
    await espera(200)
    verdade(await dialogo(pagina).isVisible())
    await pagina.locator('[data-campo=segundaVia]').click()
    await pagina.waitForSelector('[data-modo-folha=montando]')
    await ateIgual(async () => (await eventos()).filter((e) => Array.isArray(e) && e[0] === 'gerar'), [['gerar', false], ['gerar', true]])
    await pagina.evaluate(() => window.__liberar())
    await pagina.waitForSelector('[data-modo-folha=umaPorFolha]', { timeout: 30000 })
  },

  async 'DAV dialog: keys in the open printer list belong to it; Enter picks the printer, then Enter prints on it'({ pagina, abrir, eventos }) {
    await abrir('?c=filas')
    await dialogo(pagina).waitFor()
    await pagina.locator('[data-campo=impressoraA4]').focus()
    await pagina.keyboard.press('Space')
    await pagina.getByRole('listbox').waitFor()
    for (const k of ['ArrowDown', '1', 'ArrowLeft', '2']) await pagina.keyboard.press(k)
    await pagina.getByRole('option', { name: 'Escritório A4' }).focus()
    await pagina.keyboard.press('Enter')
    await pagina.getByRole('listbox').waitFor({ state: 'detached' })
    mesmo(await formatoMarcado(pagina), 'a4')
    await ateIgual(eventos, [['impressora', 'Escritório A4']])
    // the closed list hands the focus back to its field after it is gone: Enter before that
    // lands outside the dialog
    await ateIgual(
      () => pagina.evaluate(() => document.activeElement?.closest('[data-campo=impressoraA4]')?.getAttribute('aria-expanded') ?? 'sem foco'),
      'false',
    )
    await pagina.keyboard.press('Enter')
    await ateIgual(eventos, [['impressora', 'Escritório A4'], ['imprimir', 'Escritório A4']])
  },

  async 'A4 preview: the document in a frame fitted to the width; Esc closes only the preview, every choice kept'({ pagina, abrir, eventos }) {
    await abrir('?c=dav&formato=a4&acao=visualizar&itens=70')
    await dialogo(pagina).waitFor()
    await pagina.waitForSelector('[data-modo-folha=umaPorFolha]', { timeout: 30000 })
    await pagina.keyboard.press('Enter')
    const previa = pagina.locator('[data-visualizador-pdf]')
    await previa.waitFor()
    // the frame shows the very PDF that was built, two pages of it
    const quadro = await pagina.evaluate(async () => {
      const f = document.querySelector('[data-visualizador-pdf] iframe')
      const [endereco, vista] = f.getAttribute('src').split('#')
      const bytes = new Uint8Array(await (await fetch(endereco)).arrayBuffer())
      const texto = new TextDecoder('latin1').decode(bytes)
      // the page objects sit in compressed object streams: inflate every stream
      let objetos = texto
      for (const m of texto.matchAll(/\/FlateDecode[^]*?stream\r?\n/g)) {
        const inicio = m.index + m[0].length
        const fim = texto.slice(0, texto.indexOf('endstream', inicio)).replace(/\r?\n$/, '').length
        const fluxo = new Blob([bytes.slice(inicio, fim)]).stream().pipeThrough(new DecompressionStream('deflate'))
        objetos += await new Response(fluxo).text().catch(() => '')
      }
      const r = f.getBoundingClientRect()
      return { endereco, vista, inicio: texto.slice(0, 5), paginas: objetos.match(/\/Type\s*\/Page\b/g)?.length, largura: r.width, altura: r.height }
    })
    igual([quadro.endereco.startsWith('blob:'), quadro.vista, quadro.inicio, quadro.paginas], [true, 'view=FitH', '%PDF-', 2], JSON.stringify(quadro))
    // below the header, across the whole window
    verdade(quadro.largura === 1280 && quadro.altura > 600, JSON.stringify(quadro))
    mesmo(await pagina.locator('[data-acao=imprimirPrevia]').isDisabled(), true)
    mesmo((await pagina.evaluate(() => window.__config())).davAcao, 'visualizar')
    await captura(pagina, 'previa-a4')
    await pagina.keyboard.press('Escape')
    await previa.waitFor({ state: 'detached' })
    verdade(await dialogo(pagina).isVisible())
    mesmo(await formatoMarcado(pagina), 'a4')
    mesmo(await contar(eventos, 'terminou'), 0)
    await pagina.keyboard.press('Escape')
    await dialogo(pagina).waitFor({ state: 'detached' })
    mesmo(await contar(eventos, 'terminou'), 1)
  },

  async 'print-format menu: the formats in their fixed order, only those offered'({ pagina, abrir, eventos }) {
    await abrir('?c=formatos')
    await pagina.getByRole('button', { name: 'Imprimir' }).click()
    igual(await pagina.getByRole('menuitem').allInnerTexts(), ['A4', 'Cupom (PDF)', 'Cupom (Imprimir)'])
    await pagina.getByRole('menuitem', { name: 'Cupom (PDF)' }).click()
    await ateIgual(eventos, ['cupom'])
    await abrir('?c=formatos&opcoes=termica,a4&compacto=1')
    const botao = pagina.getByRole('button', { name: 'Imprimir' })
    mesmo((await botao.innerText()).trim(), '')
    await botao.click()
    igual(await pagina.getByRole('menuitem').allInnerTexts(), ['A4', 'Cupom (Imprimir)'])
  },

  async 'settings screen: outside the program the lists are empty and "Nenhuma" is offered'({ pagina, abrir }) {
    await abrir('?c=configuracao')
    await pagina.waitForSelector('[data-estado-lista=vazia]')
    mesmo((await pagina.locator('[data-campo=impressoraEscPos]').innerText()).trim(), 'Nenhuma')
    // the printer box opens with the focus, so the keyboard starts where a new terminal does
    mesmo(await pagina.evaluate(() => document.activeElement?.getAttribute('data-campo')), 'impressoraEscPos')
    await captura(pagina, 'configuracao')
  },
}
