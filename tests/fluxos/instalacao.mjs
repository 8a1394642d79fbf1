// A new terminal from an empty folder to a signed-in operator, as an installer walks it
// in the real program against the simulator: every step of the installation wizard with
// the seeded company (an installer of two companies chooses one), the choices carried to
// the registration, a registration answer without a token storing nothing, an expired
// installation sign-in refused until the installer signs in again, the first download
// unlocking the form, the sign-in with a remembered login, and the remembered password
// filled on the next visit.
import { execFileSync } from 'node:child_process'
import { join } from 'node:path'
import { ate, esperar, igual } from '../ambiente.mjs'

const casos = []
const caso = (nome, fn) => casos.push({ nome, fn })
let amb
let sim
let programa

const TELA = { largura: 1280, altura: 800 }
const CAIXA = { email: 'caixa@zelvor.dev', senha: 'Maçã#2024' }
// How long before its expiry the program stops using a token and asks for another.
const MARGEM_DE_RENOVACAO_S = 60

const abrir = () => amb.reabrir(programa)
const html = () => amb.script('return document.body.innerText')
const caminho = () => amb.script('return location.pathname')
const existe = (seletor) => amb.existe(seletor)
const texto = (seletor) => amb.script('const e = document.querySelector(arguments[0]); return e ? e.innerText.trim() : null', [seletor])
const clicar = (seletor) => amb.script('const e = document.querySelector(arguments[0]); if (!e || e.disabled) return false; e.click(); return true', [seletor])
const focar = (seletor) => amb.script('const e = document.querySelector(arguments[0]); if (!e) return false; e.focus(); return true', [seletor])
const passo = () => amb.script(`return document.querySelector('[data-testid=assistente-instalacao]')?.dataset.passo ?? null`)
const mensagem = () => texto('[data-testid=mensagem-instalacao]')

// A React text field takes a value set through the native setter and an input event.
function preencher(seletor, valor) {
  return amb.script(
    `const e = document.querySelector(arguments[0]);
     Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(e, arguments[1]);
     e.dispatchEvent(new Event('input', { bubbles: true })); return 1`,
    [seletor, valor],
  )
}

const consultar = (c, v) => amb.consultar(c, v)

async function capturar(nome) {
  await esperar(800)
  const png = join(amb.pasta, nome + '.png')
  execFileSync('sh', ['-c', `xwd -root -silent | convert xwd:- ${png}`], { env: amb.env })
  igual(execFileSync('convert', [png, '-format', '%wx%h', 'info:']).toString(), `${TELA.largura}x${TELA.altura}`, 'tamanho da captura')
  const destino = process.env.LUMENO_CAPTURAS
  if (destino) execFileSync('cp', [png, join(destino, nome + '.png')])
}

async function proximo(esperado) {
  await ate(() => clicar('[data-testid=proximo]'), 10000, 'Próximo habilitado')
  if (esperado) await ate(async () => (await passo()) === esperado, 15000, 'passo ' + esperado)
}

async function ateOPrimeiroPasso() {
  while ((await passo()) !== 'credenciais') {
    const antes = await passo()
    await ate(() => clicar('[data-testid=voltar]'), 10000, 'Voltar habilitado')
    await ate(async () => (await passo()) !== antes, 5000, 'voltou de ' + antes)
  }
}

// From the sign-in step to the summary, the choices already made kept.
async function atravessar() {
  await proximo('empresa')
  await proximo('nome')
  for (const p of ['operacao', 'comportamento', 'atacado', 'expedicao', 'documentos', 'resumo']) await proximo(p)
}

caso('pasta vazia: o assistente abre no painel de entrada e confere as credenciais', async () => {
  await ate(() => existe('[data-testid=assistente-instalacao]'), 60000, 'assistente')
  igual(await passo(), 'credenciais', 'primeiro passo')
  igual(await texto('[data-testid=passo-de]'), 'Passo 1 de 9', 'contagem')
  await capturar('instalacao-1-credenciais-1280x800')
  await proximo()
  await ate(async () => (await mensagem()) === 'Informe o usuário e a senha do ERP.', 5000, 'credenciais vazias')
  await preencher('#inst-usuario', CAIXA.email)
  await preencher('#inst-senha', 'errada')
  await proximo()
  await ate(async () => (await mensagem())?.length > 0 && (await mensagem()) !== 'Informe o usuário e a senha do ERP.', 15000, 'senha errada recusada')
  igual(await passo(), 'credenciais', 'fica no passo')
  await preencher('#inst-senha', CAIXA.senha)
  await focar('#inst-senha')
  await amb.teclas('Enter')
  await ate(async () => (await passo()) === 'empresa', 15000, 'escolha da empresa')
})

