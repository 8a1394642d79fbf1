// The boot before anyone signs in, against the simulator: a folder that cannot be
// written, the mandatory update (check that fails, download that fails, a new version
// downloaded with progress, installed and restarted into), and what each terminal
// status lets the boot do (first download awaited for "A", access and version for "P",
// nothing for "C"), up to the operator's sign-in into the maximised work window.
import { execFileSync } from 'node:child_process'
import { chmodSync, copyFileSync, mkdirSync, readFileSync, readdirSync, readlinkSync, writeFileSync } from 'node:fs'
import { join, dirname } from 'node:path'
import { ate, esperar, igual } from '../ambiente.mjs'

const casos = []
const caso = (nome, fn) => casos.push({ nome, fn })
let amb
let sim
let programa

const TOKEN = 'd20f612f-6360-4dee-ae9d-930c95dc4697'

async function abrir(binario = programa) {
  if (amb.idSessao) await amb.pedir('DELETE', `/session/${amb.idSessao}`).catch(() => {})
  amb.idSessao = null
  await esperar(300)
  await amb.sessao(binario)
}
const html = () => amb.script('return document.body.innerText')
const painel = () => amb.script(`const p = document.querySelector('[data-testid=painel-boot]'); return p ? p.innerText : null`)
const existe = (testid) => amb.script(`return !!document.querySelector('[data-testid=${testid}]')`)
const pedidos = (desde, trecho) => sim.diario.lista().slice(desde).filter((e) => e.caminho.includes(trecho))

async function painelCom(texto, limite = 30000) {
  return ate(async () => (await painel())?.includes(texto), limite, 'painel com: ' + texto)
}

const sql = (c, v) => amb.sql(c, v)

caso('uma pasta sem gravação pára o boot antes da verificação de atualização, com o motivo', async () => {
  // An operator without write access to the program's folder: the program runs as
  // "nobody" from a folder that only root may write.
  const pasta = join(amb.pasta, 'somente-leitura')
  mkdirSync(pasta, { mode: 0o755 })
  copyFileSync(programa, join(pasta, 'lumeno'))
  chmodSync(join(pasta, 'lumeno'), 0o755)
  const casa = join(amb.pasta, 'casa-nobody')
  mkdirSync(casa, { mode: 0o777 })
  chmodSync(amb.pasta, 0o755)
  chmodSync(casa, 0o777)
  const embrulho = join(amb.pasta, 'como-nobody')
  writeFileSync(
    embrulho,
    `#!/bin/sh\nexport HOME=${casa} XDG_DATA_HOME=${casa}/data XDG_CACHE_HOME=${casa}/cache XDG_CONFIG_HOME=${casa}/config XDG_RUNTIME_DIR=${casa}\nexec setpriv --reuid=65534 --regid=65534 --clear-groups ${pasta}/lumeno "$@"\n`,
  )
  chmodSync(embrulho, 0o755)
  const antes = sim.diario.lista().length
  await abrir(embrulho)
  await painelCom('Pasta de instalação sem permissão de gravação')
  const p = await painel()
  // The host's reason names the folder it could not write.
  if (!p.includes('A pasta de dados do PDV não permite gravação: ' + pasta)) throw new Error('motivo ausente: ' + p)
  await esperar(1500)
  igual(pedidos(antes, '/beta/latest.json').length, 0, 'verificações de atualização')
  igual(await existe('form-login'), false, 'formulário')
})

caso('uma verificação de atualização que falha só avisa; sem terminal, o boot segue até a instalação', async () => {
  sim.atualizacao.modo('falhaNaVerificacao')
  await abrir()
  await painelCom('Não foi possível verificar se há versão nova')
  await ate(async () => !(await existe('painel-boot')), 30000, 'painel some')
  igual(await existe('aviso-situacao'), false, 'aviso')
  igual(await existe('assistente-instalacao'), true, 'instalação')
})

caso('um download de atualização que falha bloqueia com o texto e o formulário nunca aparece', async () => {
  sim.atualizacao.publicar({ versao: '1.26.819-beta.1', pacote: Buffer.from('qualquer') })
  sim.atualizacao.modo('falhaNoDownload')
  await abrir()
  await painelCom('Não foi possível baixar a atualização. Feche e abra o PDV para tentar de novo.')
  await esperar(3000)
  if (!(await existe('painel-boot'))) throw new Error('o painel saiu')
  const p = await painel()
  if (!p.includes('Nova versão disponível — atualizar é obrigatório antes de vender')) throw new Error('sem o anúncio: ' + p)
  igual(await existe('form-login'), false, 'formulário')
  // The ladder stopped at the update: the database step never ran.
  if (p.includes('Banco pronto')) throw new Error('o boot passou da atualização: ' + p)
})

caso('terminal "A" com a primeira carga pendente espera por ela e só então libera o formulário', async () => {
  sim.atualizacao.modo('nenhuma')
  await sql('DELETE FROM pdv')
  await sql('INSERT INTO pdv (id, token, status, first_sinc, empresa_id, apelido) VALUES (1, $1, $2, 1, 1, $3)', [TOKEN, 'A', 'Caixa 01'])
  sim.controles.injetar({ caminho: /\/download$/, atrasoMs: 4000 })
  const antes = sim.diario.lista().length
  await abrir()
  await ate(async () => (await painel())?.includes('Baixando dados…'), 30000, 'download em andamento')
  igual(await existe('form-login'), false, 'formulário durante o download')
  await ate(async () => existe('form-login'), 30000, 'formulário depois do download')
  const ordem = sim.diario.lista().slice(antes).map((e) => e.caminho.split('?')[0].split('/').pop())
  const i = (nome) => ordem.indexOf(nome)
  if (!(i('download-acesso') >= 0 && i('download') > i('download-acesso') && i('confirm-download') > i('download')))
    throw new Error('ordem: ' + ordem.join(', '))
  igual(pedidos(antes, '/version').length, 1, 'informe de versão')
  igual(await amb.script(`return document.getElementById('login-email').disabled`), false, 'e-mail habilitado')
  igual(await amb.script(`return document.activeElement && document.activeElement.id`), 'login-email', 'foco')
})

