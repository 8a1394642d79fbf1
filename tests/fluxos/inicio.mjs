// The home screen in the real program, after a released terminal's first download and an
// operator's sign-in: its tiles opening on their keys, Esc inside a dialog closing only
// the dialog, and the outbox dialog showing a record the back office refused ahead of the
// ones waiting behind it, sent again by "Tentar agora".
import { execFileSync } from 'node:child_process'
import { join } from 'node:path'
import { ate, esperar, igual, paginaDesenhada } from '../ambiente.mjs'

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
const clicar = (seletor) => amb.clicar(seletor)
const uploads = (desde) => sim.diario.lista().slice(desde).filter((e) => e.caminho.split('?')[0].endsWith('/upload/v2'))

const sql = (c, v) => amb.sql(c, v)
const consultar = (c, v) => amb.consultar(c, v)

const entrar = (email, senha) => amb.entrar(email, senha)

async function emCasa() {
  await ate(async () => (await caminho()) === '/' && existe('[data-testid=cartoes]'), 10000, 'de volta à tela inicial')
}

// Radix opens its menus on key or pointer events, not on a script's click.
async function abrirMenuUsuario() {
  await amb.script(`document.querySelector('[data-testid=menu-usuario]').focus(); return 1`)
  await amb.teclas('Enter')
  await ate(() => existe('[data-testid=menu-logout]'), 5000, 'menu do usuário')
}

// Logout through the user menu, answering yes, and the same operator signs in again.
async function entrarDeNovo() {
  await abrirMenuUsuario()
  await clicar('[data-testid=menu-logout]')
  await ate(() => existe('[role=alertdialog]'), 5000, 'pergunta de saída')
  await amb.script(
    `[...document.querySelectorAll('[role=alertdialog] button')].find((b) => /^Sim/.test(b.innerText.trim())).click(); return 1`,
  )
  await ate(async () => (await caminho()) === '/login', 10000, 'tela de entrada')
  await entrar('demo@zelvor.dev', 'demo1234')
}

caso('depois de entrar, a tela inicial mostra os cartões e as teclas abrem cada um', async () => {
  const cartoes = await amb.script(
    `return [...document.querySelectorAll('[data-testid=cartoes] [data-modulo]')].map((e) => [e.dataset.modulo, e.innerText.replace(/\\s+/g, ' ').trim()])`,
  )
  igual(
    cartoes.map(([c]) => c),
    ['vendas', 'devolucao', 'condicional', 'consultar-preco', 'vale-presente', 'consultar-cashback', 'clientes', 'workspace', 'siga-nos'],
    'cartões',
  )
  for (const [chave, rotulo, tecla] of [
    ['vendas', 'Vendas', 'F1'],
    ['devolucao', 'Devolução', 'F2'],
    ['clientes', 'Clientes', 'F9'],
  ]) {
    const texto = cartoes.find(([c]) => c === chave)[1]
    if (!texto.includes(rotulo) || !texto.includes(tecla)) throw new Error(`cartão ${chave}: ${texto}`)
  }
  if (!(await html()).includes('Caixa 01')) throw new Error('sem o terminal na caixa de sessão')

  for (const [tecla, destino] of [
    ['F2', '/devolucao'],
    ['F5', '/consultar-preco'],
    ['F9', '/pessoas'],
  ]) {
    await amb.teclas(tecla)
    await ate(async () => (await caminho()) === destino, 10000, `${tecla} abre ${destino}`)
    await amb.teclas('Escape')
    await emCasa()
  }
  // F3 opens the consignment menu, whose item opens its screen.
  await amb.teclas('F3')
  await ate(async () => (await html()).includes('Clientes da condicional'), 5000, 'menu da condicional')
  await amb.script(
    `[...document.querySelectorAll('[role=menuitem]')].find((e) => e.innerText.includes('Clientes da condicional')).click(); return 1`,
  )
  await ate(async () => (await caminho()) === '/condicional/clientes', 10000, 'clientes da condicional')
  await amb.teclas('Escape')
  await emCasa()
  // F1: the sale screen of the terminal's layout ("pdv" in the back office).
  await amb.teclas('F1')
  await ate(async () => (await caminho()) === '/checkout', 10000, 'F1 abre a venda')
  // The sale screen loads on first visit; Esc before it is there would find no screen.
  await ate(() => existe('[data-testid=tela-livre]'), 30000, 'tela de venda carregada')
  await amb.teclas('Escape')
  await emCasa()
})