caso('empresa, nome e as seções de operação, comportamento, atacado, expedição e documentos', async () => {
  igual(await texto('[data-testid=passo-de]'), 'Passo 2 de 9', 'contagem')
  await proximo()
  await ate(async () => (await mensagem()) === 'Escolha a empresa deste terminal.', 5000, 'sem empresa')
  await capturar('instalacao-2-empresa-1280x800')
  await focar('[data-testid=assistente-instalacao] button[role=combobox]')
  for (const c of 'centro') await amb.teclas(c)
  await amb.teclas('Enter')
  await ate(async () => (await texto('[data-testid=assistente-instalacao] button[role=combobox]'))?.includes('ZELVOR CENTRO'), 5000, 'empresa escolhida')
  await proximo('nome')
  await preencher('#inst-nome', 'caixa 07')
  await ate(async () => (await amb.script(`return document.getElementById('inst-nome').value`)) === 'CAIXA 07', 5000, 'nome em maiúsculas')
  await capturar('instalacao-3-nome-1280x800')
  await focar('#inst-nome')
  await amb.teclas('Enter')
  await ate(async () => (await passo()) === 'operacao', 15000, 'operação')
  // the defaults: the only sales channel named LOJA FISICA, the account of the token's unit
  igual(await texto('#pdv-canal'), 'LOJA FISICA', 'canal')
  igual(await texto('#pdv-conta'), 'CAIXA (ZELVOR CENTRO)', 'conta')
  igual(await amb.script(`return document.getElementById('pdv-origem').disabled`), false, 'origem editável num terminal novo')
  await capturar('instalacao-4-operacao-1280x800')
  await proximo('comportamento')
  await clicar('#flag-requisitar_cpf_nota')
  await ate(async () => (await amb.script(`return document.getElementById('flag-requisitar_cpf_nota').dataset.state`)) === 'checked', 5000, 'CPF na nota')
  await capturar('instalacao-5-comportamento-1280x800')
  await proximo('atacado')
  igual(await amb.script(`return document.getElementById('pdv-acima-de').disabled`), true, 'limite sem condição')
  await capturar('instalacao-6-atacado-1280x800')
  await proximo('expedicao')
  igual(await amb.script(`return document.getElementById('flag-requisitar_tipo_entrega').disabled`), true, 'tipo de entrega sem controle')
  await clicar('#flag-gerar_controle_entrega')
  await ate(async () => (await amb.script(`return document.getElementById('flag-requisitar_tipo_entrega').disabled`)) === false, 5000, 'tipo de entrega liberado')
  await clicar('#flag-requisitar_tipo_entrega')
  await capturar('instalacao-7-expedicao-1280x800')
  await proximo('documentos')
  await clicar('[data-ativo="2"]')
  await ate(() => existe('[data-padrao="2"]'), 5000, 'NFC-e ativa')
  await clicar('[data-padrao="2"]')
  await ate(async () => (await amb.script(`return document.querySelector('[data-padrao="2"]').dataset.state`)) === 'checked', 5000, 'NFC-e padrão')
  await capturar('instalacao-8-documentos-1280x800')
  await proximo('resumo')
  const resumo = await texto('[data-testid=resumo-instalacao]')
  for (const t of ['CAIXA 07', 'Frente de Caixa', 'LOJA FISICA', 'CAIXA (ZELVOR CENTRO)', 'Sem condição', 'NFC-e, DAV'])
    if (!resumo.includes(t)) throw new Error(`resumo sem "${t}": ${resumo}`)
  igual(await amb.script(`return document.querySelector('[data-testid=resumo-instalacao] [data-flag=requisitar_cpf_nota]').dataset.ligada`), '1', 'CPF na nota no resumo')
  await capturar('instalacao-9-resumo-1280x800')
})

caso('uma resposta do registro sem token não grava nada e mostra o porquê', async () => {
  sim.controles.injetar({ caminho: '/general/pdv/new', status: 201, corpo: { id: 40, status: 'A' } })
  await proximo()
  await ate(
    async () => (await mensagem()) === 'O servidor criou o PDV mas não devolveu o token. O cadastro não foi salvo — tente novamente.',
    15000,
    'sem token',
  )
  igual(await passo(), 'resumo', 'fica no resumo')
  igual(await consultar('SELECT COUNT(*) AS n FROM pdv'), [{ n: 0 }], 'nenhum terminal gravado')
})

