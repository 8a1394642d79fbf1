// Consignments and quotes in the real program: a quote of the customer history becomes a
// DAV at today's prices, linked to the quote, and is closed in cash, the back office
// receiving one sale with the quote's link and prices; the consignment list opens from
// the home screen, the customers' profiles from it, and a profile sends only what changed;
// from the list F5 opens a consignment the back office holds, "Devolver" takes a piece
// back and a row's receipt prints on the thermal queue.
import { writeFileSync } from 'node:fs'
import { dirname, join } from 'node:path'
import { iniciarCupsDeTeste } from '../cups.mjs'
import { ate, casosComFoto, esperar, igual } from '../ambiente.mjs'

const { casos, caso } = casosComFoto('condicional', (n) => capturar(n))
let amb
let programa
let sim
let cups

const TELA = { largura: 1280, altura: 800 }
const PRAZO = 20000
const FILA = 'Termica_Loja'

const caminho = () => amb.script('return location.pathname')
const existe = (seletor) => amb.existe(seletor)
const clicar = (seletor) => amb.clicar(seletor)
const consultar = (c, v) => amb.consultar(c, v)
const capturar = (nome) => amb.capturar(nome)
const toasts = () => amb.script(`return [...document.querySelectorAll('[data-sonner-toast]')].map((t) => t.innerText)`)
const linhas = () => amb.script(`return [...document.querySelectorAll('[data-testid=linha-item]')].map((l) => l.innerText.replace(/\\s+/g, ' ').trim())`)
const digitar = async (texto) => {
  for (const c of texto) await amb.teclas(c)
}
/** Presses the keys until `condicao` holds: a key sent while the screen is still wiring its listener is lost. */
async function insistir(teclas, condicao, descricao) {
  const fim = Date.now() + PRAZO
  for (;;) {
    await amb.teclas(...teclas)
    try {
      return await ate(condicao, 3000, descricao)
    } catch (e) {
      if (Date.now() > fim) throw e
    }
  }
}
/** The next print job holding `marca`; jobs before it (a sale's receipt) are passed over. */
const trabalhoCom = (marca, limiteMs = 30000) => cups.trabalhoCom((t) => t.includes(marca), limiteMs, 'nenhum trabalho com ' + marca)
/** A drop-down menu opened from the keyboard: Enter on its button. */
async function abrirMenu(botao) {
  await amb.script(`document.querySelector(arguments[0]).focus(); return 1`, [botao])
  await amb.teclas('Enter')
  await ate(() => existe('[role=menuitem]'), PRAZO, 'o menu de ' + botao)
}
const vendasRecebidas = () => sim.diario.documentos().filter((d) => d.tipo === 'venda' && d.documento?.status === 'salva').map((d) => d.documento)

/** A new sale for the seeded customer João (id 2), chosen in the sale's customer field. */
async function vendaDoJoao() {
  await amb.teclas('F5')
  await ate(async () => (await consultar("SELECT hibrido_id FROM vendas WHERE status = 'andamento'")).length > 0, PRAZO, 'venda nova')
  await insistir(['F1'], () => amb.script(`return document.activeElement?.hasAttribute('data-busca-cliente') ?? false`), 'campo de cliente da venda')
  await digitar('joao')
  await amb.teclas('Enter')
  await ate(() => existe('[data-resultados-cliente] [role=option]'), PRAZO, 'cliente encontrado')
  await amb.teclas('ArrowDown')
  await amb.teclas('Enter')
  await ate(() => existe('[data-cliente-escolhido="2"]'), PRAZO, 'a venda com o João')
}

