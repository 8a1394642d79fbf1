// A day at the till in the real program, with a thermal printer on a CUPS queue and the
// simulator as the back office: the register opened with a typed balance (the drawer
// opens), the dollar's rate changed, two cash sales, a suprimento (drawer and receipt) and
// a sangria (receipt only), then the closing count in reais and dollars short of 7,50:
// the summary and the closing receipt show the shortfall, and the back office holds the
// opening, the movements and the close with the same figures.
import { writeFileSync } from 'node:fs'
import { dirname, join } from 'node:path'
import { ate, casosComFoto, esperar, igual } from '../ambiente.mjs'
import { filaDeTeste, iniciarCupsDeTeste, pulsoDaGaveta } from '../cups.mjs'

const { casos, caso } = casosComFoto('caixa', (n) => capturar(n))
let amb
let sim
let programa
let cups

const TOKEN = 'd20f612f-6360-4dee-ae9d-930c95dc4697'
const AZUL_M = '7891234500014'
const QUEIJO = '7890000000017'
// What the day moves, in cents, as the terminal showed it.
const dia = { abertura: 15000, vendas: [], suprimento: 3000, sangria: 2000, falta: 750 }
let caixaId = null
let pdvUuid = null

const existe = (seletor) => amb.existe(seletor)
const texto = (seletor) => amb.script(`return document.querySelector(arguments[0])?.innerText.replace(/\\s+/g, ' ').trim() ?? null`, [seletor])
const clicar = (seletor) => amb.clicar(seletor)
const focado = () => amb.script(`const e = document.activeElement; return e?.id || e?.getAttribute('data-testid') || e?.tagName || null`)
const toasts = () => amb.script(`return [...document.querySelectorAll('[data-sonner-toast]')].map((t) => t.innerText)`)
const linhas = () => amb.script(`return document.querySelectorAll('[data-testid=linha-item]').length`)
const consultar = (c, v) => amb.consultar(c, v)

/** Cents of a money text as the screen shows it ("R$ 1.234,50"). */
const centavosDe = (t) => Math.round(Number(String(t).replace(/[^\d,-]/g, '').replace(',', '.')) * 100)
/** Cents as the operator types them into a money field ("123,45"). */
const digitado = (c) => `${Math.floor(c / 100)},${String(c % 100).padStart(2, '0')}`
/** Cents as the screen and the receipt show them ("1.234,50"). */
const mostrado = (c) => (c / 100).toLocaleString('pt-BR', { minimumFractionDigits: 2, maximumFractionDigits: 2 })

// Radix menus and selects open on pointer down: WebDriver's click gives the real sequence.
async function clicarDeVerdade(seletor, usando = 'css selector') {
  const el = await amb.pedir('POST', `/session/${amb.idSessao}/element`, { using: usando, value: seletor })
  await amb.pedir('POST', `/session/${amb.idSessao}/element/${Object.values(el)[0]}/click`, {})
}

async function digitar(textoDigitado) {
  for (const c of textoDigitado) await amb.teclas(c)
}

const bipar = (codigo) => amb.bipar(codigo)

/**
 * The next `n` jobs the printer's queue receives, as text (ESC/POS control bytes and all);
 * then nothing more may arrive.
 */
async function trabalhos(n, o_que) {
  const lidos = []
  for (let i = 0; i < n; i++) lidos.push(await cups.proximoTrabalho(30000).catch((e) => Promise.reject(new Error(`${o_que}: ${e.message}`))))
  await esperar(800)
  igual(cups.pendentes(), 0, `${o_que}: trabalhos além de ${n}`)
  return lidos
}
const comGaveta = (lista) => lista.filter((b) => b.includes(pulsoDaGaveta)).length
const comoTexto = (b) => b.toString('latin1')

