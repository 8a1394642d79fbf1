// A sale closed on a terminal that asks how to print its document (IMPRIMIR_DAV_DIRETO off,
// an A4 printer set): after F6 the print dialog opens instead of the receipt, 2 chooses the
// A4 document on the configured printer, Enter prints it, and the PDF reaches that CUPS
// queue; the sale reaches the back office once. A second sale picks the thermal receipt
// in the same dialog, which the dialog then offers first; a third previews the A4 and
// prints it from the preview.
import { ate, casosComFoto, igual, paginaDesenhada } from '../ambiente.mjs'
import { instalacaoComImpressora } from '../cups.mjs'
import { abrirCaixaPeloTeclado, bipar, pagarEmDinheiro, recusarSegundaVia } from '../lojaNova.mjs'

const { casos, caso } = casosComFoto('dav_a4', (n) => amb.capturar(n))
let amb
let cups

const TOKEN = 'd20f612f-6360-4dee-ae9d-930c95dc4697'
const QUEIJO = '7890000000017'
const AZUL_M = '7891234500014'
const TERMICA = 'Termica_Loja'
const A4 = 'Escritorio_A4'
const PRAZO = 30000

const existe = (seletor) => amb.existe(seletor)
const linhas = () => amb.script(`return document.querySelectorAll('[data-testid=linha-item]').length`)
const vendasEnviadas = () => amb.sim.diario.documentos().filter((d) => d.tipo === 'venda').map((d) => d.documento)
const dialogo = '[data-dialogo=impressao-dav]'
const formatoMarcado = () => amb.script(`return document.querySelector('[data-formato-dav][data-state=checked]')?.getAttribute('data-formato-dav') ?? null`)

async function esvaziarFila() {
  while (cups.pendentes() > 0) await cups.proximoTrabalho()
}

/** A sale of `codigos`, closed in cash with F6, up to the print dialog. */
async function venderAteODialogo(codigos) {
  await ate(() => existe('[data-testid=tela-livre], [data-testid=linha-item]'), PRAZO, 'caixa pronto')
  for (const [i, c] of codigos.entries()) {
    await bipar(amb, c)
    await ate(async () => (await linhas()) === i + 1, PRAZO, `linha ${i + 1} na venda`)
  }
  await esvaziarFila()
  await amb.teclas('F6')
  await pagarEmDinheiro(amb)
  await ate(() => existe(dialogo), PRAZO, 'diálogo de impressão do documento')
}

caso('sem impressão direta, F6 abre o diálogo do documento; 2 escolhe o A4 na impressora do conf.ini e Enter manda o PDF à fila dela', async () => {
  await amb.teclas('F1')
  await ate(async () => (await amb.script('return location.pathname')) === '/checkout', PRAZO, 'F1 abre a venda')
  await abrirCaixaPeloTeclado(amb, '100')
  await venderAteODialogo([AZUL_M, QUEIJO])
  igual(await formatoMarcado(), 'cupom', 'o cupom, a escolha de um terminal novo')
  await amb.teclas('2')
  await ate(async () => (await formatoMarcado()) === 'a4', 10000, 'A4 escolhido')
  // a short sale fits half a sheet: both copies on one page
  await ate(() => existe('[data-modo-folha=duasNaFolha]'), PRAZO, 'documento A4 montado')
  await ate(() => amb.script(`return document.querySelector('[data-campo=impressoraA4]')?.innerText.includes(arguments[0]) ?? false`, [A4]), 10000, 'a impressora A4 do conf.ini')
  await amb.capturar('dialogo-a4-1280x800.png')
  await amb.teclas('Enter')
  const pdf = await cups.trabalhoCom((t) => t.startsWith('%PDF-'), PRAZO, 'nenhum PDF chegou à fila')
  igual(/%%EOF\s*$/.test(pdf), true, 'o PDF inteiro')
  await ate(async () => !(await existe(dialogo)), PRAZO, 'o diálogo fecha depois de imprimir')
  await ate(() => vendasEnviadas().length === 1, 60000, 'a venda no servidor')
  igual(cups.pendentes(), 0, 'nada mais na fila: o cupom térmico não saiu')
})

