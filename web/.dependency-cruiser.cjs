// The web application's layers, checked on every run (npm run verificar). From the bottom:
// the kit and the utilities; the doors to the outside (dados, seguranca); each subsystem's
// services, stores and rules; its screens and the frame; the route table and the entry.
// A module imports only its own layer and those below it.
const fs = require('node:fs')
const path = require('node:path')

const subsistemas = ['dados', 'seguranca', 'venda', 'impressao', 'cadastros']

// The kit and the utilities: the components, the texts, the decimal, date, number, text
// and document helpers, the host bridge, the logger and the settings files.
const kit = [
  '^shell/ui/',
  '^shell/i18n/',
  '^shell/(decimais|datas|numeros|textos|documentos|host|logger|config|configIni|ajustes)\\.ts$',
]

// A screen's component: a .tsx module named as a component (a capital first letter), outside
// the kit. A hook in a .tsx module (useX.tsx) and a context's provider are not screens.
const tela = '(^|/)[A-Z][^/]*\\.tsx$'
const telaFora = [
  '^shell/ui/',
  'Provider\\.tsx$',
  // a country's flag, drawn inside the phone prefix options the hook lists
  '^cadastros/pessoas/campos/BandeiraPais\\.tsx$',
]

/**
 * Each folder holding an index.ts is a sub-slice that others enter through that file. The
 * regular expression matches every module inside a sub-slice other than its index (a
 * module of a nested sub-slice belongs to that one, which has its own index).
 */
function dentroDeFatias(raiz) {
  const fatias = []
  const visitar = (pasta) => {
    const abs = path.join(raiz, pasta)
    if (fs.existsSync(path.join(abs, 'index.ts'))) fatias.push(pasta)
    for (const e of fs.readdirSync(abs, { withFileTypes: true })) if (e.isDirectory()) visitar(path.posix.join(pasta, e.name))
  }
  for (const s of ['shell', ...subsistemas]) if (fs.existsSync(path.join(raiz, s))) visitar(s)
  const escapar = (s) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')
  const partes = fatias.map((f) => {
    const filhas = fatias.filter((o) => o.startsWith(f + '/')).map((o) => escapar(o.slice(f.length + 1)) + '/')
    const semFilhas = filhas.length ? `(?!(${filhas.join('|')}))` : ''
    return `${escapar(f)}/(?!index\\.ts$)${semFilhas}`
  })
  return partes.length ? `^(${partes.join('|')})` : '^$'
}

// The few modules another subsystem enters directly although their sub-slice has an index,
// each for a named importer and a reason.
const entradasDiretas = [
  {
    // The sale's search helper reads stock and products while the price check's service
    // reads the sale's search (consultaProdutoService -> venda/busca/checkoutService ->
    // venda/checkoutHelper): through the products' index the helper would close that cycle.
    from: '^venda/checkoutHelper\\.ts$',
    to: '^cadastros/produtos/produtoHelper\\.ts$',
  },
  {
    // The sale's services read the customer and the credit file locally; the sale's search
    // is loaded with the entry, and through the people's index the back-office people
    // service and the record rules would load with the sign-in form and every sale dialog.
    from: '^venda/(busca/checkoutService|fechamento/(fechamentoVendaService|situacaoCrediario|useCreditoDoFechamento)|itens/itemService|vales/valesService)\\.ts$',
    to: '^cadastros/pessoas/(pessoaHelper|crediario)\\.ts$',
  },
  {
    // The country's flag carries every flag's address; through the fields' index the
    // company picker's screens would carry the flags and the consignment rules dialog too.
    from: '^seguranca/perfil/TelaPerfil\\.tsx$',
    to: '^cadastros/pessoas/campos/BandeiraPais\\.tsx$',
  },
]

// What each route accepts in its address: a module of plain functions, importing nothing,
// that a screen reads its own search's shape from.
const buscaDasRotas = '^shell/rotas/busca\\.ts$'

