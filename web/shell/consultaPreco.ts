// The pure part of the price check: choosing the table to show, summarising the
// back office's product info, and turning its HTML notes into plain lines.
import { textoOuNulo } from './textos'

export interface TabelaDePreco {
  id: number | string | null
  descricao?: string | null
  valor?: number | string | null
  acima_de?: number | string | null
  valor_acima?: number | string | null
}

/** The row of the given table, else the first row; null when there is none. */
export function tabelaPreferida<T extends { id?: unknown }>(linhas: readonly T[] | null | undefined, tabelaId: unknown): T | null {
  if (!linhas || linhas.length === 0) return null
  // Ids arrive as numbers from the database and sometimes as texts from the back office.
  const procurado = tabelaId === null || tabelaId === undefined ? null : String(tabelaId)
  return linhas.find((l) => procurado !== null && l.id !== null && l.id !== undefined && String(l.id) === procurado) ?? linhas[0]
}

/** A quantity price: a threshold above 0 and a price from it on above 0. */
export function temPrecoPorQuantidade(linha: Pick<TabelaDePreco, 'acima_de' | 'valor_acima'> | null | undefined): boolean {
  if (!linha) return false
  const acima = Number(linha.acima_de)
  const valor = linha.valor_acima
  if (valor === null || valor === undefined || valor === '') return false
  return acima > 0 && Number(valor) > 0
}

export function removerPorId<T extends { id?: unknown }>(lista: readonly T[], id: unknown): T[] {
  return lista.filter((item) => item.id !== id)
}

/** A short code starting with "0": the price check hints that the zero may be a typo. */
export function ehCodigoComZero(codigo: string | null | undefined): boolean {
  return !!codigo && codigo.length <= 7 && codigo.startsWith('0')
}

const entidades: Record<string, string> = {
  '&nbsp;': ' ',
  '&amp;': '&',
  '&lt;': '<',
  '&gt;': '>',
  '&quot;': '"',
  '&#39;': "'",
}

/** HTML notes as plain text lines ("• " for list items); null when nothing is left. */
export function textoDeHtml(html: string | null | undefined): string | null {
  if (!html) return null
  const texto = html
    .replace(/<br\s*\/?>/gi, '\n')
    .replace(/<\/(?:p|div|li|h[1-6]|tr)\s*>/gi, '\n')
    .replace(/<li(?:\s[^>]*)?>/gi, '• ')
    .replace(/<[^>]*>/g, '')
    // One pass, so "&amp;lt;" becomes "&lt;" and not "<".
    .replace(/&(?:nbsp|amp|lt|gt|quot|#39);/g, (e) => entidades[e])
    .split('\n')
    .map((linha) => linha.trim())
    .join('\n')
    .replace(/\n{3,}/g, '\n\n')
    .trim()
  return texto === '' ? null : texto
}


export interface ImagemDoProduto {
  id?: unknown
  url?: string
  sequencia?: number | null
}

/** The back office's product info as the price check reads it (fields it does not use pass unread). */
export interface InfoDoProduto {
  id?: unknown
  descricao?: string | null
  referencia?: string | null
  n_marca?: string | null
  n_unidade?: string | null
  n_colecao?: string | null
  tabelas?: TabelaDePreco[] | null
  obs?: string | null
  data_cadastro?: string | null
  empresa_id?: unknown
  saldo_disponivel?: number | string | null
  condicional?: number | null
  imagens?: ImagemDoProduto[] | null
  grades?: unknown[] | null
}

export interface ResumoDoProduto {
  id: unknown
  descricao: string
  referencia: string | null
  marca: string | null
  unidade: string | null
  colecao: string | null
  preco: number | string | null
  tabela: string | null
  tabelaId: TabelaDePreco['id']
  tabelas: TabelaDePreco[]
  observacao: string | null
  dataCadastro: string | null
  empresaId: unknown
  saldo: number | string | null
  condicional: number
  imagens: ImagemDoProduto[]
  grades: unknown[]
}

export function resumoDoProduto(produto: InfoDoProduto, tabelaId: unknown): ResumoDoProduto {
  const tabelas = produto.tabelas ?? []
  const tabela = tabelaPreferida(tabelas, tabelaId)
  return {
    id: produto.id ?? null,
    descricao: (produto.descricao ?? '').trim(),
    referencia: textoOuNulo(produto.referencia),
    marca: textoOuNulo(produto.n_marca),
    unidade: textoOuNulo(produto.n_unidade),
    colecao: textoOuNulo(produto.n_colecao),
    preco: tabela?.valor ?? null,
    tabela: textoOuNulo(tabela?.descricao),
    tabelaId: tabela?.id ?? null,
    tabelas,
    observacao: textoDeHtml(produto.obs),
    dataCadastro: produto.data_cadastro ?? null,
    empresaId: produto.empresa_id ?? null,
    saldo: produto.saldo_disponivel ?? null,
    condicional: produto.condicional ?? 0,
    imagens: [...(produto.imagens ?? [])].sort((a, b) => (a.sequencia ?? 0) - (b.sequencia ?? 0)),
    grades: produto.grades ?? [],
  }
}
