// The return receipt the customer takes: which sale it undoes, the lines that came back
// with their total, and the credit voucher it made, with the barcode that spends it.
import { bloco, type BlocoCupom, cabecalhoEmpresa, type DadosLoja, type DocumentoImpressao, faixaTitulo, type FormatadoresCupom, linhaAssinatura, linhaQuantidadeItens, nomeComCodigo, nomeComExtras, nomeCurto, rodapeFabricante } from '../../impressao'
import { textoOuNulo } from '../../shell/textos'
import { formatarDataHora } from '../../shell/datas'
import { somarDecimais, multiplicarDecimais, arredondarDecimal } from '../../shell/decimais'
import { mascararDocumento } from '../../shell/documentos'
import { usoDoVale } from '../vales/cuponsVale'
import { numeroDoVale, palavrasDaSituacao, situacaoDoVale } from '../vales/regrasVale'
import type { Devolucao, ItemDevolucao } from './regrasDevolucao'

const acimaDeZero = (v: unknown) => Number(v) > 0
const largura = (colunas: number, rotulo: string) => colunas - Array.from(rotulo).length - 1

function numeroOuZero(v: unknown): string {
  const t = textoOuNulo(v)
  return t !== null && Number.isFinite(Number(t)) ? t : '0'
}

/** The sale the return undoes: series in 3 digits and number in 5 when both exist, else the number. */
export function vendaDeOrigem(d: Pick<Devolucao, 'serie_venda' | 'n_documento_venda'>): string | null {
  if (acimaDeZero(d.serie_venda) && acimaDeZero(d.n_documento_venda))
    return String(d.serie_venda).trim().padStart(3, '0') + String(d.n_documento_venda).trim().padStart(5, '0')
  return textoOuNulo(d.n_documento_venda)
}

function valorDoItem(i: ItemDevolucao): string {
  return acimaDeZero(i.valor_final) ? numeroOuZero(i.valor_final) : numeroOuZero(i.valor_unitario)
}

/** A returned line's total: its own subtotal when it has one, else quantity × unit value. */
export function totalDoItem(i: ItemDevolucao): string {
  const sub = textoOuNulo(i.sub_total)
  if (sub !== null && Number(sub) !== 0 && Number.isFinite(Number(sub))) return sub
  return arredondarDecimal(multiplicarDecimais(numeroOuZero(i.quantidade), valorDoItem(i)), 2)
}

export function cupomDevolucao(d: Devolucao, loja: DadosLoja, formato: FormatadoresCupom, colunas: number): DocumentoImpressao {
  const blocos: BlocoCupom[] = [
    ...cabecalhoEmpresa(loja, colunas),
    ...faixaTitulo('COMPROVANTE DE DEVOLUÇÃO'),
    bloco.par('DOCUMENTO', `Nº ${d.id}`),
    bloco.par('EMISSÃO', formatarDataHora(d.data_emissao ?? null)),
  ]
  const origem = vendaDeOrigem(d)
  if (origem !== null) blocos.push(bloco.par('VENDA ORIGEM', origem))
  if (acimaDeZero(d.empresa_venda_id) && acimaDeZero(d.empresa_devolucao_id) && Number(d.empresa_venda_id) !== Number(d.empresa_devolucao_id)) {
    const loja = textoOuNulo(d.n_unidade_venda)
    if (loja !== null) blocos.push(bloco.par('LOJA DE ORIGEM', loja))
  }
  const vendedor = textoOuNulo(d.n_vendedor)
  if (vendedor !== null) blocos.push(bloco.par('VENDEDOR', nomeComCodigo(d.vendedor_id, nomeCurto(vendedor), largura(colunas, 'VENDEDOR'))))
  blocos.push(bloco.separador('─'))
  const cliente = textoOuNulo(d.n_cliente)
  if (cliente !== null) blocos.push(bloco.par('CLIENTE', nomeComCodigo(d.cliente_id, cliente, largura(colunas, 'CLIENTE')), true))
  const documento = textoOuNulo(d.cpf_cnpj)
  if (documento !== null) blocos.push(bloco.par('CPF/CNPJ', mascararDocumento(documento), true))

  blocos.push(bloco.faixa('ITENS DEVOLVIDOS'))
  const itens = d.itens ?? []
  const totais: string[] = []
  const quantidades: string[] = []
  for (const i of itens) {
    const unidade = textoOuNulo(i.n_unidade)
    const detalhe = `${formato.quantidade(numeroOuZero(i.quantidade))}${unidade ? ' ' + unidade : ''} x ${formato.unitario(valorDoItem(i))}`
    const total = totalDoItem(i)
    totais.push(total)
    quantidades.push(numeroOuZero(i.quantidade))
    blocos.push(bloco.item(textoOuNulo(i.produto_id) ?? '', nomeComExtras(i.descricao, i.grade_tam, i.grade_cor), detalhe, formato.moeda(total)))
  }
  const soma = somarDecimais(totais.length ? totais : ['0'])
  blocos.push(
    ...linhaQuantidadeItens(formato.quantidade(somarDecimais(quantidades.length ? quantidades : ['0'])), formato.moeda(soma)),
    bloco.par('TOTAL DEVOLVIDO', formato.moedaDestaque(textoOuNulo(d.total_devolucao) ?? soma), true),
  )

  const vale = d.vale
  if (vale && acimaDeZero(vale.id)) {
    const situacao = situacaoDoVale(vale)
    const bruto = String(vale.status ?? vale.situacao ?? vale.n_situacao ?? '').trim()
    const palavra = situacao === 'desconhecido' ? bruto : palavrasDaSituacao[situacao]
    blocos.push(bloco.faixa(`VALE-CRÉDITO Nº ${numeroDoVale(vale)}`), bloco.par('VALOR', formato.moedaDestaque(vale.valor), true))
    if (palavra) blocos.push(bloco.par('SITUAÇÃO', palavra))
    blocos.push(...usoDoVale(vale))
  }
  blocos.push(...linhaAssinatura(cliente ?? 'CONSUMIDOR', colunas), ...rodapeFabricante())
  return { titulo: `comprovante devolucao ${d.id}`, blocos }
}
