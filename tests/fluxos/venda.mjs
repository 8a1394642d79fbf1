// A sale at the till in the real program, as a new cashier would make it: sign in, open
// the cash register from the sale screen (the drawer opens through the thermal printer's
// CUPS queue), scan products (one as a scanner burst typed
// faster than 35 ms a key), change a quantity, and find the open sale again after a
// restart; screenshots of the checkout with twelve lines. Then to the end on both screens:
// a quantity over the stock granted with a supervisor's password, each sale closed in cash
// with change, its receipt in a CUPS queue byte for byte, the sale at the back office once
// with a valid signature, the outbox empty.
import { readFileSync, writeFileSync } from 'node:fs'
import { availableParallelism } from 'node:os'
import { dirname, join } from 'node:path'
import { ate, casosComFoto, esperar, igual } from '../ambiente.mjs'
import { filaDeTeste, iniciarCupsDeTeste, pulsoDaGaveta } from '../cups.mjs'

const { casos, caso } = casosComFoto('venda', (n) => capturar(n))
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

const abrir = () => amb.reabrir(programa)
const texto = () => amb.script('return document.body.innerText')
const caminho = () => amb.script('return location.pathname')
const existe = (seletor) => amb.existe(seletor)
const clicar = (seletor) => amb.clicar(seletor)
const linhas = () => amb.script(`return [...document.querySelectorAll('[data-testid=linha-item]')].map((l) => l.innerText.replace(/\\s+/g, ' ').trim())`)

const sql = (c, v) => amb.sql(c, v)
const consultar = (c, v) => amb.consultar(c, v)

const entrar = (email, senha) => amb.entrar(email, senha)

const bipar = (codigo) => amb.bipar(codigo)

const capturar = (nome) => amb.capturar(nome)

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

// The page's own clock of each key of a burst, to show the burst came at a scanner's pace.
const gravarTeclas = () =>
  amb.script(`window.__teclas = []; if (!window.__gravandoTeclas) { window.__gravandoTeclas = true; addEventListener('keydown', (e) => window.__teclas.push(e.timeStamp), true) } return 1`)
const intervalos = () => amb.script(`const t = window.__teclas; return t.slice(1).map((x, i) => Math.round(x - t[i]))`)

caso('um código bipado sem venda abre a venda com o item; a etiqueta da balança e o código de várias variações entram na mesma venda', async () => {
  await gravarTeclas()
  await bipar(AZUL_M)
  await ate(async () => (await linhas()).length === 1, 20000, 'primeira linha')
  // The keys go in one action list with no pause, and WebDriver hands each to the page
  // once the one before is handled: the gaps the page's clock saw are its own handling of
  // a key. On a machine with headroom they must stay at a scanner's pace; a machine that
  // runs more than a process per core starves the web process (gaps of a second were seen),
  // so there the pace is only reported.
  const entre = await intervalos()
  igual(entre.length, AZUL_M.length, 'teclas da rajada vistas pela página')
  const mediana = [...entre].sort((a, b) => a - b)[Math.floor(entre.length / 2)]
  const carga = Number(readFileSync('/proc/loadavg', 'utf8').split(' ')[0]) / availableParallelism()
  console.log(`      rajada: ${JSON.stringify(entre)} ms entre teclas (carga ${carga.toFixed(1)} por núcleo)`)
  if (carga < 1 && !(mediana < 35)) throw new Error(`a rajada chegou com ${JSON.stringify(entre)} ms entre teclas (o leitor manda abaixo de 35 ms)`)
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
  // The highlight shows the new line once its picture is read: with the line when the
  // picture answered first, a moment after it otherwise.
  await ate(() => amb.script(`return document.querySelector('[data-testid=ultimo-item]')?.innerText.includes('Preto') ?? false`), 10000, 'a última bipada no painel do último item')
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
  await ate(async () => (await existe('#login-email:not([disabled])')) || (await existe('[data-testid=cartoes]')), 90000, 'programa de volta')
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
  await ate(async () => (await existe('#login-email:not([disabled])')) || (await existe('[data-testid=cartoes]')), 90000, 'programa de volta')
  if (await existe('#login-email')) await entrar('demo@zelvor.dev', 'demo1234')
  await amb.teclas('F1')
  await ate(async () => (await caminho()) === '/balcao', 15000, 'F1 abre o balcão')
  await ate(async () => (await amb.script(`return document.querySelectorAll('[data-testid^=aba-]:not([data-testid=aba-nova])').length`)) === 2, 60000, 'duas abas de volta')
})

// The jobs the page handed to the printer, as the channel carried them (a byte argument
// travels as the body of a request to the channel's path): what reaches the queue must be
// these bytes exactly.
const vigiarImpressao = () =>
  amb.script(`
    if (!window.__impressos) {
      window.__impressos = []
      const original = window.fetch.bind(window)
      window.fetch = (url, opcoes) => {
        const chamada = opcoes?.headers?.['X-Lumeno-Chamada']
        if (String(url).endsWith('/__canal') && chamada && JSON.parse(decodeURIComponent(chamada)).cmd === 'imprimir_bytes')
          window.__impressos.push(Array.from(opcoes.body))
        return original(url, opcoes)
      }
    }
    window.__impressos.length = 0
    return 1`)
