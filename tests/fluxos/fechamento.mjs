// Closing at the till in the real program, from the keyboard as a new cashier would: a
// sale paid with a gift card and the rest on a credit card in 3 instalments, and a quote
// closed with its validity. Each receipt reaches the CUPS test queue; the back office
// gets each document once with the payments and the day the screen showed.
import { writeFileSync } from 'node:fs'
import { dirname, join } from 'node:path'
import { ate, casosComFoto, igual } from '../ambiente.mjs'
import { filaDeTeste, iniciarCupsDeTeste } from '../cups.mjs'

const { casos, caso } = casosComFoto('fechamento', (n) => amb.capturar(n))
let amb
let programa
let cups

const TOKEN = 'd20f612f-6360-4dee-ae9d-930c95dc4697'
const PRAZO = 30000
// One variation of the T-shirt (its plain barcode asks which one)
const AZUL_M = '7891234500014'

const caminho = () => amb.script('return location.pathname')
const existe = (seletor) => amb.existe(seletor)
const texto = (seletor) => amb.script('return document.querySelector(arguments[0])?.innerText ?? null', [seletor])
const focado = () =>
  amb.script(`const e = document.activeElement; return e?.getAttribute('data-item-menu') ?? e?.getAttribute('data-opcao') ?? e?.getAttribute('data-testid') ?? e?.id ?? null`)
const digitar = async (t) => {
  for (const c of t) await amb.teclas(c)
}
const esvaziarCampo = async () => {
  await amb.teclas('Control', 'a')
  await amb.teclas('\uE003')
}

/** Walks the closing menu with the arrows to an entry. */
async function noMenu(item) {
  for (let i = 0; i < 16 && (await focado()) !== item; i++) await amb.teclas('ArrowDown')
  await ate(async () => (await focado()) === item, PRAZO, `menu em ${item}`)
}

// The sale's receipt in the queue: jobs of earlier steps (the drawer) are dropped first.
async function esvaziarFila() {
  while (cups.pendentes() > 0) await cups.proximoTrabalho()
}
const cupomNaFila = (trechos) => cups.trabalhoCom((job) => trechos.every((t) => job.includes(t)), PRAZO, 'cupom sem ' + JSON.stringify(trechos))

async function documentoNoServidor(uuid) {
  await ate(async () => Number((await amb.consultar('SELECT count(*) AS n FROM sincronizacao'))[0].n) === 0, 60000, 'fila de envio vazia')
  const docs = amb.sim.diario.documentos().filter((d) => d.tipo === 'venda' && d.identidade.includes(uuid))
  igual(docs.length, 1, 'o documento recebido uma vez')
  return docs[0].documento
}

/** The open sale holds this many pieces. */
const itens = async (n) => {
  const [l] = await amb.consultar("SELECT sum(i.quantidade) AS q FROM venda_itens i JOIN vendas v ON v.hibrido_id = i.hibrido_venda_id WHERE v.status = 'andamento'")
  return Number(l?.q ?? 0) === n
}

async function novaVenda() {
  await ate(async () => (await caminho()) === '/checkout', PRAZO, 'tela de venda')
  await ate(() => existe('[data-testid=tela-livre], [data-testid=linha-item]'), PRAZO, 'caixa pronto')
}