/** Closes the active sale in cash and answers the back office's copy of it. */
async function fecharEmDinheiro(antes) {
  await amb.script(`document.activeElement?.blur(); return 1`)
  await amb.teclas('F6')
  await ate(() => existe('[data-testid=menu-fechamento]'), PRAZO, 'painel de fechamento')
  await ate(() => amb.script(`return !!document.activeElement?.closest('[data-testid=menu-fechamento]')`), PRAZO, 'foco no menu de pagamento')
  await amb.teclas('Enter')
  await ate(() => amb.script(`return document.activeElement?.id === 'dinheiro-valor'`), PRAZO, 'valor em dinheiro')
  await amb.teclas('Enter')
  await ate(async () => (await amb.script(`return document.querySelectorAll('[data-testid=pagamento]').length`)) === 1, PRAZO, 'pagamento registrado')
  await amb.teclas('F6')
  await ate(() => vendasRecebidas().length === antes + 1, 60000, 'o back-office recebe a venda')
  await recusarImpressoes()
  return vendasRecebidas().at(-1)
}

/** The terminal has a thermal printer: the questions after a sale (print it, a second copy) are declined. */
async function recusarImpressoes() {
  let fim = Date.now() + 5000
  while (Date.now() < fim) {
    if (await existe('[role=alertdialog]')) {
      await amb.teclas('n')
      await ate(async () => !(await existe('[role=alertdialog]')), PRAZO, 'pergunta da impressão respondida')
      fim = Date.now() + 3000
    }
    await esperar(200)
  }
}

caso('o caixa abre na tela de venda', () => amb.abrirCaixaNaVenda('100'))

caso('um orçamento do histórico do cliente vira DAV com os preços do orçamento e fecha em dinheiro', async () => {
  await vendaDoJoao()
  const abertas = (await consultar("SELECT hibrido_id FROM vendas WHERE status = 'andamento'")).map((v) => v.hibrido_id)
  await amb.teclas('F8')
  // F8 asks whose history, offering the sale's customer: Enter in the empty field takes him
  await ate(() => existe('[data-testid=escolher-cliente-historico] [data-sugestao-historico="2"]'), PRAZO, 'a escolha sugere o João')
  await ate(() => amb.script(`return !!document.activeElement?.closest('[data-testid=escolher-cliente-historico]') && document.activeElement.hasAttribute('data-busca-cliente')`), PRAZO, 'o campo da escolha focado')
  await capturar('condicional-historico-escolha-{tela}.png')
  await amb.teclas('Enter')
  await ate(() => existe('[data-aba="orcamento"]'), PRAZO, 'histórico do cliente')
  igual(await amb.script(`return document.querySelector('[data-historico-nome]')?.innerText`), 'JOAO PEREIRA LIMA', 'o histórico do João')
  await clicar('[data-aba="orcamento"]')
  const converter = '[data-grade-aba="orcamento"] .ag-row[row-id="5113"] [data-acao="converter"], [data-grade-aba="orcamento"] .ag-row[row-index="0"] [data-acao="converter"]'
  await ate(() => existe(converter), PRAZO, 'orçamento 5113 com o botão de converter')
  await clicar(converter)
  await ate(async () => (await amb.script('return document.body.innerText')).includes('Converter o orçamento 9/000033 em DAV?'), PRAZO, 'pergunta da conversão')
  await capturar('condicional-converter-orcamento-{tela}.png')
  await amb.teclas('s')
  await ate(async () => (await toasts()).some((t) => t.includes('Orçamento convertido em DAV.')), PRAZO, 'conversão concluída')
  igual((await toasts()).some((t) => t.includes('mudou de preço') || t.includes('mudaram de preço')), false, 'nenhum item mudou de preço')
  await ate(async () => !(await existe('[data-aba="orcamento"]')), PRAZO, 'o histórico fechou')
  const [dav] = await consultar('SELECT hibrido_id, cliente_id, vendedor_id, orcamento_id, copia_venda_id, modalidade_id FROM vendas WHERE orcamento_id = 5113')
  if (!dav || abertas.includes(dav.hibrido_id)) throw new Error('a DAV convertida não é uma venda nova')
  igual([dav.cliente_id, dav.vendedor_id, dav.copia_venda_id, dav.modalidade_id], [2, 102, 5113, 5], 'cabeçalho da DAV convertida')
  const itens = () => consultar('SELECT produto_id, grade_id, quantidade, valor_final, origem_item_id FROM venda_itens WHERE hibrido_venda_id = $1 ORDER BY sequencia', [dav.hibrido_id])
  await ate(async () => (await itens()).length === 2, PRAZO, 'as duas linhas do orçamento')
  igual((await itens()).map((l) => [l.produto_id, l.grade_id, String(l.quantidade), String(l.valor_final), l.origem_item_id]), [
    [1, 51, '2', '35.9', 51131],
    [2, null, '1', '54.9', 51132],
  ], 'linhas da DAV com os preços e a origem do orçamento')
  await ate(async () => (await linhas()).length === 2, PRAZO, 'a aba da DAV ativa com as duas linhas')
  await esperar(300)
  await capturar('condicional-dav-do-orcamento-{tela}.png')
  const recebida = await fecharEmDinheiro(vendasRecebidas().length)
  igual([recebida.hibrido_id, recebida.orcamento_id, recebida.modalidade_id, recebida.cliente_id], [dav.hibrido_id, 5113, 5, 2], 'a venda recebida ligada ao orçamento')
  igual(recebida.itens.map((i) => [i.produto_id, String(i.valor_final)]), [[1, '35.9'], [2, '54.9']], 'os preços do orçamento no back-office')
})