/** The print flow asks for a second copy after the first: no. */
async function semSegundaVia() {
  await ate(async () => (await texto('[role=alertdialog]'))?.includes('Imprimir a segunda via?'), 20000, 'pergunta da segunda via')
  await amb.teclas('n')
  await ate(async () => !(await existe('[role=alertdialog]')), 10000, 'pergunta fechada')
}

const capturar = (nome) => amb.capturar(nome)

async function novoMovimento(tecla, tipo, busca, valor, obs) {
  await amb.teclas('Control', tecla)
  await ate(() => existe(`[data-testid=lista-movimentos][data-tipo=${tipo}]`), 15000, 'lista de ' + tipo)
  await ate(() => existe('[data-testid=novo-movimento]'), 15000, 'botão Novo')
  await clicar('[data-testid=novo-movimento]')
  await ate(() => existe(`[data-testid=dialogo-novo-movimento][data-tipo=${tipo}]`), 15000, 'formulário de ' + tipo)
  await amb.script(`document.querySelector('[data-testid=dialogo-novo-movimento] [data-busca-cliente]').focus(); return 1`)
  await digitar(busca)
  await amb.teclas('Enter')
  await ate(() => existe('[data-resultados-cliente] [role=option]'), 15000, 'pessoas encontradas')
  await amb.teclas('ArrowDown')
  await amb.teclas('Enter')
  await ate(async () => (await focado()) === 'movimento-valor', 10000, 'foco no valor')
  await digitar(digitado(valor))
  await amb.teclas('Enter')
  await ate(async () => (await focado()) === 'movimento-obs', 10000, 'foco na observação')
  await digitar(obs)
  await amb.teclas('Control', 'Enter')
}

caso('o caixa abre com o saldo digitado: a gaveta abre pela fila do CUPS e o servidor recebe a abertura', async () => {
  await amb.teclas('F1')
  await ate(async () => (await amb.script('return location.pathname')) === '/checkout', 15000, 'F1 abre a venda')
  await ate(() => existe('[data-testid=selo-fechado]'), 15000, 'caixa fechado')
  await clicar('[data-testid=botao-abrir-caixa]')
  // Nothing answers for this terminal yet: the typed balance, which takes the focus.
  await ate(async () => (await focado()) === 'saldo-abertura', 15000, 'diálogo de abertura com o foco no saldo')
  await digitar(digitado(dia.abertura))
  await amb.teclas('Enter')
  await ate(() => existe('[data-testid=selo-livre]'), 20000, 'caixa livre')
  const gaveta = await trabalhos(1, 'abertura')
  igual(comGaveta(gaveta), 1, 'pulso da gaveta')
  const abertura = await ate(() => sim.diario.documentos().find((d) => d.tipo === 'financeiro_caixa'), 20000, 'abertura no servidor')
  igual([abertura.documento.saldo_abertura, abertura.documento.status, abertura.documento.origem_saldo], ['150.00', 'A', 'informado'], 'documento da abertura')
  pdvUuid = abertura.documento.pdv_uuid
  // The back office announces its new register; the download gives the local row its id.
  const [local] = await ate(async () => {
    const l = await consultar("SELECT id, pdv_uuid FROM financeiro_caixa WHERE trim(status) = 'A'")
    return l[0]?.id ? l : null
  }, 30000, 'id do servidor no caixa local')
  igual(local.pdv_uuid, pdvUuid, 'o mesmo caixa')
  caixaId = Number(local.id)
  igual(sim.dados.caixas.obter(caixaId)?.pdv_uuid, pdvUuid, 'caixa do servidor')
})