const impressos = async () => (await amb.script('return window.__impressos')).map((b) => Buffer.from(b))
const fimAFim = (nome, fn) => {
  caso(nome, fn)
  casos.at(-1).fimAFim = true
}

/** The sale in view closed from the keyboard: F6, cash over the amount due, Enter, F6; no second copy. */
async function fecharComDinheiro(valor) {
  // Jobs of earlier steps (the drawer at the opening) are not this sale's.
  while (cups.pendentes() > 0) await cups.proximoTrabalho()
  await vigiarImpressao()
  await amb.teclas('F6')
  await ate(() => existe('[data-testid=menu-fechamento]'), 15000, 'painel de fechamento')
  await ate(async () => (await amb.script(`return document.activeElement?.getAttribute('data-item-menu')`)) === 'dinheiro', 10000, 'dinheiro em foco no menu')
  const total = await amb.script(`return document.querySelector('[data-testid=cartao-total]').innerText`)
  await amb.teclas('Enter')
  await ate(async () => (await amb.script(`return document.activeElement?.id`)) === 'dinheiro-valor', 10000, 'valor em dinheiro')
  for (const c of valor) await amb.teclas(c)
  await amb.teclas('Enter')
  await ate(async () => (await amb.script(`return document.querySelectorAll('[data-testid=pagamento]').length`)) === 1, 10000, 'pagamento lançado')
  const saldo = await amb.script(`return document.querySelector('[data-testid=saldo]').innerText`)
  await amb.teclas('F6')
  // The receipt prints at once (IMPRIMIR_DAV_DIRETO) and a second copy is asked; N declines it.
  await ate(async () => (await texto()).includes('segunda via'), 20000, 'pergunta da segunda via').catch(async (e) => {
    throw new Error(`${e.message}; na tela: ${(await texto()).slice(0, 600)}`)
  })
  await amb.teclas('n')
  await ate(async () => !(await existe('[role=alertdialog]')) && !(await existe('[data-testid=menu-fechamento]')), 10000, 'fechamento concluído')
  return { total, saldo }
}

/** The receipt job of the sale in the test queue, byte for byte what the page printed. */
async function conferirCupom(trechos) {
  const enviados = await ate(async () => {
    const i = await impressos()
    return i.some((b) => b.length > 200) && i
  }, 15000, 'cupom enviado à impressora')
  const chegados = []
  while (chegados.length < enviados.length) chegados.push(await cups.proximoTrabalho(20000))
  for (const enviado of enviados)
    igual(chegados.some((c) => c.equals(enviado)), true, `trabalho de ${enviado.length} bytes chegou igual à fila`)
  const cupom = enviados.find((b) => b.length > 200).toString('latin1')
  for (const t of trechos) igual(cupom.includes(t), true, `"${t}" no cupom`)
}

/** The sale reached the back office once, signed, with these payments; the outbox is empty. */
async function conferirNoSimulador(uuid, pagamentos) {
  await ate(async () => Number((await consultar('SELECT count(*) AS n FROM sincronizacao'))[0].n) === 0, 30000, 'fila de envio vazia')
  const docs = amb.sim.diario.documentos().filter((d) => d.tipo === 'venda' && d.identidade.includes(uuid))
  igual(docs.length, 1, 'a venda recebida uma vez')
  igual(amb.sim.diario.repetidos().filter((d) => d.identidade.includes(uuid)).length, 0, 'nenhum reenvio')
  igual(docs[0].documento.pagamento.map((p) => [p.tipo_liquidacao, p.valor]), pagamentos, 'pagamentos recebidos')
  const envios = amb.sim.diario.lista().filter((e) => e.metodo === 'POST' && /\/upload\/v2$/.test(e.caminho) && e.corpo.includes(uuid))
  // A resend after a lost answer is the outbox's right (the back office takes it once): every
  // request of the sale signed, one accepted.
  igual(envios.length > 0 && envios.every((e) => e.autenticacao?.tipo === 'sha256' && e.autenticacao.ok), true, 'envios assinados: ' + JSON.stringify(envios.map((e) => e.autenticacao)))
  igual(envios.some((e) => e.status === 200), true, 'envio aceito')
}

const abaAtiva = () => amb.script(`return document.querySelector('[role=tab][aria-selected=true]')?.getAttribute('data-testid') ?? null`)