caso('a próxima venda abre o diálogo no A4 lembrado; 1 e Enter imprimem o cupom térmico', async () => {
  await ate(async () => (await amb.script('return location.pathname')) === '/checkout', PRAZO, 'de volta à venda')
  await venderAteODialogo([AZUL_M])
  igual(await formatoMarcado(), 'a4', 'a última escolha lembrada')
  await amb.teclas('1')
  await ate(async () => (await formatoMarcado()) === 'cupom', 10000, 'cupom escolhido')
  await amb.teclas('Enter')
  const cupom = await cups.trabalhoCom((t) => t.includes('DOCUMENTO AUXILIAR'), PRAZO, 'o cupom térmico não chegou')
  igual(cupom.startsWith('%PDF-'), false, 'bytes ESC/POS, não um PDF')
  await recusarSegundaVia(amb)
  await ate(() => vendasEnviadas().length === 2, 60000, 'as duas vendas no servidor, uma vez cada')
})

caso('com "Visualizar antes de imprimir", Enter mostra o A4 na prévia, que imprime o mesmo PDF na fila do A4', async () => {
  await ate(async () => (await amb.script('return location.pathname')) === '/checkout', PRAZO, 'de volta à venda')
  await venderAteODialogo([QUEIJO])
  await amb.teclas('2')
  await ate(async () => (await formatoMarcado()) === 'a4', 10000, 'A4 escolhido')
  await amb.script(`document.getElementById('dav-visualizar').focus(); return 1`)
  await amb.teclas(' ')
  await ate(() => amb.script(`return document.getElementById('dav-visualizar')?.getAttribute('aria-checked') === 'true'`), 10000, 'prévia ligada')
  await ate(() => existe('[data-modo-folha=duasNaFolha]'), PRAZO, 'documento A4 montado')
  await amb.teclas('Enter')
  await ate(() => paginaDesenhada(amb), PRAZO, 'a prévia desenhada pelo visualizador de PDF da web view')
  // the drawer's kick of the cash payment may stand in the queue; no document does
  const antes = []
  while (cups.pendentes() > 0) antes.push((await cups.proximoTrabalho()).toString('latin1'))
  igual(antes.filter((t) => t.startsWith('%PDF-') || t.includes('DOCUMENTO AUXILIAR')).length, 0, 'nada impresso só por abrir a prévia: ' + JSON.stringify(antes.map((t) => t.slice(0, 24))))
  await ate(() => amb.script(`return document.activeElement?.getAttribute('data-acao')`).then((a) => a === 'imprimirPrevia'), 10000, '"Imprimir" da prévia com o foco')
  await amb.capturar('previa-a4-1280x800.png')
  await amb.teclas('Enter')
  const pdf = await cups.trabalhoCom((t) => t.startsWith('%PDF-'), PRAZO, 'o PDF da prévia não chegou à fila')
  igual(/%%EOF\s*$/.test(pdf), true, 'o PDF inteiro')
  await ate(async () => !(await existe('[data-visualizador-pdf]')) && !(await existe(dialogo)), PRAZO, 'prévia e diálogo fechados')
  await ate(() => vendasEnviadas().length === 3, 60000, 'as três vendas no servidor')
})

export default {
  tela: { largura: 1280, altura: 800 },
  async preparar(ambiente) {
    amb = ambiente
    let programa
    ;({ cups, programa } = await instalacaoComImpressora(amb, 'dav-a4', TERMICA, `IMPRESSORA_COLUNAS=48\nIMPRIMIR_DAV_DIRETO=false\nIMPRESSORA_A4=${A4}\n`, [A4]))
    await ate(() => amb.script(`return !!document.querySelector('[data-testid=assistente-instalacao]')`), 120000, 'instalação do terminal')
    await amb.sql('DELETE FROM pdv')
    await amb.sql('INSERT INTO pdv (id, token, status, first_sinc, empresa_id, apelido) VALUES (1, $1, $2, 1, 1, $3)', [TOKEN, 'A', 'Caixa 01'])
    await amb.pedir('DELETE', `/session/${amb.idSessao}`).catch(() => {})
    await amb.sessao(programa)
    await amb.entrar('demo@zelvor.dev', 'demo1234')
  },
  async encerrar() {
    await cups?.parar()
  },
  casos,
}