caso('o câmbio: o dólar passa de 5 a 5,5 no menu do caixa; o servidor guarda e o download traz de volta', async () => {
  // The menu opens from its button by keys; the toasts of the opening may still cover it.
  await amb.script(`document.querySelector('[data-testid=menu-caixa]').focus(); return 1`)
  await amb.teclas('Enter')
  await ate(() => existe('[data-testid=menu-caixa-conteudo] [data-acao=alterarCambio]'), 10000, 'menu do caixa')
  await clicar('[data-testid=menu-caixa-conteudo] [data-acao=alterarCambio]')
  await ate(() => existe('[data-testid=dialogo-cambio] input'), 15000, 'taxas')
  igual(await amb.script(`return [...document.querySelectorAll('[data-testid=dialogo-cambio] input')].map((e) => e.getAttribute('aria-label'))`), ['Dólar', 'Guarani'], 'moedas por nome')
  // The first rate takes the focus with its text selected, so typing replaces it.
  await ate(() => amb.script(`const e = document.activeElement; return e?.getAttribute('aria-label') === 'Dólar' && e.selectionStart === 0 && e.selectionEnd === e.value.length && e.value !== ''`), 10000, 'taxa do dólar selecionada')
  await digitar('5,5')
  await amb.teclas('Enter')
  await ate(async () => (await amb.script(`return document.activeElement?.getAttribute('aria-label')`)) === 'Guarani', 10000, 'Enter vai ao guarani')
  await amb.teclas('Enter')
  await ate(async () => (await toasts()).some((t) => t.includes('Salvo com sucesso!')), 15000, 'salvo')
  await ate(async () => !(await existe('[data-testid=dialogo-cambio]')), 10000, 'diálogo fechado')
  igual(sim.dados.linhas.moeda[0].transacoes.map((t) => t.cambio), [5.5, 1250], 'taxas no servidor')
  await ate(async () => {
    const [m] = await consultar('SELECT transacoes FROM moeda WHERE id = 1')
    return JSON.parse(m.transacoes).find((t) => t.moeda_id === 2)?.cambio === 5.5
  }, 30000, 'taxa nova no terminal')
})

caso('duas vendas em dinheiro: cada uma abre a gaveta e imprime o DAV, e sobe ao servidor com o caixa', async () => {
  for (const codigo of [AZUL_M, QUEIJO]) {
    await bipar(codigo)
    await ate(async () => (await linhas()) === 1, 20000, 'linha da venda')
    const total = centavosDe(await texto('[data-testid=total-venda]'))
    if (!(total > 0)) throw new Error('total da venda: ' + (await texto('[data-testid=total-venda]')))
    await amb.teclas('F6')
    await ate(() => existe('[data-testid=menu-fechamento]'), 15000, 'painel de fechamento')
    await ate(async () => (await focado()) === 'dinheiro' || (await amb.script(`return document.activeElement?.getAttribute('data-item-menu')`)) === 'dinheiro', 10000, 'dinheiro em foco')
    await amb.teclas('Enter')
    await ate(async () => (await focado()) === 'dinheiro-valor', 10000, 'valor do dinheiro')
    igual(centavosDe(await amb.script(`return document.getElementById('dinheiro-valor').value`)), total, 'o total sugerido')
    await amb.teclas('Enter')
    await ate(() => amb.script(`return document.querySelectorAll('[data-testid=pagamento]').length === 1`), 10000, 'pagamento lançado')
    await amb.teclas('F6')
    await semSegundaVia()
    await ate(() => existe('[data-testid=tela-livre]'), 20000, 'a aba da venda salva sai')
    const impressos = await trabalhos(2, 'venda')
    igual(comGaveta(impressos), 1, 'um trabalho da gaveta, um do DAV')
    dia.vendas.push(total)
  }
  const vendas = await ate(() => {
    const v = sim.diario.documentos().filter((d) => d.tipo === 'venda' && d.documento?.caixa_pdv_uuid === pdvUuid)
    return v.length === 2 ? v : null
  }, 30000, 'as duas vendas no servidor')
  igual(vendas.map((v) => v.documento.status), ['salva', 'salva'], 'vendas salvas')
})

