// A new customer registered during a sale in the real program: the register opened and a
// product scanned, F1 asks for the customer and two letters searched in the customer field find no one, F5 runs
// the quick creation and the full form, F6 saves it at the back office, and the sale
// takes the new customer's id.
import { ate, casosComFoto, esperar, igual } from '../ambiente.mjs'

const { casos, caso } = casosComFoto('venda-cliente', (n) => capturar(n))
let amb
let programa
let sim
let novoCliente
let venda

const TOKEN = 'd20f612f-6360-4dee-ae9d-930c95dc4697'
const TELA = { largura: 1280, altura: 800 }
const AZUL_M = '7891234500014'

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

const pergunta = () => amb.script(`return document.querySelector('[data-pergunta-rapido]')?.textContent ?? ''`)
const visao = () => amb.script(`return document.querySelector('[data-selecionar-pessoa]')?.getAttribute('data-selecionar-pessoa') ?? null`)

caso('o caixa aberto e um produto bipado abrem a venda', async () => {
  await amb.teclas('F1')
  await ate(async () => (await caminho()) === '/checkout', 15000, 'F1 abre a venda')
  await ate(() => existe('[data-testid=botao-abrir-caixa]'), 15000, 'caixa fechado')
  await clicar('[data-testid=botao-abrir-caixa]')
  await ate(() => existe('#saldo-abertura'), 15000, 'diálogo de abertura')
  await amb.script(`document.getElementById('saldo-abertura').focus(); return 1`)
  for (const c of '100') await amb.teclas(c)
  await amb.teclas('Enter')
  await ate(() => existe('[data-testid=selo-livre]'), 20000, 'caixa livre')
  await bipar(AZUL_M)
  await ate(async () => (await linhas()).length === 1, 20000, 'primeira linha')
})

caso('duas letras sem cliente; F5 cadastra pelo cadastro rápido e o formulário; a venda fica com o novo cliente', async () => {
  // F1 on the sale asks for its customer with the customer field, focused
  await amb.teclas('F1')
  await ate(() => amb.script(`return document.activeElement?.hasAttribute('data-busca-cliente') ?? false`), 10000, 'campo de cliente da venda')
  for (const c of 'zq') await amb.teclas(c)
  await amb.teclas('Enter')
  await ate(() => existe('[data-sem-resultado]'), 10000, 'nenhum resultado')
  await amb.teclas('F5')
  await ate(async () => (await visao()) === 'rapido', 10000, 'cadastro rápido')
  for (const c of '11987650000') await amb.teclas(c)
  await amb.teclas('Enter')
  await ate(async () => (await pergunta()) === 'Qual o nome?', 10000, 'passo do nome')
  await amb.script(`const i = document.querySelector('[data-campo-rapido]'); i.select(); return 1`)
  for (const c of 'carla souza') await amb.teclas(c)
  await amb.teclas('Enter')
  await ate(async () => (await pergunta()) === 'Qual o sexo?', 10000, 'passo do sexo')
  await amb.teclas('f')
  await ate(async () => (await pergunta()) === 'Informar o CPF?', 10000, 'pergunta do documento')
  await amb.teclas('n')
  await ate(async () => (await visao()) === 'formulario', 10000, 'formulário completo')
  const antes = sim.diario.lista().length
  await esperar(800)
  await amb.teclas('F6')
  const criacao = () => sim.diario.lista().slice(antes).filter((e) => e.metodo === 'POST' && e.caminho.split('?')[0] === '/relationship/person')
  await ate(() => criacao().length === 1, 20000, 'criação enviada')
  const corpo = JSON.parse(criacao()[0].corpo)
  igual([corpo.nome, corpo.tipo_pessoa, corpo.sexo, corpo.fones.map((f) => f.fone)], ['CARLA SOUZA', 'f', 'F', ['11987650000']], 'corpo do cadastro rápido')
  const nova = sim.dados.linhas.pessoas.find((p) => p.nome === 'CARLA SOUZA')
  if (!nova) throw new Error('o back-office não guardou a pessoa')
  await ate(async () => (await visao()) === null, 10000, 'seletor fechado')
  await ate(() => existe(`[data-cliente-escolhido="${nova.id}"]`), 10000, 'o campo mostra o novo cliente')
  await ate(async () => (await consultar('SELECT hibrido_id FROM vendas WHERE cliente_id = $1', [nova.id])).length === 1, 15000, 'a venda com o novo cliente')
  novoCliente = nova
  venda = (await consultar('SELECT hibrido_id FROM vendas WHERE cliente_id = $1', [nova.id]))[0].hibrido_id
  // the footer's card shows the whole name, not a cut one
  await ate(() => amb.script(`const e = document.querySelector('[data-testid=linha-cliente] [data-nome-cliente]'); return !!e && e.scrollWidth <= e.clientWidth && e.scrollHeight <= e.clientHeight + 1 && e.textContent === 'CARLA SOUZA'`), 10000, 'nome inteiro no cartão do cliente')
  await capturar('venda-cliente-{tela}.png')
})

