// Carrying a customer's consignment pieces into a sale: what the sale already holds of
// each piece, the checks of the chosen quantities, the pieces grouped by the seller of
// their consignment, and the job that puts them into one sale — raising a line that
// already holds the piece, else registering a new one at the consignment's price — and
// marks the sale as coming from a consignment.
import { t } from '../../shell/i18n'
import { vendaService } from '../ciclo'
import type { PecaCondicional } from '../condicional/tipos'
import { comparar, curto, lerValor, somar, subtrair } from '../contas'
import { itemService, mensagensDeItem, type PecaDeCondicional, type VendaDoItem } from '../itens/itemService'
import { consumidorFinal, type AbaVenda } from '../modeloVenda'
import { validarQuantidadeDaLinha } from '../regrasCarrinho'

/** The sales channel of a sale imported from a consignment. */
export const canalDaCondicional = 6
export const modalidadeCondicional = 3
export const modalidadeReserva = 4
const tipoReserva = 2

/** A piece chosen in the pending-pieces dialog, with the quantity the operator marked. */
export interface Marcada {
  item: PecaCondicional
  quantidade: number
}

export interface VendedorDaCondicional {
  id: number | null
  nome: string
}

export interface GrupoDeVendedor {
  vendedorId: number | null
  nome: string
  pecas: Marcada[]
  quantidade: number
}

const positivo = (v: unknown): number | null => {
  const n = Number(v)
  return Number.isFinite(n) && n > 0 ? n : null
}

/** Quantities of each consignment piece already on the sale's lines. */
export function quantidadesNaVenda(venda: Pick<VendaDoItem, 'itens'> | null | undefined): Record<number, number> {
  const r: Record<number, number> = {}
  for (const l of venda?.itens ?? []) {
    const id = positivo(l.condicional_item_id)
    if (id === null) continue
    r[id] = Number(somar(r[id] ?? 0, l.quantidade))
  }
  return r
}

export const temPecasDeCondicional = (venda: Pick<VendaDoItem, 'itens'>): boolean => venda.itens.some((l) => positivo(l.condicional_item_id) !== null)

/** The customer's open sale: the first tab with that customer; none for the anonymous one. */
export function abaDoCliente<A extends Pick<AbaVenda, 'cabecalho'>>(abas: readonly A[], clienteId: number): A | null {
  if (clienteId === consumidorFinal) return null
  return abas.find((a) => Number(a.cabecalho.cliente_id) === clienteId) ?? null
}

/**
 * The first marked piece whose quantity cannot go into the sale, as its message: a
 * quantity that is no number, negative or breaks the quantity rules, or one above what
 * the consignment still has pending once the open sale's own share is taken off.
 */
export function problemaDasMarcadas(marcadas: readonly Marcada[], reservadas: Readonly<Record<number, number>>): string | null {
  for (const m of marcadas) {
    const descricao = m.item.descricao ?? String(m.item.produto_id)
    const q = lerValor(m.quantidade)
    if (q === null || comparar(q, '0') < 0) return t('condicional.importar.quantidadeInvalida', { descricao })
    if (comparar(q, '0') === 0) continue
    if (validarQuantidadeDaLinha(q)) return t('condicional.importar.quantidadeInvalida', { descricao })
    const resto = subtrair(m.item.quantidade, reservadas[m.item.id] ?? 0)
    const pendente = comparar(resto, '0') < 0 ? '0' : curto(resto)
    if (comparar(q, pendente) > 0) return mensagensDeItem.pendenteNaCondicional(descricao, pendente)
  }
  return null
}

/** The pieces with a quantity, grouped by their consignment's seller in the order of their first pieces. */
export function agruparPorVendedor(marcadas: readonly Marcada[], vendedorDe: (condicionalId: number) => VendedorDaCondicional): GrupoDeVendedor[] {
  const grupos = new Map<number, GrupoDeVendedor>()
  for (const m of marcadas) {
    if (!(m.quantidade > 0)) continue
    const v = vendedorDe(m.item.condicional_id)
    const chave = v.id ?? 0
    let g = grupos.get(chave)
    if (!g) {
      g = { vendedorId: v.id, nome: v.nome, pecas: [], quantidade: 0 }
      grupos.set(chave, g)
    }
    g.pecas.push(m)
    g.quantidade = Number(somar(g.quantidade, m.quantidade))
  }
  return [...grupos.values()]
}

