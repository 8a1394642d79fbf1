// A return in the real program, from the till to the credit it leaves: a sale made at
// the till reaches the back office, is found by its receipt code on the returns screen
// (F2), two of its items come back by scanning (one with a multiplier), the return
// receipt with the credit voucher's barcode prints on a CUPS queue, the return shows in
// the list and in its detail, and the same voucher then pays part of a new sale.
import { execFileSync } from 'node:child_process'
import { join } from 'node:path'
import { ate, casosComFoto, esperar, igual } from '../ambiente.mjs'
import { instalacaoComImpressora } from '../cups.mjs'

const { casos, caso } = casosComFoto('devolucao', (n) => capturar(n))
let amb
let cups
let programa

const TOKEN = 'd20f612f-6360-4dee-ae9d-930c95dc4697'
const QUEIJO = '7890000000017'
const AZUL_M = '7891234500014'
const FILA = 'Termica_Loja'

const caminho = () => amb.script('return location.pathname')
const existe = (seletor) => amb.existe(seletor)
const texto = (seletor) => amb.script('return document.querySelector(arguments[0])?.innerText ?? null', [seletor])
const valor = (seletor) => amb.script('return document.querySelector(arguments[0])?.value ?? null', [seletor])
const clicar = (seletor) => amb.clicar(seletor)
const focado = () =>
  amb.script(`const e = document.activeElement; return e?.getAttribute('data-testid') ?? e?.getAttribute('data-item-menu') ?? (e?.id || null)`)
const linhas = () => amb.script(`return document.querySelectorAll('[data-testid=linha-item]').length`)
const vendasEnviadas = () => amb.sim.diario.documentos().filter((d) => d.tipo === 'venda').map((d) => d.documento)

/** Key events of a whole text and Enter in one WebDriver action list, with no pause: a scanner. */
async function bipar(codigo) {
  const acoes = []
  for (const c of codigo) acoes.push({ type: 'keyDown', value: c }, { type: 'keyUp', value: c })
  acoes.push({ type: 'keyDown', value: '\uE007' }, { type: 'keyUp', value: '\uE007' })
  await amb.pedir('POST', `/session/${amb.idSessao}/actions`, { actions: [{ type: 'key', id: 'leitor', actions: acoes }] })
  await amb.pedir('DELETE', `/session/${amb.idSessao}/actions`).catch(() => {})
}
const digitar = async (t) => {
  for (const c of t) await amb.teclas(c)
}

async function capturar(nome) {
  await esperar(800)
  const png = join(amb.pasta, nome)
  execFileSync('sh', ['-c', `xwd -root -silent | convert xwd:- ${png}`], { env: amb.env })
  const destino = process.env.LUMENO_CAPTURAS
  if (destino) execFileSync('cp', [png, join(destino, nome)])
  return png
}

/** Pays what is left in cash (the cash panel opens on the amount due) and saves with F6. */
async function pagarEmDinheiroESalvar() {
  await ate(async () => (await focado()) === 'dinheiro', 15000, 'menu do fechamento no dinheiro')
  await amb.teclas('Enter')
  await ate(async () => (await focado()) === 'dinheiro-valor', 10000, 'valor em dinheiro')
  await amb.teclas('Enter')
  await ate(async () => (await focado()) === 'dinheiro', 10000, 'pagamento registrado')
  await amb.teclas('F6')
}

/** A second copy offered after a sale's receipt is declined; none offered is fine too. */
async function recusarSeOferecida() {
  const fim = Date.now() + 4000
  while (Date.now() < fim) {
    if (await existe('[role=alertdialog]')) return recusarSegundaVia()
    await esperar(200)
  }
}

/** After the return receipt prints, the offer of a second copy is declined. */
async function recusarSegundaVia() {
  await ate(() => existe('[role=alertdialog]'), 20000, 'pergunta da segunda via')
  await amb.teclas('n')
  await ate(async () => !(await existe('[role=alertdialog]')), 10000, 'pergunta respondida')
}

/** The next print job holding `marca`; jobs before it (the cash drawer's kick) are passed over. */
const trabalhoCom = (marca, limiteMs = 30000) => cups.trabalhoCom((t) => t.includes(marca), limiteMs, 'nenhum trabalho com ' + marca)

