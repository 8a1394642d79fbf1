// The price check in the real program: F5 on the home screen and a scanned code show the
// price, the pictures the back office serves, the grades and the stock of the other
// stores; the cost panel shows only for a level that may see it; on the counter, F10 on
// a line opens the same screen on that line's product and grade.
import { execFileSync } from 'node:child_process'
import { join } from 'node:path'
import { ate, casosComFoto, esperar, igual } from '../ambiente.mjs'

const { casos, caso } = casosComFoto('consulta', (n) => capturar(n))
let amb
let sim
let programa

const TOKEN = 'd20f612f-6360-4dee-ae9d-930c95dc4697'
const TELA = { largura: 1280, altura: 800 }
const CAMISETA = '7891234567895'
const AZUL_M = '7891234500014'

const abrir = () => amb.reabrir(programa)
const caminho = () => amb.script('return location.pathname + location.search')
const existe = (seletor) => amb.existe(seletor)
const clicar = (seletor) => amb.clicar(seletor)
const textoDe = (id) => amb.script(`return document.querySelector('[data-testid="${id}"]')?.innerText.trim() ?? null`)
const estado = () => amb.script(`return document.querySelector('[data-testid=tela-consulta-preco]')?.dataset.estado ?? null`)
const lojas = () => amb.script(`return [...document.querySelectorAll('[data-loja]')].map((tr) => [...tr.querySelectorAll('td')].map((td) => td.innerText.trim()))`)
const gradeSelecionada = () => amb.script(`return document.querySelector('tr[data-grade][aria-selected=true]')?.dataset.grade ?? null`)

/** A whole code and Enter in one WebDriver action list, with no pause: a scanner. */
async function bipar(codigo) {
  const acoes = []
  for (const c of codigo) acoes.push({ type: 'keyDown', value: c }, { type: 'keyUp', value: c })
  acoes.push({ type: 'keyDown', value: '\uE007' }, { type: 'keyUp', value: '\uE007' })
  await amb.pedir('POST', `/session/${amb.idSessao}/actions`, { actions: [{ type: 'key', id: 'leitor', actions: acoes }] })
  await amb.pedir('DELETE', `/session/${amb.idSessao}/actions`).catch(() => {})
}

async function capturar(nome) {
  await esperar(800)
  const png = join(amb.pasta, nome)
  execFileSync('sh', ['-c', `xwd -root -silent | convert xwd:- ${png}`], { env: amb.env })
  const destino = process.env.LUMENO_CAPTURAS
  if (destino) execFileSync('cp', [png, join(destino, nome)])
  return png
}

async function emCasa() {
  await ate(async () => (await caminho()) === '/' && existe('[data-testid=cartoes]'), 15000, 'tela inicial')
}

async function sairESair() {
  await abrirMenuUsuario()
  await clicar('[data-testid=menu-logout]')
  await ate(() => existe('[role=alertdialog]'), 5000, 'pergunta de saída')
  await amb.script(`[...document.querySelectorAll('[role=alertdialog] button')].find((b) => /^Sim/.test(b.innerText.trim())).click(); return 1`)
  await ate(async () => (await caminho()) === '/login', 10000, 'tela de entrada')
}

// Radix opens its menus on key or pointer events, not on a script's click.
async function abrirMenuUsuario() {
  await amb.script(`document.querySelector('[data-testid=menu-usuario]').focus(); return 1`)
  await amb.teclas('Enter')
  await ate(() => existe('[data-testid=menu-logout]'), 5000, 'menu do usuário')
}

caso('F5 na tela inicial e um código lido: preço, foto do servidor, variações e estoque nas lojas; sem custo para o caixa', async () => {
  await emCasa()
  await amb.teclas('F5')
  await ate(async () => (await caminho()) === '/consultar-preco', 10000, 'F5 abre a consulta')
  await ate(async () => (await amb.script('return document.activeElement?.dataset?.testid ?? null')) === 'campo-codigo', 10000, 'foco no código')
  await bipar(CAMISETA)
  await ate(async () => (await estado()) === 'achado', 20000, 'produto achado')
  igual(await textoDe('descricao-produto'), 'Camiseta básica', 'descrição')
  igual(await textoDe('preco'), 'R$ 39,90', 'preço')
  igual(await textoDe('preco-acima'), 'A partir de 3: R$ 36,90', 'preço por quantidade')
  await ate(
    () => amb.script(`const i = document.querySelector('[data-testid=foto-atual] img'); return !!i && i.complete && i.naturalWidth > 0 && i.src.endsWith('/arquivos/img/1/produto-1.jpg')`),
    15000,
    'foto carregada do servidor',
  )
  igual(await amb.script(`return [...document.querySelectorAll('tr[data-grade]')].map((tr) => tr.innerText.replace(/\\s+/g, ' ').trim())`), ['Azul · M 4 3', 'Preto · G 0 0'], 'variações')
  igual(await existe('[data-testid=painel-custo]'), false, 'o caixa não vê o custo')
  await amb.teclas('ArrowDown')
  await ate(async () => (await gradeSelecionada()) === '51', 5000, 'primeira variação')
  await ate(async () => (await lojas()).length === 2, 15000, 'estoque nas lojas')
  igual(await lojas(), [['Zelvor Centro', 'Loja', '4'], ['Zelvor Bairro', 'Loja Bairro', '6']], 'lojas da variação')
  await capturar('consulta-preco-1280x800.png')
  await amb.teclas('Escape')
  await emCasa()
})