caso('F9 abre uma condicional nova com três peças (uma pela escolha da grade), uma volta; Ctrl+I traz o resto para uma venda que fecha em dinheiro e fatura a condicional', async () => {
  const focado = (atributo) => amb.script(`return document.activeElement?.hasAttribute(arguments[0]) ?? false`, [atributo])
  const campoFocado = () => amb.script(`return document.activeElement?.getAttribute('data-campo') ?? null`)
  await amb.script(`document.activeElement?.blur(); return 1`)
  await insistir(['F9'], () => existe('[data-dialogo="nova-condicional"]'), 'F9 abre a condicional nova')
  await ate(() => focado('data-busca-cliente'), PRAZO, 'o cliente da condicional focado')
  await digitar('beatriz')
  await amb.teclas('Enter')
  await ate(() => existe('[data-dialogo="nova-condicional"] [data-resultado-cliente="11"]'), PRAZO, 'a Beatriz encontrada')
  await amb.script(`document.querySelector('[data-dialogo="nova-condicional"] [data-resultado-cliente="11"]').focus(); return 1`)
  await amb.teclas('Enter')
  await ate(() => focado('data-busca-vendedor'), PRAZO, 'o vendedor focado')
  await digitar('demo')
  await amb.teclas('Enter')
  await ate(() => existe('[data-vendedor-escolhido="101"]'), PRAZO, 'o vendedor escolhido')
  const criadas = sim.diario.de('/sales/conditional', 'POST').length
  await amb.teclas('F6')
  await ate(() => sim.diario.de('/sales/conditional', 'POST').length === criadas + 1, PRAZO, 'a condicional criada')
  await ate(async () => /^\/condicional\/\d+$/.test(await caminho()), PRAZO, 'o detalhe da condicional nova')
  const id = Number((await caminho()).split('/')[2])
  const pecas = () => sim.dados.condicionais.achar(id).pecas.map((p) => [p.produto_id, p.grade_id, p.quantidade, p.devolvido])
  await ate(async () => (await campoFocado()) === 'bipe', PRAZO, 'o campo de bipe do detalhe')
  // the shirt has two variations: the back office answers 202 and the choice names one
  await digitar('7891234567895')
  await amb.teclas('Enter')
  await ate(() => amb.script(`return [...document.querySelectorAll('[role=dialog]')].some((d) => d.innerText.includes('Selecione o item') && d.contains(document.activeElement))`), PRAZO, 'a escolha da grade')
  await amb.teclas('Enter')
  await ate(() => pecas().length === 1, PRAZO, 'a camiseta enviada')
  await ate(async () => (await campoFocado()) === 'bipe', PRAZO, 'o bipe de volta')
  for (const vez of [1, 2]) {
    await digitar('7890000000017')
    await amb.teclas('Enter')
    // the second one is a piece the customer already holds: sent again on "Reenviar"
    if (vez === 2) {
      await ate(async () => (await amb.script(`return document.querySelector('[role=alertdialog]')?.innerText ?? ''`)).includes('Item já enviado'), PRAZO, 'o queijo já enviado')
      await amb.teclas('s')
    }
    await ate(() => JSON.stringify(pecas()) === JSON.stringify([[1, 51, 1000, 0], [2, null, 1000 * vez, 0]]), PRAZO, `o queijo enviado (${vez})`)
    await ate(async () => (await campoFocado()) === 'bipe' && !(await existe('[role=alertdialog]')), PRAZO, 'o bipe de volta')
  }
  const queijo = sim.dados.condicionais.achar(id).pecas[1].id
  await ate(() => existe(`[data-grade="itens"] tr[data-peca="${queijo}"]`), PRAZO, 'a linha do queijo')
  await amb.script(`document.querySelector('[data-grade="itens"] tr[data-peca="${queijo}"]').focus(); return 1`)
  await amb.teclas('\uE017') // Delete
  await ate(async () => (await campoFocado()) === 'quantidade-devolver', PRAZO, 'a quantidade a devolver')
  await amb.script(`document.activeElement.select(); return 1`)
  await digitar('1')
  await amb.teclas('Enter')
  await ate(() => JSON.stringify(pecas()) === JSON.stringify([[1, 51, 1000, 0], [2, null, 1000, 1000]]), PRAZO, 'um queijo devolvido')

  // back to the sale screen, where João's sale of the quote case is still open
  await ate(async () => {
    const onde = await caminho()
    if (onde === '/checkout') return true
    if (onde === '/') await amb.teclas('F1')
    else await amb.teclas('Escape')
    return false
  }, PRAZO, 'de volta à venda')
  await ate(() => existe('[data-cliente-escolhido="2"]'), PRAZO, 'a venda do João ativa')
  await amb.script(`document.activeElement?.blur(); return 1`)
  await insistir(['Control', 'i'], () => amb.script(`return document.querySelector('[role=alertdialog]')?.innerText.includes('Importar a condicional/reserva de JOAO PEREIRA LIMA?') ?? false`), 'Ctrl+I pergunta pelo cliente da venda')
  await amb.teclas('n')
  await ate(() => existe('[data-testid=importar-escolher-cliente]'), PRAZO, 'a escolha de outro cliente')
  await ate(() => focado('data-busca-cliente'), PRAZO, 'o campo do cliente focado')
  await digitar('beatriz')
  await amb.teclas('Enter')
  await ate(() => existe('[data-resultados-cliente] [role=option]'), PRAZO, 'a Beatriz encontrada')
  await amb.teclas('ArrowDown')
  await amb.teclas('Enter')
  const marcas = () =>
    amb.script(`return [...document.querySelectorAll('[data-dialogo="pecas-pendentes"] tr[data-peca]')].map((tr) => [Number(tr.getAttribute('data-peca')), tr.querySelector('[data-quantidade-marcada]').textContent.trim()])`)
  const [camisa] = sim.dados.condicionais.achar(id).pecas
  await ate(async () => JSON.stringify(await marcas()) === JSON.stringify([[camisa.id, '0'], [queijo, '0']]), PRAZO, 'as duas peças pendentes da Beatriz')
  await ate(async () => (await campoFocado()) === 'bipe', PRAZO, 'o bipe do diálogo')
  // the shirt by its variation's internal label, the cheese by its barcode
  for (const codigo of ['90000510', '7890000000017']) {
    await digitar(codigo)
    await amb.teclas('Enter')
  }
  await ate(async () => JSON.stringify(await marcas()) === JSON.stringify([[camisa.id, '1'], [queijo, '1']]), PRAZO, 'as duas peças marcadas')
  await capturar('condicional-faturar-pecas-{tela}.png')
  const abertas = (await consultar("SELECT hibrido_id FROM vendas WHERE status = 'andamento'")).map((v) => v.hibrido_id)
  await amb.teclas('F6')
  await ate(async () => (await toasts()).some((t) => t.includes('Condicional importada na venda.')), PRAZO, 'a importação concluída')
  const [venda] = await consultar("SELECT hibrido_id, cliente_id, vendedor_id, modalidade_id, canal_venda_id, imp_condicional FROM vendas WHERE status = 'andamento' AND cliente_id = 11")
  if (!venda || abertas.includes(venda.hibrido_id)) throw new Error('as peças não abriram uma venda nova')
  igual([venda.vendedor_id, venda.modalidade_id, venda.canal_venda_id, venda.imp_condicional], [101, 3, 6, 1], 'o cabeçalho da venda da condicional')
  igual(
    (await consultar('SELECT produto_id, grade_id, quantidade, condicional_id, condicional_item_id FROM venda_itens WHERE hibrido_venda_id = $1 ORDER BY sequencia', [venda.hibrido_id])).map((l) => [l.produto_id, l.grade_id, String(l.quantidade), l.condicional_id, l.condicional_item_id]),
    [[1, 51, '1', id, camisa.id], [2, null, '1', id, queijo]],
    'as peças na venda',
  )
  await ate(async () => (await linhas()).length === 2 && !(await existe('[data-dialogo="pecas-pendentes"]')), PRAZO, 'a aba da venda nova ativa com as duas peças')
  await esperar(300)
  await capturar('condicional-venda-da-condicional-{tela}.png')
  const recebida = await fecharEmDinheiro(vendasRecebidas().length)
  igual([recebida.hibrido_id, recebida.cliente_id, recebida.modalidade_id], [venda.hibrido_id, 11, 3], 'a venda recebida')
  igual(recebida.itens.map((i) => [i.produto_id, i.condicional_item_id, String(i.quantidade)]), [[1, camisa.id, '1'], [2, queijo, '1']], 'as linhas da venda recebida')
  igual(vendasRecebidas().filter((v) => v.itens.some((i) => i.condicional_id === id)).length, 1, 'uma só venda com as peças')
  const c = sim.dados.condicionais.achar(id)
  igual([c.status, c.pecas.map((p) => [p.quantidade, p.devolvido, p.faturado])], ['faturado', [[0, 0, 1000], [0, 1000, 1000]]], 'a condicional faturada no back-office')
})

