// The receipt of a cash movement: who took or brought the money, how much and why,
// with a signature line for each side.
import { bloco, type BlocoCupom, blocoObservacao, cabecalhoEmpresa, type DadosLoja, type DocumentoImpressao, faixaTitulo, type FormatadoresCupom, linhaAssinatura, nomeComCodigo, nomeCurto, rodapeFabricante } from '../../../impressao'
import { textoOuNulo } from '../../../shell/textos'
import { formatarDataHora } from '../../../shell/datas'
import type { MovimentoCaixa, TipoMovimento } from './movimentoCaixaService'

const TITULOS: Record<TipoMovimento, string> = { sangria: 'SANGRIA DE CAIXA', suprimento: 'SUPRIMENTO DE CAIXA' }

export interface EntradaCupomMovimento {
  tipo: TipoMovimento
  registro: MovimentoCaixa
  /** When the movement happened; the record's creation time from a list, now right after saving. */
  em: Date | string
  /** The signed-in operator, when the record names none. */
  operadorDaSessao: string | null
  loja: DadosLoja
  formato: FormatadoresCupom
  colunas: number
}

export function cupomMovimento(e: EntradaCupomMovimento): DocumentoImpressao {
  const r = e.registro
  const blocos: BlocoCupom[] = [
    ...cabecalhoEmpresa(e.loja, e.colunas),
    ...faixaTitulo(TITULOS[e.tipo]),
    bloco.par('DOCUMENTO', `Nº ${r.id}`),
    bloco.par('DATA / HORA', formatarDataHora(e.em)),
    bloco.par('CAIXA', `#${r.caixa_id}`),
  ]
  const operador = textoOuNulo(r.n_usuario) ?? textoOuNulo(r.n_operador) ?? textoOuNulo(e.operadorDaSessao)
  if (operador !== null) blocos.push(bloco.par('OPERADOR', nomeCurto(operador)))
  const pessoa = textoOuNulo(r.n_pessoa)
  if (pessoa !== null) {
    const rotulo = 'RESPONSÁVEL'
    blocos.push(bloco.par(rotulo, nomeComCodigo(r.pessoa_id, nomeCurto(pessoa), e.colunas - rotulo.length - 1), true))
  }
  blocos.push(bloco.separador('─'), bloco.par('VALOR', e.formato.moedaDestaque(r.valor), true))
  blocos.push(...blocoObservacao(r.obs))
  blocos.push(...linhaAssinatura('RESPONSÁVEL', e.colunas), ...linhaAssinatura('OPERADOR DO CAIXA', e.colunas))
  blocos.push(bloco.separador('─'), ...rodapeFabricante())
  return { titulo: `${e.tipo} ${r.id}`, blocos }
}
