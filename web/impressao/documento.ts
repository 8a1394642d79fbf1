// The printer-independent receipt: a title for the print log and an ordered list of
// blocks. Receipt models build these from their records; only the encoder (escpos.ts)
// knows about printer bytes.

import type { Alinhamento } from './dialetos'

export type { Alinhamento }

export type BlocoCupom =
  | { tipo: 'texto'; texto: string; alinhamento?: Alinhamento; destaque?: boolean }
  | { tipo: 'linha'; texto: string }
  | { tipo: 'par'; rotulo: string; valor: string; destaque: boolean | 'grande' }
  | { tipo: 'faixa'; texto: string }
  | { tipo: 'separador'; caractere?: string }
  | { tipo: 'espaco'; linhas?: number }
  | { tipo: 'item'; codigo: string; descricao: string; detalhe: string; total: string }
  | { tipo: 'gaveta' }
  | { tipo: 'codigoBarras'; dados: string }
  | { tipo: 'qrcode'; dados: string }

export interface DocumentoImpressao {
  /** The job's name in the print log; never printed. */
  titulo: string
  blocos: BlocoCupom[]
}

/** The store as a receipt header prints it. */
export interface DadosLoja {
  nome: string
  fantasia: string | null
  documento: string | null
  endereco: string | null
  telefone: string | null
}

/** The print stamp's data. */
export interface Carimbo {
  em: Date | string
  por?: string | null
  terminal?: string | null
}

/** The number formatters receipt models receive with the column count and the store. */
export interface FormatadoresCupom {
  moeda(valor: unknown): string
  moedaDestaque(valor: unknown): string
  quantidade(valor: unknown): string
  unitario(valor: unknown): string
}

export interface OpcoesTexto {
  alinhamento?: Alinhamento
  destaque?: boolean
}

export const bloco = {
  texto: (texto: string, opcoes: OpcoesTexto = {}): BlocoCupom => ({ tipo: 'texto', texto, ...opcoes }),
  linha: (texto: string): BlocoCupom => ({ tipo: 'linha', texto }),
  titulo: (texto: string): BlocoCupom => ({ tipo: 'texto', texto, alinhamento: 'centro', destaque: true }),
  par: (rotulo: string, valor: string, destaque: boolean | 'grande' = false): BlocoCupom => ({
    tipo: 'par',
    rotulo,
    valor,
    destaque,
  }),
  faixa: (texto: string): BlocoCupom => ({ tipo: 'faixa', texto }),
  separador: (caractere = '-'): BlocoCupom => ({ tipo: 'separador', caractere }),
  espaco: (linhas = 1): BlocoCupom => ({ tipo: 'espaco', linhas }),
  item: (codigo: string, descricao: string, detalhe: string, total: string): BlocoCupom => ({
    tipo: 'item',
    codigo,
    descricao,
    detalhe,
    total,
  }),
  gaveta: (): BlocoCupom => ({ tipo: 'gaveta' }),
  codigoBarras: (dados: string): BlocoCupom => ({ tipo: 'codigoBarras', dados }),
  qrcode: (dados: string): BlocoCupom => ({ tipo: 'qrcode', dados }),
}

/** The fixed row labels the receipt models share. */
export const rotulosCupom = {
  emissao: 'EMISSÃO',
  cliente: 'CLIENTE',
  vendedor: 'VENDEDOR',
  documento: 'CPF/CNPJ',
  fone: 'FONE',
  observacao: 'OBSERVAÇÃO',
} as const

/** Connective words dropped when a person's name is shortened (compared in upper case). */
export const conectivosNome: readonly string[] = ['DE', 'DA', 'DO', 'DAS', 'DOS', 'E']