let vendaDoCaixa = null
let devolucaoId = null
let codigoDoVale = null

caso('uma venda feita no caixa chega ao servidor', async () => {
  await amb.teclas('F1')
  await ate(async () => (await caminho()) === '/checkout', 15000, 'F1 abre a venda')
  await ate(() => existe('[data-testid=botao-abrir-caixa]'), 15000, 'caixa fechado')
  await clicar('[data-testid=botao-abrir-caixa]')
  await ate(() => existe('#saldo-abertura'), 15000, 'diálogo de abertura')
  await amb.script(`document.getElementById('saldo-abertura').focus(); return 1`)
  await digitar('100')
  await amb.teclas('Enter')
  await ate(() => existe('[data-testid=selo-livre]'), 20000, 'caixa livre')
  await bipar(AZUL_M)
  await ate(async () => (await linhas()) === 1, 20000, 'camiseta azul')
  await bipar(`3*${QUEIJO}`)
  await ate(async () => (await linhas()) === 2, 20000, 'três quilos de queijo')
  await amb.teclas('F6')
  await pagarEmDinheiroESalvar()
  await trabalhoCom('DOCUMENTO AUXILIAR')
  await recusarSeOferecida()
  await ate(() => vendasEnviadas().length === 1, 30000, 'venda enviada ao servidor')
  vendaDoCaixa = vendasEnviadas()[0]
  igual(vendaDoCaixa.itens.map((i) => [i.produto_id, Number(i.quantidade)]), [[1, 1], [2, 3]], 'linhas da venda')
})

caso('F2 encontra a venda pelo código do cupom; duas peças voltam bipadas, uma com multiplicador', async () => {
  await amb.teclas('Escape')
  await ate(async () => (await caminho()) === '/', 15000, 'de volta ao início')
  await amb.teclas('F2')
  await ate(async () => (await caminho()) === '/devolucao', 15000, 'F2 abre as devoluções')
  await ate(() => existe('[data-ver-devolucao]'), 30000, 'lista carregada')
  await amb.teclas('F5')
  await ate(async () => (await focado()) === 'numero-venda', 15000, 'número da venda')
  // The code under the receipt's barcode: series in 3 digits, number in 5.
  const cupom = String(vendaDoCaixa.serie_id ?? 1).padStart(3, '0') + String(vendaDoCaixa.documento).padStart(5, '0')
  await digitar(cupom)
  await amb.teclas('Enter')
  await ate(async () => (await caminho()) === '/devolucao/nova/2001', 20000, 'tela da nova devolução')
  await ate(async () => (await focado()) === 'campo-bipe-devolucao', 20000, 'campo de bipe')
  await bipar(`2*${QUEIJO}`)
  await ate(async () => (await valor('[data-quantidade-item="200102"]')) === '2', 10000, 'dois quilos de queijo')
  await ate(async () => (await focado()) === 'campo-bipe-devolucao', 10000, 'bipe de novo')
  await bipar(AZUL_M)
  await ate(async () => (await valor('[data-quantidade-item="200101"]')) === '1', 10000, 'camiseta')
  igual(await texto('[data-campo=pecas]'), '3 peças', 'peças a devolver')
  await capturar('nova-devolucao-{tela}.png'.replace('{tela}', '1280x800'))
})

