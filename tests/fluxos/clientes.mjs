// The customer screens in the real program against the simulator: F9 from the home opens
// the customer list read from the local tables (suppliers and inactive people left out),
// a name filter and Enter open the record, "Perfil" shows the buying profile the back
// office computes (12 months, then 24 sent as a start date), Esc closes only the profile,
// F7 returns to the list; screenshots of the list, the record and the profile (this
// flow at 1920×1080, `clientes_1280.mjs` at 1280×800).
import { writeFileSync, copyFileSync } from 'node:fs'
import { join } from 'node:path'
import { ate, esperar, igual } from '../ambiente.mjs'

const casos = []
const caso = (nome, fn) => casos.push({ nome, fn })
let amb
let sim
let programa

const TOKEN = 'd20f612f-6360-4dee-ae9d-930c95dc4697'
let tela = { largura: 1920, altura: 1080 }

const abrir = () => amb.reabrir(programa)
const existe = (seletor) => amb.script(`return !!document.querySelector(arguments[0])`, [seletor])
const caminho = () => amb.script('return location.pathname')
async function elemento(seletor, { xpath = false } = {}) {
  const el = await amb.pedir('POST', `/session/${amb.idSessao}/element`, { using: xpath ? 'xpath' : 'css selector', value: seletor })
  return Object.values(el)[0]
}
const clicar = async (seletor, opcoes) => amb.pedir('POST', `/session/${amb.idSessao}/element/${await elemento(seletor, opcoes)}/click`, {})
const sql = (c, v) => amb.sql(c, v)
const consultar = (c, v) => amb.consultar(c, v)
const pedidos = (desde, metodo, trecho) => sim.diario.lista().slice(desde).filter((e) => e.metodo === metodo && e.caminho.split('?')[0].match(trecho))
const idsDaGrade = () =>
  amb.script(
    `const ids = new Map(); for (const c of document.querySelectorAll('.ag-row:not(.ag-row-pinned) .ag-cell[col-id="id"]')) ids.set(Number(c.closest('.ag-row').getAttribute('row-index')), Number(c.textContent)); return [...ids.entries()].sort((a, b) => a[0] - b[0]).map((e) => e[1])`,
  )

async function capturar(nome) {
  await esperar(600)
  const png = Buffer.from(await amb.pedir('GET', `/session/${amb.idSessao}/screenshot`), 'base64')
  const arquivo = join(amb.pasta, nome + '.png')
  writeFileSync(arquivo, png)
  if (process.env.LUMENO_CAPTURAS) copyFileSync(arquivo, join(process.env.LUMENO_CAPTURAS, nome + '.png'))
}
/** A screenshot named by the display size this run of the flow has. */
const capturarNoTamanho = (nome) => capturar(`${nome}-${tela.largura}`)

caso('F9 na tela inicial abre a lista de clientes: só clientes ativos, lidos das tabelas locais', async () => {
  await ate(async () => (await caminho()) === '/', 10000, 'tela inicial')
  // the list reads the local tables, so it waits for the first data download
  await ate(async () => (await consultar('SELECT COUNT(*) AS n FROM pessoas'))[0]?.n >= 16, 60000, 'pessoas baixadas')
  await amb.teclas('F9')
  await ate(async () => (await caminho()) === '/pessoas', 10000, 'lista de clientes')
  const esperados = sim.dados.linhas.pessoas
    .filter((p) => (p.cliente === true || p.cliente === 1) && p.ativo !== false && p.ativo !== 0)
    .map((p) => p.id)
    .sort((a, b) => a - b)
  let vistos = null
  await ate(async () => JSON.stringify((vistos = await idsDaGrade())) === JSON.stringify(esperados), 20000, 'clientes ativos na grade: ' + esperados).catch(async (e) => {
    await capturar('clientes-lista-falha')
    throw new Error(e.message + ' / vistos: ' + JSON.stringify(vistos))
  })
  for (const fora of [4, 12]) if (esperados.includes(fora)) throw new Error('a semente mudou: ' + fora + ' não é só fornecedor')
  await ate(() => amb.script(`return document.activeElement?.getAttribute('data-filtro') === 'nome'`), 10000, 'foco no filtro de nome')
  await capturarNoTamanho('clientes-lista')
})

