// The customer field, its person picker and the salesperson field in Chromium: the search
// limits, the result keys, F3 and F5 and Esc at each step of the picker, hideCreate, the
// reads of a chosen customer, the salesperson filter and keys, and screenshots.
import { mkdirSync } from 'node:fs'
import { deepStrictEqual as igual, strictEqual as mesmo, ok as verdade } from 'node:assert/strict'
import { ate, ateIgual, espera } from '../espera.mjs'

const PASTA = process.env.FOTOS_CAMPO_CLIENTE ?? '/tmp/fotos-campo-cliente'
const chamadas = (pagina, tipo) => pagina.evaluate((t) => window.__chamadas.filter((c) => c[0] === t).map((c) => c[1]), tipo)
const valor = async (pagina) => JSON.parse(await pagina.locator('[data-valor]').textContent())
const focado = (pagina) => pagina.evaluate(() => {
  const a = document.activeElement
  return a?.getAttribute('data-resultado-cliente') ?? (a?.hasAttribute('data-busca-cliente') ? 'entrada' : a?.tagName ?? null)
})
const visao = (pagina) => pagina.evaluate(() => document.querySelector('[data-selecionar-pessoa]')?.getAttribute('data-selecionar-pessoa') ?? null)
const buscar = async (pagina, texto) => {
  const entrada = pagina.locator('[data-busca-cliente]')
  await entrada.fill(texto)
  await entrada.press('Enter')
}
const pergunta = (pagina) => pagina.locator('[data-pergunta-rapido]').textContent()