caso('as listas da condicional: F3 abre a lista; Clientes abre as fichas; Enter abre a ficha da linha e só o prazo esvaziado vai ao back-office', async () => {
  // the sale's receipt may still be asking for a copy: each question answered, Esc again
  await ate(async () => {
    if ((await caminho()) === '/') return true
    if (await existe('[role=alertdialog]')) await amb.teclas('s')
    else await amb.teclas('Escape')
    await esperar(700)
    return false
  }, PRAZO, 'de volta ao início')
  await ate(() => existe('[data-testid=cartoes]'), PRAZO, 'tela inicial')
  await insistir(['F3'], () => existe('[role=menuitem][href="/condicional"]'), 'menu da condicional')
  await clicar('[role=menuitem][href="/condicional"]')
  await ate(async () => (await caminho()) === '/condicional', PRAZO, 'lista de condicionais')
  // the rows' codes in row order, the pinned totals left out
  const idsDaGrade = (coluna = 'id') =>
    amb.script(
      `const ids = new Map(); for (const c of document.querySelectorAll('.ag-row:not(.ag-row-pinned) .ag-cell[col-id="' + arguments[0] + '"]')) ids.set(Number(c.closest('.ag-row').getAttribute('row-index')), c.textContent.trim()); return [...ids.entries()].sort((a, b) => a[0] - b[0]).map((e) => e[1])`,
      [coluna],
    )
  await ate(async () => JSON.stringify(await idsDaGrade()) === '["721","720","701","311","310"]', PRAZO, 'as cinco condicionais pendentes da loja')
  await ate(() => amb.script(`return document.activeElement?.getAttribute('data-filtro') === 'nome_cliente' || !!document.activeElement?.closest('[data-filtro="nome_cliente"]')`), PRAZO, 'o foco no nome do cliente')
  await capturar('condicional-lista-{tela}.png')
  await clicar('[data-testid=botao-clientes-condicional]')
  await ate(async () => (await caminho()) === '/condicional/clientes', PRAZO, 'lista de clientes')
  await ate(async () => JSON.stringify(await idsDaGrade('pessoa_id')) === '["3","13","8"]', PRAZO, 'os três clientes com ficha, por nome')
  await capturar('condicional-clientes-{tela}.png')
  await ate(() => amb.script(`return !!document.activeElement?.closest('[data-filtro="nome"]') || document.activeElement?.getAttribute('data-filtro') === 'nome'`), PRAZO, 'o foco no nome')
  await insistir(['ArrowDown'], () => amb.script(`return !!document.activeElement?.closest('.ag-row')`), 'a primeira linha focada')
  await amb.teclas('Enter')
  await ate(() => existe('[data-ficha-cliente="3"]'), PRAZO, 'a ficha do cliente 3')
  await ate(async () => (await amb.script(`return document.querySelector('[data-ficha-prazo=condicional]')?.value ?? null`)) === '5', PRAZO, 'o prazo lido')
  await capturar('condicional-ficha-{tela}.png')
  await amb.script(`document.querySelector('[data-ficha-prazo=condicional]').focus(); document.querySelector('[data-ficha-prazo=condicional]').select(); return 1`)
  await amb.teclas('\uE003') // Backspace
  await amb.script(`document.querySelector('[data-ficha-motivo]').focus(); return 1`)
  await digitar('prazo volta ao da loja')
  await ate(() => amb.script(`return !document.querySelector('[data-ficha-salvar]').disabled`), PRAZO, 'salvar liberado')
  const antes = sim.diario.lista().length
  await clicar('[data-ficha-salvar]')
  const envio = () => sim.diario.lista().slice(antes).filter((e) => e.metodo === 'PUT' && e.caminho === '/sales/conditional/client/3/profile')
  await ate(() => envio().length === 1, PRAZO, 'a ficha enviada')
  igual(JSON.parse(envio()[0].corpo), { prazo_condicional_dias: null, motivo: 'prazo volta ao da loja' }, 'só o prazo esvaziado e o motivo')
  await ate(async () => !(await existe('[data-testid=ficha-cliente-condicional]')), PRAZO, 'a ficha fechou')
  await insistir(['F5'], () => existe('[data-testid=ficha-cliente-condicional]'), 'ficha nova')
  await ate(() => amb.script(`return document.activeElement?.hasAttribute('data-busca-cliente') ?? false`), PRAZO, 'o foco no cliente da ficha nova')
  await amb.teclas('Escape')
  await ate(async () => !(await existe('[data-testid=ficha-cliente-condicional]')), PRAZO, 'Esc fecha a ficha nova')
})

