// What the customer history knows about its seven tabs, without a screen: their labels,
// periods, grid names and empty texts, the request body each sends, the totals row, the
// quote situation, the consignment shares and which fiscal document a sale can print.
import { diaIso } from '../../../shell/datas'
import { arredondarDecimal, somarDecimais } from '../../../shell/decimais'
import { formatarDecimalFlexivel } from '../../../shell/numeros'
import type { IntervaloDatas, PresetPeriodo } from '../../../shell/ui/intervaloDoPreset'
import type { FormatoImpressao } from '../../../impressao/servico'
import { t } from '../../../shell/i18n'
import { comparar, dividir, maiorQueZero, multiplicar, somar, valorOuZero } from '../../../venda/contas'

export type ChaveAba = 'vendas' | 'orcamento' | 'condicional' | 'aberto' | 'liquidadas' | 'devolucao' | 'vale_credito'

// The labels are translation keys, read where they are shown so a language switch
// reaches them.
export interface AbaHistorico {
  chave: ChaveAba
  rotulo: string
  rotuloData: string
  presetPadrao: PresetPeriodo
  gridName: string
  vazio: string
  temPdf: boolean
}

export const abasHistorico: readonly AbaHistorico[] = [
  { chave: 'vendas', rotulo: 'historico.abas.vendas', rotuloData: 'historico.datas.emissao', presetPadrao: 'ultimos_3_meses', gridName: 'histPessoaVendas', vazio: 'historico.vazio.vendas', temPdf: true },
  { chave: 'orcamento', rotulo: 'historico.abas.orcamento', rotuloData: 'historico.datas.emissao', presetPadrao: 'ultimos_3_meses', gridName: 'histPessoaOrcamento', vazio: 'historico.vazio.orcamento', temPdf: false },
  { chave: 'condicional', rotulo: 'historico.abas.condicional', rotuloData: 'historico.datas.emissao', presetPadrao: 'ultimos_3_meses', gridName: 'histPessoaCondicionalV2', vazio: 'historico.vazio.condicional', temPdf: true },
  { chave: 'aberto', rotulo: 'historico.abas.aberto', rotuloData: 'historico.datas.vencimento', presetPadrao: 'none', gridName: 'histPessoaAberto', vazio: 'historico.vazio.aberto', temPdf: true },
  { chave: 'liquidadas', rotulo: 'historico.abas.liquidadas', rotuloData: 'historico.datas.pagamento', presetPadrao: 'ultimos_3_meses', gridName: 'histPessoaLiquidadasV2', vazio: 'historico.vazio.liquidadas', temPdf: true },
  { chave: 'devolucao', rotulo: 'historico.abas.devolucao', rotuloData: 'historico.datas.emissao', presetPadrao: 'ultimos_3_meses', gridName: 'histPessoaDevolucao', vazio: 'historico.vazio.devolucao', temPdf: true },
  { chave: 'vale_credito', rotulo: 'historico.abas.vale_credito', rotuloData: 'historico.datas.emissao', presetPadrao: 'ultimos_3_meses', gridName: 'histPessoaVale', vazio: 'historico.vazio.vale_credito', temPdf: true },
]

export const abaDe = (chave: ChaveAba): AbaHistorico => abasHistorico.find((a) => a.chave === chave)!

/** The default consumer: only its sales and returns mean anything. */
export const consumidorFinal = 1

export function abasPermitidas(pessoaId: number): AbaHistorico[] {
  return pessoaId === consumidorFinal ? abasHistorico.filter((a) => a.chave === 'vendas' || a.chave === 'devolucao') : [...abasHistorico]
}

export type SituacaoFiltro = 'todos' | 'ganho' | 'aberto' | 'expirado' | 'perdido'

/** The quote situations the filter offers; `rotulo` is a translation key. */
export const situacoesOrcamento: readonly { valor: SituacaoFiltro; rotulo: string }[] = (['todos', 'ganho', 'aberto', 'expirado', 'perdido'] as const).map((valor) => ({
  valor,
  rotulo: `historico.filtroSituacao.${valor}`,
}))

// Consignments and reservations, the two kinds a consignment is created with.
export const tiposDeCondicional = [1, 2] as const

export interface FiltrosDaAba {
  periodo: IntervaloDatas
  produto?: string
  situacao?: SituacaoFiltro
  empresas: number[]
}

