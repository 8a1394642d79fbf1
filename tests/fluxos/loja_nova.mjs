// A new shop's road on the terminal its own wizard made, keys only and the wizard's
// defaults kept: an empty folder, the wizard, the sign-in, the register opened from the
// sale screen, a sale for a customer through the opening wizard with three scans, cash
// with change and the receipt at a CUPS queue, the sale at the back office once, then a
// return found by scanning that receipt's barcode, with its credit voucher's receipt, and
// the home screen with the back office out of reach.
import { ate, casosComFoto, esperar, igual } from '../ambiente.mjs'
import { instalacaoComImpressora } from '../cups.mjs'
import { abrirCaixaPeloTeclado, bipar, codigosDeBarras, digitar, focado, instalarPeloAssistente, pagarEmDinheiro, recusarSegundaVia } from '../lojaNova.mjs'

const { casos, caso } = casosComFoto('loja-nova', (n) => amb.capturar(n))
let amb
let cups

const TELA = { largura: 1280, altura: 800 }
const FILA = 'Termica_Loja'
const NOME = 'CAIXA 05'
const QUEIJO = '7890000000017'
const AZUL_M = '7891234500014'
// A scale label of the cheese weighing 1,500 kg.
const ETIQUETA_QUEIJO = '2000020150004'

const caminho = () => amb.script('return location.pathname')
const existe = (seletor) => amb.existe(seletor)
const texto = (seletor) => amb.script('return document.querySelector(arguments[0])?.innerText ?? null', [seletor])
const linhas = () => amb.script(`return document.querySelectorAll('[data-testid=linha-item]').length`)
const vendasEnviadas = () => amb.sim.diario.documentos().filter((d) => d.tipo === 'venda').map((d) => d.documento)
const trabalhoCom = (marca, limiteMs = 30000) => cups.trabalhoCom((t) => t.includes(marca), limiteMs, 'nenhum trabalho com ' + marca)

let pdv = null
let codigoDoCupom = null

caso('pasta vazia: o assistente, só com Enter nos passos de escolha, registra o terminal com séries próprias', async () => {
  const andados = await instalarPeloAssistente(amb, { usuario: 'demo@zelvor.dev', senha: 'demo1234', nome: NOME })
  igual(andados.length, 8, 'passos andados (uma empresa só: sem a escolha): ' + andados.join(', '))
  pdv = amb.sim.dados.linhas.pdv.find((p) => p.apelido === NOME)
  const series = amb.sim.dados.linhas.serie_fiscal.filter((s) => s.pdv_id === pdv.id)
  igual(series.map((s) => s.modelo_documento_id), [3], 'a série do DAV, o único documento ligado por padrão')
  // The sign-in opens with the access batch; the data batch with the series follows it.
  const locais = () => amb.consultar('SELECT id, serie FROM serie_fiscal WHERE pdv_id = $1 AND modelo_documento_id = 3', [pdv.id])
  await ate(async () => (await locais()).length > 0, 60000, 'a série no primeiro lote de dados')
  igual((await locais()).map((s) => [Number(s.id), String(s.serie)]), [[series[0].id, series[0].serie]], 'a série do servidor')
})

caso('o operador entra e abre o caixa pelo teclado', async () => {
  await amb.entrar('demo@zelvor.dev', 'demo1234')
  await abrirCaixaPeloTeclado(amb, '100')
})

