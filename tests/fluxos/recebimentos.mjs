// Money from customers at the till in the real program: with the register open on both
// sides, the cashier settles two pending sales of one customer with cash and change and
// asks the NFC-e, which the back office rejects for one sale (the notice names it); then
// receives part of an open title from the sale screen's register menu, the payment
// receipt prints on the thermal queue (CUPS) and the back office keeps the rest open.
import { execFileSync } from 'node:child_process'
import { writeFileSync } from 'node:fs'
import { dirname, join } from 'node:path'
import { ate, casosComFoto, esperar, igual } from '../ambiente.mjs'
import { iniciarCupsDeTeste } from '../cups.mjs'

const { casos, caso } = casosComFoto('recebimentos', (n) => capturar(n))
let amb
let cups
let programa

const TOKEN = 'd20f612f-6360-4dee-ae9d-930c95dc4697'
const TELA = { largura: 1280, altura: 800 }
const PRAZO = 30000

const caminho = () => amb.script('return location.pathname')
const existe = (seletor) => amb.existe(seletor)
const texto = (seletor) => amb.script('return document.querySelector(arguments[0])?.innerText ?? null', [seletor])
const toasts = () => amb.script(`return [...document.querySelectorAll('[data-sonner-toast]')].map((t) => t.innerText)`)
const focado = () => amb.script(`const e = document.activeElement; return e?.getAttribute('data-item-menu') ?? e?.getAttribute('data-forma') ?? e?.getAttribute('data-linha') ?? e?.getAttribute('data-testid') ?? e?.id ?? null`)

// A real pointer click through WebDriver: the grid selects rows on the events a person makes.
async function clicar(seletor) {
  const el = await amb.pedir('POST', `/session/${amb.idSessao}/element`, { using: 'css selector', value: seletor })
  await amb.pedir('POST', `/session/${amb.idSessao}/element/${Object.values(el)[0]}/click`, {})
}
// A drawer job: the printer's reset and the drawer pulse (ESC p), no text.
const ehGaveta = (t) => t.includes('\x1bp') && !/[A-Z]{4}/.test(t)
async function digitar(textoDigitado) {
  for (const c of textoDigitado) await amb.teclas(c)
}

async function capturar(nome) {
  await esperar(800)
  const png = join(amb.pasta, nome)
  execFileSync('sh', ['-c', `xwd -root -silent | convert xwd:- ${png}`], { env: amb.env })
  const destino = process.env.LUMENO_CAPTURAS
  if (destino) execFileSync('cp', [png, join(destino, nome)])
  return png
}

const abrir = () => amb.reabrir(programa)

