// The person form in the real program against the simulator: sign in, register a new
// customer with a phone and two addresses, drag the second address first, upload a photo
// made from a test picture, save; the back office holds the record with the form's body;
// reopen it and change the phone; F6 while a dialog is open does not save.
import { execFileSync } from 'node:child_process'
import { ate, esperar, igual } from '../ambiente.mjs'

const casos = []
const caso = (nome, fn) => casos.push({ nome, fn })
let amb
let sim
let programa
let pessoaId

const TOKEN = 'd20f612f-6360-4dee-ae9d-930c95dc4697'

const abrir = () => amb.reabrir(programa)
const existe = (seletor) => amb.script(`return !!document.querySelector(arguments[0])`, [seletor])
const clicarScript = (seletor) => amb.script(`document.querySelector(arguments[0]).click(); return 1`, [seletor])
async function elemento(seletor, { xpath = false } = {}) {
  const el = await amb.pedir('POST', `/session/${amb.idSessao}/element`, { using: xpath ? 'xpath' : 'css selector', value: seletor })
  return Object.values(el)[0]
}
const clicar = async (seletor, opcoes) => amb.pedir('POST', `/session/${amb.idSessao}/element/${await elemento(seletor, opcoes)}/click`, {})
async function digitar(seletor, texto) {
  const id = await elemento(seletor)
  await amb.pedir('POST', `/session/${amb.idSessao}/element/${id}/clear`, {}).catch(() => {})
  await amb.pedir('POST', `/session/${amb.idSessao}/element/${id}/value`, { text: texto })
}
async function irPara(caminho) {
  await amb.script(`history.pushState(null, '', arguments[0]); dispatchEvent(new PopStateEvent('popstate')); return 1`, [caminho])
}
const sql = (c, v) => amb.sql(c, v)
const pedidos = (desde, metodo, trecho) => sim.diario.lista().slice(desde).filter((e) => e.metodo === metodo && e.caminho.split('?')[0].match(trecho))

caso('o operador entra no programa', async () => {
  await ate(() => existe('[data-testid=painel-boot], [data-testid=form-login]'), 40000, 'boot')
  await ate(async () => (await amb.invocar('database_url', {})).ok, 20000, 'banco')
  await ate(async () => {
    try {
      await sql('SELECT 1 FROM pdv LIMIT 1')
      return true
    } catch {
      return false
    }
  }, 40000, 'tabela pdv')
  await sql('DELETE FROM pdv')
  await sql('INSERT INTO pdv (id, token, status, first_sinc, empresa_id, apelido) VALUES (1, $1, $2, 1, 1, $3)', [TOKEN, 'A', 'Caixa 01'])
  await abrir()
  await ate(() => existe('[data-testid=form-login]'), 60000, 'formulário de login')
  await ate(async () => amb.script(`return !document.getElementById('login-email').disabled`), 30000, 'e-mail habilitado')
  await amb.script(`document.getElementById('login-email').focus(); return 1`)
  for (const c of 'demo@zelvor.dev') await amb.teclas(c)
  await amb.teclas('Enter')
  for (const c of 'demo1234') await amb.teclas(c)
  await amb.teclas('Enter')
  await ate(async () => (await amb.script('return location.pathname')) === '/', 30000, 'tela inicial')
})