caso('uma venda para um cliente pelo assistente de abertura: três bipes, dinheiro com troco, o cupom na fila e a venda uma vez no servidor', async () => {
  await amb.teclas('F5')
  await ate(() => existe('[data-testid=dialogo-nova-operacao]'), 15000, 'assistente de abertura')
  await ate(() => amb.script(`return document.querySelector('[data-testid=dialogo-nova-operacao]').contains(document.activeElement) && document.activeElement.tagName === 'INPUT'`), 10000, 'busca do cliente com o foco')
  await digitar(amb, 'maria')
  await amb.teclas('Enter')
  await ate(() => existe('[data-resultados-cliente] [role=option]'), 15000, 'clientes achados')
  await amb.teclas('ArrowDown')
  await amb.teclas('Enter')
  // The customer was the only question: the sale opens, or the wizard waits on its start button.
  await ate(
    async () => !(await existe('[data-testid=dialogo-nova-operacao]')) || (await amb.script(`const b = document.activeElement; return b?.tagName === 'BUTTON' && !!b.closest('[data-testid=dialogo-nova-operacao]')`)),
    15000,
    'depois do cliente',
  )
  if (await existe('[data-testid=dialogo-nova-operacao]')) await amb.teclas('Enter')
  await ate(async () => !(await existe('[data-testid=dialogo-nova-operacao]')), 15000, 'venda aberta')
  for (const [i, codigo] of [QUEIJO, AZUL_M, ETIQUETA_QUEIJO].entries()) {
    await bipar(amb, codigo)
    await ate(async () => (await linhas()) === i + 1, 20000, `linha ${i + 1}`)
  }
  await amb.capturar('venda-cliente-1280x800.png')
  await amb.teclas('F6')
  await pagarEmDinheiro(amb, '200')
  const cupom = await trabalhoCom('DOCUMENTO AUXILIAR')
  await recusarSegundaVia(amb)
  igual(cupom.includes('MARIA DA SILVA SANTOS'), true, 'o cliente no cupom')
  igual(/Troco/i.test(cupom), true, 'o troco no cupom')
  await ate(() => vendasEnviadas().length === 1, 30000, 'venda enviada ao servidor')
  await esperar(3000)
  igual(vendasEnviadas().length, 1, 'uma vez só')
  const [venda] = vendasEnviadas()
  const serie = amb.sim.dados.linhas.serie_fiscal.find((s) => s.pdv_id === pdv.id && s.modelo_documento_id === 3)
  igual([Number(venda.serie_id), Number(venda.cliente_id), venda.itens.length], [serie.id, amb.sim.dados.linhas.pessoas.find((p) => p.nome === 'MARIA DA SILVA SANTOS').id, 3], 'série do terminal, cliente e linhas')
  codigoDoCupom = codigosDeBarras(cupom)[0] ?? null
  igual(codigoDoCupom, String(serie.id).padStart(3, '0') + String(venda.documento).padStart(5, '0'), 'código de barras do cupom')
})

caso('F2: o código de barras do cupom acha a venda; a devolução imprime o vale-crédito e cita a venda pelo mesmo código', async () => {
  await amb.teclas('Escape')
  await ate(async () => (await caminho()) === '/', 15000, 'de volta ao início')
  await amb.teclas('F2')
  await ate(async () => (await caminho()) === '/devolucao', 15000, 'F2 abre as devoluções')
  await ate(() => existe('[data-ver-devolucao]'), 30000, 'lista carregada')
  await amb.teclas('F5')
  await ate(async () => (await focado(amb)) === 'numero-venda', 15000, 'número da venda')
  await bipar(amb, codigoDoCupom)
  await ate(async () => /^\/devolucao\/nova\/\d+$/.test(await caminho()), 20000, 'tela da nova devolução')
  await ate(async () => (await focado(amb)) === 'campo-bipe-devolucao', 20000, 'campo de bipe')
  await bipar(amb, AZUL_M)
  await ate(async () => (await texto('[data-campo=pecas]')) === '1 peça', 10000, 'uma peça a devolver')
  await amb.teclas('F6')
  const comprovante = await trabalhoCom('COMPROVANTE DE DEVOLU')
  await recusarSegundaVia(amb, 20000)
  const registro = amb.sim.dados.vendasServidor.devolucoes().at(-1)
  igual(comprovante.includes('VENDA ORIGEM') && comprovante.includes(codigoDoCupom), true, 'a venda de origem pelo código do cupom')
  igual(codigosDeBarras(comprovante), [String(registro.vale_id).padStart(12, '0')], 'o código de barras do vale')
  await ate(async () => (await caminho()) === '/devolucao', 15000, 'de volta à lista')
})

caso('fora do ar, a coluna da direita do início cabe na tela e mostra "Off-line"', async () => {
  await amb.teclas('Escape')
  await ate(async () => (await caminho()) === '/', 15000, 'início')
  await amb.sim.parar()
  await ate(async () => (await texto('[data-testid=selo-online]')) === 'Off-line', 60000, 'selo off-line')
  await amb.capturar('inicio-offline-1280x800.png')
  const { direita, largura } = await amb.script(
    `const r = document.querySelector('[data-testid=selo-online]').getBoundingClientRect(); return { direita: r.right, largura: document.documentElement.clientWidth }`,
  )
  igual(direita <= largura, true, `o selo dentro da janela (${direita} de ${largura})`)
})

export default {
  tela: TELA,
  async preparar(ambiente) {
    amb = ambiente
    ;({ cups } = await instalacaoComImpressora(amb, 'novo', FILA, 'IMPRESSORA_COLUNAS=48\nIMPRIMIR_DAV_DIRETO=true\nIMPRIMIR_DEVOLUCAO_DIRETO=true\n'))
  },
  async encerrar() {
    await cups?.parar()
  },
  casos,
}
