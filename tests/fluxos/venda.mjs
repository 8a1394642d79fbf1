// A sale at the till in the real program, as a new cashier would make it: sign in, open
// the cash register from the sale screen (the drawer opens through the thermal printer's
// CUPS queue), scan products (one as a scanner burst typed
// faster than 35 ms a key), change a quantity, and find the open sale again after a
// restart; screenshots of the checkout with twelve lines.
import { execFileSync } from 'node:child_process'
import { writeFileSync } from 'node:fs'
import { dirname, join } from 'node:path'
import { ate, esperar, igual } from '../ambiente.mjs'
import { filaDeTeste, iniciarCupsDeTeste, pulsoDaGaveta } from '../cups.mjs'

const casos = []
let falhas = 0
// A failing case leaves a screenshot of how the screen looked.
const caso = (nome, fn) =>
  casos.push({
    nome,
    fn: async () => {
      try {
        await fn()
      } catch (e) {
        await capturar(`falha-venda-${++falhas}.png`).catch(() => {})
        throw e
      }
    },
  })
let amb
let programa
let cups

const TOKEN = 'd20f612f-6360-4dee-ae9d-930c95dc4697'
const TELA = { largura: 1280, altura: 800 }
const CAMISETA = '7891234567895'
const AZUL_M = '7891234500014'
// A scale label of the cheese (product 2) weighing 1,500 kg: 2, code 00002, weight 01500, 0, check digit.
const ETIQUETA_QUEIJO = '2000020150004'
const QUEIJO = '7890000000017'

async function abrir() {
  if (amb.idSessao) await amb.pedir('DELETE', `/session/${amb.idSessao}`).catch(() => {})
  amb.idSessao = null
  await esperar(300)
  await amb.sessao(programa)
}
const texto = () => amb.script('return document.body.innerText')
const caminho = () => amb.script('return location.pathname')
const existe = (seletor) => amb.script('return !!document.querySelector(arguments[0])', [seletor])
const clicar = (seletor) => amb.script('const e = document.querySelector(arguments[0]); if (!e) return false; e.click(); return true', [seletor])
const linhas = () => amb.script(`return [...document.querySelectorAll('[data-testid=linha-item]')].map((l) => l.innerText.replace(/\\s+/g, ' ').trim())`)

const sql = (c, v) => amb.sql(c, v)
const consultar = (c, v) => amb.consultar(c, v)

const entrar = (email, senha) => amb.entrar(email, senha)

/** Key events of a whole code and Enter in one WebDriver action list, with no pause: a scanner. */
async function bipar(codigo) {
  const acoes = []
  for (const c of codigo) acoes.push({ type: 'keyDown', value: c }, { type: 'keyUp', value: c })
  acoes.push({ type: 'keyDown', value: '\uE007' }, { type: 'keyUp', value: '\uE007' })
  await amb.pedir('POST', `/session/${amb.idSessao}/actions`, { actions: [{ type: 'key', id: 'leitor', actions: acoes }] })
  await amb.pedir('DELETE', `/session/${amb.idSessao}/actions`).catch(() => {})
}

async function capturar(nome) {
  await esperar(800)
  const [l, a] = await amb.script('return [screen.width, screen.height]')
  nome = nome.replace('{tela}', `${l}x${a}`)
  const png = join(amb.pasta, nome)
  execFileSync('sh', ['-c', `xwd -root -silent | convert xwd:- ${png}`], { env: amb.env })
  const destino = process.env.LUMENO_CAPTURAS
  if (destino) execFileSync('cp', [png, join(destino, nome)])
  return png
}

caso('F1 leva ao caixa fechado, que se abre pela própria tela de venda', async () => {
  await amb.teclas('F1')
  await ate(async () => (await caminho()) === '/checkout', 15000, 'F1 abre a venda')
  await ate(() => existe('[data-testid=tela-livre]'), 15000, 'tela livre')
  // Scanning with the register closed opens no sale.
  await bipar(CAMISETA)
  await esperar(500)
  igual(await existe('[data-testid=barra-abas]'), false, 'nenhuma venda aberta com o caixa fechado')
  igual(await existe('[data-testid=selo-fechado]'), true, 'caixa fechado')
  await clicar('[data-testid=botao-abrir-caixa]')
  await ate(() => existe('#saldo-abertura'), 15000, 'diálogo de abertura')
  await amb.script(`document.getElementById('saldo-abertura').focus(); return 1`)
  for (const c of '100') await amb.teclas(c)
  await amb.teclas('Enter')
  await ate(() => existe('[data-testid=selo-livre]'), 20000, 'caixa livre')
  const [caixa] = await consultar("SELECT saldo_abertura, trim(status) AS status FROM financeiro_caixa")
  igual([caixa?.saldo_abertura, caixa?.status], ['100.00', 'A'], 'caixa aberto com o saldo digitado')
  // The terminal opens the drawer after an opening: the pulse alone reaches the printer's queue.
  const trabalho = await cups.proximoTrabalho(20000)
  igual(trabalho.includes(pulsoDaGaveta), true, 'pulso da gaveta no trabalho: ' + trabalho.toString('hex'))
  await esperar(500)
  igual(cups.pendentes(), 0, 'só o trabalho da gaveta')
})

