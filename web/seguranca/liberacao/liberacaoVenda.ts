// Supervisor authorisation of the sale's exceptions: what the operator's own level
// releases, what a supervisor's password or card releases, the acknowledgement of the
// two kinds that always need one, the record kept in the sale, and the stock requests
// of adding a quantity to a sale.
import { obterBanco, type ExecutorSql } from '../../dados/sql'
import { chaveSaldo, consultaProdutoService } from '../../cadastros/produtos'
import { arredondarDecimal, dividirDecimais, multiplicarDecimais, somarDecimais, subtrairDecimais } from '../../shell/decimais'
import { formatarDecimalFlexivel } from '../../shell/numeros'
import { checkoutHelper } from '../../venda/checkoutHelper'
import { comparar, lerValor } from '../../venda/contas'
import { localAuth, type UsuarioAutenticado } from '../localAuth'
import { sessao } from '../sessao'
import { acoesLiberaveis, liberacaoHelper, type PermissoesNivel } from './liberacaoHelper'

export type PedidoLiberacao =
  | { tipo: 'desconto'; tabelaId: number; percentual: string; referente: string }
  | { tipo: 'vendaSemSaldo'; produto: string; saldo: string; quantidade: string }
  | { tipo: 'limiteCredito'; valor: string; disponivel: string }
  | { tipo: 'inadimplencia'; motivo?: string | null }
  | { tipo: 'removerItem'; item: string }
  | { tipo: 'inutilizarVenda' }
  | {
      tipo: 'crediarioBloqueado'
      cliente: string
      situacao: string
      limite: string
      utilizado?: string | null
      disponivel: string
      vencido?: string | null
      titulosVencidos: number
      diasVencido: number
    }

export type TipoLiberacao = PedidoLiberacao['tipo']
export type MeioLiberacao = 'automatica' | 'senha' | 'cartao' | 'ciencia'

export interface RegistroLiberacao {
  tipo: TipoLiberacao
  flag: string
  requerenteId: number
  autorizadorId: number
  autorizador: string
  meio: MeioLiberacao
  em: string
  detalhe: string
}

export type Credenciais = { modo: 'senha'; login: string; senha: string } | { modo: 'cartao'; cartao: string }

export const flagsLiberacao: Record<TipoLiberacao, string> = {
  desconto: 'desconto',
  vendaSemSaldo: 'produto_sem_saldo',
  limiteCredito: 'limite_credito',
  inadimplencia: 'inadimplencia',
  removerItem: 'item_removido',
  inutilizarVenda: 'venda_inutilizada',
  crediarioBloqueado: 'crediario_bloqueado',
}

/** Kinds that need an acknowledgement even when the operator's level allows them. */
export const tiposComCiencia: readonly TipoLiberacao[] = ['vendaSemSaldo', 'crediarioBloqueado']

export const textosLiberacao = {
  semOperador: 'Sem operador logado.',
  semPermissao: 'não tem permissão para liberar isto.',
  nadaALiberar: 'Nada a liberar.',
  naoRegistrada: 'A liberação foi dada, mas não ficou registrada na venda — avise o suporte.',
  naoLiberado: 'A liberação não foi dada — a venda não pode ser concluída assim.',
  vendaNaoEncontrada: 'Venda não encontrada para registrar a liberação.',
} as const

const vazio = (v: unknown) => v === null || v === undefined || String(v) === ''

export function detalheLiberacao(p: PedidoLiberacao): string {
  switch (p.tipo) {
    case 'desconto':
      return 'Desconto de ' + String(p.percentual).replace('.', ',') + '% — ' + p.referente
    case 'vendaSemSaldo':
      return 'Venda sem saldo — ' + p.produto + ' (saldo ' + p.saldo + ', venda ' + p.quantidade + ')'
    case 'limiteCredito':
      return 'Crediário acima do limite — ' + p.valor + ' (disponível ' + p.disponivel + ')'
    case 'inadimplencia':
      return 'Crediário com cliente inadimplente' + (vazio(p.motivo) ? '' : ' — ' + p.motivo)
    case 'removerItem':
      return 'Remoção de item — ' + p.item
    case 'inutilizarVenda':
      return 'Inutilização da venda'
    case 'crediarioBloqueado': {
      let t = 'Crediário com o cliente bloqueado — ' + p.cliente + ' (' + p.situacao + '; limite ' + p.limite + ', disponível ' + p.disponivel
      if (!vazio(p.vencido)) t += ', vencido ' + p.vencido + ' em ' + p.titulosVencidos + ' título(s), há ' + p.diasVencido + ' dias'
      return t + ')'
    }
  }
}