caso('suprimento: a gaveta abre e o recibo sai com as duas assinaturas; o servidor registra', async () => {
  await novoMovimento('u', 'suprimento', 'comercial', dia.suprimento, 'troco para o caixa')
  await ate(async () => (await toasts()).some((t) => t.includes('Suprimento realizado com sucesso.')), 15000, 'suprimento feito')
  await semSegundaVia()
  const impressos = await trabalhos(2, 'suprimento')
  igual(comGaveta(impressos), 1, 'o suprimento abre a gaveta')
  const recibo = comoTexto(impressos.find((b) => !b.includes(pulsoDaGaveta)))
  for (const t of ['SUPRIMENTO DE CAIXA', `#${caixaId}`, '30,00', 'troco para o caixa', 'OPERADOR DO CAIXA'])
    igual(recibo.includes(t), true, `"${t}" no recibo`)
  igual((recibo.match(/RESPONS/g) ?? []).length, 2, 'responsável e a sua assinatura')
  await ate(async () => (await texto('[data-testid=contagem-registros]')) === 'Registros: 1', 15000, 'a lista recarrega')
  await amb.teclas('Escape')
  await ate(async () => !(await existe('[data-testid=lista-movimentos]')), 10000, 'lista fechada')
  const [m] = sim.dados.financeiroCaixa.listar(caixaId, 'suprimento')
  igual([m?.valor, m?.pessoa_id, m?.obs], [30, 3, 'troco para o caixa'], 'suprimento no servidor')
})

caso('sangria: só o recibo sai, a gaveta fica fechada; o servidor registra', async () => {
  await novoMovimento('s', 'sangria', 'distribuidora', dia.sangria, 'para o cofre')
  await ate(async () => (await toasts()).some((t) => t.includes('Sangria realizada com sucesso.')), 15000, 'sangria feita')
  await semSegundaVia()
  const [recibo] = await trabalhos(1, 'sangria')
  igual(recibo.includes(pulsoDaGaveta), false, 'a sangria não abre a gaveta')
  for (const t of ['SANGRIA DE CAIXA', '20,00', 'para o cofre', 'OPERADOR DO CAIXA']) igual(comoTexto(recibo).includes(t), true, `"${t}" no recibo`)
  await amb.teclas('Escape')
  await ate(async () => !(await existe('[data-testid=lista-movimentos]')), 10000, 'lista fechada')
  const [m] = sim.dados.financeiroCaixa.listar(caixaId, 'sangria')
  igual([m?.valor, m?.pessoa_id], [20, 4], 'sangria no servidor')
})

