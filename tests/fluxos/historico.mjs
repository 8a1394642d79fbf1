// A customer's history in the real program against the simulator: opened from the person
// form, every tab listed, an open title's details and its statement PDF in the viewer, the
// sales list saved as a spreadsheet in the user's downloads folder (a second save never
// overwrites the first), and a column hidden in the configuration still hidden after the
// program starts again.
import { mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { ate, casosComFoto, igual, paginaDesenhada } from '../ambiente.mjs'

const { casos, caso } = casosComFoto('historico', (n) => amb.capturar(n))
let amb
let programa
let downloads

const TOKEN = 'd20f612f-6360-4dee-ae9d-930c95dc4697'
const PRAZO = 30000
const NOME = 'JOAO PEREIRA LIMA'

const existe = (seletor) => amb.existe(seletor)
const toasts = () => amb.script(`return [...document.querySelectorAll('[data-sonner-toast]')].map((t) => t.innerText)`)
// The data rows' ids in row order (each row shows once per pinned part; the totals row is not data).
const idsDaGrade = (aba) =>
  amb.script(
    `const ids = new Map()
     for (const r of document.querySelectorAll('[data-grade-aba="' + arguments[0] + '"] .ag-row[row-id]'))
       if (r.getAttribute('row-id') !== 'rodape') ids.set(r.getAttribute('row-id'), Number(r.getAttribute('row-index')))
     return [...ids.entries()].sort((a, b) => a[1] - b[1]).map((e) => e[0])`,
    [aba],
  )
async function elemento(seletor, { xpath = false } = {}) {
  const el = await amb.pedir('POST', `/session/${amb.idSessao}/element`, { using: xpath ? 'xpath' : 'css selector', value: seletor })
  return Object.values(el)[0]
}
// A real pointer click through WebDriver.
const clicar = async (seletor, opcoes) => amb.pedir('POST', `/session/${amb.idSessao}/element/${await elemento(seletor, opcoes)}/click`, {})

async function abrirHistorico() {
  await amb.script(`history.pushState(null, '', '/pessoas/2'); dispatchEvent(new PopStateEvent('popstate')); return 1`)
  await ate(() => existe('[data-formulario-pessoa]'), PRAZO, 'formulário da pessoa')
  await clicar(`//button[normalize-space(.)='Histórico']`, { xpath: true })
  await ate(async () => (await amb.script(`return document.querySelector('[data-historico-nome]')?.innerText`)) === NOME, PRAZO, 'histórico aberto')
  await ate(async () => (await idsDaGrade('vendas')).length > 0, PRAZO, 'vendas listadas')
}

// The options menu from the keyboard: Enter on its button, the arrows to the entry, Enter.
async function opcao(dado) {
  await amb.script(`document.querySelector('[data-historico-opcoes]').focus(); return 1`)
  await amb.teclas('Enter')
  await ate(() => existe('[role=menuitem]:focus'), PRAZO, 'menu de opções')
  for (let i = 0; i < 6 && !(await existe(`[data-opcao="${dado}"]:focus`)); i++) await amb.teclas('ArrowDown')
  await ate(() => existe(`[data-opcao="${dado}"]:focus`), PRAZO, `opção ${dado}`)
  await amb.teclas('Enter')
}

caso('o histórico de um cliente semeado mostra cada aba com o que o servidor tem', async () => {
  await abrirHistorico()
  igual(await idsDaGrade('vendas'), ['5103', '5101', '5102'], 'vendas')
  igual(await amb.script(`return [...document.querySelectorAll('[data-historico-abas] [data-aba]')].map((b) => b.getAttribute('data-aba'))`), ['vendas', 'orcamento', 'condicional', 'aberto', 'liquidadas', 'devolucao', 'vale_credito'], 'abas')
  for (const aba of ['orcamento', 'condicional', 'aberto', 'liquidadas', 'devolucao', 'vale_credito']) {
    await clicar(`[data-historico-abas] [data-aba="${aba}"]`)
    // this customer has no returns: the tab says so
    if (aba === 'devolucao') await ate(() => existe('[data-grade-aba="devolucao"] .ag-overlay-no-rows-wrapper, [data-grade-aba="devolucao"] .ag-overlay-no-rows-center'), PRAZO, 'devoluções vazias')
    else await ate(async () => (await idsDaGrade(aba)).length > 0, PRAZO, `linhas de ${aba}`)
  }
  await amb.capturar('historico-{tela}.png')
})

caso('os detalhes de um título em aberto e o extrato em PDF no visualizador', async () => {
  await clicar('[data-historico-abas] [data-aba="aberto"]')
  await ate(async () => (await idsDaGrade('aberto'))[0] === '9001', PRAZO, 'título 9001')
  await clicar('[data-grade-aba="aberto"] .ag-row[row-index="0"] [data-acao="ver"]')
  await ate(async () => (await amb.script(`return document.querySelector('[data-dialogo="titulo"] [data-etiqueta="situacao"]')?.innerText`)) === 'Parcial', PRAZO, 'situação do título')
  await clicar('[data-dialogo="titulo"] [data-extrato-pdf]')
  await ate(() => existe('[data-visualizador-pdf] iframe'), PRAZO, 'extrato no visualizador')
  // the web view's PDF viewer draws the pages of the PDF the back office rendered
  await ate(() => paginaDesenhada(amb), PRAZO, 'páginas desenhadas')
  await amb.capturar('historico-extrato-{tela}.png')
  await amb.teclas('Escape')
  await ate(async () => !(await existe('[data-visualizador-pdf]')), PRAZO, 'visualizador fechado')
  await amb.teclas('Escape')
  await ate(async () => !(await existe('[data-dialogo="titulo"]')), PRAZO, 'título fechado')
  igual(await existe('[data-historico-nome]'), true, 'o histórico segue aberto')
})

caso('a lista em planilha fica na pasta de downloads com as linhas da grade; a segunda não apaga a primeira', async () => {
  await clicar('[data-historico-abas] [data-aba="vendas"]')
  await ate(async () => (await idsDaGrade('vendas')).length === 3, PRAZO, 'vendas listadas')
  const salvos = []
  for (let i = 0; i < 2; i++) {
    // a download of an address outside the page's own data is refused
    if (i === 1)
      await amb.script(`const a = document.createElement('a'); a.href = arguments[0]; a.download = 'de-fora.csv'; document.body.append(a); a.click(); a.remove(); return 1`, [`${amb.sim.url}/nada.csv`])
    await opcao('csv')
    // the host says where it put the file; each save its own notice
    const aviso = await ate(async () => (await toasts()).map((t) => t.trim()).find((t) => t.startsWith('Planilha salva em ') && !salvos.includes(t.slice(18))), PRAZO, `aviso da planilha ${i + 1}`)
    salvos.push(aviso.slice('Planilha salva em '.length))
  }
  igual(salvos, [join(downloads, `Vendas ${NOME}.csv`), join(downloads, `Vendas ${NOME} (1).csv`)], 'arquivos')
  igual(readdirSync(downloads).sort(), [`Vendas ${NOME} (1).csv`, `Vendas ${NOME}.csv`], 'pasta de downloads')
  const linhas = readFileSync(salvos[0], 'utf8').trim().split(/\r?\n/)
  // the header and the three sales, without the totals row
  igual(linhas.length, 4, 'linhas do arquivo: ' + JSON.stringify(linhas))
  if (!linhas[0].includes('"Venda"') || !linhas[0].includes('"Total"')) throw new Error('cabeçalho: ' + linhas[0])
  igual(linhas.slice(1).map((l) => l.split(',')[0].replace(/"/g, '')), ['5103', '5101', '5102'], 'vendas no arquivo')
  igual(readFileSync(salvos[1], 'utf8'), readFileSync(salvos[0], 'utf8'), 'a segunda planilha')
})

caso('uma coluna escondida na configuração segue escondida depois que o programa reinicia', async () => {
  await opcao('colunas')
  await ate(() => existe('[data-testid="dialogo-config-grade"] [data-coluna="n_prazo"] [role="switch"]'), PRAZO, 'configuração das colunas')
  await clicar('[data-testid="dialogo-config-grade"] [data-coluna="n_prazo"] [role="switch"]')
  await clicar('[data-testid="salvar-config"]')
  await ate(async () => !(await existe('[data-grade-aba="vendas"] .ag-header-cell[col-id="n_prazo"]')), PRAZO, 'coluna escondida')
  const antes = amb.sim.diario.de('/relationship/user/preference/config', 'POST').length
  await amb.teclas('Escape')
  await ate(async () => !(await existe('[data-historico-nome]')), PRAZO, 'histórico fechado')
  await ate(() => amb.sim.diario.de('/relationship/user/preference/config', 'POST').length === antes + 1, PRAZO, 'preferência gravada')

  await amb.reabrir(programa)
  await ate(() => existe('[data-testid=form-login], [data-testid=cartoes]'), 90000, 'programa de volta')
  if (await existe('[data-testid=form-login]')) await amb.entrar('demo@zelvor.dev', 'demo1234')
  await abrirHistorico()
  igual(await existe('[data-grade-aba="vendas"] .ag-header-cell[col-id="n_prazo"]'), false, 'Prazo escondida')
  igual(await existe('[data-grade-aba="vendas"] .ag-header-cell[col-id="n_vendedor"]'), true, 'Vendedor visível')
})

export default {
  tela: { largura: 1280, altura: 800 },
  async preparar(ambiente) {
    amb = ambiente
    // The user's downloads folder, as the desktop names it.
    downloads = join(amb.pasta, 'Baixados')
    mkdirSync(amb.env.XDG_CONFIG_HOME, { recursive: true })
    writeFileSync(join(amb.env.XDG_CONFIG_HOME, 'user-dirs.dirs'), `XDG_DOWNLOAD_DIR="${downloads}"\n`)
    await amb.simulador()
    programa = amb.instalacao('pdv')
    await amb.reabrir(programa)
    await ate(() => existe('[data-testid=assistente-instalacao]'), 120000, 'instalação do terminal')
    await amb.sql('DELETE FROM pdv')
    await amb.sql('INSERT INTO pdv (id, token, status, first_sinc, empresa_id, apelido) VALUES (1, $1, $2, 1, 1, $3)', [TOKEN, 'A', 'Caixa 01'])
    await amb.reabrir(programa)
    await amb.entrar('demo@zelvor.dev', 'demo1234')
  },
  casos,
}