/** Whether the level releases the request by itself. */
export function podeLiberar(perm: PermissoesNivel, pedido: PedidoLiberacao): boolean {
  if (perm.raiz) return true
  switch (pedido.tipo) {
    case 'desconto': {
      const entrada = perm.limiteDesconto.find((l) => l.tabela_id === Number(pedido.tabelaId))
      if (!entrada) return true
      const percentual = lerValor(pedido.percentual)
      return percentual !== null && comparar(percentual, lerValor(entrada.autonomia) ?? '0') <= 0
    }
    case 'vendaSemSaldo':
      return perm.vendaSemSaldo
    case 'limiteCredito':
      return perm.limiteExcedido
    case 'inadimplencia':
    case 'crediarioBloqueado':
      return perm.vendaInadimplente
    case 'removerItem':
    case 'inutilizarVenda':
      return perm.acoes.includes(acoesLiberaveis[pedido.tipo])
  }
}

function registro(pedido: PedidoLiberacao, requerenteId: number, autorizadorId: number, autorizador: string, meio: MeioLiberacao): RegistroLiberacao {
  return {
    tipo: pedido.tipo,
    flag: flagsLiberacao[pedido.tipo],
    requerenteId,
    autorizadorId,
    autorizador,
    meio,
    em: new Date().toISOString(),
    detalhe: detalheLiberacao(pedido),
  }
}

/** The selling of a quantity of a product, as the stock requests need it. */
export interface VendaDoSaldo {
  cabecalho: { armazenamento_id?: number | null; empresa_id?: number | null; tabela_preco_id?: number | null }
  itens: readonly { produto_id: number; grade_id?: number | null; quantidade: string; sequencia: number }[]
}

export interface ProdutoDoSaldo {
  produto_id: number
  grade_id?: number | null
  descricao: string
  tipo_produto?: string | null
  /** The stock the product's lookup read in a storage; the request reads it apart otherwise. */
  saldoNoArmazem?: { armazemId: number; saldo: string | null }
  /** Whether the shop sold without stock, as the product's lookup read it. */
  vendaSemEstoqueDaBusca?: boolean
}

const formatarQuantidade = (v: string) => formatarDecimalFlexivel(v, 0, 3)

async function pedidoDeSaldo(
  venda: VendaDoSaldo,
  produto: ProdutoDoSaldo,
  quantidade: string | number,
  sequencia: number | null = null,
): Promise<PedidoLiberacao | null> {
  if (await vendeSemEstoque(produto)) return null
  return pedidoSemSaldo(venda, produto, quantidade, sequencia)
}

async function vendeSemEstoque(produto: ProdutoDoSaldo): Promise<boolean> {
  return produto.vendaSemEstoqueDaBusca ?? (await liberacaoHelper.parametros()).vendaSemEstoque
}

/** The stock request of the quantity, the shop's rule already known to ask for stock. */
async function pedidoSemSaldo(
  venda: VendaDoSaldo,
  produto: ProdutoDoSaldo,
  quantidade: string | number,
  sequencia: number | null,
): Promise<PedidoLiberacao | null> {
  const armazem = venda.cabecalho.armazenamento_id ?? null
  const grade = produto.grade_id ?? null
  const lido = produto.saldoNoArmazem
  // a stock read with the lookup in another storage is not this sale's
  const saldo =
    lido !== undefined && armazem !== null && lido.armazemId === Number(armazem)
      ? (lido.saldo ?? undefined)
      : (await consultaProdutoService.saldosLocais([{ armazemId: armazem, produtoIds: [produto.produto_id] }])).get(
          chaveSaldo(armazem, produto.produto_id, grade),
        )
  if (saldo === undefined) return null
  const outras = venda.itens
    .filter((l) => l.produto_id === produto.produto_id && (l.grade_id ?? null) === grade && (sequencia === null || l.sequencia !== sequencia))
    .map((l) => l.quantidade)
  const necessario = somarDecimais([...outras, lerValor(quantidade) ?? '0'])
  if (comparar(saldo, '0') > 0 && comparar(saldo, necessario) >= 0) return null
  return {
    tipo: 'vendaSemSaldo',
    produto: produto.produto_id + ' ' + produto.descricao,
    saldo: formatarQuantidade(saldo),
    quantidade: formatarQuantidade(necessario),
  }
}

function numeroDeKits(quantidade: string | number): string {
  const q = lerValor(quantidade)
  if (q === null || !/^\d+(\.0*)?$/.test(q) || comparar(q, '1') < 0) return '1'
  return q.split('.')[0]
}

