// The actions of the sale screens in the order the menu and the key search use them:
// which key runs each one, whether it works in this release, whether it needs an open
// sale, and which are hidden on a layout or on a terminal without a cash register.

export type Acao =
  | 'abrirCaixa'
  | 'abrirGaveta'
  | 'alterarCambio'
  | 'alterarCpf'
  | 'alterarPreco'
  | 'alterarVendedor'
  | 'ativarTroca'
  | 'buscarProdutos'
  | 'cancelamento'
  | 'condicional'
  | 'consultaPreco'
  | 'consultaPrecoDoItem'
  | 'consultaValePresente'
  | 'custoOperacao'
  | 'devolucao'
  | 'fecharCaixa'
  | 'fecharVenda'
  | 'historico'
  | 'historicoItem'
  | 'importarCondicional'
  | 'importarPreVenda'
  | 'novaVenda'
  | 'pendentes'
  | 'proximaAba'
  | 'recebimento'
  | 'removerItem'
  | 'sangria'
  | 'suprimento'
  | 'tefMenu'
  | 'tefOperacoes'
  | 'trocarCliente'
  | 'valePresente'

export interface DefinicaoDeAcao {
  acao: Acao
  atalho: string | null
  ativa: boolean
  precisaVenda: boolean
}

const def = (acao: Acao, atalho: string | null, ativa: boolean, precisaVenda: boolean): DefinicaoDeAcao => ({ acao, atalho, ativa, precisaVenda })

export const acoesDoCheckout: readonly DefinicaoDeAcao[] = [
  def('abrirCaixa', null, true, false),
  def('abrirGaveta', null, true, false),
  def('alterarCambio', null, true, false),
  def('alterarCpf', 'Ctrl+F1', true, true),
  def('alterarPreco', 'Ctrl+A', true, true),
  def('alterarVendedor', 'Ctrl+F2', true, true),
  def('ativarTroca', 'Ctrl+T', false, false),
  def('buscarProdutos', 'F3', true, true),
  def('cancelamento', 'F7', true, true),
  def('condicional', 'F9', true, false),
  def('consultaPreco', 'F4', true, false),
  def('consultaPrecoDoItem', 'F10', true, true),
  def('consultaValePresente', null, true, false),
  def('custoOperacao', 'F11', true, true),
  def('devolucao', 'Ctrl+D', true, false),
  def('fecharCaixa', 'F12', true, false),
  def('fecharVenda', 'F6', true, true),
  def('historico', 'F8', true, false),
  def('historicoItem', 'Ctrl+F8', true, true),
  def('importarCondicional', 'Ctrl+I', true, false),
  def('importarPreVenda', 'F10', false, false),
  def('novaVenda', 'F5', true, true),
  def('pendentes', 'Ctrl+P', true, false),
  def('proximaAba', 'Ctrl+Tab', true, true),
  def('recebimento', 'Ctrl+R', true, false),
  def('removerItem', 'F2', true, true),
  def('sangria', 'Ctrl+S', true, false),
  def('suprimento', 'Ctrl+U', true, false),
  def('tefMenu', null, false, false),
  def('tefOperacoes', null, false, false),
  def('trocarCliente', 'F1', true, true),
  def('valePresente', 'Ctrl+Alt+V', false, false),
]

export type Layout = 'pdv' | 'balcao'

const ocultasNoBalcao: readonly Acao[] = ['removerItem', 'alterarPreco', 'importarPreVenda', 'valePresente', 'ativarTroca']
const ocultasNoPdv: readonly Acao[] = ['consultaPrecoDoItem']
const ocultasSemCaixa: readonly Acao[] = [
  'abrirCaixa',
  'abrirGaveta',
  'fecharCaixa',
  'recebimento',
  'pendentes',
  'sangria',
  'suprimento',
  'tefMenu',
  'tefOperacoes',
  'alterarCpf',
  'alterarCambio',
]

export function acoesOcultas({ layout, operaCaixa }: { layout: Layout; operaCaixa: boolean }): ReadonlySet<Acao> {
  const s = new Set<Acao>(layout === 'balcao' ? ocultasNoBalcao : ocultasNoPdv)
  if (!operaCaixa) for (const a of ocultasSemCaixa) s.add(a)
  return s
}

export interface EventoDeAtalho {
  key: string
  ctrlKey?: boolean
  metaKey?: boolean
  altKey?: boolean
  shiftKey?: boolean
}

/** Whether the key press is exactly the shortcut: a modifier the shortcut does not name must be up. */
export function combinaAtalho(atalho: string, evento: EventoDeAtalho): boolean {
  const partes = atalho.split('+').map((p) => p.trim().toLowerCase())
  const tecla = partes.pop() ?? ''
  if (tecla === '' || tecla !== (evento.key ?? '').toLowerCase()) return false
  const mods = new Set(partes)
  const ctrl = !!(evento.ctrlKey || evento.metaKey)
  return mods.has('ctrl') === ctrl && mods.has('alt') === !!evento.altKey && mods.has('shift') === !!evento.shiftKey
}

export function acaoDoAtalho(evento: EventoDeAtalho, ocultas: ReadonlySet<Acao>): DefinicaoDeAcao | null {
  return acoesDoCheckout.find((a) => a.ativa && a.atalho !== null && !ocultas.has(a.acao) && combinaAtalho(a.atalho, evento)) ?? null
}

/** What the screen without a sale lists: keyed actions that work without one. */
export function atalhosDaTelaVazia({ layout, operaCaixa }: { layout: Layout; operaCaixa: boolean }): DefinicaoDeAcao[] {
  const ocultas = acoesOcultas({ layout, operaCaixa })
  return acoesDoCheckout.filter(
    (a) =>
      a.ativa &&
      a.atalho !== null &&
      !a.precisaVenda &&
      !ocultas.has(a.acao) &&
      !(layout === 'balcao' && (a.acao === 'condicional' || a.acao === 'importarCondicional')),
  )
}
