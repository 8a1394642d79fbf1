// A signed-in operator's own screens in the real program, against the simulator: a
// notice created on the back office reaching the bell and opening (read) in the
// notifications screen; the terminal settings saved from their screen reaching the back
// office; the SQL console opened on the login screen with Ctrl+Shift+F12 behind the
// support password; and the profile's language switch turning the interface to English.
import { execFileSync } from 'node:child_process'
import { join } from 'node:path'
import { ate, esperar, igual } from '../ambiente.mjs'

const casos = []
const caso = (nome, fn) => casos.push({ nome, fn })
let amb
let sim
let programa

const TOKEN = 'd20f612f-6360-4dee-ae9d-930c95dc4697'
const TELA = { largura: 1280, altura: 800 }

const abrir = () => amb.reabrir(programa)
const html = () => amb.script('return document.body.innerText')
const caminho = () => amb.script('return location.pathname')
const existe = (seletor) => amb.existe(seletor)
const texto = (seletor) => amb.script('const e = document.querySelector(arguments[0]); return e ? e.innerText.trim() : null', [seletor])
const clicar = (seletor) => amb.clicar(seletor)
const focar = (seletor) => amb.script('const e = document.querySelector(arguments[0]); if (!e) return false; e.focus(); return true', [seletor])
// A wait whose failure also tells where the program was and what it showed.
const ateNaTela = (condicao, limite, descricao) =>
  ate(condicao, limite, descricao).catch(async (e) => {
    const pedidos = sim.diario.lista().slice(-6).map((p) => `${p.metodo} ${p.caminho.split('?')[0]} ${p.status}`)
    throw new Error(`${e.message} — em ${await caminho()}: ${(await html()).replace(/\s+/g, ' ').slice(0, 300)} — pedidos: ${pedidos.join('; ')}`)
  })
const comTexto = async (t, limite = 10000) => ate(async () => (await html()).includes(t), limite, 'texto: ' + t)

const sql = (c, v) => amb.sql(c, v)

async function digitar(t) {
  for (const c of t) await amb.teclas(c)
}

async function entrar(email, senha) {
  await ate(() => existe('#login-email:not([disabled])'), 30000, 'formulário de entrada')
  await focar('#login-email')
  await digitar(email)
  await amb.teclas('Enter')
  await digitar(senha)
  await amb.teclas('Enter')
  await ateNaTela(async () => (await caminho()) === '/' && existe('[data-testid=cartoes]'), 20000, 'tela inicial')
}

async function itemDoMenu(rotulo) {
  await focar('[data-testid=menu-usuario]')
  await amb.teclas('Enter')
  await ate(() => existe('[data-testid=menu-logout]'), 5000, 'menu do usuário')
  const ok = await amb.script(
    `const i = [...document.querySelectorAll('[role=menuitem]')].find((e) => e.innerText.trim() === arguments[0]); if (!i) return false; i.click(); return true`,
    [rotulo],
  )
  if (!ok) throw new Error('sem o item ' + rotulo)
}

// Back (Esc) screen by screen until the home screen.
async function paraCasa() {
  for (let i = 0; i < 5 && (await caminho()) !== '/'; i++) {
    const antes = await caminho()
    await amb.teclas('Escape')
    await ate(async () => (await caminho()) !== antes, 10000, 'Esc deixa ' + antes)
  }
  await ate(async () => (await caminho()) === '/' && existe('[data-testid=cartoes]'), 10000, 'tela inicial')
}

// A picture of the whole screen, named by the screen's size.
async function capturar(base) {
  await esperar(800)
  const [w, h] = await amb.script('return [screen.width, screen.height]')
  const nome = `${base}-${w}x${h}`
  const png = join(amb.pasta, nome + '.png')
  execFileSync('sh', ['-c', `xwd -root -silent | convert xwd:- ${png}`], { env: amb.env })
  const destino = process.env.LUMENO_CAPTURAS
  if (destino) execFileSync('cp', [png, join(destino, nome + '.png')])
}