caso('F6 grava a devolução e imprime o comprovante com o código de barras do vale', async () => {
  await amb.teclas('F6')
  const cupom = await trabalhoCom('COMPROVANTE DE DEVOLU')
  const [pedido] = amb.sim.diario.de('/sales/devolution', 'POST')
  const corpo = JSON.parse(pedido.corpo)
  igual(corpo.itens, [{ venda_item_id: 200101, quantidade: '1' }, { venda_item_id: 200102, quantidade: '2' }], 'itens enviados')
  const vale = amb.sim.dados.vendasServidor.devolucoes().at(-1)
  devolucaoId = vale.id
  codigoDoVale = String(vale.vale_id).padStart(12, '0')
  igual(cupom.includes('COMPROVANTE DE DEVOLU'), true, 'título do comprovante')
  igual(cupom.includes(codigoDoVale), true, 'código de barras do vale')
  await recusarSegundaVia()
  await ate(async () => (await caminho()) === '/devolucao', 15000, 'de volta à lista')
  await ate(() => existe(`[data-ver-devolucao="${devolucaoId}"]`), 30000, 'a nova devolução na lista')
  await capturar('devolucoes-1280x800.png')
  await clicar(`[data-ver-devolucao="${devolucaoId}"]`)
  await ate(() => existe('[data-testid=vale-da-devolucao]'), 20000, 'detalhe com o vale')
  const registro = amb.sim.dados.vendasServidor.devolucoes().at(-1)
  igual(registro.itens.length, 2, 'duas linhas devolvidas')
  igual((await texto('[data-testid=vale-da-devolucao]')).includes('Nº ' + codigoDoVale.slice(-6)), true, 'o vale no detalhe')
  await capturar('detalhe-devolucao-1280x800.png')
  await clicar('[data-acao=fechar-detalhe]')
  await ate(async () => (await caminho()) === '/devolucao', 15000, 'lista de volta')
})

caso('o mesmo vale paga parte de uma nova venda', async () => {
  await amb.teclas('Escape')
  await ate(async () => (await caminho()) === '/', 15000, 'início')
  await amb.teclas('F1')
  await ate(() => existe('[data-testid=selo-livre]'), 20000, 'caixa livre')
  await bipar(`4*${QUEIJO}`)
  await ate(async () => (await linhas()) === 1, 20000, 'quatro quilos de queijo')
  await amb.teclas('F6')
  await ate(async () => (await focado()) === 'dinheiro', 15000, 'menu do fechamento')
  for (let i = 0; i < 16 && (await focado()) !== 'vale'; i++) await amb.teclas('ArrowDown')
  igual(await focado(), 'vale', 'item do vale-crédito')
  await amb.teclas('Enter')
  await ate(async () => (await existe('#vale-codigo')) || (await existe('[data-testid=lista-vales]')), 15000, 'painel do vale')
  if (await existe('#vale-codigo')) {
    await ate(async () => (await focado()) === 'vale-codigo', 10000, 'código do vale')
    await digitar(codigoDoVale)
  }
  await amb.teclas('Enter')
  await ate(() => existe('[data-testid=vale-escolhido]'), 15000, 'vale escolhido')
  await amb.teclas('Enter')
  await pagarEmDinheiroESalvar()
  await trabalhoCom('DOCUMENTO AUXILIAR')
  await recusarSeOferecida()
  await ate(() => vendasEnviadas().length === 2, 30000, 'segunda venda enviada')
  const vale = amb.sim.dados.vendasServidor.devolucoes().at(-1)
  const segunda = vendasEnviadas()[1]
  const pagamentos = segunda.pagamento.map((p) => [p.tipo_liquidacao, p.valor])
  const doVale = JSON.stringify(segunda).includes(String(vale.vale_id))
  igual(doVale, true, 'o vale no documento da venda: ' + JSON.stringify(pagamentos))
  igual(pagamentos.some(([t]) => t === 'efetivo'), true, 'o resto em dinheiro: ' + JSON.stringify(pagamentos))
})

export default {
  tela: { largura: 1280, altura: 800 },
  async preparar(ambiente) {
    amb = ambiente
    ;({ cups, programa } = await instalacaoComImpressora(amb, 'pdv', FILA, 'IMPRESSORA_COLUNAS=48\nIMPRIMIR_DAV_DIRETO=true\nIMPRIMIR_DEVOLUCAO_DIRETO=true\n'))
    await ate(() => amb.script(`return !!document.querySelector('[data-testid=assistente-instalacao]')`), 120000, 'instalação do terminal')
    await amb.sql('DELETE FROM pdv')
    await amb.sql('INSERT INTO pdv (id, token, status, first_sinc, empresa_id, apelido) VALUES (1, $1, $2, 1, 1, $3)', [TOKEN, 'A', 'Caixa 01'])
    await amb.pedir('DELETE', `/session/${amb.idSessao}`).catch(() => {})
    await esperar(300)
    await amb.sessao(programa)
    await amb.entrar('demo@zelvor.dev', 'demo1234')
  },
  async encerrar() {
    await cups?.parar()
  },
  casos,
}