fimAFim('no balcão, uma quantidade acima do estoque pede o supervisor; com a senha dele a quantidade fica', async () => {
  await sql('UPDATE parametros_venda SET venda_sem_estoque = 0, exigir_liberacao_senha = 1')
  // Ctrl+Tab walks to the sale of the cheese alone.
  await ate(async () => (await linhasDaGrade()).length > 0, 20000, 'uma venda na grade')
  if ((await linhasDaGrade()).length !== 1) {
    const antes = await abaAtiva()
    await amb.teclas('Control', 'Tab')
    await ate(async () => (await abaAtiva()) !== antes, 10000, 'Ctrl+Tab passa à outra aba')
  }
  await ate(async () => (await linhasDaGrade()).length === 1, 10000, 'a venda do queijo em vista')
  await ate(async () => (await foco()) === 'campo-codigo', 10000, 'foco no código')
  await amb.teclas('ArrowUp')
  await ate(async () => (await foco()) === 'qtd-1', 10000, 'quantidade da linha')
  for (const c of '15') await amb.teclas(c)
  await amb.teclas('Enter')
  await ate(() => existe('[data-testid=modal-liberacao]'), 15000, 'pedido ao supervisor')
  igual((await texto()).includes('Queijo'), true, 'o produto no pedido')
  await ate(async () => (await foco()) === 'liberacao-usuario', 10000, 'login do supervisor')
  for (const c of 'supervisor@zelvor.dev') await amb.teclas(c)
  await amb.teclas('Enter')
  await ate(async () => (await foco()) === 'liberacao-senha', 10000, 'senha do supervisor')
  for (const c of 'super1234') await amb.teclas(c)
  await amb.teclas('Enter')
  await ate(async () => !(await existe('[data-testid=modal-liberacao]')), 15000, 'liberado')
  await ate(async () => {
    const [l] = await consultar("SELECT i.quantidade FROM venda_itens i JOIN vendas v ON v.hibrido_id = i.hibrido_venda_id WHERE v.status = 'andamento' AND i.produto_id = 2 AND (SELECT count(*) FROM venda_itens x WHERE x.hibrido_venda_id = v.hibrido_id) = 1")
    return l && Number(l.quantidade) === 15
  }, 15000, 'quantidade 15 gravada')
})

fimAFim('no balcão, a venda fecha em dinheiro com troco: o cupom chega à fila da impressora e a venda ao servidor uma vez', async () => {
  const [{ pdv_uuid: uuid }] = await consultar("SELECT v.pdv_uuid FROM vendas v WHERE v.status = 'andamento' AND (SELECT count(*) FROM venda_itens x WHERE x.hibrido_venda_id = v.hibrido_id) = 1")
  const antes = await abaAtiva()
  const { total, saldo } = await fecharComDinheiro('1000')
  igual(/TROCO/i.test(saldo), true, 'troco no saldo: ' + saldo)
  await ate(async () => (await abaAtiva()) !== antes, 10000, 'a aba da venda fechada saiu')
  await conferirCupom(['Queijo', 'Dinheiro'])
  const devido = Number(total.replace(/[^\d,]/g, '').replace(',', '.'))
  await conferirNoSimulador(uuid, [['efetivo', '1000.00'], ['troco', (devido - 1000).toFixed(2)]])
})

fimAFim('no caixa, a venda de doze linhas fecha em dinheiro com troco, com o cupom na fila e a venda no servidor', async () => {
  await amb.teclas('Escape')
  await ate(() => existe('[role=alertdialog]'), 10000, 'pergunta ao sair')
  await amb.teclas('s')
  await ate(async () => (await caminho()) === '/', 10000, 'de volta à tela inicial')
  await sql("UPDATE pdv SET layout = 'pdv'")
  await amb.teclas('F1')
  await ate(async () => (await caminho()) === '/checkout', 15000, 'F1 abre o caixa')
  await ate(async () => (await linhas()).length === 12, 20000, 'a venda de doze linhas')
  const [{ pdv_uuid: uuid }] = await consultar("SELECT pdv_uuid FROM vendas WHERE status = 'andamento'")
  const { total, saldo } = await fecharComDinheiro('1000')
  igual(/TROCO/i.test(saldo), true, 'troco no saldo: ' + saldo)
  await ate(() => existe('[data-testid=tela-livre]'), 15000, 'caixa livre de novo')
  await conferirCupom(['Camiseta', 'Queijo'])
  const devido = Number(total.replace(/[^\d,]/g, '').replace(',', '.'))
  await conferirNoSimulador(uuid, [['efetivo', '1000.00'], ['troco', (devido - 1000).toFixed(2)]])
})

export default {
  tela: TELA,
  async preparar(ambiente) {
    amb = ambiente
    await amb.simulador()
    // A receipt printer the program prints to at once; the driver starts the program with its address.
    cups = await iniciarCupsDeTeste()
    amb.env.CUPS_SERVER = cups.servidor
    await amb.driver()
    programa = amb.instalacao('pdv')
    writeFileSync(join(dirname(programa), 'conf.ini'), `IMPRESSORA_ESC_POS=${filaDeTeste}\nIMPRESSORA_MODELO=epson\nIMPRESSORA_COLUNAS=48\nIMPRIMIR_DAV_DIRETO=true\n`)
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
    cups = null
  },
  casos,
}
