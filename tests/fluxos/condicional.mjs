// Consignments and quotes in the real program: a quote of the customer history becomes a
// DAV at today's prices, linked to the quote, and is closed in cash, the back office
// receiving one sale with the quote's link and prices; the consignment list opens from
// the home screen, the customers' profiles from it, and a profile sends only what changed.
import { ate, casosComFoto, esperar, igual } from '../ambiente.mjs'

const { casos, caso } = casosComFoto('condicional', (n) => capturar(n))
let amb
let programa
let sim

const TOKEN = 'd20f612f-6360-4dee-ae9d-930c95dc4697'
const TELA = { largura: 1280, altura: 800 }
const PRAZO = 20000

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
const vendasRecebidas = () => sim.diario.documentos().filter((d) => d.tipo === 'venda' && d.documento?.status === 'salva').map((d) => d.documento)

/** A new sale for the seeded customer João (id 2), chosen in the sale's customer field. */
async function vendaDoJoao() {
  await amb.teclas('F5')
  await ate(async () => (await consultar("SELECT hibrido_id FROM vendas WHERE status = 'andamento'")).length > 0, PRAZO, 'venda nova')
  await amb.teclas('F1')
  await ate(() => amb.script(`return document.activeElement?.hasAttribute('data-busca-cliente') ?? false`), PRAZO, 'campo de cliente da venda')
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
  return vendasRecebidas().at(-1)
}

caso('o caixa abre na tela de venda', async () => {
  await amb.teclas('F1')
  await ate(async () => (await caminho()) === '/checkout', PRAZO, 'F1 abre a venda')
  await ate(() => existe('[data-testid=botao-abrir-caixa]'), PRAZO, 'caixa fechado')
  await clicar('[data-testid=botao-abrir-caixa]')
  await ate(() => existe('#saldo-abertura'), PRAZO, 'diálogo de abertura')
  await amb.script(`document.getElementById('saldo-abertura').focus(); return 1`)
  await digitar('100')
  await amb.teclas('Enter')
  await ate(() => existe('[data-testid=selo-livre]'), PRAZO, 'caixa livre')
})

caso('um orçamento do histórico do cliente vira DAV com os preços do orçamento e fecha em dinheiro', async () => {
  await vendaDoJoao()
  const abertas = (await consultar("SELECT hibrido_id FROM vendas WHERE status = 'andamento'")).map((v) => v.hibrido_id)
  await amb.teclas('F8')
  await ate(() => existe('[data-aba="orcamento"]'), PRAZO, 'histórico do cliente')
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

caso('as listas da condicional: F3 abre a lista; Clientes abre as fichas; Enter abre a ficha da linha e só o prazo esvaziado vai ao back-office', async () => {
  await amb.teclas('Escape')
  await ate(async () => {
    if ((await caminho()) === '/') return true
    if (await existe('[role=alertdialog]')) await amb.teclas('s')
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
  await ate(async () => JSON.stringify(await idsDaGrade('pessoa_id')) === '["3","1","8"]', PRAZO, 'os três clientes com ficha, por nome')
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

export default {
  tela: TELA,
  async preparar(ambiente) {
    amb = ambiente
    sim = await amb.simulador()
    programa = amb.instalacao('pdv')
    await amb.reabrir(programa)
    await ate(() => amb.script(`return !!document.querySelector('[data-testid=assistente-instalacao]')`), 120000, 'instalação do terminal')
    await amb.sql('DELETE FROM pdv')
    await amb.sql('INSERT INTO pdv (id, token, status, first_sinc, empresa_id, apelido) VALUES (1, $1, $2, 1, 1, $3)', [TOKEN, 'A', 'Caixa 01'])
    await amb.reabrir(programa)
    await amb.gerenciadorDeJanelas()
    await amb.entrar('demo@zelvor.dev', 'demo1234')
  },
  casos,
}