caso('um aviso criado no servidor chega ao sino e abre, lido, na tela de notificações', async () => {
  await ate(async () => (await texto('[data-testid=contagem-sino]')) === '5', 15000, 'sino com 5')
  const novo = sim.notificacoes.criar({ assunto: 'Preço do café revisado', mensagem: 'A tabela de preços mudou para o café torrado.' })
  await ate(async () => (await texto('[data-testid=contagem-sino]')) === '6', 15000, 'sino com 6 depois do aviso')
  await clicar('[data-testid=sino]')
  await ate(async () => (await caminho()) === '/notificacoes', 10000, 'tela de notificações')
  // the newest notice is selected first, and opening it marks it read
  await ate(async () => (await amb.script(`return document.querySelector('[data-testid=detalhe-notificacao]')?.dataset.id`)) === String(novo.id), 15000, 'aviso novo aberto')
  await ate(async () => (await amb.script(`return document.querySelector('[data-notificacao="${novo.id}"]')?.dataset.lida`)) === '1', 10000, 'lido na lista')
  await ate(async () => (await texto('[data-testid=contagem-sino]')) === '5', 10000, 'sino de volta a 5')
  igual(sim.notificacoes.lista().find((n) => n.id === novo.id).lida, true, 'lida no servidor')
  const bandas = await amb.script(`return [...document.querySelectorAll('[data-testid=banda-dia]')].map((b) => b.innerText)`)
  if (!/ · Hoje$/.test(bandas[0]) || !bandas.some((b) => / · Ontem$/.test(b))) throw new Error('faixas: ' + bandas.join(' | '))
  await capturar('notificacoes')
  // scrolling to the end of the list brings the second page, and then the end mark
  igual(await existe('[data-testid=fim-lista]'), false, 'fim antes da segunda página')
  await amb.script(`const l = document.querySelector('[data-testid=lista-notificacoes]'); l.scrollTop = l.scrollHeight; return 1`)
  await ate(() => existe('[data-testid=fim-lista]'), 15000, 'segunda página e o fim')
  igual(await amb.script(`return document.querySelectorAll('[data-notificacao]').length`), 61, 'avisos das duas páginas')
  // a cancelled sale of another company of this product shows the line in place of the button
  await clicar('[data-notificacao="4"]')
  await ate(async () => (await texto('[data-testid=linha-estrangeira]')) === 'Este aviso é da empresa Loja Norte — entre nela para ver os detalhes.', 10000, 'linha de outra empresa')
  igual(await existe('[data-testid=abrir-destino]'), false, 'botão de abrir')
  // the credit-limit notice of this company opens the customer's record
  await clicar('[data-notificacao="2"]')
  await ate(() => existe('[data-testid=abrir-destino]'), 10000, 'botão do cliente')
  await capturar('notificacoes-detalhe')
  await clicar('[data-testid=abrir-destino]')
  await ate(async () => (await caminho()) === '/pessoas/13', 10000, 'cadastro do cliente')
  // the record's own leave goes to the people list once its form is showing
  await ate(() => amb.script(`return document.querySelectorAll('input').length > 3`), 20000, 'formulário da pessoa')
  await amb.teclas('Escape')
  await ate(async () => (await caminho()) === '/pessoas', 10000, 'lista de pessoas')
  await paraCasa()
  // a notice of the home preview opens itself in the screen, marked read
  await ate(
    () => amb.script(`const b = [...document.querySelectorAll('button')].find((e) => e.innerText.includes('Liberação de desconto')); if (!b) return false; b.click(); return true`),
    10000,
    'aviso na prévia da tela inicial',
  )
  await ate(async () => (await amb.script(`return document.querySelector('[data-testid=detalhe-notificacao]')?.dataset.id`)) === '3', 15000, 'aviso da prévia aberto')
  await ate(async () => (await texto('[data-testid=contagem-sino]')) === '3', 10000, 'sino com 3')
  await paraCasa()
})

caso('a configuração do PDV salva na tela chega ao servidor', async () => {
  const antes = sim.configuracoesPdv().length
  await itemDoMenu('Configuração PDV')
  await ateNaTela(() => existe('[data-testid=identificacao-pdv]'), 15000, 'configuração carregada')
  igual(await texto('[data-testid=status-pdv]'), 'Ativo', 'situação')
  await focar('#pdv-apelido')
  await amb.teclas('Control', 'a')
  await digitar('caixa central')
  await ate(async () => (await amb.script(`return document.getElementById('pdv-apelido').value`)) === 'CAIXA CENTRAL', 5000, 'apelido em maiúsculas')
  await clicar('#flag-requisitar_cpf_nota')
  await ate(async () => (await amb.script(`return document.getElementById('flag-requisitar_cpf_nota').dataset.state`)) === 'checked', 5000, 'CPF na nota')
  await capturar('configuracao-pdv')
  // the terminal's wholesale rule has no threshold: the save is refused until it is mended
  await amb.teclas('F6')
  await comTexto('Informe a quantidade/valor e a tabela de preço para a condição selecionada.')
  igual(sim.configuracoesPdv().length, antes, 'nada enviado')
  await clicar('[data-testid=condicao-atacarejo] [data-valor=""]')
  await ate(async () => (await amb.script(`return document.getElementById('pdv-acima-de').disabled`)) === true, 5000, 'sem condição')
  await amb.teclas('F6')
  await comTexto('Salvo com sucesso!')
  await ate(async () => (await caminho()) === '/', 10000, 'de volta à tela inicial')
  const enviado = sim.configuracoesPdv().at(-1).corpo
  igual([enviado.apelido, enviado.requisitar_cpf_nota, enviado.tipo_acima_de, enviado.acima_de, enviado.permitir_vendas], ['CAIXA CENTRAL', true, null, 0, true], 'registro enviado')
  igual(sim.dados.linhas.pdv[0].apelido, 'CAIXA CENTRAL', 'no servidor')
})