caso('cadastra uma pessoa física com telefone, dois endereços (o segundo arrastado para o topo) e foto', async () => {
  await irPara('/pessoas/novo')
  await ate(() => existe('[data-formulario-pessoa]'), 20000, 'formulário')
  await clicar('[data-campo=tipo]')
  await ate(() => existe('[role=listbox]'), 5000, 'lista de tipos')
  await clicar(`//*[@role='option'][normalize-space(.)='Física']`, { xpath: true })
  await digitar('[data-campo=nome]', 'helena vieira costa')
  await clicar(`//button[normalize-space(.)='Adicionar telefone']`, { xpath: true })
  await digitar('[data-telefone] [data-fone]', '11987651234')
  await clicar('[data-aba=enderecos]')
  for (const [endereco, numero] of [
    ['rua das flores', '10'],
    ['avenida brasil', '2000'],
  ]) {
    await clicar(`//button[normalize-space(.)='Adicionar endereço']`, { xpath: true })
    const n = await amb.script(`return document.querySelectorAll('[data-endereco]').length`)
    const campo = await elemento(`(//*[@data-endereco])[${n}]//*[@data-campo-endereco]`, { xpath: true })
    await amb.pedir('POST', `/session/${amb.idSessao}/element/${campo}/value`, { text: endereco })
    const numero_ = await elemento(`(//*[@data-endereco])[${n}]//label[normalize-space(.)='Número']/following-sibling::input`, { xpath: true })
    await amb.pedir('POST', `/session/${amb.idSessao}/element/${numero_}/value`, { text: numero })
  }
  igual(await amb.script(`return [...document.querySelectorAll('[data-endereco]')].map((c) => c.hasAttribute('data-principal'))`), [true, false], 'principal antes')
  // HTML5 drag and drop of the second card onto the first, with the events a pointer drag sends
  await amb.script(`
    const [primeiro, segundo] = document.querySelectorAll('[data-endereco]')
    const dt = new DataTransfer()
    const ev = (tipo, alvo) => alvo.dispatchEvent(new DragEvent(tipo, { bubbles: true, cancelable: true, dataTransfer: dt }))
    ev('dragstart', segundo); ev('dragenter', primeiro); ev('dragover', primeiro); ev('drop', primeiro); ev('dragend', segundo)
    return 1`)
  await ate(
    async () => JSON.stringify(await amb.script(`return [...document.querySelectorAll('[data-endereco]')].map((c) => [c.querySelector('[data-campo-endereco]').value, c.hasAttribute('data-principal')])`)) === JSON.stringify([['AVENIDA BRASIL', true], ['RUA DAS FLORES', false]]),
    5000,
    'segundo endereço no topo',
  )
  // the photo: a test picture through the image field, cropped dialog confirmed
  const png = execFileSync('convert', ['-size', '64x64', 'gradient:#3366cc-#ffcc00', 'png:-']).toString('base64')
  await amb.script(
    `const b = Uint8Array.from(atob(arguments[0]), (c) => c.charCodeAt(0)); const dt = new DataTransfer(); dt.items.add(new File([b], 'rosto.png', { type: 'image/png' }));
     const i = document.querySelector('[data-foto] input[type=file]'); i.files = dt.files; i.dispatchEvent(new Event('change', { bubbles: true })); return 1`,
    [png],
  )
  await ate(() => existe('[role=dialog]'), 10000, 'editor da imagem')
  // counted before the click: the upload can be answered before the click's own reply comes back
  const antes = sim.diario.lista().length
  await clicar(`//*[@role='dialog']//button[normalize-space(.)='Enviar']`, { xpath: true })
  await ate(() => pedidos(antes, 'POST', /^\/file\/upload$/).length === 1, 20000, 'envio da foto')
  await ate(async () => !(await existe('[role=dialog]')), 10000, 'editor fechado')
  await amb.teclas('F6')
  await ate(() => pedidos(antes, 'POST', /^\/relationship\/person$/).length === 1, 20000, 'criação enviada')
  const corpo = JSON.parse(pedidos(antes, 'POST', /^\/relationship\/person$/)[0].corpo)
  igual([corpo.nome, corpo.tipo_pessoa, corpo.cliente], ['HELENA VIEIRA COSTA', 'f', true], 'pessoa')
  igual(corpo.fones, [{ fone: '11987651234', codigo_pais: '55', contato: '', ativo: true }], 'telefone')
  igual(corpo.enderecos.map((e) => [e.endereco, e.numero, e.principal, e.dados.ordem]), [['AVENIDA BRASIL', '2000', true, 0], ['RUA DAS FLORES', '10', false, 1]], 'endereços')
  igual(corpo.imagens.length, 1, 'foto')
  if (!corpo.imagens[0].url?.includes('/file/')) throw new Error('url da foto: ' + JSON.stringify(corpo.imagens))
  const guardada = sim.dados.linhas.pessoas.find((p) => p.nome === 'HELENA VIEIRA COSTA')
  if (!guardada) throw new Error('o back-office não guardou a pessoa')
  pessoaId = guardada.id
  igual(sim.dados.linhas.pessoas_endereco.filter((e) => e.pessoa_id === pessoaId).map((e) => [e.endereco, e.principal]), [['AVENIDA BRASIL', 1], ['RUA DAS FLORES', 0]], 'endereços guardados')
  await ate(async () => (await amb.script('return location.pathname')) === '/pessoas', 10000, 'volta à lista')
})

caso('reabre a pessoa e troca o telefone; F6 com a confirmação de remoção aberta não salva', async () => {
  await irPara(`/pessoas/${pessoaId}`)
  await ate(() => existe('[data-telefone] [data-fone]'), 20000, 'pessoa carregada')
  igual(await amb.script(`return document.querySelector('[data-telefone] [data-fone]').value`), '(11) 98765-1234', 'telefone carregado')
  await digitar('[data-telefone] [data-fone]', '11912340000')
  await clicar('[data-telefone] button[title=Remover]')
  await ate(() => existe('[role=alertdialog]'), 5000, 'confirmação de remoção')
  const antes = sim.diario.lista().length
  await amb.teclas('F6')
  await esperar(1500)
  igual(pedidos(antes, 'PUT', /^\/relationship\/person\/\d+$/).length, 0, 'salvou com o diálogo aberto')
  await amb.teclas('n')
  await ate(async () => !(await existe('[role=alertdialog]')), 5000, 'confirmação fechada')
  await amb.teclas('F6')
  await ate(() => pedidos(antes, 'PUT', /^\/relationship\/person\/\d+$/).length === 1, 20000, 'alteração enviada')
  igual(sim.dados.linhas.pessoas_fone.filter((f) => f.pessoa_id === pessoaId).map((f) => f.fone), ['11912340000'], 'telefone guardado')
})

export default {
  async preparar(ambiente) {
    amb = ambiente
    sim = await amb.simulador()
    programa = amb.instalacao('pdv')
    await amb.sessao(programa)
  },
  casos,
}