caso('duas vendas pendentes do mesmo cliente quitadas em dinheiro com troco; a NFC-e recusada de uma é nomeada no aviso', async () => {
  await amb.teclas('F1')
  await ate(async () => (await caminho()) === '/checkout', PRAZO, 'F1 abre a venda')
  await ate(() => existe('[data-testid=selo-livre]'), PRAZO, 'caixa aberto na tela de venda')
  await amb.teclas('Control', 'p')
  await ate(async () => (await caminho()) === '/pendentes', PRAZO, 'Ctrl+P abre os pendentes')
  await ate(() => existe('.ag-row[row-id$="9102"]'), PRAZO, 'lista dos pendentes')
  await clicar('.ag-row[row-id$="9101"]:not(.ag-row-pinned) [col-id="n_cliente"]')
  await clicar('.ag-row[row-id$="9102"]:not(.ag-row-pinned) [col-id="n_cliente"]')
  await ate(async () => (await texto('[data-testid=quitar-resumo]')) === '2 · R$ 295,10', PRAZO, 'duas escolhidas')
  await amb.teclas('F6')
  await ate(() => existe('[data-testid=painel-fechamento]'), PRAZO, 'painel da quitação')
  await ate(async () => (await focado()) === 'dinheiro', PRAZO, 'menu no dinheiro')
  await amb.teclas('Enter')
  await ate(async () => (await focado()) === 'dinheiro-valor', PRAZO, 'valor em dinheiro')
  await digitar('300')
  await amb.teclas('Enter')
  await ate(async () => (await texto('[data-testid=saldo-valor]')) === 'R$ 4,90', PRAZO, 'troco')
  await clicar('[data-item-menu=nfce]')
  await clicar('[data-testid=painel-nfce] [role=switch]')
  await amb.teclas('Control', 'Enter')
  await ate(async () => !(await existe('[data-testid=painel-nfce]')), PRAZO, 'NFC-e pedida')
  await capturar('quitacao-1280x800.png')
  await amb.teclas('F6')
  await ate(async () => (await toasts()).some((t) => t.includes('Recebimento gravado, mas a NFC-e não saiu:') && t.includes('Venda 501: Rejeição 778')), PRAZO, 'aviso da NFC-e')
  await capturar('quitacao-aviso-1280x800.png')
  await ate(async () => !(await existe('.ag-row[row-id$="9101"]')) && !(await existe('.ag-row[row-id$="9102"]')), PRAZO, 'quitadas saem da lista')
  igual(ehGaveta((await cups.proximoTrabalho(PRAZO)).toString('latin1')), true, 'a gaveta abre depois da quitação')
  const [liq] = amb.sim.dados.recebiveis.liquidacoes()
  igual(liq.vendas, [9101, 9102], 'vendas liquidadas')
  igual(liq.itens.map((i) => [i.tipo_liquidacao, i.valor]), [['efetivo', 300], ['troco', -4.9]], 'formas')
  igual([liq.gerar_nfc, liq.cpf], [true, null], 'NFC-e ao consumidor')
})

caso('parte de um título recebida pelo menu do caixa: o comprovante sai na térmica e o servidor guarda o que resta', async () => {
  // Esc goes back where the list was opened from: the sale screen
  await amb.teclas('Escape')
  await ate(async () => (await caminho()) === '/checkout', PRAZO, 'volta à venda')
  await ate(() => existe('[data-testid=selo-livre]'), PRAZO, 'caixa aberto na tela de venda')
  await amb.teclas('Control', 'r')
  await ate(() => existe('[data-testid=dialogo-recebimento] [data-busca-cliente]'), PRAZO, 'diálogo de recebimento')
  await amb.script(`document.querySelector('[data-testid=dialogo-recebimento] [data-busca-cliente]').focus(); return 1`)
  await digitar('joao')
  await amb.teclas('Enter')
  await ate(() => existe('[data-resultados-cliente] [role=option]'), PRAZO, 'cliente encontrado')
  await amb.teclas('ArrowDown')
  await amb.teclas('Enter')
  await ate(async () => (await focado()) === '0', PRAZO, 'primeiro título focado')
  await amb.teclas('Enter')
  await ate(async () => (await focado()) === 'titulo-pago', PRAZO, 'valor pago do título')
  await digitar('50')
  await ate(async () => (await texto('[data-testid=restara]')) === 'Restará R$ 53,32 em aberto neste título', PRAZO, 'o que resta')
  await amb.teclas('Enter')
  await ate(async () => (await focado()) === '1', PRAZO, 'próximo título')
  await amb.teclas('F6')
  await ate(async () => (await focado()) === 'efetivo', PRAZO, 'formas de pagamento')
  // the shop takes dollars and guaranis too: the currency comes first, the base one chosen
  await amb.teclas('Enter')
  await ate(async () => (await amb.script(`return document.activeElement?.getAttribute('data-campo')`)) === 'moeda', PRAZO, 'moeda do dinheiro')
  await amb.teclas('Tab')
  await ate(async () => (await focado()) === 'receb-efetivo', PRAZO, 'valor em dinheiro')
  await digitar('60')
  await amb.teclas('Enter')
  await ate(async () => (await texto('[data-testid=saldo-recebimento-valor]')) === 'R$ 10,00', PRAZO, 'troco de 10')
  await capturar('recebimento-1280x800.png')
  await amb.teclas('F6')
  // two jobs, in whichever order they reach the queue: the drawer (money came in) and the receipt
  const trabalhos = [(await cups.proximoTrabalho(PRAZO)).toString('latin1'), (await cups.proximoTrabalho(PRAZO)).toString('latin1')]
  const cupom = trabalhos.find((t) => t.includes('COMPROVANTE')) ?? trabalhos.join('')
  const gaveta = trabalhos.some(ehGaveta)
  for (const trecho of ['COMPROVANTE DE PAGAMENTO', 'TOTAL PAGO', '50,00', 'SALDO PENDENTE', '53,32', 'JOAO PEREIRA LIMA'])
    if (!cupom.includes(trecho)) throw new Error(`comprovante sem "${trecho}": ${JSON.stringify(cupom.replace(/[^\x20-\x7e\n]/g, '.').slice(0, 1500))}`)
  // the second copy is asked; none
  await ate(() => existe('[role=alertdialog]'), PRAZO, 'pergunta da segunda via')
  await amb.teclas('n')
  await ate(async () => !(await existe('[role=alertdialog]')) && !(await existe('[data-testid=dialogo-recebimento]')), PRAZO, 'tudo fechado')
  const titulo = amb.sim.dados.recebiveis.titulos().find((t) => t.financeiro_id === 7001)
  igual([titulo.aberto, titulo.valor], [true, '53.32'], 'o que resta no servidor')
  const [baixa] = amb.sim.dados.recebiveis.baixas()
  igual(baixa.liquidacoes.map((l) => [l.tipo_liquidacao, l.valor]), [['efetivo', 60], ['troco', -10]], 'formas da baixa')
  igual([gaveta, cups.pendentes()], [true, 0], 'a gaveta e uma via só')
})

