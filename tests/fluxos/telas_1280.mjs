// Screens looked at in the real program at 1280×800, each with what must hold on it: the
// user menu's key cap in the header, whole and opening the menu; a toast above the bottom
// band of the sale screen, of the closing and of the counter sale; the hint of a cut cell
// of the people list, under the pointer and under the keyboard's focus; the tutorial
// video's dialog inside the window.
import { ate, casosComFoto, esperar, igual } from '../ambiente.mjs'

const { casos, caso } = casosComFoto('telas', (n) => amb.capturar(n))
let amb
let programa

const TELA = { largura: 1280, altura: 800 }
const VIDEO_LOCAL = 'http://127.0.0.1:8917'
const PRAZO = 30000
// one variation's own code (the shirt's GTIN asks which variation)
const AZUL_M = '7891234500014'
const FANTASIA_LONGA = 'MERCADO ALVORADA ATACADO E VAREJO DE SECOS E MOLHADOS'
const DESCONHECIDO = '7890000099996'

const existe = (seletor) => amb.existe(seletor)
const clicar = (seletor) => amb.clicar(seletor)
const caminho = () => amb.script('return location.pathname')

// The box of an element as the window shows it, and whether its text fits its width.
const caixa = (seletor) =>
  amb.script(
    `const e = document.querySelector(arguments[0]); if (!e) return null
     const r = e.getBoundingClientRect()
     return { x: r.left, y: r.top, direita: r.right, fundo: r.bottom, inteiro: e.scrollWidth <= e.clientWidth + 1, texto: e.innerText.trim() }`,
    [seletor],
  )
const dentroDaJanela = (c, o_que) => {
  if (!c || c.x < 0 || c.y < 0 || c.direita > TELA.largura || c.fundo > TELA.altura) throw new Error(`${o_que} fora da janela: ${JSON.stringify(c)}`)
}

// The toasts on screen sit above the band (every toast's bottom over the band's top); `faixa`
// is the page's expression for the band's element.
async function avisosSobre(faixa, o_que) {
  await ate(() => existe('[data-sonner-toast]'), PRAZO, `aviso em ${o_que}`)
  await esperar(600) // the toast slides in
  const { avisos, topo } = await amb.script(
    `const faixa = ${faixa}
     return { avisos: [...document.querySelectorAll('[data-sonner-toast]')].map((e) => e.getBoundingClientRect().bottom), topo: faixa?.getBoundingClientRect().top ?? null }`,
  )
  if (topo === null) throw new Error(`faixa de ${o_que} não encontrada`)
  for (const fundo of avisos) if (fundo > topo) throw new Error(`aviso em ${o_que} desce a ${fundo}, sobre a faixa que começa em ${topo}`)
}
const fecharAvisos = async () => {
  await amb.script(`document.querySelectorAll('[data-sonner-toast] [data-close-button]').forEach((b) => b.click()); return 1`)
  await ate(async () => !(await existe('[data-sonner-toast]')), PRAZO, 'avisos fechados')
}

caso('o cabeçalho mostra a tecla Alt+U inteira ao lado do operador, e Alt+U abre o menu', async () => {
  await ate(async () => (await caminho()) === '/', PRAZO, 'tela inicial')
  const tecla = await caixa('[data-testid=menu-usuario] kbd')
  igual([tecla?.texto, tecla?.inteiro], ['Alt+U', true], 'tecla no botão do menu')
  dentroDaJanela(tecla, 'tecla Alt+U')
  // nothing drawn over it: the point in its middle belongs to the menu's button
  const livre = await amb.script(`const e = document.querySelector('[data-testid=menu-usuario] kbd'), r = e.getBoundingClientRect()
    return document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2)?.closest('[data-testid=menu-usuario]') !== null`)
  igual(livre, true, 'tecla Alt+U à vista')
  await amb.capturar('cabecalho-alt-u-1280x800.png')
  await amb.teclas('Alt', 'u')
  await ate(() => existe('[role=menu]'), PRAZO, 'menu do operador')
  dentroDaJanela(await caixa('[role=menu]'), 'menu do operador')
  await amb.capturar('menu-usuario-1280x800.png')
  await amb.teclas('Escape')
  await ate(async () => !(await existe('[role=menu]')), PRAZO, 'menu fechado')
})