caso('no balcão, F10 numa linha abre a consulta do mesmo produto e variação', async () => {
  await sql("UPDATE pdv SET layout = 'balcao'")
  await amb.teclas('F1')
  await ate(async () => (await caminho()) === '/balcao', 15000, 'F1 abre o balcão')
  await ate(async () => (await existe('[data-testid=botao-abrir-caixa]')) || (await existe('[data-testid=selo-livre]')), 15000, 'tela livre')
  if (await existe('[data-testid=botao-abrir-caixa]')) {
    await clicar('[data-testid=botao-abrir-caixa]')
    await ate(() => existe('#saldo-abertura'), 15000, 'diálogo de abertura')
    await amb.script(`document.getElementById('saldo-abertura').focus(); return 1`)
    for (const c of '100') await amb.teclas(c)
    await amb.teclas('Enter')
    await ate(() => existe('[data-testid=selo-livre]'), 20000, 'caixa livre')
  }
  // the register's dialog gone, F5 opens a DAV and the code goes into its grid
  await ate(async () => !(await existe('[role=dialog]')), 10000, 'diálogo fechado')
  await amb.teclas('F5')
  await ate(() => existe('[data-testid=dialogo-modelo]'), 10000, 'escolha do documento')
  await amb.teclas('d')
  await ate(async () => (await amb.script('return document.activeElement?.dataset?.testid ?? null')) === 'campo-codigo', 15000, 'grade vazia com foco no código')
  await bipar(AZUL_M)
  await ate(async () => (await amb.script(`return document.querySelectorAll('[data-testid=linha-grade]').length`)) === 1, 20000, 'linha no balcão')
  await ate(async () => (await amb.script('return document.activeElement?.dataset?.testid ?? null')) === 'qtd-1', 10000, 'cursor na linha')
  await amb.teclas('F10')
  await ate(async () => (await caminho()).startsWith('/consultar-preco'), 10000, 'F10 abre a consulta')
  igual(await caminho(), '/consultar-preco?produto=1&grade=51', 'produto e variação da linha')
  await ate(async () => (await estado()) === 'achado', 20000, 'produto achado')
  igual(await textoDe('descricao-produto'), 'Camiseta básica', 'mesmo produto')
  await ate(async () => (await gradeSelecionada()) === '51', 10000, 'variação da linha selecionada')
  await ate(async () => (await lojas()).length === 2, 15000, 'estoque da variação')
  // Esc goes back to the counter, with its sale
  await amb.teclas('Escape')
  await ate(async () => (await caminho()) === '/balcao', 10000, 'de volta ao balcão')
  await ate(async () => (await amb.script(`return document.querySelectorAll('[data-testid=linha-grade]').length`)) === 1, 20000, 'a venda continua')
})

caso('um nível que pode ver o custo abre o painel com custo, margem e markup', async () => {
  await amb.teclas('Escape')
  await ate(async () => (await existe('[role=alertdialog]')) || (await caminho()) === '/', 10000, 'saindo do balcão')
  if (await existe('[role=alertdialog]')) await amb.script(`[...document.querySelectorAll('[role=alertdialog] button')].find((b) => /^Sim/.test(b.innerText.trim())).click(); return 1`)
  await emCasa()
  await sairESair()
  await amb.entrar('supervisor@zelvor.dev', 'super1234')
  await amb.teclas('F5')
  await ate(async () => (await caminho()) === '/consultar-preco', 10000, 'F5 abre a consulta')
  await ate(async () => (await amb.script('return document.activeElement?.dataset?.testid ?? null')) === 'campo-codigo', 10000, 'foco no código')
  await bipar(CAMISETA)
  await ate(async () => (await estado()) === 'achado', 20000, 'produto achado')
  await ate(() => existe('[data-testid=alternar-custo]'), 10000, 'o supervisor vê o botão do custo')
  await clicar('[data-testid=alternar-custo]')
  await ate(() => existe('[data-testid=custo-aberto]'), 10000, 'painel do custo')
  igual([await textoDe('custo-valor'), await textoDe('custo-margem'), await textoDe('custo-markup')], ['R$ 18,40', '53,9%', '116,8%'], 'custo, margem e markup')
  await capturar('consulta-preco-custo-1280x800.png')
})

const sql = (c, v) => amb.sql(c, v)

export default {
  tela: TELA,
  async preparar(ambiente) {
    amb = ambiente
    sim = await amb.simulador()
    programa = amb.instalacao('consulta')
    await abrir()
    await ate(() => amb.script(`return !!document.querySelector('[data-testid=assistente-instalacao]')`), 60000, 'instalação do terminal')
    await sql('DELETE FROM pdv')
    await sql('INSERT INTO pdv (id, token, status, first_sinc, empresa_id, apelido) VALUES (1, $1, $2, 1, 1, $3)', [TOKEN, 'A', 'Caixa 01'])
    await abrir()
    await amb.gerenciadorDeJanelas()
    await amb.entrar('demo@zelvor.dev', 'demo1234')
  },
  casos,
}
