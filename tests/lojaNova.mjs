// Steps of a new shop's road that more than one desktop flow walks, keys only: the
// installation wizard on an empty folder, the register opened from the sale screen, a sale
// paid in cash and its receipt. Each waits for the state it needs before typing, so no key
// lands on a field still disabled or loading.
import { ate, esperar } from './ambiente.mjs'

export const focado = (amb) =>
  amb.script(`const e = document.activeElement; return e?.getAttribute('data-testid') ?? e?.getAttribute('data-item-menu') ?? (e?.id || null)`)

export async function digitar(amb, texto) {
  for (const c of texto) await amb.teclas(c)
}

/** Key events of a whole code and Enter in one action list with no pause: a scanner. */
export async function bipar(amb, codigo) {
  const acoes = []
  for (const c of codigo) acoes.push({ type: 'keyDown', value: c }, { type: 'keyUp', value: c })
  acoes.push({ type: 'keyDown', value: '\uE007' }, { type: 'keyUp', value: '\uE007' })
  await amb.pedir('POST', `/session/${amb.idSessao}/actions`, { actions: [{ type: 'key', id: 'leitor', actions: acoes }] })
  await amb.pedir('DELETE', `/session/${amb.idSessao}/actions`).catch(() => {})
}

const passoDoAssistente = (amb) => amb.script(`return document.querySelector('[data-testid=assistente-instalacao]')?.dataset.passo ?? null`)
const mensagemDoAssistente = (amb) => amb.script(`return document.querySelector('[data-testid=mensagem-instalacao]')?.innerText ?? null`)

async function noPasso(amb, passo) {
  await ate(async () => (await passoDoAssistente(amb)) === passo, 30000, 'passo ' + passo + ' (mensagem: ' + (await mensagemDoAssistente(amb)) + ')')
  // Entering a step focuses its first field: typing starts only once it holds the focus.
  await ate(() => amb.script(`const c = document.querySelector('[data-testid=assistente-instalacao]'); return !!c && c.contains(document.activeElement) && !document.querySelector('[data-testid=proximo]').disabled`), 15000, 'foco no passo ' + passo)
}

/**
 * The wizard from its first step to the sign-in form, Enter on every choice step (the
 * defaults kept). `empresa` is typed into the company list when the account has two.
 * Answers the steps walked.
 */
export async function instalarPeloAssistente(amb, { usuario, senha, empresa, nome }) {
  await ate(() => amb.existe('[data-testid=assistente-instalacao]'), 120000, 'assistente de instalação')
  await noPasso(amb, 'credenciais')
  await ate(async () => (await focado(amb)) === 'inst-usuario', 10000, 'foco no usuário')
  await digitar(amb, usuario)
  await amb.teclas('Enter')
  await ate(async () => (await focado(amb)) === 'inst-senha', 5000, 'Enter leva à senha')
  await digitar(amb, senha)
  await amb.teclas('Enter')
  const andados = ['credenciais']
  await ate(async () => ['empresa', 'nome'].includes(await passoDoAssistente(amb)), 30000, 'depois da conta (mensagem: ' + (await mensagemDoAssistente(amb)) + ')')
  if ((await passoDoAssistente(amb)) === 'empresa') {
    await noPasso(amb, 'empresa')
    andados.push('empresa')
    await digitar(amb, empresa)
    await amb.teclas('Enter')
    await ate(async () => (await amb.script(`return document.querySelector('[data-testid=assistente-instalacao] button[role=combobox]')?.innerText ?? ''`)).toUpperCase().includes(empresa.toUpperCase()), 10000, 'empresa escolhida')
    await ate(async () => (await focado(amb)) !== null && (await amb.script(`return document.querySelector('[data-testid=assistente-instalacao] button[role=combobox]')?.getAttribute('aria-expanded')`)) !== 'true', 5000, 'lista fechada')
    await amb.teclas('Enter')
  }
  await noPasso(amb, 'nome')
  // the company step counts whether it was shown or the account named the company
  const contagem = await amb.script(`return document.querySelector('[data-testid=passo-de]')?.innerText ?? null`)
  if (contagem !== 'Passo 3 de 9') throw new Error(`contagem no passo do nome: ${contagem}`)
  andados.push('nome')
  await digitar(amb, nome)
  await amb.teclas('Enter')
  for (const passo of ['operacao', 'comportamento', 'atacado', 'expedicao', 'documentos', 'resumo']) {
    await noPasso(amb, passo)
    andados.push(passo)
    await amb.teclas('Enter')
  }
  await ate(() => amb.existe('#login-email:not([disabled])'), 120000, 'primeira carga e o formulário de entrada')
  return andados
}

/** From the home, F1 to the sale screen and the register opened with `saldo` from the keyboard. */
export async function abrirCaixaPeloTeclado(amb, saldo) {
  await amb.teclas('F1')
  await ate(async () => (await amb.script('return location.pathname')) === '/checkout', 15000, 'F1 abre a venda')
  await ate(async () => (await focado(amb)) === 'botao-abrir-caixa', 20000, '"Abrir Caixa" com o foco')
  await amb.teclas('Enter')
  await ate(async () => (await focado(amb)) === 'saldo-abertura', 15000, 'valor de abertura com o foco')
  await digitar(amb, saldo)
  await amb.teclas('Enter')
  await ate(() => amb.existe('[data-testid=selo-livre]'), 20000, 'caixa livre')
}

/**
 * On the closing menu: cash with `entregue` typed over the amount due (none: the amount
 * due), then F6 saves.
 */
export async function pagarEmDinheiro(amb, entregue) {
  await ate(async () => (await focado(amb)) === 'dinheiro', 15000, 'menu do fechamento no dinheiro')
  await amb.teclas('Enter')
  await ate(async () => (await focado(amb)) === 'dinheiro-valor', 10000, 'valor em dinheiro')
  if (entregue) {
    await amb.script(`document.getElementById('dinheiro-valor').select(); return 1`)
    await digitar(amb, entregue)
  }
  await amb.teclas('Enter')
  await ate(async () => (await focado(amb)) === 'dinheiro', 10000, 'pagamento registrado')
  await amb.teclas('F6')
}

/** The offer of a second copy after a receipt, declined; none offered within a few seconds is fine. */
export async function recusarSegundaVia(amb, limiteMs = 4000) {
  const fim = Date.now() + limiteMs
  while (Date.now() < fim) {
    if (await amb.existe('[role=alertdialog]')) {
      await amb.teclas('n')
      await ate(async () => !(await amb.existe('[role=alertdialog]')), 10000, 'pergunta respondida')
      return
    }
    await esperar(200)
  }
}

/** The digits of each CODE128 barcode of an ESC/POS job (set B, as the receipts print them). */
export function codigosDeBarras(trabalho) {
  return [...trabalho.matchAll(/\{B(\d+)/g)].map((m) => m[1])
}