caso('uma venda paga com vale-presente e o resto no crédito em 3x: cupom na fila, a venda no servidor uma vez com as duas formas', async () => {
  await amb.teclas('F1')
  await novaVenda()
  // two shirts: enough for the card's 3 instalments after the gift card
  await amb.bipar(AZUL_M)
  await ate(() => itens(1), PRAZO, 'a camiseta na venda')
  await amb.bipar(AZUL_M)
  await ate(() => itens(2), PRAZO, 'duas camisetas na venda')
  const [{ pdv_uuid: uuid }] = await amb.consultar("SELECT pdv_uuid FROM vendas WHERE status = 'andamento'")
  await esvaziarFila()
  await amb.teclas('F6')
  await ate(() => existe('[data-testid=menu-fechamento]'), PRAZO, 'painel de fechamento')
  const total = await texto('[data-testid=cartao-total]')
  // the gift card covers its balance, 30,00
  await noMenu('valePresente')
  await amb.teclas('Enter')
  await ate(async () => (await focado()) === 'presente-codigo', PRAZO, 'código do vale-presente')
  await digitar('vp-3000')
  await amb.teclas('Enter')
  await ate(async () => (await focado()) === 'presente-valor', PRAZO, 'valor do vale-presente')
  await ate(async () => (await amb.script(`return document.getElementById('presente-valor').value`)) === '30.00', PRAZO, 'o saldo do vale')
  await amb.teclas('Enter')
  await ate(async () => (await amb.script(`return document.querySelectorAll('[data-testid=pagamento]').length`)) === 1, PRAZO, 'vale lançado')
  // the rest on a credit card: modality, value, brand, 3 instalments, NSU
  await noMenu('cartao')
  await amb.teclas('Enter')
  await ate(async () => (await focado()) === 'credito', PRAZO, 'modalidade crédito')
  await amb.teclas('Enter')
  await ate(async () => (await focado()) === 'cartao-valor', PRAZO, 'valor do cartão')
  await amb.teclas('Enter')
  await ate(() => existe('[data-testid=painel-cartao] [data-etapa=bandeira]'), PRAZO, 'bandeiras')
  const bandeira = await amb.script(`return document.activeElement?.innerText?.trim()`)
  await amb.teclas('Enter')
  await ate(() => existe('[data-testid=parcelas-cartao] [data-opcao="3"]'), PRAZO, 'parcelas até 3x')
  for (let i = 0; i < 6 && (await focado()) !== '3'; i++) await amb.teclas('ArrowDown')
  await ate(async () => (await focado()) === '3', PRAZO, '3x em foco')
  await amb.capturar('fechamento-cartao-{tela}.png')
  await amb.teclas('Enter')
  await ate(async () => (await focado()) === 'cartao-nsu', PRAZO, 'NSU')
  await digitar('445566')
  await amb.teclas('Enter')
  await ate(async () => (await amb.script(`return document.querySelectorAll('[data-testid=pagamento]').length`)) === 2, PRAZO, 'cartão lançado')
  const lancado = await amb.script(`return [...document.querySelectorAll('[data-testid=pagamento]')].map((p) => p.innerText.replace(/\\s+/g, ' ')).join(' | ')`)
  if (!lancado.includes(`${bandeira} Crédito 3x`)) throw new Error('cartão lançado: ' + lancado)
  await amb.teclas('F6')
  await ate(async () => (await amb.script('return document.body.innerText')).includes('segunda via'), PRAZO, 'pergunta da segunda via')
  await amb.teclas('n')
  await ate(async () => !(await existe('[data-testid=menu-fechamento]')) && !(await existe('[role=alertdialog]')), PRAZO, 'venda fechada')
  await cupomNaFila(['Camiseta', 'VP-3000'])
  const doc = await documentoNoServidor(uuid)
  const texto3x = lancado.match(/Crédito 3x (R\$\s[\d.,]+)/)?.[1]?.replace(/\s/g, ' ')
  const devido = total.replace(/[^\d,]/g, '').replace(',', '.')
  const cartao = (Number(devido) - 30).toFixed(2)
  igual(
    doc.pagamento.map((p) => [p.tipo_liquidacao, p.valor, p.complemento]).sort(),
    [['credito', cartao, `${bandeira} Crédito 3x ${texto3x}`], ['vale_presente', '30.00', 'VP-3000']].sort(),
    'pagamentos: ' + JSON.stringify(doc.pagamento),
  )
})

