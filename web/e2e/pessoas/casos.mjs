// The people pickers in Chromium: searching, creating and refusing items, the CEP look-up,
// the company picker's automatic choice and "Todas", upper-casing, flags and the score manual.
import { deepStrictEqual as igual, strictEqual as mesmo, ok as verdade } from 'node:assert/strict'
import { mkdirSync } from 'node:fs'
import { ate, ateIgual, espera } from '../espera.mjs'

const chamadas = (pagina) => pagina.evaluate(() => window.__chamadas)
const toast = (pagina, texto) => pagina.locator('[data-sonner-toast]', { hasText: texto }).first().waitFor()


const itensVisiveis = (pagina) => pagina.evaluate(() => [...document.querySelectorAll('[data-item-lista]')].map((e) => e.textContent.trim()))
const ultimo = async (eventos, nome) => (await eventos()).filter((e) => e[0] === nome).at(-1)?.[1]
// The add row opens its name field; keys typed before the field has the focus would be lost.
async function abrirCampoNovo(pagina) {
  await pagina.locator('[data-adicionar-item]').click()
  await ateIgual(() => pagina.evaluate(() => document.activeElement?.hasAttribute('data-novo-item') ?? false), true)
}

export const casos = {
  async 'lists: search narrows, a missing name offers the add row, a duplicate is refused without a call'({ pagina, abrir }) {
    await abrir('?c=listas')
    await pagina.getByTestId('multipla').getByRole('combobox').click()
    await pagina.keyboard.type('ab')
    await ateIgual(() => itensVisiveis(pagina), ['ABC'])
    await pagina.keyboard.press('Control+A')
    await pagina.keyboard.type('novo')
    await ateIgual(() => itensVisiveis(pagina), ['Adicionar "NOVO"'])
    await pagina.keyboard.press('ArrowDown')
    await pagina.keyboard.press('Enter')
    const novo = pagina.locator('[data-novo-item]')
    await novo.waitFor()
    await ateIgual(() => novo.inputValue(), 'NOVO')
    await novo.fill('')
    await pagina.keyboard.type('abc')
    await ateIgual(() => novo.inputValue(), 'ABC')
    await pagina.keyboard.press('Enter')
    await toast(pagina, 'Esse item já existe')
    igual(await chamadas(pagina), [])
  },

  async 'multiple list: creating chooses the new item, clicking toggles and keeps the popup open, the chip mark unchooses'({ pagina, abrir, eventos }) {
    await abrir('?c=listas')
    await pagina.getByTestId('multipla').getByRole('combobox').click()
    await pagina.keyboard.type('  verão ')
    await abrirCampoNovo(pagina)
    await pagina.keyboard.press('Enter')
    await toast(pagina, 'Item criado com sucesso')
    igual(await chamadas(pagina), [['criar', 'VERÃO']])
    await ateIgual(() => ultimo(eventos, 'multipla'), [102])
    await ate(async () => (await eventos()).some((e) => e[0] === 'recarregar'))
    await pagina.locator('[data-item-lista="XYZ"]').click()
    await ateIgual(() => ultimo(eventos, 'multipla'), [102, 2])
    await pagina.locator('[data-item-lista="ABC"]').waitFor()
    await pagina.keyboard.press('Escape')
    await pagina.getByRole('button', { name: 'Remover VERÃO' }).click()
    await ateIgual(() => ultimo(eventos, 'multipla'), [2])
    await ateIgual(() => pagina.locator('[data-item-lista]').count(), 0)
  },

  async 'single list: Enter chooses the first match and closes; arrows stop at the ends; the clear mark gives null'({ pagina, abrir, eventos }) {
    await abrir('?c=listas')
    const gatilho = pagina.getByTestId('simples').getByRole('combobox')
    await gatilho.click()
    await pagina.keyboard.type('y')
    await pagina.keyboard.press('Enter')
    await ateIgual(() => ultimo(eventos, 'simples'), 2)
    await pagina.locator('[data-item-lista]').first().waitFor({ state: 'detached' })
    await gatilho.click()
    await pagina.keyboard.press('ArrowDown')
    await ateIgual(() => pagina.evaluate(() => document.activeElement?.getAttribute('data-item-lista')), 'ABC')
    await pagina.keyboard.press('ArrowDown')
    await pagina.keyboard.press('ArrowDown')
    await ateIgual(() => pagina.evaluate(() => document.activeElement?.getAttribute('data-item-lista')), 'XYZ')
    await pagina.keyboard.press('ArrowUp')
    await pagina.keyboard.press('ArrowUp')
    await ateIgual(() => pagina.evaluate(() => document.activeElement?.getAttribute('data-item-lista')), 'ABC')
    await pagina.keyboard.press('Enter')
    await ateIgual(() => ultimo(eventos, 'simples'), 1)
    await pagina.getByTestId('simples').getByRole('button', { name: 'Limpar escolha' }).click()
    await ateIgual(() => ultimo(eventos, 'simples'), null)
  },

  async 'lists: a failed creation says so; an answer without id leaves the input open'({ pagina, abrir, eventos }) {
    await abrir('?c=listas&falhaCriar=1')
    await pagina.getByTestId('simples').getByRole('combobox').click()
    await pagina.keyboard.type('nada')
    await abrirCampoNovo(pagina)
    await pagina.keyboard.press('Enter')
    await toast(pagina, 'Erro ao criar item')
    await abrir('?c=listas&semId=1')
    await pagina.getByTestId('simples').getByRole('combobox').click()
    await pagina.keyboard.type('nada')
    await abrirCampoNovo(pagina)
    await pagina.keyboard.press('Enter')
    await ate(async () => (await chamadas(pagina)).length === 1)
    await espera(200)
    mesmo(await pagina.locator('[data-novo-item]').count(), 1)
    mesmo(await ultimo(eventos, 'simples'), undefined)
  },

  async 'CEP: looked up by its eight digits; seven are refused without a call; not found and failure'({ pagina, abrir, eventos }) {
    await abrir('?c=cep')
    await pagina.locator('#cep').fill('01310-10')
    await pagina.locator('#cep').press('Enter')
    await toast(pagina, 'CEP deve ter 8 dígitos')
    igual(await chamadas(pagina), [])
    await pagina.locator('#cep').fill('01310-100')
    await pagina.locator('#cep').press('Enter')
    await toast(pagina, 'CEP encontrado!')
    igual(await chamadas(pagina), [['cep', '01310100']])
    await ateIgual(() => ultimo(eventos, 'resultado'), { endereco: 'AVENIDA PAULISTA', bairro: 'BELA VISTA', cidade: 'SÃO PAULO', uf: 'SP', ibge: '3550308', pais: 'BRASIL' })
    await pagina.locator('#cep').fill('99999999')
    await pagina.getByRole('button', { name: 'Buscar CEP' }).click()
    await toast(pagina, 'CEP não encontrado')
    await abrir('?c=cep&falhaCep=1')
    await pagina.locator('#cep').fill('01310100')
    await pagina.locator('#cep').press('Enter')
    await toast(pagina, 'Erro ao buscar CEP')
    mesmo((await eventos()).length, 0)
  },

  async 'company picker: the current company once, "Todas" first as 0, every company once in multiple mode'({ pagina, abrir, eventos }) {
    await abrir('?c=empresa')
    await ate(async () => (await ultimo(eventos, 'unica')) === 2)
    await ate(async () => (await ultimo(eventos, 'multiplas'))?.length === 2)
    await pagina.getByTestId('unica').getByRole('combobox').click()
    await pagina.getByRole('option').first().waitFor()
    const opcoes = await pagina.getByRole('option').allTextContents()
    mesmo(opcoes[0].trim(), 'Todas')
    await pagina.getByRole('option', { name: 'Todas' }).click()
    await ateIgual(() => ultimo(eventos, 'unica'), 0)
    await pagina.getByTestId('limpar').click()
    await espera(300)
    igual((await eventos()).filter((e) => e[0] === 'multiplas').length, 1)
  },

  async 'company picker: a value already set stays; one company offers no "Todas"'({ pagina, abrir, eventos }) {
    await abrir('?c=empresa&posto=1&empresas=1')
    await espera(400)
    await ateIgual(async () => (await eventos()).filter((e) => e[0] === 'unica'), [])
    await pagina.getByTestId('unica').getByRole('combobox').click()
    await ateIgual(async () => (await pagina.getByRole('option').allTextContents()).map((t) => t.trim()), ['LOJA 1'])
  },

  async 'upper case as typed with the caret kept; flags only for valid codes; the score band highlighted'({ pagina, abrir }) {
    await abrir('?c=diversos&score=500')
    const campo = pagina.getByTestId('maiusculo')
    await campo.click()
    await pagina.keyboard.type('joão')
    await pagina.keyboard.press('ArrowLeft')
    await pagina.keyboard.press('ArrowLeft')
    await pagina.keyboard.type('x')
    await ateIgual(() => campo.inputValue(), 'JOXÃO')
    igual(
      await pagina.evaluate(() => [...document.querySelectorAll('[data-codigo]')].map((e) => e.querySelector('[data-bandeira]')?.getAttribute('data-bandeira') ?? null)),
      ['br', 'py', null, null, null],
    )
    const [largura, altura] = await pagina.evaluate(() => {
      const r = document.querySelector('[data-bandeira="py"]').getBoundingClientRect()
      return [r.width, r.height]
    })
    igual([largura, altura], [18, 14])
    // the drawing is the flag sheet, a file of the package served as WebP, and each flag is its
    // own cell: the top edge of Brazil's is green, of Paraguay's red
    igual(
      await pagina.evaluate(async () => {
        const topo = {}
        for (const codigo of ['br', 'py']) {
          const estilo = getComputedStyle(document.querySelector(`[data-bandeira="${codigo}"]`))
          const url = /^url\("?(.*?)"?\)$/.exec(estilo.backgroundImage)?.[1]
          if (!url || url.startsWith('data:')) return 'não é um arquivo: ' + estilo.backgroundImage
          const r = await fetch(url)
          if (!r.ok || r.headers.get('content-type') !== 'image/webp') return `${r.status} ${r.headers.get('content-type')}`
          const imagem = await createImageBitmap(await r.blob())
          const [largura, altura] = estilo.backgroundSize.split(' ').map(parseFloat)
          const [x, y] = estilo.backgroundPosition.split(' ').map(parseFloat)
          const tela = new OffscreenCanvas(18, 14)
          const g = tela.getContext('2d')
          g.drawImage(imagem, x, y, largura, altura)
          const [vermelho, verde] = g.getImageData(9, 1, 1, 1).data
          topo[codigo] = verde > vermelho ? 'verde' : 'vermelho'
        }
        return topo
      }),
      { br: 'verde', py: 'vermelho' },
    )
    await pagina.getByTestId('manual').click()
    await pagina.getByRole('dialog', { name: 'Regras Condicional' }).waitFor()
    igual(await pagina.evaluate(() => [...document.querySelectorAll('[data-faixa][data-atual]')].map((e) => e.getAttribute('data-faixa'))), ['401 - 500'])
  },

  async 'every flag the sheet draws shows its own drawing, none blank or cut from a neighbour'({ pagina, abrir }) {
    await abrir('?c=bandeiras')
    await pagina.setViewportSize({ width: 1280, height: 800 })
    const r = await pagina.evaluate(async () => {
      const caixas = [...document.querySelectorAll('[data-bandeira]')]
      const url = /^url\("?(.*?)"?\)$/.exec(getComputedStyle(caixas[0]).backgroundImage)?.[1]
      const imagem = await createImageBitmap(await (await fetch(url)).blob())
      const ruins = []
      const vistas = new Map()
      for (const caixa of caixas) {
        const estilo = getComputedStyle(caixa)
        const [largura, altura] = estilo.backgroundSize.split(' ').map(parseFloat)
        const [x, y] = estilo.backgroundPosition.split(' ').map(parseFloat)
        const tela = new OffscreenCanvas(18, 14)
        const g = tela.getContext('2d')
        g.drawImage(imagem, x, y, largura, altura)
        const px = g.getImageData(0, 0, 18, 14).data
        // the box is drawn: all of it, or a third for Nepal's flag, which is no rectangle
        let opacos = 0
        for (let i = 3; i < px.length; i += 4) if (px[i] > 200) opacos++
        if (opacos < 0.25 * 18 * 14) ruins.push(caixa.getAttribute('data-bandeira') + ':' + opacos)
        vistas.set(caixa.getAttribute('data-bandeira'), Array.from(px).join())
      }
      return { quantas: caixas.length, ruins, distintas: new Set(vistas.values()).size }
    })
    verdade(r.quantas > 240, String(r.quantas))
    igual(r.ruins, [])
    // a few codes share a drawing (France's territories, Norway's islands), never more
    verdade(r.distintas >= 0.9 * r.quantas, `${r.distintas} de ${r.quantas}`)
    const pasta = process.env.FOTOS_BANDEIRAS ?? '/tmp/fotos-bandeiras'
    mkdirSync(pasta, { recursive: true })
    await pagina.screenshot({ path: `${pasta}/bandeiras.png` })
  },
}
