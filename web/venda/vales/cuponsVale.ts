// The two voucher receipts: the credit voucher the customer takes home (with the barcode
// that spends it while it is available), and the statement of a gift card, one line
// pair per movement fitted to the printer's width.
import { bloco, type BlocoCupom, cabecalhoEmpresa, type DadosLoja, type DocumentoImpressao, faixaTitulo, type FormatadoresCupom, rodapeFabricante } from '../../impressao'
import { textoOuNulo } from '../../shell/textos'
import { formatarData, formatarDataHora, formatarHora } from '../../shell/datas'
import { somarDecimais } from '../../shell/decimais'
import {
  codigoDeBarrasDoVale,
  numeroDoVale,
  palavraDaOperacao,
  palavrasDaSituacao,
  situacaoDoVale,
  type MovimentoValePresente,
  type ValeCredito,
} from './regrasVale'

const comId = (texto: string | null, id: unknown): string | null => {
  const n = textoOuNulo(id)
  const partes = [texto, n !== null && Number(n) > 0 ? `#${n}` : null].filter((p): p is string => !!p)
  return partes.length ? partes.join(' ') : null
}

/** What the customer does with the voucher: the barcode while it can be spent, else the notice. */
export function usoDoVale(vale: ValeCredito): BlocoCupom[] {
  if (situacaoDoVale(vale) === 'disponivel')
    return [
      bloco.espaco(),
      bloco.codigoBarras(codigoDeBarrasDoVale(vale)),
      bloco.texto('Apresente este cupom para utilizar o crédito', { alinhamento: 'centro' }),
    ]
  return [bloco.espaco(), bloco.texto('SEM SALDO PARA UTILIZAÇÃO', { alinhamento: 'centro', destaque: true })]
}

export function cupomValeCredito(vale: ValeCredito, loja: DadosLoja, formato: FormatadoresCupom, colunas: number): DocumentoImpressao {
  const numero = numeroDoVale(vale)
  const valor = formato.moedaDestaque(vale.valor)
  const blocos: BlocoCupom[] = [
    ...cabecalhoEmpresa(loja, colunas),
    ...faixaTitulo(`VALE-CRÉDITO Nº ${numero}`),
    bloco.texto(valor || '—', { alinhamento: 'centro', destaque: true }),
    bloco.texto(palavrasDaSituacao[situacaoDoVale(vale)], { alinhamento: 'centro' }),
    bloco.separador('─'),
  ]
  const cliente = [textoOuNulo(vale.pessoa_id), textoOuNulo(vale.n_pessoa)].filter((p): p is string => p !== null).join(' — ')
  const pares: [string, string | null, boolean][] = [
    ['CLIENTE', cliente || null, true],
    ['LOJA', textoOuNulo(vale.n_unidade), false],
    ['EMISSÃO', textoOuNulo(formatarDataHora(vale.dataemissao ?? null)), false],
    ['ORIGEM', comId(textoOuNulo(vale.origem), vale.origem_id), false],
    ['REFERENTE', textoOuNulo(vale.referente), false],
    ['UTILIZADO EM', comId(textoOuNulo(vale.destino), vale.destino_id), false],
    ['DATA DE USO', textoOuNulo(formatarDataHora(vale.data_uso ?? null)), false],
  ]
  for (const [rotulo, texto, negrito] of pares) if (texto !== null) blocos.push(bloco.par(rotulo, texto, negrito))
  blocos.push(...usoDoVale(vale), ...rodapeFabricante())
  return { titulo: `vale ${numero}`, blocos }
}

export interface ColunasExtrato {
  data: number
  operacao: number
  documento: number
  valor: number
  saldo: number
}

/** Column widths of the statement; a width of 0 is a column left out. */
export function colunasExtrato(colunas: number): ColunasExtrato {
  const livre = colunas - 31
  const operacao = livre >= 9 ? 9 : 0
  const resto = operacao ? livre - operacao - 1 : livre
  return { data: 8, operacao, documento: resto >= 4 ? resto : 0, valor: 10, saldo: 10 }
}

const esquerda = (t: string, n: number) => t.slice(0, n).padEnd(n)
const direita = (t: string, n: number) => t.padStart(n)

function linhaDeColunas(c: ColunasExtrato, data: string, operacao: string, documento: string, valor: string, saldo: string): string {
  const partes = [esquerda(data, c.data)]
  if (c.operacao) partes.push(esquerda(operacao, c.operacao))
  if (c.documento) partes.push(direita(documento.slice(0, c.documento), c.documento))
  partes.push(direita(valor, c.valor), direita(saldo, c.saldo))
  return partes.join(' ')
}

function dataCurta(v: string | null | undefined): string {
  const d = formatarData(v ?? null)
  return d ? d.slice(0, 6) + d.slice(8) : ''
}

export function cupomExtratoValePresente(
  codigo: string,
  movimentos: readonly MovimentoValePresente[],
  posicao: Date,
  loja: DadosLoja,
  formato: FormatadoresCupom,
  colunas: number,
): DocumentoImpressao {
  const cartao = codigo.trim()
  const blocos: BlocoCupom[] = [
    ...cabecalhoEmpresa(loja, colunas),
    ...faixaTitulo('EXTRATO VALE-PRESENTE'),
    bloco.par('CARTÃO', cartao, true),
    bloco.par('POSIÇÃO EM', formatarDataHora(posicao)),
    bloco.faixa('MOVIMENTOS'),
  ]
  if (!movimentos.length) blocos.push(bloco.texto('NENHUM MOVIMENTO NESTE CARTÃO'))
  else {
    const c = colunasExtrato(colunas)
    blocos.push(bloco.linha(linhaDeColunas(c, 'DATA', 'OPERACAO', 'DOC', 'VALOR', 'SALDO')), bloco.separador('─'))
    for (const m of movimentos) {
      const palavra = palavraDaOperacao(m.operacao)
      const n = Number(m.valor)
      const valor = (Number.isFinite(n) && n > 0 ? '+' : '') + formato.moeda(m.valor)
      blocos.push(bloco.linha(linhaDeColunas(c, dataCurta(m.datacriacao), palavra, textoOuNulo(m.documento) ?? '', valor, formato.moeda(m.saldo))))
      const detalhe = [formatarHora(m.datacriacao ?? null), c.operacao ? '' : palavra, textoOuNulo(m.cliente) ?? ''].filter((p) => p !== '')
      const segunda = ('  ' + detalhe.join('  ')).slice(0, colunas).trimEnd()
      if (segunda) blocos.push(bloco.linha(segunda))
    }
  }
  const valores = movimentos.map((m) => textoOuNulo(m.valor)).filter((v): v is string => v !== null && Number.isFinite(Number(v)))
  const creditado = somarDecimais(valores.filter((v) => Number(v) > 0))
  const debitado = somarDecimais(valores.filter((v) => Number(v) < 0))
  const saldo = movimentos.length ? (movimentos[movimentos.length - 1].saldo ?? 0) : 0
  blocos.push(
    bloco.separador('─'),
    bloco.par('Nº MOVIMENTOS', String(movimentos.length)),
    bloco.par('TOTAL CREDITADO', formato.moedaDestaque(creditado)),
    bloco.par('TOTAL DEBITADO', formato.moedaDestaque(debitado)),
    bloco.separador('═'),
    bloco.par('SALDO DO EXTRATO', formato.moedaDestaque(saldo), true),
    ...rodapeFabricante(),
  )
  return { titulo: `extrato vale-presente ${cartao}`, blocos }
}