function regras(raiz) {
  return [
    {
      name: 'sem-ciclos',
      comment: 'No import cycle: what two modules share goes one layer down, or one takes the other as a prop or a callback.',
      severity: 'error',
      from: {},
      to: { circular: true },
    },
    {
      name: 'kit-abaixo-de-tudo',
      comment: 'The kit and the utilities import no module of a subsystem and no screen: everything else is built on them.',
      severity: 'error',
      // the settings file keeps a remembered password enciphered with the host's disk key
      from: { path: kit, pathNot: '^shell/config\\.ts$' },
      to: { path: [`^(${subsistemas.join('|')})/`, '^shell/(quadro|rotas|console|configuracaoPdv|notificacoes|listas)/', tela], pathNot: '^shell/ui/' },
    },
    {
      name: 'kit-abaixo-de-tudo',
      comment: 'The settings file reaches only the cipher of a remembered password.',
      severity: 'error',
      from: { path: '^shell/config\\.ts$' },
      to: { path: [`^(${subsistemas.join('|')})/`, '^shell/(quadro|rotas|console|configuracaoPdv|notificacoes|listas)/', tela], pathNot: ['^shell/ui/', '^seguranca/segredo\\.ts$'] },
    },
    {
      name: 'servico-sem-tela',
      comment: 'A service, store or rule module (.ts) imports no React component of a screen: a screen uses them, never the other way.',
      severity: 'error',
      // an index.ts only re-exports its sub-slice, screens included
      from: { path: `^(shell|${subsistemas.join('|')})/.+\\.ts$`, pathNot: ['/index\\.ts$'] },
      // a type names no component: only what runs ties the layers here
      to: { path: tela, pathNot: telaFora, dependencyTypesNot: ['type-only'] },
    },
    {
      name: 'so-a-entrada-importa-as-rotas',
      comment: 'Only the entry (shell/main.tsx) imports the route table; a screen asks the frame through an event or a registry.',
      severity: 'error',
      from: { pathNot: ['^shell/main\\.tsx$', '^shell/rotas/'] },
      to: { path: '^shell/rotas/', pathNot: buscaDasRotas },
    },
    {
      name: 'entre-subsistemas-pelo-index',
      comment: "One subsystem reaches inside another only through the sub-slice's index.ts, where it has one.",
      severity: 'error',
      // The route table loads each screen's own module on first visit: through an index it
      // would load the whole slice's screens at once.
      // So does the entry, which wires the whole application.
      from: { path: `^(shell|${subsistemas.join('|')})/`, pathNot: ['^shell/rotas/', '^shell/main\\.tsx$'] },
      // The kit's pieces stand alone, and the heavy ones (the grid, the camera) are loaded
      // only by the screens that show them: any module takes the one piece it needs.
      to: { path: dentroDeFatias(raiz), pathNot: ['^$1/', '^shell/(ui|i18n|listas)/', buscaDasRotas, ...entradasDiretas.map((e) => e.to)] },
    },
    // each direct entry above only from its named importer
    ...entradasDiretas.map((e) => ({
      name: 'entre-subsistemas-pelo-index',
      comment: "One subsystem reaches inside another only through the sub-slice's index.ts, where it has one.",
      severity: 'error',
      from: { path: `^(shell|${subsistemas.join('|')})/`, pathNot: ['^shell/rotas/', '^shell/main\\.tsx$', e.from] },
      to: { path: e.to, pathNot: ['^$1/'] },
    })),
  ]
}

module.exports = {
  forbidden: regras(__dirname),
  options: {
    doNotFollow: { path: 'node_modules' },
    // tests and the test pages import across the layers on purpose
    exclude: { path: '(^|/)node_modules/|\\.test\\.tsx?$|^e2e/|^testes/' },
    tsConfig: { fileName: 'tsconfig.json' },
    // a type-only import still ties the two modules' layers
    tsPreCompilationDeps: true,
  },
}