caso('o operador entra e a janela de trabalho fica maximizada', async () => {
  await amb.gerenciadorDeJanelas()
  await amb.script(`document.getElementById('login-email').focus(); return 1`)
  for (const c of 'demo@zelvor.dev') await amb.teclas(c)
  await amb.teclas('Enter')
  for (const c of 'demo1234') await amb.teclas(c)
  await amb.teclas('Enter')
  await ate(async () => (await amb.script('return location.pathname')) === '/', 20000, 'tela inicial')
  await ate(async () => (await amb.invocar('plugin:window|is_maximized', {})).valor === true, 10000, 'maximizada')
  igual((await amb.invocar('plugin:window|is_resizable', {})).valor, true, 'redimensionável')
  // A restored work window is maximised again.
  await amb.invocar('plugin:window|unmaximize', {})
  await ate(async () => (await amb.invocar('plugin:window|is_maximized', {})).valor === true, 10000, 'maximizada de novo')
})

caso('terminal "P" recebe o acesso e informa a versão, sem baixar dados; liberado no servidor, o formulário aparece', async () => {
  sim.alterar('pdv', { id: 1, status: 'P', versao: null })
  const antes = sim.diario.lista().length
  await abrir()
  await ate(async () => (await html()).includes('Aguardando Liberação'), 30000, 'aviso de pendente')
  igual(await existe('faixa-acesso'), true, 'faixa de acesso')
  igual(pedidos(antes, '/download-acesso').length >= 1, true, 'download de acesso')
  await ate(() => pedidos(antes, '/version').length === 1, 10000, 'informe de versão')
  igual(pedidos(antes, '/download').filter((e) => /\/download(\?|$)/.test(e.caminho)).length, 0, 'download de dados')
  sim.alterar('pdv', { id: 1, status: 'A' })
  await ate(async () => existe('form-login'), 40000, 'formulário depois da liberação')
})

caso('terminal "C" mostra o cancelamento sem acesso nem versão', async () => {
  sim.alterar('pdv', { id: 1, status: 'C', versao: null })
  // The status reaches the terminal through its access batch once…
  await abrir()
  await ate(async () => (await html()).includes('PDV Cancelado'), 30000, 'aviso de cancelado')
  // …after that a cancelled terminal asks for nothing.
  const antes = sim.diario.lista().length
  await abrir()
  await ate(async () => (await html()).includes('PDV Cancelado'), 30000, 'aviso de cancelado de novo')
  await esperar(1000)
  igual(pedidos(antes, '/download-acesso').length, 0, 'download de acesso')
  igual(pedidos(antes, '/version').length, 0, 'informe de versão')
})

caso('uma versão nova baixa com progresso, instala e reinicia o programa na versão nova', async () => {
  sim.alterar('pdv', { id: 1, status: 'A' })
  // The new version: this very program with bytes of its own at the end (an ELF file
  // runs the same with them), so the installed file tells which version is in place.
  const nova = Buffer.concat([readFileSync(programa), Buffer.from('\nversão nova de teste\n')])
  const montagem = join(amb.pasta, 'pacote')
  mkdirSync(montagem)
  writeFileSync(join(montagem, 'lumeno'), nova, { mode: 0o755 })
  const pacote = execFileSync('tar', ['--format=ustar', '-czf', '-', '-C', montagem, 'lumeno'], { maxBuffer: 1 << 30 })
  sim.atualizacao.publicar({ versao: '1.26.819-beta.1', pacote, pausaMs: 250, umaVez: true })
  const antes = sim.diario.lista().length
  await abrir()
  const progresso = await ate(
    () => amb.script(`const p = document.querySelector('[data-testid=progresso]'); return p && /^\\d+% — .+ de .+$/.test(p.textContent) ? p.textContent : null`),
    30000,
    'barra de progresso',
  )
  if (!(await painel()).includes('Baixando a atualização…')) throw new Error('sem o passo de download')
  // Installed and restarted: the new program asks again, is current, and boots on.
  await ate(() => pedidos(antes, '/beta/latest.json').length >= 2, 60000, 'verificação do programa reiniciado')
  await ate(() => {
    const depois = sim.diario.lista().slice(antes)
    const segunda = depois.findLastIndex((e) => e.caminho.startsWith('/beta/latest.json'))
    if (depois.slice(segunda).some((e) => e.caminho.includes('full-ddl'))) return true
    throw new Error(depois.map((e) => e.caminho.split('?')[0] + ' ' + e.status).join(', '))
  }, 60000, 'boot do programa reiniciado')
  igual(pedidos(antes, '/beta/pacotes/').length, 1, 'pacotes baixados')
  igual(readFileSync(programa).equals(nova), true, 'programa instalado')
  const vivos = readdirSync('/proc').filter((p) => /^\d+$/.test(p)).filter((p) => {
    try {
      return readlinkSync(`/proc/${p}/exe`) === programa
    } catch {
      return false
    }
  })
  if (vivos.length !== 1) throw new Error('processos da versão nova: ' + vivos.length)
  await ate(() => amb.janelas('Zelvor Orbe') >= 1, 10000, 'janela da versão nova')
  process.kill(Number(vivos[0]), 'SIGKILL')
  void progresso
})

export default {
  async preparar(ambiente) {
    amb = ambiente
    sim = await amb.simulador()
    programa = amb.instalacao('pdv')
  },
  casos,
}