export const liberacaoVenda = {
  async avaliar(pedido: PedidoLiberacao): Promise<RegistroLiberacao | null> {
    const s = sessao.obter()
    if (!s) return null
    const [perm, parametros] = await Promise.all([liberacaoHelper.permissoes(s.nivelId), liberacaoHelper.parametros()])
    if (parametros.exigirSenha || !podeLiberar(perm, pedido)) return null
    return registro(pedido, s.usuarioId, s.usuarioId, s.nome, 'automatica')
  },

  pedeCiencia(pedido: PedidoLiberacao): boolean {
    return tiposComCiencia.includes(pedido.tipo)
  },

  comCiencia(r: RegistroLiberacao): RegistroLiberacao {
    return { ...r, meio: 'ciencia', detalhe: r.detalhe + ' — liberado por ' + r.autorizador + ', ciente do bloqueio' }
  },

  /** The supervisor's release, or a failure with the text the dialog shows. */
  async autorizar(pedido: PedidoLiberacao, credenciais: Credenciais): Promise<RegistroLiberacao> {
    const s = sessao.obter()
    if (!s) throw new Error(textosLiberacao.semOperador)
    const supervisor: UsuarioAutenticado =
      credenciais.modo === 'cartao'
        ? await localAuth.autenticarPorCartao(credenciais.cartao)
        : await localAuth.autenticar(credenciais.login, credenciais.senha)
    if (!podeLiberar(await liberacaoHelper.permissoes(supervisor.nivelId), pedido))
      throw new Error(supervisor.nome + ' ' + textosLiberacao.semPermissao)
    return registro(pedido, s.usuarioId, supervisor.usuarioId, supervisor.nome, credenciais.modo)
  },

  /**
   * Appends the record to the sale's `dados.liberacoes`, inside the caller's transaction
   * when one is given. Automatic releases are not stored. Unreadable `dados` become an object.
   */
  async registrarNaVenda(hibridoId: number, r: RegistroLiberacao, transacao?: ExecutorSql): Promise<void> {
    if (r.meio === 'automatica') return
    const executor = transacao ?? (await obterBanco())
    const feito = await executor.execute(
      `UPDATE vendas SET dados = json_set(
          CASE WHEN json_valid(dados) AND json_type(dados) = 'object' THEN dados ELSE '{}' END,
          '$.liberacoes',
          json_insert(
            CASE WHEN json_valid(dados) AND json_type(dados, '$.liberacoes') = 'array' THEN json_extract(dados, '$.liberacoes') ELSE '[]' END,
            '$[#]', json($1)))
        WHERE hibrido_id = $2`,
      [JSON.stringify(r), hibridoId],
    )
    if (feito.rowsAffected === 0) throw new Error(textosLiberacao.vendaNaoEncontrada)
  },

  pedidoDeSaldo,

  /** The stock requests of adding `quantidade` of a product (a kit asks for each component). */
  async pedidosDeSaldo(venda: VendaDoSaldo, produto: ProdutoDoSaldo, quantidade: string | number): Promise<PedidoLiberacao[]> {
    if (await vendeSemEstoque(produto)) return []
    if (String(produto.tipo_produto ?? '').trim().toUpperCase() !== 'K') {
      const p = await pedidoSemSaldo(venda, produto, quantidade, null)
      return p ? [p] : []
    }
    const empresa = Number(venda.cabecalho.empresa_id ?? 0)
    const tabela = Number(venda.cabecalho.tabela_preco_id ?? 0)
    const kits = numeroDeKits(quantidade)
    const pedidos: PedidoLiberacao[] = []
    for (const c of await checkoutHelper.componentesDoKit(produto.produto_id, empresa, tabela)) {
      const [componente] = await checkoutHelper.porId(c.produto_id, { empresaId: empresa, tabelaId: tabela, tabelaAtacarejo: null })
      if (!componente) continue
      const p = await pedidoSemSaldo(venda, componente, multiplicarDecimais(c.quantidade, kits), null)
      if (p) pedidos.push(p)
    }
    return pedidos
  },
}

/** The discount percentage of a new price against the base price, to 2 places ("0" when none). */
export function percentualDesconto(valorBase: string | number, valorNovo: string | number): string {
  const base = lerValor(valorBase) ?? '0'
  const novo = lerValor(valorNovo) ?? '0'
  if (comparar(base, '0') <= 0 || comparar(novo, base) >= 0) return '0'
  const razao = dividirDecimais(subtrairDecimais(base, novo), base, 10) ?? '0'
  return arredondarDecimal(multiplicarDecimais(razao, '100'), 2)
}