caso('na lista de pessoas, a célula cortada mostra o texto inteiro sob o ponteiro e sob o foco', async () => {
  await ate(async () => Number((await amb.consultar('SELECT COUNT(*) AS n FROM pessoas'))[0]?.n) >= 16, 60000, 'pessoas baixadas')
  // a trade name longer than its column: the seed's all fit at this size
  await amb.sql('UPDATE pessoas SET fantasia = $1 WHERE id = 3', [FANTASIA_LONGA])
  await amb.teclas('F9')
  await ate(async () => (await caminho()) === '/pessoas', PRAZO, 'lista de pessoas')
  // the first cell whose text its column cuts
  const marcar = `const c = [...document.querySelectorAll('.ag-row .ag-cell')].find((c) => [c, ...c.querySelectorAll('*')].some((e) => e.clientWidth > 0 && e.scrollWidth > e.clientWidth + 1))
    if (!c) return null
    c.setAttribute('data-cortada', '')
    return c.innerText.trim()`
  await ate(() => amb.script(`return [...document.querySelectorAll('.ag-cell')].some((c) => c.innerText.includes('ATACADO'))`), PRAZO, 'a fantasia longa na grade')
  const inteiro = await ate(() => amb.script(marcar), PRAZO, 'uma célula cortada na grade')
  igual(inteiro, FANTASIA_LONGA, 'a célula cortada')
  const { x, y } = await amb.script(`const r = document.querySelector('[data-cortada]').getBoundingClientRect(); return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) }`)
  await amb.pedir('POST', `/session/${amb.idSessao}/actions`, {
    actions: [{ type: 'pointer', id: 'rato', parameters: { pointerType: 'mouse' }, actions: [{ type: 'pointerMove', duration: 0, origin: 'viewport', x, y }] }],
  })
  await ate(async () => (await caixa('[data-dica-celula]'))?.texto === inteiro, PRAZO, 'dica sob o ponteiro: ' + inteiro)
  dentroDaJanela(await caixa('[data-dica-celula]'), 'dica sob o ponteiro')
  await amb.capturar('dica-celula-ponteiro-1280x800.png')
  // the pointer leaves the grid; the keyboard's focus on the cell shows the hint at once
  await amb.pedir('POST', `/session/${amb.idSessao}/actions`, {
    actions: [{ type: 'pointer', id: 'rato', parameters: { pointerType: 'mouse' }, actions: [{ type: 'pointerMove', duration: 0, origin: 'viewport', x: 5, y: 5 }] }],
  })
  await amb.pedir('DELETE', `/session/${amb.idSessao}/actions`).catch(() => {})
  await ate(async () => !(await existe('[data-dica-celula]')), PRAZO, 'dica fechada ao sair')
  // from the name filter, by keys, to the cut cell: down to its row, right to its column
  await amb.script(`document.querySelector('input[data-filtro=nome]').focus(); return 1`)
  const linhaFocada = () => amb.script(`return document.activeElement?.closest('.ag-row')?.getAttribute('row-index') ?? null`)
  const linhaCortada = await amb.script(`return document.querySelector('[data-cortada]').closest('.ag-row').getAttribute('row-index')`)
  await amb.teclas('ArrowDown')
  await ate(async () => (await linhaFocada()) === '0', PRAZO, 'primeira linha focada')
  for (let i = 0; i < Number(linhaCortada); i++) await amb.teclas('ArrowDown')
  await ate(async () => (await linhaFocada()) === linhaCortada, PRAZO, 'linha da célula cortada focada')
  const naCortada = () => amb.script(`return document.activeElement?.closest('.ag-cell')?.hasAttribute('data-cortada') === true`)
  for (let i = 0; i < 6 && !(await naCortada()); i++) await amb.teclas('ArrowRight')
  await ate(naCortada, PRAZO, 'foco na célula cortada')
  await ate(async () => (await caixa('[data-dica-celula]'))?.texto === inteiro, PRAZO, 'dica sob o foco')
  dentroDaJanela(await caixa('[data-dica-celula]'), 'dica sob o foco')
  await amb.capturar('dica-celula-foco-1280x800.png')
})