caso('um código bipado sem venda abre a venda com o item; a etiqueta da balança e o código de várias variações entram na mesma venda', async () => {
  await bipar(AZUL_M)
  await ate(async () => (await linhas()).length === 1, 20000, 'primeira linha')
  await bipar(ETIQUETA_QUEIJO)
  await ate(async () => (await linhas()).length === 2, 20000, 'segunda linha')
  // The product's own barcode matches both variations: the choice takes the first with Enter.
  await bipar(CAMISETA)
  await ate(() => existe('[role=dialog]'), 10000, 'escolha da variação')
  await amb.teclas('ArrowDown')
  await amb.teclas('Enter')
  await ate(async () => (await linhas()).length === 3, 20000, 'terceira linha')
  const l = await linhas()
  igual(l[0].includes('Camiseta') && l[0].includes('Azul'), true, 'camiseta azul na linha 1: ' + l[0])
  igual(l[1].includes('Queijo') && l[1].includes('1,5'), true, 'queijo pesado na linha 2: ' + l[1])
  igual(l[2].includes('Preto'), true, 'camiseta preta na linha 3: ' + l[2])
  const [total] = await consultar("SELECT count(*) AS n FROM venda_itens")
  igual(Number(total.n), 3, 'três linhas gravadas')
  igual(await amb.script(`return document.querySelector('[data-testid=ultimo-item]')?.innerText.includes('Preto') ?? false`), true, 'a última bipada no painel do último item')
})

caso('doze linhas cabem com a última e o total à vista', async () => {
  for (let i = 0; i < 9; i++) {
    await bipar(i % 2 ? QUEIJO : AZUL_M)
    await ate(async () => (await linhas()).length === 4 + i, 20000, `linha ${4 + i}`)
  }
  const visivel = await amb.script(`
    const ultima = [...document.querySelectorAll('[data-testid=linha-item]')].pop().getBoundingClientRect()
    const total = document.querySelector('[data-testid=total-venda]').getBoundingClientRect()
    return [ultima.bottom <= innerHeight, total.bottom <= innerHeight, document.documentElement.scrollWidth <= innerWidth]`)
  igual(visivel, [true, true, true], 'última linha, total e largura')
  await capturar('checkout-12-{tela}.png')
})

caso('depois de reiniciar, a venda aberta volta como aba com as linhas', async () => {
  const antes = await consultar("SELECT hibrido_id FROM vendas WHERE status = 'andamento'")
  igual(antes.length, 1, 'uma venda em andamento')
  await abrir()
  await ate(async () => (await existe('#login-email:not([disabled])')) || (await existe('[data-testid=cartoes]')), 30000, 'programa de volta')
  if (await existe('#login-email')) await entrar('demo@zelvor.dev', 'demo1234')
  await amb.teclas('F1')
  await ate(async () => (await caminho()) === '/checkout', 15000, 'F1 abre a venda')
  await ate(async () => (await linhas()).length === 12, 20000, 'doze linhas de volta')
})

caso('F6 abre o fechamento da venda com o total a receber; Esc volta à venda', async () => {
  await amb.teclas('F6')
  await ate(() => existe('[data-testid=menu-fechamento]'), 15000, 'painel de fechamento')
  igual(await existe('[data-testid=saldo-valor]'), true, 'saldo a receber')
  await amb.teclas('Escape')
  await ate(async () => !(await existe('[data-testid=menu-fechamento]')), 10000, 'fechamento fechado')
  igual((await linhas()).length, 12, 'a venda continua com as doze linhas')
})

const linhasDaGrade = () => amb.script(`return [...document.querySelectorAll('[data-testid=linha-grade]')].map((l) => l.innerText.replace(/\\s+/g, ' ').trim())`)
const foco = () => amb.script(`return document.activeElement?.getAttribute('data-testid') ?? null`)