/** The groups whose seller is another than the sale's. */
export function gruposEmConflito(grupos: readonly GrupoDeVendedor[], vendedorDaVenda: number | null | undefined): GrupoDeVendedor[] {
  const daVenda = positivo(vendedorDaVenda)
  return grupos.filter((g) => g.vendedorId !== null && g.vendedorId > 0 && g.vendedorId !== daVenda)
}

/** A consignment's seller as the import names it. */
export function vendedorDoRegistro(registro: { vendedor_id?: unknown; n_vendedor?: unknown } | null | undefined): VendedorDaCondicional {
  const id = positivo(registro?.vendedor_id)
  const nome = typeof registro?.n_vendedor === 'string' ? registro.n_vendedor.trim() : ''
  return { id, nome: id === null ? t('condicional.importar.semVendedor') : nome || `#${id}` }
}

/** The consignment item as the sale's piece record. */
export function pecaDeCondicional(item: PecaCondicional, clienteId: number, vendedorId: number | null): PecaDeCondicional {
  const texto = (v: unknown) => (v === null || v === undefined ? null : String(v))
  return {
    condicional_id: Number(item.condicional_id),
    condicional_item_id: Number(item.id),
    cliente_id: clienteId,
    vendedor_id: vendedorId,
    tipo_operacao: positivo(item.tipo_operacao),
    produto_id: Number(item.produto_id),
    descricao: item.descricao ?? String(item.produto_id),
    gtin: texto(item.gtin),
    referencia: texto(item.referencia),
    quantidade: lerValor(item.quantidade) ?? '0',
    medida_descricao: texto(item.unidade_medida),
    grade_id: positivo(item.grade_id),
    grade_1: texto(item.grade_1),
    grade_2: texto(item.grade_2),
    valor_unitario: lerValor(item.valor_unitario) ?? '0',
    valor_final: lerValor(item.valor_final),
    desconto_unitario: texto(item.desconto_unitario),
  }
}

/** The header change that marks a sale as imported from a consignment or a reservation. */
export function mudancaDaImportacao(peca: Pick<PecaDeCondicional, 'tipo_operacao'>, clienteId: number, vendedorId: number | null): Record<string, unknown> {
  const vendedor = positivo(vendedorId)
  return {
    modalidade_id: peca.tipo_operacao === tipoReserva ? modalidadeReserva : modalidadeCondicional,
    canal_venda_id: canalDaCondicional,
    cliente_id: clienteId,
    ...(vendedor !== null ? { vendedor_id: vendedor } : {}),
    imp_condicional: true,
  }
}

export interface ResultadoDaImportacao<V> {
  venda: V
  /** The header change, when at least one piece went in. */
  cabecalho: Record<string, unknown> | null
  rotulo: string | null
  /** How many pieces went in before the end (or the failure). */
  colocadas: number
  erro: unknown
}

/**
 * Puts the pieces into the sale, starting from its latest state. Every line change
 * commits by itself, so a failure midway keeps what went in: the answer carries it with
 * the failure, and the header change is applied whenever something went in.
 */
export async function colocarNaVenda<V extends VendaDoItem>(
  venda: V,
  marcadas: readonly Marcada[],
  { clienteId, vendedorId }: { clienteId: number; vendedorId: number | null },
): Promise<ResultadoDaImportacao<V>> {
  let atual = venda
  let primeira: PecaDeCondicional | null = null
  let colocadas = 0
  let erro: unknown = null
  try {
    for (const m of marcadas) {
      if (!(m.quantidade > 0)) continue
      const peca = pecaDeCondicional(m.item, clienteId, vendedorId)
      const linha = atual.itens.find((l) => Number(l.condicional_item_id) === peca.condicional_item_id)
      atual = linha
        ? await itemService.alterarQuantidade(atual, linha.sequencia, somar(linha.quantidade, m.quantidade))
        : await itemService.registrarDaCondicional(atual, peca, String(m.quantidade))
      primeira ??= peca
      colocadas++
    }
  } catch (e) {
    erro = e
  }
  let cabecalho: Record<string, unknown> | null = null
  let rotulo: string | null = null
  if (primeira) {
    try {
      cabecalho = await vendaService.aplicarCondicional(venda.hibridoId, mudancaDaImportacao(primeira, clienteId, vendedorId ?? positivo(atual.cabecalho.vendedor_id)))
      rotulo = await vendaService.rotulo(venda.hibridoId)
    } catch (e) {
      erro ??= e
    }
  }
  return { venda: atual, cabecalho, rotulo, colocadas, erro }
}