caso('Esc num diálogo fecha só o diálogo; o próximo Esc volta à tela inicial', async () => {
  await amb.teclas('F5')
  await ate(async () => (await caminho()) === '/consultar-preco', 10000, 'consulta de preço')
  await abrirMenuUsuario()
  // Esc on the open menu closes the menu only.
  await amb.teclas('Escape')
  await ate(async () => !(await existe('[data-testid=menu-logout]')), 5000, 'menu fechado')
  igual(await caminho(), '/consultar-preco', 'tela depois de fechar o menu')
  await abrirMenuUsuario()
  await clicar('[data-testid=menu-logout]')
  await ate(() => existe('[role=alertdialog]'), 5000, 'pergunta de saída')
  await amb.teclas('Escape')
  await ate(async () => !(await existe('[role=alertdialog]')), 5000, 'pergunta fechada')
  await esperar(300)
  igual(await caminho(), '/consultar-preco', 'tela depois de fechar a pergunta')
  igual(await existe('[data-testid=menu-usuario]'), true, 'ainda conectado')
  await amb.teclas('Escape')
  await emCasa()
})

caso('F6 abre o extrato do vale-presente: o cartão lido mostra o saldo e os movimentos, o campo volta vazio', async () => {
  await amb.teclas('F6')
  await ate(() => existe('[data-dialogo=vale-presente] [data-campo=codigoValePresente]'), 10000, 'extrato do vale-presente')
  await ate(async () => (await amb.script('return document.activeElement?.dataset?.campo ?? null')) === 'codigoValePresente', 5000, 'campo focado')
  for (const c of 'VP-1000') await amb.teclas(c)
  await amb.teclas('Enter')
  await ate(() => existe('[data-estado-extrato=movimentos]'), 15000, 'movimentos do cartão')
  igual(await amb.script('return document.querySelectorAll("[data-movimento]").length'), 4, 'movimentos')
  igual(await amb.script('return document.querySelector("[data-campo=codigoValePresente]").value'), '', 'campo vazio')
  await amb.teclas('Escape')
  await ate(async () => !(await existe('[data-dialogo=vale-presente]')), 5000, 'extrato fechado')
  await emCasa()
})

caso('F8 abre o extrato de cashback: a cliente escolhida mostra o saldo, os movimentos do mais novo ao mais antigo e o PDF no visualizador', async () => {
  await amb.teclas('F8')
  await ate(() => existe('[data-dialogo=cashback] [data-estado-extrato=aguardando]'), 10000, 'extrato de cashback')
  await ate(() => amb.script('return document.activeElement?.hasAttribute("data-busca-cliente") ?? false'), 5000, 'cliente focado')
  for (const c of 'beatriz') await amb.teclas(c)
  await amb.teclas('Enter')
  await ate(() => existe('[data-dialogo=cashback] [data-resultado-cliente="11"]'), 10000, 'a Beatriz encontrada')
  await amb.script(`document.querySelector('[data-dialogo=cashback] [data-resultado-cliente="11"]').focus(); return 1`)
  await amb.teclas('Enter')
  await ate(() => existe('[data-dialogo=cashback] [data-estado-extrato=movimentos]'), 15000, 'movimentos da cliente')
  const linhas = await amb.script(`return [...document.querySelectorAll('[data-dialogo=cashback] [data-movimento]')].map((l) => [...l.cells].map((c) => c.innerText.trim()))`)
  igual(linhas.map((l) => l[1]), ['Usado na venda 000131', 'Crédito da venda 000119', 'Crédito da venda 000118', 'Crédito da venda 000101'], 'movimentos do mais novo')
  igual(linhas[0][0], '05/03/2026', 'data do movimento')
  igual(await amb.script('return document.querySelector("[data-dialogo=cashback] [data-campo-extrato=saldo]").innerText.replace(/\\s/g, " ")'), 'R$ 18,40', 'saldo')
  await clicar('[data-dialogo=cashback] [data-acao=pdf]')
  await ate(() => existe('[data-visualizador-pdf] iframe'), 15000, 'extrato no visualizador')
  // the web view's PDF viewer draws the pages of the PDF the back office rendered
  await ate(() => paginaDesenhada(amb), 15000, 'páginas desenhadas')
  if (!(await html()).includes('Extrato de cashback — BEATRIZ RAMOS')) throw new Error('título do visualizador')
  await amb.capturar('inicio-cashback-{tela}.png')
  await amb.teclas('Escape')
  await ate(async () => !(await existe('[data-visualizador-pdf]')), 5000, 'visualizador fechado')
  await amb.teclas('Escape')
  await ate(async () => !(await existe('[data-dialogo=cashback]')), 5000, 'extrato fechado')
  await emCasa()
})