caso('no balcão, um orçamento fechado com a sua validade: o documento na fila e no servidor com o dia escolhido', async () => {
  // quotes are made at the counter: back to the home screen and into it
  await novaVenda()
  await amb.teclas('Escape')
  await ate(async () => {
    if (await existe('[role=alertdialog]')) await amb.teclas('s')
    return (await caminho()) === '/'
  }, PRAZO, 'de volta à tela inicial')
  await amb.sql("UPDATE pdv SET layout = 'balcao'")
  await amb.teclas('F1')
  await ate(async () => (await caminho()) === '/balcao', PRAZO, 'F1 abre o balcão')
  await amb.teclas('F5')
  await ate(() => existe('[data-testid=dialogo-modelo]'), PRAZO, 'escolha do documento')
  await amb.teclas('o')
  await ate(async () => !(await existe('[data-testid=dialogo-modelo]')), PRAZO, 'orçamento escolhido')
  await ate(async () => (await focado()) === 'campo-codigo', PRAZO, 'foco no código')
  await amb.bipar(AZUL_M)
  await ate(() => itens(1), PRAZO, 'a camiseta no orçamento')
  // a quote is made for a customer
  await amb.teclas('F1')
  await ate(() => existe('[data-busca-cliente]'), PRAZO, 'busca do cliente')
  await amb.script(`document.querySelector('[data-busca-cliente]').focus(); return 1`)
  await digitar('joao')
  await amb.teclas('Enter')
  await ate(() => existe('[data-resultados-cliente] [role=option]'), PRAZO, 'cliente encontrado')
  await amb.teclas('ArrowDown')
  await amb.teclas('Enter')
  await ate(async () => (await amb.script('return document.body.innerText')).includes('JOAO PEREIRA LIMA'), PRAZO, 'cliente no orçamento')
  const [{ pdv_uuid: uuid }] = await amb.consultar("SELECT v.pdv_uuid FROM vendas v WHERE v.status = 'andamento' AND EXISTS (SELECT 1 FROM venda_itens i WHERE i.hibrido_venda_id = v.hibrido_id)")
  await esvaziarFila()
  await amb.teclas('F6')
  await ate(() => existe('[data-testid=painel-fechamento]'), PRAZO, 'painel de fechamento')
  await amb.teclas('F6')
  await ate(async () => (await focado()) === 'validade-orcamento', PRAZO, 'validade do orçamento')
  const ano = new Date().getFullYear() + 1
  await esvaziarCampo()
  await digitar(`3112${ano}`)
  await ate(async () => (await amb.script(`return document.getElementById('validade-orcamento').value`)) === `31/12/${ano}`, PRAZO, 'dia digitado')
  await amb.teclas('Enter')
  await ate(async () => {
    if ((await amb.script('return document.body.innerText')).includes('segunda via')) await amb.teclas('n')
    return !(await existe('[data-testid=painel-fechamento]')) && !(await existe('[role=alertdialog]'))
  }, PRAZO, 'orçamento fechado')
  await cupomNaFila(['Camiseta'])
  const doc = await documentoNoServidor(uuid)
  igual([Number(doc.modelo_documento_id), String(doc.orcamento_validade).slice(0, 10)], [4, `${ano}-12-31`], 'orçamento e validade')
})

export default {
  tela: { largura: 1280, altura: 800 },
  async preparar(ambiente) {
    amb = ambiente
    cups = await iniciarCupsDeTeste()
    // The program is started by the driver and inherits its environment.
    amb.env.CUPS_SERVER = cups.servidor
    await amb.driver()
    await amb.simulador()
    programa = amb.instalacao('pdv')
    writeFileSync(join(dirname(programa), 'conf.ini'), `IMPRESSORA_ESC_POS=${filaDeTeste}\nIMPRESSORA_MODELO=epson\nIMPRESSORA_COLUNAS=48\nIMPRIMIR_DAV_DIRETO=true\n`)
    await amb.reabrir(programa)
    await ate(() => existe('[data-testid=assistente-instalacao]'), 120000, 'instalação do terminal')
    await amb.sql('DELETE FROM pdv')
    await amb.sql("INSERT INTO pdv (id, token, status, first_sinc, empresa_id, apelido, layout) VALUES (1, $1, $2, 1, 1, $3, 'pdv')", [TOKEN, 'A', 'Caixa 01'])
    // The register open on both sides, as after the download that followed its opening.
    const uuid = 'caixa-fechamento'
    const abertura = new Date(Date.now() - 3_600_000).toISOString()
    const servidor = amb.sim.dados.caixas.definir(1, { pdv_uuid: uuid, empresa_id: 1, operador_id: 1, status: 'A', saldo_abertura: '100.00', data_abertura: abertura, inf_caixa: '', inf_conferencia: '' })
    await amb.sql(
      "INSERT INTO financeiro_caixa (pdv_uuid, id, empresa_id, pdv_id, operador_id, data_abertura, saldo_abertura, conferido, status, inf_caixa, inf_conferencia) VALUES ($1, $2, 1, 1, 1, $3, '100.00', 0, 'A', '', '')",
      [uuid, servidor.id, abertura],
    )
    await amb.reabrir(programa)
    await amb.entrar('demo@zelvor.dev', 'demo1234')
  },
  async encerrar() {
    await cups?.parar()
    cups = null
  },
  casos,
}