caso('da lista da condicional: F5 abre uma condicional que o back-office guarda, Devolver devolve uma peça e o cupom da linha sai na fila térmica', async () => {
  await insistir(['Escape'], async () => (await caminho()) === '/condicional', 'de volta à lista')
  await ate(() => existe('.ag-row[row-id="701"]'), PRAZO, 'a condicional 701 do João')
  await insistir(['F5'], () => existe('[data-dialogo="nova-condicional"]'), 'nova condicional')
  await ate(() => amb.script(`return document.activeElement?.hasAttribute('data-busca-cliente') ?? false`), PRAZO, 'o foco no cliente')
  await digitar('joao')
  await amb.teclas('Enter')
  await ate(() => existe('[data-resultado-cliente="2"]'), PRAZO, 'o João encontrado')
  await amb.script(`document.querySelector('[data-resultado-cliente="2"]').focus(); return 1`)
  await amb.teclas('Enter')
  await ate(() => amb.script(`return document.activeElement?.hasAttribute('data-busca-vendedor') ?? false`), PRAZO, 'o foco no vendedor')
  await digitar('demo')
  await amb.teclas('Enter')
  await ate(() => existe('[data-vendedor-escolhido="101"]'), PRAZO, 'o vendedor escolhido')
  const antes = sim.dados.condicionais.todos().length
  await amb.teclas('F6')
  await ate(() => existe('[data-detalhe-condicional]'), PRAZO, 'o detalhe da condicional nova')
  const nova = sim.dados.condicionais.todos().at(-1)
  igual([sim.dados.condicionais.todos().length, nova.pessoa_id, nova.status], [antes + 1, 2, 'pendente'], 'a condicional nova no back-office')
  igual(await caminho(), `/condicional/${nova.id}`, 'o detalhe da nova')
  await insistir(['Escape'], async () => (await caminho()) === '/condicional', 'de volta à lista')
  await ate(() => existe(`.ag-row[row-id="${nova.id}"]`), PRAZO, 'a nova na lista')

  await clicar('.ag-row[row-id="701"] .ag-cell[col-id="cli_nome"]')
  await ate(() => existe('.ag-row-selected[row-id="701"]'), PRAZO, 'a 701 escolhida')
  await abrirMenu('[data-acao="opcoes"]')
  await amb.script(`[...document.querySelectorAll('[role=menuitem]')].find((m) => m.textContent.trim() === 'Devolver').click(); return 1`)
  await ate(() => existe('[data-dialogo="pecas-pendentes"] tr[data-peca="7011"]'), PRAZO, 'as peças do João')
  await ate(() => amb.script(`return document.activeElement?.getAttribute('data-campo') === 'bipe'`), PRAZO, 'o foco no campo de bipe')
  await capturar('condicional-lista-devolver-{tela}.png')
  await digitar('4')
  await amb.teclas('Enter')
  await ate(() => amb.script(`return document.querySelector('tr[data-peca="7011"] [data-quantidade-marcada]').textContent.trim() === '1'`), PRAZO, 'uma peça marcada')
  await amb.teclas('F6')
  await ate(async () => (await toasts()).some((t) => t.includes('Devolução concluída (1 condicional)')), PRAZO, 'devolução concluída')
  await ate(async () => !(await existe('[data-dialogo="pecas-pendentes"]')), PRAZO, 'o diálogo fechou')
  const peca = sim.dados.condicionais.todos().find((c) => c.id === 701).pecas.find((p) => p.id === 7011)
  igual([peca.quantidade, peca.devolvido], [1000, 1000], 'a peça devolvida no back-office (milésimos)')

  await abrirMenu('.ag-row[row-id="701"] button[aria-label="Imprimir"]')
  await clicar('[data-formato="termica"]')
  const cupom = await trabalhoCom('CONDICIONAL')
  igual([cupom.includes('701'), cupom.includes('JOAO PEREIRA LIMA')], [true, true], 'o cupom da 701 do João')
  await ate(async () => (await toasts()).some((t) => t.includes('Enviado para a impressora.')), PRAZO, 'o aviso da impressão')
})

export default {
  tela: TELA,
  async preparar(ambiente) {
    amb = ambiente
    cups = await iniciarCupsDeTeste([FILA])
    // The driver starts the program, which inherits the CUPS address from it.
    amb.env.CUPS_SERVER = cups.servidor
    await amb.driver()
    sim = await amb.simulador()
    programa = amb.instalacao('pdv')
    writeFileSync(join(dirname(programa), 'conf.ini'), `IMPRESSORA_ESC_POS=${FILA}\nIMPRESSORA_COLUNAS=48\n`)
    await amb.abrirNoTerminalDaSemente(programa)
    await amb.gerenciadorDeJanelas()
    await amb.entrar('demo@zelvor.dev', 'demo1234')
  },
  async encerrar() {
    await cups?.parar()
  },
  casos,
}