export default {
  tela: TELA,
  async preparar(ambiente) {
    amb = ambiente
    cups = await iniciarCupsDeTeste(['Termica_Loja'])
    // The program is started by the driver and inherits its environment.
    amb.env.CUPS_SERVER = cups.servidor
    await amb.driver()
    await amb.simulador()
    programa = amb.instalacao('pdv')
    writeFileSync(join(dirname(programa), 'conf.ini'), 'IMPRESSORA_ESC_POS=Termica_Loja\nIMPRESSORA_MODELO=epson\nIMPRESSORA_COLUNAS=48\n')
    await abrir()
    await ate(() => amb.script(`return !!document.querySelector('[data-testid=assistente-instalacao]')`), 120000, 'instalação do terminal')
    await amb.sql('DELETE FROM pdv')
    await amb.sql('INSERT INTO pdv (id, token, status, first_sinc, empresa_id, apelido) VALUES (1, $1, $2, 1, 1, $3)', [TOKEN, 'A', 'Caixa 01'])
    // The register open on both sides, as after the download that followed its opening.
    const uuid = 'caixa-recebimentos'
    const abertura = new Date(Date.now() - 3_600_000).toISOString()
    const servidor = amb.sim.dados.caixas.definir(1, { pdv_uuid: uuid, empresa_id: 1, operador_id: 1, status: 'A', saldo_abertura: '100.00', data_abertura: abertura, inf_caixa: '', inf_conferencia: '' })
    await amb.sql(
      "INSERT INTO financeiro_caixa (pdv_uuid, id, empresa_id, pdv_id, operador_id, data_abertura, saldo_abertura, conferido, status, inf_caixa, inf_conferencia) VALUES ($1, $2, 1, 1, 1, $3, '100.00', 0, 'A', '', '')",
      [uuid, servidor.id, abertura],
    )
    await abrir()
    await amb.gerenciadorDeJanelas()
    await amb.entrar('demo@zelvor.dev', 'demo1234')
  },
  async encerrar() {
    await cups?.parar()
  },
  casos,
}