caso('o diálogo do vídeo de treinamento cabe na janela, com o título inteiro', async () => {
  await ate(() => existe('[data-acao=tutorial]'), PRAZO, 'botão Tutorial')
  await clicar('[data-acao=tutorial]')
  await ate(() => existe('[data-testid=dialogo-video] iframe'), PRAZO, 'quadro do player')
  await esperar(1500) // the player's page draws
  const dialogo = await caixa('[data-testid=dialogo-video]')
  dentroDaJanela(dialogo, 'diálogo do vídeo')
  const cortados = await amb.script(`return [...document.querySelectorAll('[data-testid=dialogo-video] h2, [data-testid=dialogo-video] button, [data-testid=dialogo-video] p')]
    .filter((e) => e.offsetParent !== null && e.scrollWidth > e.clientWidth + 1 && !e.className.includes('truncate')).map((e) => e.innerText.trim())`)
  igual(cortados, [], 'textos cortados no diálogo do vídeo')
  await amb.capturar('dialogo-video-1280x800.png')
  await amb.teclas('Escape')
  await ate(async () => !(await existe('[data-testid=dialogo-video]')), PRAZO, 'diálogo fechado')
})

caso('um aviso fica acima da faixa da venda, da barra do fechamento e dos botões do balcão', async () => {
  await amb.script(`history.pushState(null, '', '/'); dispatchEvent(new PopStateEvent('popstate')); return 1`)
  await ate(async () => (await caminho()) === '/', PRAZO, 'tela inicial')
  await amb.abrirCaixaNaVenda('100')
  if (await existe('[data-sonner-toast]')) await fecharAvisos()
  await amb.bipar(AZUL_M)
  await ate(() => existe('[data-testid=linha-item]'), PRAZO, 'a camiseta na venda')
  await amb.bipar(DESCONHECIDO)
  await avisosSobre(`document.querySelector('[data-testid=faixa-da-venda]')`, 'tela de venda')
  await amb.capturar('aviso-venda-1280x800.png')
  // the closing opens over the sale with the toast still showing
  await amb.bipar(DESCONHECIDO)
  await amb.teclas('F6')
  await ate(() => existe('[data-testid=barra-fechamento]'), PRAZO, 'painel de fechamento')
  await avisosSobre(`document.querySelector('[data-testid=barra-fechamento]')`, 'fechamento')
  await amb.capturar('aviso-fechamento-1280x800.png')
  await amb.teclas('F7')
  await ate(async () => !(await existe('[data-testid=barra-fechamento]')), PRAZO, 'fechamento fechado')
  await fecharAvisos()
  await amb.teclas('Escape')
  await ate(() => existe('[role=alertdialog]'), PRAZO, 'pergunta ao sair')
  await amb.teclas('s')
  await ate(async () => (await caminho()) === '/', PRAZO, 'de volta à tela inicial')
  await amb.sql("UPDATE pdv SET layout = 'balcao'")
  await amb.teclas('F1')
  await ate(async () => (await caminho()) === '/balcao', PRAZO, 'F1 abre o balcão')
  await ate(async () => (await amb.script(`return document.activeElement?.getAttribute('data-testid')`)) === 'campo-codigo', PRAZO, 'foco no código')
  await amb.bipar(DESCONHECIDO)
  await avisosSobre(`document.querySelector('[data-testid=botao-inutilizar]')?.parentElement`, 'balcão')
  await amb.capturar('aviso-balcao-1280x800.png')
})

export default {
  tela: TELA,
  async preparar(ambiente) {
    amb = ambiente
    await amb.simulador()
    programa = amb.instalacao('pdv')
    await amb.abrirNoTerminalDaSemente(programa, [`--video-local=${VIDEO_LOCAL}`])
    await amb.gerenciadorDeJanelas()
    await amb.entrar('demo@zelvor.dev', 'demo1234')
  },
  casos,
}