const comDatas = (inicio: string, fim: string, p: IntervaloDatas): Record<string, string> => {
  const saida: Record<string, string> = {}
  if (p.dataInicio) saida[inicio] = diaIso(p.dataInicio)
  if (p.dataFinal) saida[fim] = diaIso(p.dataFinal)
  return saida
}

/** The body a tab's list request sends. */
export function filtrosDaAba(aba: ChaveAba, f: FiltrosDaAba): Record<string, unknown> {
  const { periodo, empresas } = f
  switch (aba) {
    case 'vendas':
    case 'orcamento': {
      const produto = (f.produto ?? '').trim()
      return {
        tipo: aba === 'vendas' ? 'venda' : 'orcamento',
        status: ['salva'],
        empresas,
        ...comDatas('emissao_inicial', 'emissao_final', periodo),
        ...(produto ? { produto } : {}),
        ...(aba === 'orcamento' && f.situacao && f.situacao !== 'todos' ? { situacao_orcamento: [f.situacao] } : {}),
      }
    }
    case 'condicional':
      return { empresas, tipo_operacao: [...tiposDeCondicional], status: ['pendente', 'faturado', 'devolvido', 'cancelado'], ...comDatas('emissao_inicial', 'emissao_final', periodo) }
    case 'aberto':
      return { status: 'A', tipo_conta: 'C', empresas, ...comDatas('vencimento_inicial', 'vencimento_final', periodo) }
    case 'liquidadas':
      return { tipo_conta: 'C', empresas, ...comDatas('data_quitacao_inicio', 'data_quitacao_fim', periodo) }
    case 'devolucao':
      return { ativo: true, empresa_devolucao: empresas, empresa_venda: empresas, ...comDatas('emissao_inicial', 'emissao_final', periodo) }
    case 'vale_credito':
      return { empresas, status: ['P', 'U', 'B', 'C'], ...comDatas('emissao_inicial', 'emissao_final', periodo) }
  }
}

/** Sales and quotes are listed only from a start day on. */
export const precisaDataInicial = (aba: ChaveAba): boolean => aba === 'vendas' || aba === 'orcamento'

/** What a tab's list depends on; a different key means the tab must be read again. */
export function chaveDeCarga(aba: ChaveAba, f: Omit<FiltrosDaAba, 'empresas'>): string {
  const dia = (d: Date | null) => (d ? diaIso(d) : '')
  const partes = [aba, dia(f.periodo.dataInicio), dia(f.periodo.dataFinal)]
  if (aba === 'vendas' || aba === 'orcamento') partes.push((f.produto ?? '').trim())
  if (aba === 'orcamento') partes.push(f.situacao ?? 'todos')
  return partes.join('|')
}

// ——— the totals row

export const marcaRodape = '__rodape__'

const somasDoRodape: Record<ChaveAba, { somas: string[]; rotulo: string }> = {
  vendas: { somas: ['total_produtos', 'total_nota'], rotulo: 'n_unidade' },
  orcamento: { somas: ['total_nota'], rotulo: 'n_unidade' },
  condicional: { somas: ['total_pendente', 'total_devolvido', 'total_vendido'], rotulo: 'nomeresumido' },
  aberto: { somas: ['valor'], rotulo: 'n_unidade' },
  liquidadas: { somas: ['valor_original', 'valor_juros', 'valor_multa', 'valor_desconto', 'valor_pagar', 'valor_pago', 'valor_pendente'], rotulo: 'operacao' },
  devolucao: { somas: ['total_devolucao'], rotulo: 'n_empresa_venda' },
  vale_credito: { somas: ['valor'], rotulo: 'n_unidade' },
}

export type Linha = Record<string, unknown>

// One pass over the rows, never the rows as a call's arguments: a long history has more of
// them than the stack holds.
const somaDe = (linhas: readonly Linha[], campo: string): string => somarDecimais(linhas.map((l) => valorOuZero(l[campo])))

export const ehRodape = (linha: Linha | null | undefined): boolean => !!linha && linha[marcaRodape] === true

/** The row pinned under a tab's grid: its sums and the count; none for an empty tab. */
export function linhaDeRodape(aba: ChaveAba, linhas: readonly Linha[]): Linha | null {
  if (linhas.length === 0) return null
  const { somas, rotulo } = somasDoRodape[aba]
  const saida: Linha = { [marcaRodape]: true }
  for (const campo of somas) saida[campo] = somaDe(linhas, campo)
  saida[rotulo] = t('historico.registros', { count: linhas.length })
  return saida
}

// ——— quotes