export const casos = {
  async 'one letter or two digits ask nothing; a search without matches offers F3 and F5 in place of the header buttons'({ pagina, abrir }) {
    await abrir('?')
    await pagina.locator('[data-acao-cliente=busca]').waitFor()
    await pagina.locator('[data-acao-cliente=cadastrar]').waitFor()
    await buscar(pagina, 'm')
    await buscar(pagina, '12')
    await buscar(pagina, ' 1 2 ')
    await espera(200)
    igual(await chamadas(pagina, 'listar'), [])
    await buscar(pagina, 'zzz')
    await ateIgual(() => chamadas(pagina, 'listar'), [{ termo: 'zzz', tipoPessoa: ['cliente'], minimoParaBuscar: true }])
    const vazio = pagina.locator('[data-sem-resultado]')
    await vazio.getByText('Nenhum resultado').waitFor()
    await vazio.getByRole('button', { name: /Abrir busca avançada/ }).waitFor()
    await vazio.getByRole('button', { name: /Cadastrar/ }).waitFor()
    await ate(async () => (await pagina.locator('[data-acao-cliente]').count()) === 0)
  },

  async 'the newest search is the one shown, though an earlier one answers after it; nor does a late answer come back once a customer is chosen'({ pagina, abrir }) {
    await abrir('?segurar=mari')
    await buscar(pagina, 'mari')
    await ateIgual(() => chamadas(pagina, 'listar').then((l) => l.length), 1)
    await buscar(pagina, 'joao')
    await pagina.locator('[data-resultado-cliente="2"]').waitFor()
    await pagina.evaluate(() => window.__soltar())
    igual(await pagina.locator('[data-resultado-cliente]').evaluateAll((l) => l.map((e) => e.getAttribute('data-resultado-cliente'))), ['2'])
    mesmo(await pagina.locator('[data-buscando]').count(), 0)

    await abrir('?segurar=mari')
    await buscar(pagina, 'mari')
    await ateIgual(() => chamadas(pagina, 'listar').then((l) => l.length), 1)
    await buscar(pagina, 'joao')
    await pagina.locator('[data-resultado-cliente="2"]').click()
    await ateIgual(async () => (await valor(pagina))?.id, 2)
    await pagina.getByRole('button', { name: 'Trocar' }).click()
    await pagina.evaluate(() => window.__soltar())
    mesmo(await pagina.locator('[data-resultado-cliente]').count(), 0)
  },

  async 'results: the arrows walk them and ArrowUp on the first goes back to the input, Esc returns to the input, Enter chooses'({ pagina, abrir }) {
    await abrir('?')
    await buscar(pagina, 'mari')
    await ate(async () => (await pagina.locator('[data-resultado-cliente]').count()) === 2)
    await pagina.locator('[data-resultado-cliente="1"]').getByText('MARIA MODAS · 529.982.247-25').waitFor()
    const passos = [
      ['ArrowDown', '1'],
      ['ArrowDown', '3'],
      ['ArrowUp', '1'],
      ['ArrowUp', 'entrada'],
      ['ArrowDown', '1'],
      ['Escape', 'entrada'],
      ['ArrowDown', '1'],
      ['ArrowDown', '3'],
    ]
    for (const [tecla, esperado] of passos) {
      await pagina.keyboard.press(tecla)
      await ateIgual(() => focado(pagina), esperado)
    }
    mesmo(await pagina.locator('[data-resultado-cliente]').count(), 2)
    await pagina.keyboard.press('Enter')
    await ateIgual(() => valor(pagina), { id: 3, nome: 'MARIANA COSTA', fantasia: null, cpf_cnpj: '11144477735', fone: '11987654321', emails: [], status_cliente: null })
    await pagina.locator('[data-cliente-escolhido="3"]').waitFor()
    // the result carried its fantasia member, so the card does not read the person again
    await espera(300)
    igual(await chamadas(pagina, 'obter'), [])
    // "Trocar" clears and puts the focus back in the search input
    await pagina.getByRole('button', { name: 'Trocar' }).click()
    await ateIgual(() => valor(pagina), null)
    await ateIgual(() => focado(pagina), 'entrada')
    mesmo(await pagina.locator('[data-busca-cliente]').inputValue(), '')
  },

  async 'F5 with a name typed: quick creation with the name, the full form, Esc back to the question with the answers kept, saved into the field'({ pagina, abrir }) {
    await abrir('?')
    await pagina.locator('[data-busca-cliente]').fill('carla souza')
    await pagina.keyboard.press('F5')
    await ateIgual(() => visao(pagina), 'rapido')
    await ateIgual(async () => (await pagina.evaluate(() => window.__eventos.filter((e) => e[0] === 'picker'))), [['picker', true]])
    await pagina.keyboard.type('11987654321')
    await pagina.keyboard.press('Enter')
    await ate(async () => (await pergunta(pagina)) === 'Qual o nome?')
    mesmo(await pagina.locator('[data-campo-rapido]').inputValue(), 'CARLA SOUZA')
    await pagina.keyboard.press('Enter')
    await ate(async () => (await pergunta(pagina)) === 'Qual o sexo?')
    await pagina.keyboard.press('f')
    await ate(async () => (await pergunta(pagina)) === 'Informar o CPF?')
    await pagina.keyboard.press('n')
    await ateIgual(() => visao(pagina), 'formulario')
    await pagina.locator('[data-selecionar-pessoa]').getByText('Novo cliente', { exact: true }).waitFor()
    // Esc in the full form goes back to the quick creation's question, not out of the picker
    await pagina.keyboard.press('Escape')
    await ateIgual(() => visao(pagina), 'rapido')
    await ate(async () => (await pergunta(pagina)) === 'Informar o CPF?')
    const feitos = await pagina.locator('[role=progressbar] > div > p:nth-child(3)').allTextContents()
    igual(feitos, ['+55 (11) 98765-4321', 'CARLA SOUZA', 'Feminino'])
    await ate(() => pagina.evaluate(() => document.activeElement?.hasAttribute('data-opcao-rapido')))
    await pagina.keyboard.press('n')
    await ateIgual(() => visao(pagina), 'formulario')
    await pagina.keyboard.press('F6')
    await ate(async () => (await chamadas(pagina, 'criar')).length === 1)
    const [corpo] = await chamadas(pagina, 'criar')
    mesmo(corpo.nome, 'CARLA SOUZA')
    igual(corpo.fones.map((f) => f.fone), ['11987654321'])
    await ateIgual(() => valor(pagina), { id: 900, nome: 'CARLA SOUZA' })
    await ateIgual(() => visao(pagina), null)
    // a new customer has no fantasia member: the card reads it once from the back office
    await ateIgual(() => chamadas(pagina, 'obter'), [900])
    await pagina.locator('[data-nome-cliente]').getByText('NOME DO BACK-OFFICE').waitFor()
  },

  async 'F3 opens the grid filtered by the typed name; Enter on a row chooses it; Esc on the grid closes the picker; Esc in the quick creation steps back'({ pagina, abrir }) {
    await abrir('?')
    await pagina.locator('[data-busca-cliente]').fill('maria')
    await pagina.keyboard.press('F3')
    await ateIgual(() => visao(pagina), 'lista')
    const filtroNome = pagina.locator('[data-selecionar-pessoa] input[data-filtro="nome"]')
    await ate(async () => (await filtroNome.inputValue()) === 'maria')
    await ate(() => pagina.evaluate(() => document.activeElement?.getAttribute('data-filtro') === 'nome'))
    await ate(async () => (await chamadas(pagina, 'crud')).some((c) => c.nome === 'maria'))
    igual((await chamadas(pagina, 'crud')).map((c) => c.tipo_pessoa), (await chamadas(pagina, 'crud')).map(() => ['cliente']))
    await pagina.locator('[data-selecionar-pessoa] .ag-row').first().waitFor()
    await pagina.getByText('↵ Enter seleciona · ↑ ↓ navega · Esc fecha').waitFor()
    // choosing a person has no date filters (the people list has them)
    igual(await pagina.locator('[data-selecionar-pessoa]').getByText('Dt. Criação').count(), 0)
    await pagina.keyboard.press('ArrowDown')
    await ate(() => pagina.evaluate(() => document.activeElement?.closest('.ag-row')?.getAttribute('row-index') === '0'))
    await pagina.keyboard.press('Enter')
    await ateIgual(() => valor(pagina), { id: 1, nome: 'MARIA DA SILVA SANTOS', fantasia: 'MARIA MODAS', cpf_cnpj: '52998224725' })
    await ateIgual(() => visao(pagina), null)

    await pagina.getByRole('button', { name: 'Trocar' }).click()
    await ateIgual(() => focado(pagina), 'entrada')
    await pagina.keyboard.press('F3')
    await ateIgual(() => visao(pagina), 'lista')
    // the grid's own "new" switches to the registration; Esc on its first step returns to the grid
    await pagina.locator('[data-selecionar-pessoa] [data-acao=novo]').click()
    await ateIgual(() => visao(pagina), 'rapido')
    await pagina.keyboard.press('Escape')
    await ateIgual(() => visao(pagina), 'lista')
    await pagina.locator('[data-selecionar-pessoa] input[data-filtro="nome"]').click()
    await pagina.keyboard.press('Escape')
    await ateIgual(() => visao(pagina), null)
    igual((await pagina.evaluate(() => window.__eventos.filter((e) => e[0] === 'picker'))).map((e) => e[1]), [true, false, true, false])
    await ateIgual(() => valor(pagina), null)
  },

  async 'hideCreate: no Cadastrar anywhere, F5 does nothing and the grid has no new action; keys outside the field are not its own'({ pagina, abrir }) {
    await abrir('?hideCreate=1')
    await pagina.locator('[data-acao-cliente=busca]').waitFor()
    mesmo(await pagina.locator('[data-acao-cliente=cadastrar]').count(), 0)
    await buscar(pagina, 'zzz')
    await pagina.locator('[data-sem-resultado]').waitFor()
    mesmo(await pagina.locator('[data-sem-resultado]').getByRole('button', { name: /Cadastrar/ }).count(), 0)
    await pagina.locator('[data-busca-cliente]').fill('')
    await pagina.keyboard.press('F5')
    await espera(300)
    mesmo(await visao(pagina), null)
    await pagina.keyboard.press('F3')
    await ateIgual(() => visao(pagina), 'lista')
    await pagina.locator('[data-selecionar-pessoa] .ag-row').first().waitFor()
    mesmo(await pagina.locator('[data-selecionar-pessoa] [data-acao=novo]').count(), 0)
    await pagina.keyboard.press('F5')
    await espera(300)
    mesmo(await visao(pagina), 'lista')
    await pagina.keyboard.press('Escape')
    await ateIgual(() => visao(pagina), null)
    // with the focus outside the field, F3 is not the field's
    await pagina.evaluate(() => document.activeElement?.blur())
    await pagina.keyboard.press('F3')
    await espera(300)
    mesmo(await visao(pagina), null)
  },

  async 'a chosen customer without the fantasia member is read once and again on refresh; a null fantasia is never read'({ pagina, abrir }) {
    await abrir('?valor=semFantasia')
    await pagina.locator('[data-nome-cliente]').getByText('NOME DO BACK-OFFICE').waitFor()
    await pagina.getByText('FANTASIA DO BACK-OFFICE').waitFor()
    await ateIgual(() => chamadas(pagina, 'obter'), [2])
    await pagina.getByTitle('Atualizar dados do cadastro').click()
    await ateIgual(() => chamadas(pagina, 'obter'), [2, 2])
    await pagina.getByTitle('Editar cadastro').click()
    await ate(async () => (await pagina.evaluate(() => window.__eventos)).some((e) => e[0] === 'onView' && e[1] === 2))

    await abrir('?valor=fantasiaNula')
    await pagina.locator('[data-nome-cliente]').getByText('JOAO PEREIRA LIMA').waitFor()
    await espera(300)
    igual(await chamadas(pagina, 'obter'), [])

    // a failed read leaves the stored name
    await abrir('?valor=semFantasia&falhaObter=1')
    await ateIgual(() => chamadas(pagina, 'obter'), [2])
    await pagina.locator('[data-nome-cliente]').getByText('JOAO PEREIRA LIMA').waitFor()
  },

  async 'salesperson: digits by id prefix, words in order, arrows and Enter choose, Trocar searches again; an unknown value searches'({ pagina, abrir }) {
    await abrir('?vendedor=1')
    const busca = pagina.locator('[data-busca-vendedor]')
    const ids = () => pagina.locator('[data-vendedor-id]').evaluateAll((l) => l.map((e) => Number(e.getAttribute('data-vendedor-id'))))
    const destacado = () => pagina.locator('[data-vendedor-id][aria-selected=true]').getAttribute('data-vendedor-id')
    await ate(async () => (await ids()).length === 24)
    await busca.fill('12')
    await ateIgual(ids, [12, 120, 1201])
    await ateIgual(destacado, '12')
    await busca.press('ArrowDown')
    await ateIgual(destacado, '120')
    await busca.press('ArrowDown')
    await busca.press('ArrowDown')
    await ateIgual(destacado, '1201')
    await busca.press('ArrowUp')
    await ateIgual(destacado, '120')
    await busca.fill('ab cd')
    await ateIgual(ids, [120])
    await busca.fill('abner  cortes')
    await ateIgual(ids, [1201])
    await busca.fill('nada disso')
    await pagina.getByText('Nenhum vendedor encontrado.').waitFor()
    await busca.fill('vendedor 2')
    await ateIgual(destacado, '501')
    await busca.press('Enter')
    await ateIgual(() => valor(pagina), '501')
    await pagina.locator('[data-vendedor-escolhido="501"]').getByText('VENDEDOR 2', { exact: true }).waitFor()
    await pagina.getByRole('button', { name: 'Trocar' }).click()
    await ateIgual(() => valor(pagina), '')
    await ate(() => pagina.evaluate(() => document.activeElement?.hasAttribute('data-busca-vendedor')))
    // the list scrolls the highlighted row into view
    await busca.fill('')
    for (let i = 0; i < 23; i++) await busca.press('ArrowDown')
    await ateIgual(destacado, '519')
    await ate(() =>
      pagina.evaluate(() => {
        const l = document.querySelector('[data-lista-vendedores]').getBoundingClientRect()
        const r = document.querySelector('[data-vendedor-id="519"]').getBoundingClientRect()
        return r.top >= l.top && r.bottom <= l.bottom + 1
      }),
    )
    await abrir('?vendedor=1&vendedorInicial=999')
    await busca.waitFor()
    await ate(async () => (await ids()).length === 24)
    mesmo(await pagina.locator('[data-vendedor-escolhido]').count(), 0)
    // listOnFocus: the list shows only while the input has the focus, and a click keeps it there
    await abrir('?vendedor=1&listOnFocus=1')
    await pagina.locator('[data-depois]').focus()
    await espera(200)
    mesmo(await pagina.locator('[data-lista-vendedores]').count(), 0)
    await busca.focus()
    await pagina.locator('[data-vendedor-id="312"]').click()
    await ateIgual(() => valor(pagina), '312')
  },

  async 'screenshots of the field, the picker grid, the quick creation and the form at 1280×800 and 1920×1080'({ pagina, abrir }) {
    mkdirSync(PASTA, { recursive: true })
    for (const [largura, altura] of [
      [1280, 800],
      [1920, 1080],
    ]) {
      await pagina.setViewportSize({ width: largura, height: altura })
      await abrir('?')
      await buscar(pagina, 'mari')
      await ate(async () => (await pagina.locator('[data-resultado-cliente]').count()) === 2)
      await pagina.screenshot({ path: `${PASTA}/${largura}-resultados.png` })
      await pagina.keyboard.press('F3')
      await pagina.locator('[data-selecionar-pessoa] .ag-row').first().waitFor()
      await espera(300)
      await pagina.screenshot({ path: `${PASTA}/${largura}-grade.png` })
      await pagina.locator('[data-selecionar-pessoa] [data-acao=novo]').click()
      await ateIgual(() => visao(pagina), 'rapido')
      await pagina.screenshot({ path: `${PASTA}/${largura}-rapido.png` })
      await pagina.keyboard.type('11987654321')
      await pagina.keyboard.press('Enter')
      await ate(async () => (await pergunta(pagina)) === 'Qual o nome?')
      await pagina.keyboard.type('ANA LIMA')
      await pagina.keyboard.press('Enter')
      await ate(async () => (await pergunta(pagina)) === 'Qual o sexo?')
      await pagina.keyboard.press('f')
      await ate(async () => (await pergunta(pagina)) === 'Informar o CPF?')
      await pagina.keyboard.press('n')
      await ateIgual(() => visao(pagina), 'formulario')
      await espera(300)
      await pagina.screenshot({ path: `${PASTA}/${largura}-formulario.png` })
      const vazando = await pagina.evaluate(() =>
        [...document.querySelectorAll('[data-selecionar-pessoa] label, [data-selecionar-pessoa] button')]
          .filter((e) => e.offsetParent !== null && e.scrollWidth > e.clientWidth + 1 && !e.className.includes('truncate'))
          .map((e) => e.textContent.trim()),
      )
      igual(vazando, [])
      verdade(true)
    }
  },
}