caso('Ctrl+Shift+F12 no login abre o console depois da senha de suporte; consulta e UPDATE sem WHERE', async () => {
  await focar('[data-testid=menu-usuario]')
  await amb.teclas('Enter')
  await ate(() => existe('[data-testid=menu-logout]'), 5000, 'menu do usuário')
  await clicar('[data-testid=menu-logout]')
  await ate(() => existe('[role=alertdialog]'), 5000, 'pergunta de saída')
  await amb.script(`[...document.querySelectorAll('[role=alertdialog] button')].find((b) => /^Sim/.test(b.innerText.trim())).click(); return 1`)
  await ate(async () => (await caminho()) === '/login', 10000, 'tela de entrada')
  await ate(() => existe('#login-email:not([disabled])'), 30000, 'formulário')
  await amb.teclas('Control', 'Shift', 'F12')
  await ate(() => existe('[data-testid=portao-suporte]'), 10000, 'senha de suporte')
  await ate(async () => (await amb.script('return document.activeElement?.dataset?.testid')) === 'senha-suporte', 5000, 'foco na senha')
  await digitar('suporte-desenvolvimento')
  await amb.teclas('Enter')
  await ate(async () => (await amb.script('return document.activeElement?.dataset?.testid')) === 'console-editor', 10000, 'editor do console')
  await digitar('SELECT id, token FROM pdv')
  await amb.teclas('Control', 'Enter')
  await ate(async () => (await texto('[data-testid=console-rodape]'))?.startsWith('1 linha(s)'), 10000, 'uma linha')
  await ate(async () => (await texto('[data-testid=console-grade] .ag-cell[col-id=token]')) === TOKEN, 10000, 'linha do terminal na grade')
  await capturar('console')
  await amb.script(`const e = document.querySelector('[data-testid=console-editor]'); e.focus(); e.select(); return 1`)
  await digitar("UPDATE pdv SET apelido = 'X'")
  await amb.teclas('Control', 'Enter')
  await ate(async () => (await texto('[data-testid=console-sem-where]')) === 'Sem WHERE — vai afetar TODAS as linhas da tabela!', 10000, 'aviso sem WHERE')
  await capturar('console-confirmar')
  await amb.teclas('n')
  await ate(async () => !(await existe('[data-testid=console-sem-where]')), 5000, 'pergunta fechada')
  const url = (await amb.invocar('database_url', {})).valor
  const db = (await amb.invocar('plugin:sql|load', { db: url })).valor
  igual((await amb.invocar('plugin:sql|select', { db, query: "SELECT COUNT(*) AS n FROM pdv WHERE apelido = 'X'", values: [] })).valor, [{ n: 0 }], 'nada mudou')
  await amb.teclas('Escape')
  await ate(async () => !(await existe('[data-testid=console-sql]')), 5000, 'console fechado')
})

caso('no perfil, trocar o idioma para inglês muda a interface', async () => {
  await entrar('demo@zelvor.dev', 'demo1234')
  await itemDoMenu('Perfil')
  await ateNaTela(() => existe('[data-testid=dados-pessoais]'), 15000, 'perfil carregado')
  igual(await amb.script(`return document.getElementById('perfil-telefone').value`), '(41) 99988-7766', 'telefone sem o código do país')
  await capturar('perfil')
  await focar('[data-testid=perfil-idioma]')
  await amb.teclas('Enter')
  await ate(() => existe('[role=option][data-idioma=en]'), 5000, 'idiomas')
  await amb.teclas('ArrowDown')
  await amb.teclas('ArrowDown')
  await amb.teclas('Enter')
  await ate(async () => (await texto('[data-testid=perfil-idioma]'))?.includes('English'), 5000, 'inglês escolhido')
  await amb.teclas('F6')
  await ate(async () => (await texto('[data-testid=salvar-perfil]'))?.startsWith('Save'), 10000, 'interface em inglês')
  await comTexto('Personal data')
  igual(sim.perfis.de(1).idioma, 'en', 'idioma no servidor')
  igual(await amb.script(`return localStorage.getItem('zelvor.lang')`), 'en', 'idioma guardado')
  await capturar('perfil-ingles')
})

export default {
  tela: TELA,
  async preparar(ambiente) {
    amb = ambiente
    sim = await amb.simulador()
    // the terminal may sell with both tables, its default among them
    sim.dados.linhas.pdv_tabelas_preco.push({ id: 2, pdv_id: 1, tabela_id: 1, permissao: true })
    programa = amb.instalacao('pdv')
    await abrir()
    await ate(() => amb.script(`return !!document.querySelector('[data-testid=assistente-instalacao]')`), 60000, 'instalação do terminal')
    await sql('DELETE FROM pdv')
    await sql('INSERT INTO pdv (id, token, status, first_sinc, empresa_id, apelido) VALUES (1, $1, $2, 1, 1, $3)', [TOKEN, 'A', 'Caixa 01'])
    await abrir()
    await amb.gerenciadorDeJanelas()
    await entrar('demo@zelvor.dev', 'demo1234')
  },
  casos,
}