caso('Ctrl+F2 busca o vendedor por palavras sem acento; F6 fecha em dinheiro e o back-office recebe a venda do novo cliente com o vendedor', async () => {
  await amb.teclas('Control', 'F2')
  await ate(() => amb.script(`return !!document.querySelector('[role=listbox]') && document.activeElement?.placeholder === 'Código ou nome do vendedor'`), 10000, 'lista de vendedores aberta')
  for (const c of 'ang mou') await amb.teclas(c)
  const opcoes = () => amb.script(`return [...document.querySelectorAll('[role=listbox] [role=option]')].map((o) => o.textContent.trim())`)
  await ate(async () => JSON.stringify(await opcoes()) === JSON.stringify(['ÂNGELA MOURA']), 10000, 'só a vendedora cujo nome tem as palavras em ordem')
  await amb.teclas('Enter')
  await ate(async () => Number((await consultar('SELECT vendedor_id FROM vendas WHERE hibrido_id = $1', [venda]))[0]?.vendedor_id) === 102, 15000, 'a venda com a vendedora')
  await amb.script(`document.activeElement?.blur(); return 1`)
  await amb.teclas('F6')
  await ate(() => existe('[data-testid=menu-fechamento]'), 15000, 'painel de fechamento')
  await ate(() => amb.script(`return !!document.activeElement?.closest('[data-testid=menu-fechamento]')`), 10000, 'foco no menu de pagamento')
  await amb.teclas('Enter')
  await ate(() => amb.script(`return document.activeElement?.id === 'dinheiro-valor'`), 10000, 'valor em dinheiro')
  await amb.teclas('Enter')
  await ate(async () => (await amb.script(`return document.querySelectorAll('[data-testid=pagamento]').length`)) === 1, 10000, 'pagamento registrado')
  await amb.teclas('F6')
  const vendas = () => sim.diario.documentos().filter((d) => d.tipo === 'venda').map((d) => d.documento)
  const resumo = async () =>
    JSON.stringify({ recebidas: vendas().map((d) => [d.hibrido_id, d.status, d.cliente_id, d.vendedor_id]), locais: await consultar('SELECT hibrido_id, status, cliente_id, vendedor_id FROM vendas') })
  await ate(() => vendas().some((d) => d.status === 'salva'), 60000, 'o back-office recebe a venda')
  const salvas = vendas().filter((d) => d.status === 'salva')
  if (salvas.length !== 1 || salvas[0].hibrido_id !== venda) throw new Error('vendas inesperadas: ' + (await resumo()))
  igual([salvas[0].cliente_id, salvas[0].vendedor_id], [novoCliente.id, 102], 'cliente e vendedor da venda recebida')
})

caso('num terminal que pede o vendedor, a venda nova abre com o campo do vendedor: códigos por prefixo, setas, e Enter na vendedora, o último passo, inicia a venda', async () => {
  await sql('UPDATE pdv SET requisitar_vendedor = 1')
  // the screen reads what the terminal asks when it opens: leave it and come back
  await ate(() => existe('[data-testid=selo-livre]'), 20000, 'caixa livre depois da venda')
  await amb.teclas('Escape')
  await ate(async () => (await caminho()) === '/', 15000, 'de volta ao início')
  await amb.teclas('F1')
  await ate(() => existe('[data-testid=selo-livre]'), 20000, 'a tela de venda outra vez')
  await amb.teclas('F5')
  await ate(() => amb.script(`return document.activeElement?.hasAttribute('data-busca-vendedor') ?? false`), 15000, 'o campo do vendedor com o foco')
  for (const c of '10') await amb.teclas(c)
  const achados = () => amb.script(`return [...document.querySelectorAll('[data-lista-vendedores] [data-vendedor-id]')].map((o) => o.getAttribute('data-vendedor-id'))`)
  await ate(async () => JSON.stringify(await achados()) === '["101","102"]', 10000, 'os códigos que começam por 10, por código')
  await amb.teclas('ArrowDown')
  await amb.teclas('Enter')
  // the seller is the last question here: choosing her starts the sale
  await ate(async () => (await consultar("SELECT hibrido_id FROM vendas WHERE status <> 'salva' AND vendedor_id = 102")).length === 1, 15000, 'a venda nova com a vendedora')
  await ate(async () => !(await existe('[data-testid=dialogo-nova-operacao]')), 10000, 'perguntas fechadas')
  await capturar('venda-vendedor-{tela}.png')
})

export default {
  tela: TELA,
  async preparar(ambiente) {
    amb = ambiente
    sim = await amb.simulador()
    programa = amb.instalacao('pdv')
    await abrir()
    await ate(() => amb.script(`return !!document.querySelector('[data-testid=assistente-instalacao]')`), 120000, 'instalação do terminal')
    await sql('DELETE FROM pdv')
    await sql('INSERT INTO pdv (id, token, status, first_sinc, empresa_id, apelido) VALUES (1, $1, $2, 1, 1, $3)', [TOKEN, 'A', 'Caixa 01'])
    await abrir()
    await amb.gerenciadorDeJanelas()
    await entrar('demo@zelvor.dev', 'demo1234')
    await ate(async () => (await amb.invocar('plugin:window|is_maximized', {})).valor === true, 10000, 'maximizada')
  },
  casos,
}