caso('o token da instalação vencido recusa com "Sem sessão"; entrar de novo conclui com as escolhas', async () => {
  // A sign-in whose token lasts a little more than the renewal margin: the lists load,
  // and by the conclusion it is past its time.
  await ateOPrimeiroPasso()
  sim.controles.validadeDoToken(75)
  await atravessar()
  // Counted from the token the steps used, not from the sign-in step's start: on a busy
  // machine the steps alone can take most of those 15 s.
  const pedidos = sim.diario.lista()
  const emissao = pedidos.findLastIndex((e) => e.caminho.split('?')[0] === '/auth/token' && e.status === 200)
  const bearer = pedidos.slice(emissao + 1).find((e) => /^Bearer /.test(e.cabecalhos?.authorization ?? ''))?.cabecalhos.authorization
  if (emissao < 0 || !bearer) throw new Error('nenhum pedido com o token emitido nos passos')
  const { exp } = JSON.parse(Buffer.from(bearer.slice(7).split('.')[1], 'base64url').toString())
  await ate(async () => Date.now() / 1000 > exp - MARGEM_DE_RENOVACAO_S + 1, 30000, 'token vencido')
  await proximo()
  await ate(async () => (await mensagem()) === 'Sem sessão — faça login novamente.', 15000, 'sem sessão')
  igual(await consultar('SELECT COUNT(*) AS n FROM pdv'), [{ n: 0 }], 'nenhum terminal gravado')
  sim.controles.validadeDoToken(6 * 3600)
  await ateOPrimeiroPasso()
  await atravessar()
  igual(await amb.script(`return document.querySelector('[data-testid=resumo-instalacao] [data-flag=requisitar_cpf_nota]').dataset.ligada`), '1', 'escolhas mantidas')
  sim.controles.injetar({ caminho: /\/download$/, atrasoMs: 4000 })
  await proximo()
  await ate(async () => (await html()).includes('Terminal registrado e liberado. Baixando a base…'), 20000, 'aviso de registro')
  await ate(async () => (await html()).includes('Baixando a base do terminal — o acesso abre quando terminar'), 20000, 'painel da primeira carga')
  igual(await existe('#login-email:not([disabled])'), false, 'formulário travado durante a carga')
  const [linha] = await consultar('SELECT apelido, status, token FROM pdv')
  igual([linha.apelido, linha.status, typeof linha.token === 'string' && linha.token.length > 10], ['CAIXA 07', 'A', true], 'terminal gravado')
})

caso('o que o servidor recebeu é o registro preparado com as escolhas', async () => {
  const novo = sim.dados.linhas.pdv.find((p) => p.apelido === 'CAIXA 07')
  igual(
    [novo.status, novo.empresa_id, novo.requisitar_cpf_nota, novo.gerar_controle_entrega, novo.requisitar_tipo_entrega, novo.modelo_documento_default, novo.modelo_pre_venda, novo.permitir_vendas],
    ['A', 1, true, true, true, 2, 'nenhum', true],
    'terminal no servidor',
  )
  const corpo = JSON.parse(sim.diario.de('/general/pdv/new').at(-1).corpo)
  igual(corpo.documentos, [{ modelo_documento_id: 2, ativo: true }, { modelo_documento_id: 3, ativo: true }, { modelo_documento_id: 4, ativo: false }], 'documentos enviados')
  igual(corpo.tabelas.filter((t) => t.permissao).length > 0, true, 'tabela permitida')
})

caso('a primeira carga libera o formulário e o operador entra lembrando o login', async () => {
  await ate(() => existe('#login-email:not([disabled])'), 60000, 'formulário liberado')
  await capturar('login-1280x800')
  await focar('#login-email')
  for (const c of 'demo@zelvor.dev') await amb.teclas(c)
  await amb.teclas('Enter')
  for (const c of 'demo1234') await amb.teclas(c)
  await clicar('[data-testid=lembrar]')
  await ate(async () => (await amb.script(`return document.querySelector('[data-testid=lembrar]').dataset.state`)) === 'checked', 5000, 'lembrar marcado')
  await amb.teclas('Enter')
  await ate(async () => (await caminho()) === '/' && existe('[data-testid=cartoes]'), 30000, 'tela inicial')
  if (!(await html()).includes('CAIXA 07')) throw new Error('sem o terminal na tela inicial')
})

caso('na volta ao login, o e-mail e a senha lembrados já estão preenchidos', async () => {
  await focar('[data-testid=menu-usuario]')
  await amb.teclas('Enter')
  await ate(() => existe('[data-testid=menu-logout]'), 5000, 'menu do usuário')
  await clicar('[data-testid=menu-logout]')
  await ate(() => existe('[role=alertdialog]'), 5000, 'pergunta de saída')
  await amb.script(`[...document.querySelectorAll('[role=alertdialog] button')].find((b) => /^Sim/.test(b.innerText.trim())).click(); return 1`)
  await ate(async () => (await caminho()) === '/login', 10000, 'tela de entrada')
  await ate(async () => (await amb.script(`return document.getElementById('login-senha')?.value ?? ''`)).length > 0, 15000, 'senha lembrada')
  igual(await amb.script(`return document.getElementById('login-email').value`), 'demo@zelvor.dev', 'e-mail lembrado')
  await capturar('login-lembrado-1280x800')
  await ate(() => clicar('[data-testid=entrar]'), 10000, 'Entrar habilitado')
  await ate(async () => (await caminho()) === '/' && existe('[data-testid=cartoes]'), 30000, 'tela inicial com a senha lembrada')
})

export default {
  tela: TELA,
  async preparar(ambiente) {
    amb = ambiente
    sim = await amb.simulador()
    programa = amb.instalacao('novo')
    await abrir()
  },
  casos,
}