export type SituacaoOrcamento = 'ganho' | 'cancelado' | 'vencido' | 'aberto'

export function situacaoOrcamento(linha: Linha, hoje: string): SituacaoOrcamento {
  if (linha.orcamento_ganho === true) return 'ganho'
  const status = String(linha.status ?? '').toLowerCase()
  if (status === 'cancelada' || status === 'inutilizada') return 'cancelado'
  const validade = String(linha.orcamento_validade ?? '').slice(0, 10)
  if (validade && validade < hoje) return 'vencido'
  return 'aberto'
}

export const capitalizado = (texto: string): string => (texto ? texto.charAt(0).toUpperCase() + texto.slice(1) : texto)

/** The quote's label as documents show it: the series, "/" and the number. */
export function rotuloDocumento(linha: Linha): string {
  const serie = String(linha.serie ?? '').trim()
  const doc = String(linha.documento ?? '').trim()
  if (!doc) return ''
  return serie ? `${serie}/${doc}` : doc
}

// ——— sales: the fiscal document

const autorizada = /Status:\s*autorizada/i
const idFiscal = /ID:\s*(\d+)/

/** The id of the sale's authorised fiscal document, or null when it has none to print. */
export function idFiscalDaVenda(linha: Linha | null | undefined): number | null {
  if (!linha || linha.docfiscal === null || linha.docfiscal === undefined || linha.docfiscal === '' || linha.docfiscal === false) return null
  const msg = String(linha.message ?? '')
  if (!autorizada.test(msg)) return null
  const m = idFiscal.exec(msg)
  return m ? Number(m[1]) : null
}

// ——— consignments

/** A share written with at most one decimal: 66.666 → "66,7", 100 → "100". */
export const percentual = (v: unknown): string => formatarDecimalFlexivel(arredondarDecimal(valorOuZero(v), 1), 0, 1)

/** The "%" column: nothing while the consignment is still pending. */
export function aproveitamentoDaLinha(linha: Linha): string {
  if (String(linha.status ?? '').toLowerCase() === 'pendente') return '—'
  return `${percentual(linha.aproveitamento)}%`
}

export interface ResumoCondicional {
  quantidade: number
  enviado: string
  partes: { rotulo: 'Pendente' | 'Devolvido' | 'Aproveitamento'; valor: string; percentual: string; largura: number }[]
}

export function resumoCondicional(linhas: readonly Linha[]): ResumoCondicional {
  const pendente = somaDe(linhas, 'total_pendente')
  const devolvido = somaDe(linhas, 'total_devolvido')
  const vendido = somaDe(linhas, 'total_vendido')
  const enviado = somar(pendente, devolvido, vendido)
  const parte = (rotulo: ResumoCondicional['partes'][number]['rotulo'], valor: string) => {
    const p = maiorQueZero(enviado) ? dividir(multiplicar(valor, 100), enviado, 4) : '0'
    return { rotulo, valor, percentual: percentual(p), largura: Math.min(100, Number(arredondarDecimal(p, 2))) }
  }
  return { quantidade: linhas.length, enviado, partes: [parte('Pendente', pendente), parte('Devolvido', devolvido), parte('Aproveitamento', vendido)] }
}

// ——— vouchers

/** A voucher's situations by their code; `rotulo` is a translation key. */
export const situacoesVale: Record<string, { rotulo: string; tom: 'warning' | 'success' | 'destructive' | 'muted' }> = {
  P: { rotulo: 'historico.situacaoVale.P', tom: 'warning' },
  U: { rotulo: 'historico.situacaoVale.U', tom: 'success' },
  B: { rotulo: 'historico.situacaoVale.B', tom: 'destructive' },
  C: { rotulo: 'historico.situacaoVale.C', tom: 'muted' },
}

// ——— printing

export const formatosDaAba: Record<ChaveAba, readonly FormatoImpressao[]> = {
  vendas: ['a4', 'termica'],
  orcamento: ['a4', 'termica'],
  condicional: ['a4', 'cupom', 'termica'],
  aberto: ['a4'],
  liquidadas: ['a4', 'termica'],
  devolucao: ['a4', 'cupom', 'termica'],
  vale_credito: ['a4', 'cupom', 'termica'],
}

/** A row's positive amount, or "—" for zero or nothing (pending amounts). */
export const zeroComoTraco = (v: unknown, formatar: (v: string) => string): string => (comparar(v, '0') === 0 ? '—' : formatar(valorOuZero(v)))