caso('a fila de envio mostra a linha recusada antes das que esperam e "Tentar agora" envia todas', async () => {
  await ate(async () => (await consultar('SELECT COUNT(*) AS n FROM sincronizacao'))[0].n === 0, 15000, 'fila vazia antes')
  // The back office refuses every upload for now: the next sign-in's record fails on its
  // first attempt, and the one after queues a second record behind it, which waits.
  const falha = { caminho: /\/upload\/v2$/, status: 500, corpo: { error: true, msg: 'Falha simulada no servidor.' } }
  for (let i = 0; i < 10; i++) sim.controles.injetar(falha)
  const antes = sim.diario.lista().length
  await entrarDeNovo()
  await ate(() => uploads(antes).length >= 1, 15000, 'primeiro envio')
  await entrarDeNovo()
  await ate(async () => {
    const l = await consultar('SELECT status FROM sincronizacao ORDER BY id')
    return uploads(antes).length >= 2 && l.map((r) => r.status).join() === 'erro,pendente'
  }, 15000, 'uma linha recusada e uma à espera')
  await esperar(500)
  sim.controles.limpar()
  igual(uploads(antes).every((e) => e.status === 500), true, 'envios recusados')

  igual(await clicar('[data-testid=linha-upload]'), true, 'linha de envio')
  await ate(() => existe('[data-testid=dialogo-fila]'), 5000, 'diálogo da fila')
  const linhas = await ate(async () => {
    const l = await amb.script(
      `return [...document.querySelectorAll('[data-testid=item-fila]')].map((e) => ({ status: e.dataset.status, texto: e.innerText }))`,
    )
    return l.length === 2 ? l : null
  }, 5000, 'duas linhas na fila')
  igual(linhas.map((l) => l.status), ['erro', 'pendente'], 'ordem das linhas')
  for (const t of ['falhou', 'Falha simulada no servidor.']) if (!linhas[0].texto.includes(t)) throw new Error('linha recusada: ' + linhas[0].texto)
  if (!linhas[1].texto.includes('aguardando')) throw new Error('linha à espera: ' + linhas[1].texto)

  const antesDoEnvio = sim.diario.lista().length
  await clicar('[data-testid=tentar-agora]')
  await ate(() => existe('[data-testid=fila-vazia]'), 15000, 'fila vazia')
  const enviados = uploads(antesDoEnvio)
  igual(enviados.map((e) => e.status), [200, 200], 'envios de "Tentar agora"')
  igual((await consultar('SELECT COUNT(*) AS n FROM sincronizacao'))[0].n, 0, 'linhas na fila')
  await amb.teclas('Escape')
  await ate(async () => !(await existe('[data-testid=dialogo-fila]')), 5000, 'diálogo fechado')
  igual(await caminho(), '/', 'tela depois do diálogo')
})