caso('no balcão, a venda aberta volta na grade com as doze linhas, o total e o campo de código à vista', async () => {
  // Leaving a sale with lines asks first; the sale stays stored.
  await amb.teclas('Escape')
  await ate(() => existe('[role=alertdialog]'), 10000, 'pergunta ao sair')
  igual((await texto()).includes('Há venda em andamento. Ela fica gravada e volta quando o caixa abrir de novo.'), true, 'texto da saída')
  await amb.script(`[...document.querySelectorAll('[role=alertdialog] button')].find((b) => /^Sim/.test(b.innerText.trim())).click(); return 1`)
  await ate(async () => (await caminho()) === '/', 10000, 'de volta à tela inicial')
  await sql("UPDATE pdv SET layout = 'balcao'")
  await amb.teclas('F1')
  await ate(async () => (await caminho()) === '/balcao', 15000, 'F1 abre o balcão')
  await ate(async () => (await linhasDaGrade()).length === 12, 20000, 'doze linhas na grade')
  await ate(async () => (await foco()) === 'campo-codigo', 10000, 'foco no campo de código')
  const visivel = await amb.script(`
    const ultima = [...document.querySelectorAll('[data-testid=linha-grade]')].pop().getBoundingClientRect()
    const nova = document.querySelector('[data-testid=linha-nova]').getBoundingClientRect()
    const total = document.querySelector('[data-testid=total-venda]').getBoundingClientRect()
    return [ultima.bottom <= innerHeight, nova.bottom <= innerHeight, total.bottom <= innerHeight, document.documentElement.scrollWidth <= innerWidth]`)
  igual(visivel, [true, true, true, true], 'última linha, linha nova, total e largura')
  await capturar('balcao-12-{tela}.png')
})

caso('no balcão, F5 pergunta o documento, o código digitado entra e o cursor vai à quantidade; a segunda venda fica aberta noutra aba', async () => {
  await amb.teclas('F5')
  await ate(() => existe('[data-testid=dialogo-modelo]'), 10000, 'escolha do documento')
  await amb.teclas('d')
  await ate(async () => (await amb.script(`return document.querySelectorAll('[data-testid^=aba-]:not([data-testid=aba-nova])').length`)) === 2, 15000, 'segunda aba')
  await ate(async () => (await linhasDaGrade()).length === 0 && (await foco()) === 'campo-codigo', 10000, 'grade vazia com foco no código')
  await bipar(QUEIJO)
  await ate(async () => (await linhasDaGrade()).length === 1, 20000, 'linha no balcão')
  await ate(async () => (await foco()) === 'qtd-1', 10000, 'cursor na quantidade da linha nova')
  for (const c of '3') await amb.teclas(c)
  await amb.teclas('Enter')
  await ate(async () => {
    const [l] = await consultar('SELECT quantidade FROM venda_itens WHERE sequencia = 1 AND produto_id = 2 ORDER BY hibrido_venda_id DESC LIMIT 1')
    return l && Number(l.quantidade) === 3
  }, 15000, 'quantidade 3 gravada')
  // The same product on the other tab shows in the badge of the sale that holds it.
  await ate(async () => (await amb.script(`return document.querySelector('[data-testid=selo-outras]')?.innerText ?? ''`)).includes('outras vendas'), 10000, 'selo das outras vendas')
})

caso('depois de reiniciar, o balcão encontra as duas vendas abertas', async () => {
  await abrir()
  await ate(async () => (await existe('#login-email:not([disabled])')) || (await existe('[data-testid=cartoes]')), 30000, 'programa de volta')
  if (await existe('#login-email')) await entrar('demo@zelvor.dev', 'demo1234')
  await amb.teclas('F1')
  await ate(async () => (await caminho()) === '/balcao', 15000, 'F1 abre o balcão')
  await ate(async () => (await amb.script(`return document.querySelectorAll('[data-testid^=aba-]:not([data-testid=aba-nova])').length`)) === 2, 20000, 'duas abas de volta')
})

export default {
  tela: TELA,
  async preparar(ambiente) {
    amb = ambiente
    await amb.simulador()
    cups = await iniciarCupsDeTeste()
    // The program is started by the driver and inherits its environment.
    amb.env.CUPS_SERVER = cups.servidor
    await amb.driver()
    programa = amb.instalacao('pdv')
    writeFileSync(join(dirname(programa), 'conf.ini'), `IMPRESSORA_ESC_POS=${filaDeTeste}\nIMPRESSORA_MODELO=epson\nIMPRESSORA_COLUNAS=48\n`)
    await abrir()
    await ate(() => amb.script(`return !!document.querySelector('[data-testid=assistente-instalacao]')`), 120000, 'instalação do terminal')
    await sql('DELETE FROM pdv')
    await sql('INSERT INTO pdv (id, token, status, first_sinc, empresa_id, apelido) VALUES (1, $1, $2, 1, 1, $3)', [TOKEN, 'A', 'Caixa 01'])
    await abrir()
    await amb.gerenciadorDeJanelas()
    await entrar('demo@zelvor.dev', 'demo1234')
    await ate(async () => (await amb.invocar('plugin:window|is_maximized', {})).valor === true, 10000, 'maximizada')
  },
  async encerrar() {
    await cups?.parar()
  },
  casos,
}