caso('fechamento: reais e dólares contados 7,50 abaixo; o resumo e o cupom mostram a falta e o servidor confere', async () => {
  const esperado = dia.abertura + dia.vendas.reduce((s, v) => s + v, 0) + dia.suprimento - dia.sangria
  const contado = esperado - dia.falta
  const emDolar = 1000 // US$ 10,00 at 5,5 → R$ 55,00
  await amb.teclas('F12')
  await ate(() => existe('[data-testid=dialogo-fechamento]'), 15000, 'diálogo de fechamento')
  await ate(() => amb.script(`const e = document.getElementById('fechamento-valor'); return !!e && !e.disabled`), 15000, 'contagem carregada')
  await clicarDeVerdade('[data-testid=fechamento-moeda]')
  await ate(() => existe('[role=listbox]'), 10000, 'moedas')
  await clicarDeVerdade(`//*[@role='option'][contains(normalize-space(.), 'Dólar')]`, 'xpath')
  await ate(async () => (await texto('[data-testid=fechamento-moeda]'))?.includes('Dólar'), 10000, 'dólar escolhido')
  await amb.script(`document.getElementById('fechamento-valor').focus(); return 1`)
  await digitar(digitado(emDolar))
  await amb.teclas('Enter')
  await ate(async () => centavosDe(await texto('[data-testid=total-dinheiro]')) === 5500, 10000, 'dez dólares a 5,5')
  // Adding returns the choice to the base currency and empties the field.
  await ate(() => amb.script(`const e = document.getElementById('fechamento-valor'); return document.activeElement === e && e.value === ''`), 10000, 'campo vazio para a próxima nota')
  await digitar(digitado(contado - 5500))
  await amb.teclas('Enter')
  await ate(async () => centavosDe(await texto('[data-testid=total-dinheiro]')) === contado, 10000, 'total contado')
  await capturar('caixa-fechamento-{tela}.png')
  await amb.teclas('F6')
  await ate(() => existe('[data-testid=resumo-fechamento]'), 30000, 'resumo do fechamento')
  igual(await texto('[data-testid=selo-resumo]'), 'Com diferença', 'selo')
  const linha = await texto('[data-testid=tabela-resumo] [data-forma=dinheiro]')
  for (const t of [mostrado(esperado), mostrado(contado), `Falta R$ ${mostrado(dia.falta)}`]) igual(linha.includes(t), true, `"${t}" na linha do dinheiro: ${linha}`)
  await capturar('caixa-resumo-{tela}.png')

  // The back office closed the register with the count and compares as the terminal did.
  const noServidor = sim.dados.caixas.obter(caixaId)
  igual(String(noServidor.status).trim(), 'F', 'fechado no servidor')
  const resumo = sim.dados.financeiroCaixa.resumo(noServidor)
  igual(
    [resumo.dinheiro.saldo_abertura, resumo.dinheiro.vendas_avista, resumo.dinheiro.suprimentos, resumo.dinheiro.sangrias],
    [dia.abertura / 100, dia.vendas.reduce((s, v) => s + v, 0) / 100, dia.suprimento / 100, dia.sangria / 100],
    'o que o servidor esperava',
  )
  igual([resumo.dinheiro.esperado, resumo.dinheiro.informado, resumo.dinheiro.tipo, resumo.dinheiro.diferenca], [esperado / 100, contado / 100, 'falta', -dia.falta / 100], 'comparação do dinheiro')
  const dolar = resumo.moedas.find((m) => m.moeda_id === 2)
  igual([dolar?.valor_moeda, dolar?.cambio, dolar?.informado], [10, 5.5, 55], 'dólares contados')

  // Closing the summary prints the closing receipt at once: the shortfall, no drawer.
  await clicar('[data-testid=fechar-resumo]')
  const [cupom] = await trabalhos(1, 'fechamento')
  const t = comoTexto(cupom)
  igual(cupom.includes(pulsoDaGaveta), false, 'o fechamento não abre a gaveta')
  igual(t.includes('FECHAMENTO DE CAIXA'), true, 'título do cupom')
  igual(new RegExp(`FALTA[^\\n]*${mostrado(dia.falta).replace('.', '\\.')}`).test(t), true, 'FALTA com a diferença no cupom')
  await semSegundaVia()
  await ate(() => existe('[data-testid=selo-fechado]'), 30000, 'caixa fechado na tela de venda')
  igual(await consultar("SELECT hibrido_id FROM financeiro_caixa WHERE trim(status) = 'A'"), [], 'nenhum caixa aberto no terminal')
  igual(sim.diario.lista().filter((e) => e.metodo === 'PUT' && e.caminho === `/finance/cashier/${caixaId}/close`).length, 1, 'um fechamento enviado')
})

export default {
  tela: { largura: 1280, altura: 800 },
  async preparar(ambiente) {
    amb = ambiente
    sim = await amb.simulador()
    cups = await iniciarCupsDeTeste()
    // The program is started by the driver and inherits its environment.
    amb.env.CUPS_SERVER = cups.servidor
    await amb.driver()
    programa = amb.instalacao('pdv')
    writeFileSync(join(dirname(programa), 'conf.ini'), `IMPRESSORA_ESC_POS=${filaDeTeste}\nIMPRESSORA_MODELO=epson\nIMPRESSORA_COLUNAS=48\n`)
    await amb.sessao(programa)
    await ate(() => existe('[data-testid=assistente-instalacao]'), 120000, 'instalação do terminal')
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