caso('o filtro de nome e Enter abrem o cadastro da pessoa', async () => {
  await amb.script(`document.querySelector('input[data-filtro=nome]').focus(); return 1`)
  for (const c of 'maria silva') await amb.teclas(c)
  await ate(async () => JSON.stringify(await idsDaGrade()) === '[13]', 15000, 'só MARIA DA SILVA SANTOS')
  await amb.teclas('ArrowDown')
  await ate(() => amb.script(`return document.activeElement?.closest('.ag-row')?.getAttribute('row-index') === '0'`), 5000, 'linha focada')
  await amb.teclas('Enter')
  await ate(async () => (await caminho()) === '/pessoas/13', 10000, 'cadastro da pessoa 13')
  await ate(async () => (await amb.script(`return document.querySelector('[data-campo=nome]')?.value ?? ''`)) === 'MARIA DA SILVA SANTOS', 20000, 'registro carregado')
  // the notes panel opens by itself when the person has notes; it is closed for the pictures
  if (await existe('[data-painel-notas]')) await clicar('[data-painel-notas] button[title="Fechar"]')
  await capturarNoTamanho('clientes-cadastro')
})

caso('Perfil mostra o perfil de compras do back-office; 24 meses vão como data inicial; Esc fecha só o perfil', async () => {
  const antes = sim.diario.lista().length
  await clicar('[data-botao-perfil]')
  await ate(() => existe('[data-painel-tela-cheia] [data-perfil-resumo]'), 20000, 'perfil carregado')
  const [primeiro] = pedidos(antes, 'POST', /^\/relationship\/person\/13\/perfil$/)
  igual(JSON.parse(primeiro.corpo), { mes: 12, rfm: { empresa_id: 1, janela_meses: 12 } }, 'pedido de 12 meses da loja atual')
  igual(await amb.script(`return document.querySelector('[data-perfil-nome]').textContent`), 'MARIA DA SILVA SANTOS', 'nome no perfil')
  await ate(() => existe('[data-grafico=mes-a-mes] svg .recharts-bar-rectangle'), 10000, 'barras mês a mês')
  await capturarNoTamanho('clientes-perfil-12')
  await clicar('[data-janela="24"]')
  await ate(() => pedidos(antes, 'POST', /^\/relationship\/person\/13\/perfil$/).length === 2, 10000, 'pedido de 24 meses')
  const corpo = JSON.parse(pedidos(antes, 'POST', /^\/relationship\/person\/13\/perfil$/)[1].corpo)
  if (!/^\d{4}-\d{2}-\d{2}$/.test(corpo.data_inicial ?? '') || corpo.rfm?.janela_meses !== 24) throw new Error('corpo de 24 meses: ' + JSON.stringify(corpo))
  await ate(() => existe('[data-painel-tela-cheia] [data-perfil-resumo]'), 20000, 'perfil de 24 meses')
  await ate(() => existe('[data-grafico=barras], [data-grafico=top3]'), 10000, 'rankings')
  await capturarNoTamanho('clientes-perfil-24')
  await amb.teclas('Escape')
  await ate(async () => !(await existe('[data-painel-tela-cheia]')), 10000, 'perfil fechado')
  igual(await caminho(), '/pessoas/13', 'continua no cadastro')
  await amb.teclas('F7')
  await ate(async () => (await caminho()) === '/pessoas', 10000, 'F7 volta à lista')
})

/** The flow at one display size; `clientes_1280.mjs` runs it again at 1280×800. */
export function fluxoDeClientes(tamanho) {
  return {
    tela: tamanho,
    async preparar(ambiente) {
      tela = tamanho
      await preparar(ambiente)
    },
    casos,
  }
}

export default fluxoDeClientes({ largura: 1920, altura: 1080 })

async function preparar(ambiente) {
  amb = ambiente
  sim = await amb.simulador()
  programa = amb.instalacao('pdv')
  await abrir()
  await ate(() => existe('[data-testid=painel-boot], [data-testid=form-login], [data-testid=assistente-instalacao]'), 60000, 'boot')
  await ate(async () => (await amb.invocar('database_url', {})).ok, 20000, 'banco')
  await ate(async () => {
    try {
      await sql('SELECT 1 FROM pdv LIMIT 1')
      return true
    } catch {
      return false
    }
  }, 40000, 'tabela pdv')
  await sql('DELETE FROM pdv')
  await sql('INSERT INTO pdv (id, token, status, first_sinc, empresa_id, apelido) VALUES (1, $1, $2, 1, 1, $3)', [TOKEN, 'A', 'Caixa 01'])
  await abrir()
  await amb.gerenciadorDeJanelas()
  await ate(() => existe('[data-testid=form-login]'), 60000, 'formulário de login')
  await ate(async () => amb.script(`return !document.getElementById('login-email').disabled`), 30000, 'e-mail habilitado')
  await amb.script(`document.getElementById('login-email').focus(); return 1`)
  for (const c of 'demo@zelvor.dev') await amb.teclas(c)
  await amb.teclas('Enter')
  for (const c of 'demo1234') await amb.teclas(c)
  await amb.teclas('Enter')
  await ate(async () => (await caminho()) === '/', 30000, 'tela inicial')
  await ate(async () => (await amb.invocar('plugin:window|is_maximized', {})).valor === true, 10000, 'maximizada')
}