caso('captura da tela inicial no tamanho da janela', async () => {
  await emCasa()
  await esperar(1500)
  // the signed-in window is maximised: its page fills the display, and the home's column and footer reach its edges
  const medidas = await amb.script(`
    const r = (s) => { const e = document.querySelector(s); if (!e) return null; const b = e.getBoundingClientRect(); return [Math.round(b.left), Math.round(b.top), Math.round(b.right), Math.round(b.bottom)] }
    return { janela: [innerWidth, innerHeight], tela: [screen.width, screen.height], rola: document.scrollingElement.scrollWidth > innerWidth, rodape: r('footer [data-testid=versao]'), caixas: r('[data-testid=linha-upload]') }`)
  igual(medidas.tela, [TELA.largura, TELA.altura], 'tela do X')
  const janela = async (comando) => {
    const r = await amb.invocar('plugin:window|' + comando, {})
    if (!r.ok) throw new Error(comando + ': ' + JSON.stringify(r.valor))
    return r.valor
  }
  igual(await janela('is_maximized'), true, 'janela maximizada')
  const interno = await janela('inner_size')
  // the window manager's title bar takes the top of the display; the rest is the page
  igual(interno.width, TELA.largura, 'largura da janela')
  if (interno.height < TELA.altura - 40) throw new Error('janela mais baixa que a tela: ' + JSON.stringify(interno))
  igual(medidas.janela, [interno.width, interno.height], 'página do tamanho da janela')
  igual(medidas.rola, false, 'rolagem horizontal')
  if (!medidas.rodape || medidas.rodape[2] > TELA.largura || medidas.rodape[2] < TELA.largura - 40) throw new Error('versão no rodapé fora da borda direita: ' + JSON.stringify(medidas.rodape))
  if (!medidas.caixas || medidas.caixas[2] > TELA.largura) throw new Error('coluna de sincronização cortada: ' + JSON.stringify(medidas.caixas))
  // and the display shows it painted: a blank or black screen has a handful of colours, the home hundreds
  const png = join(amb.pasta, 'inicio-1280x800.png')
  execFileSync('sh', ['-c', `xwd -root -silent | convert xwd:- ${png}`], { env: amb.env })
  const cores = Number(execFileSync('convert', [png, '-format', '%k', 'info:']).toString())
  if (!(cores > 64)) throw new Error(`captura com ${cores} cores: a janela não pintou`)
  // the top-right corner holds the header's user menu, the bottom-left the footer: neither is the bare display
  const canto = (x, y) => execFileSync('convert', [png, '-format', `%[pixel:p{${x},${y}}]`, 'info:']).toString()
  const fundo = execFileSync('convert', ['-size', '1x1', 'xc:black', '-format', '%[pixel:p{0,0}]', 'info:']).toString()
  if (canto(TELA.largura - 5, 5) === fundo || canto(5, TELA.altura - 5) === fundo) throw new Error('cantos da captura sem a janela')
  const destino = process.env.LUMENO_CAPTURAS
  if (destino) execFileSync('cp', [png, join(destino, 'inicio-1280x800.png')])
})

export default {
  tela: TELA,
  async preparar(ambiente) {
    amb = ambiente
    sim = await amb.simulador()
    programa = amb.instalacao('pdv')
    // The first boot creates the database and stops at the terminal's installation…
    await abrir()
    await ate(() => amb.script(`return !!document.querySelector('[data-testid=assistente-instalacao]')`), 60000, 'instalação do terminal')
    // …a terminal registered and released, whose first download the next boot awaits.
    await sql('DELETE FROM pdv')
    await sql('INSERT INTO pdv (id, token, status, first_sinc, empresa_id, apelido) VALUES (1, $1, $2, 1, 1, $3)', [TOKEN, 'A', 'Caixa 01'])
    await abrir()
    await amb.gerenciadorDeJanelas()
    // the login screen carries the brand mark (its dark form), not the product name as text
    await ate(() => existe('main [data-marca-orbe=escuro] img'), 30000, 'marca na tela de entrada')
    await entrar('demo@zelvor.dev', 'demo1234')
    await ate(async () => (await amb.invocar('plugin:window|is_maximized', {})).valor === true, 10000, 'maximizada')
  },
  casos,
}
