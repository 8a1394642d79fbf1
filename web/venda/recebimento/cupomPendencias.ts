// The statement of a customer's open titles ("PENDÊNCIAS DO CLIENTE") on the thermal
// printer: one line per title in columns that fit the paper, the charges of a title
// under it, and the exact sums at the end.
import { bloco, type BlocoCupom, cabecalhoEmpresa, type DadosLoja, type DocumentoImpressao, faixaTitulo, type FormatadoresCupom, nomeComCodigo, nomeCurto, rodapeFabricante } from '../../impressao'
import { textoOuNulo } from '../../shell/textos'
import { formatarData } from '../../shell/datas'
import { mascararDocumento } from '../../shell/documentos'
import { maiorQueZero, somar } from '../contas'
import type { PendenciasCliente, TituloPendente } from './recebimentoService'

export interface ColunasPendencias {
  documento: number
  vencimento: number
  atraso: number
  /** 0 when the paper has no room for the value column. */
  valor: number
  aPagar: number
}

export function colunasPendencias(c: number): ColunasPendencias {
  if (c - 36 >= 10) return { documento: c - 36, vencimento: 8, atraso: 6, valor: 9, aPagar: 9 }
  return { documento: Math.max(6, c - 26), vencimento: 8, atraso: 6, valor: 0, aPagar: 9 }
}

const letras = (t: string) => Array.from(t)
const esquerda = (t: string, n: number) => {
  const l = letras(t)
  return l.length >= n ? l.slice(0, n).join('') : t + ' '.repeat(n - l.length)
}
const direita = (t: string, n: number) => {
  const l = letras(t)
  return l.length >= n ? t : ' '.repeat(n - l.length) + t
}

/** "dd/mm/aa"; empty without a date. */
function vencimentoCurto(v: string | null | undefined): string {
  const d = formatarData(v)
  return d ? d.slice(0, 6) + d.slice(8) : ''
}

function linhaDeColunas(w: ColunasPendencias, documento: string, vencimento: string, atraso: string, valor: string, aPagar: string): string {
  const partes = [esquerda(documento, w.documento), direita(vencimento, w.vencimento), direita(atraso, w.atraso)]
  if (w.valor > 0) partes.push(direita(valor, w.valor))
  partes.push(direita(aPagar, w.aPagar))
  return partes.join(' ')
}

/** The charges of one title in cells of 14, as many per line as the paper holds. */
export function linhasDeEncargos(t: TituloPendente, formato: FormatadoresCupom, colunas: number): string[] {
  const celula = (rotulo: string, v: unknown) => (maiorQueZero(v) ? direita(`${rotulo} ${formato.moeda(v)}`, 14) : ' '.repeat(14))
  const celulas = [celula('multa', t.valor_multa), celula('juros', t.valor_juros), celula('desc', t.valor_desconto)]
  if (celulas.every((c) => c.trim() === '')) return []
  const porLinha = Math.max(1, Math.floor((colunas - 2) / 14))
  const recuo = ' '.repeat(Math.max(0, colunas - 2 - porLinha * 14))
  const linhas: string[] = []
  for (let i = 0; i < celulas.length; i += porLinha) {
    const parte = celulas.slice(i, i + porLinha).join('')
    if (parte.trim() !== '') linhas.push(recuo + parte)
  }
  return linhas
}

export function cupomPendencias(p: PendenciasCliente, agora: Date | string, loja: DadosLoja, formato: FormatadoresCupom, colunas: number): DocumentoImpressao {
  const cliente = p.cliente ?? ({} as PendenciasCliente['cliente'])
  const codigo = textoOuNulo(cliente.pessoa_id) ?? textoOuNulo(cliente.id) ?? ''
  const w = colunasPendencias(colunas)
  const blocos: BlocoCupom[] = [...cabecalhoEmpresa(loja, colunas), ...faixaTitulo('PENDÊNCIAS DO CLIENTE'), bloco.par('POSIÇÃO EM', formatarData(agora))]
  const nome = textoOuNulo(cliente.nome)
  if (nome !== null) blocos.push(bloco.par('CLIENTE', nomeComCodigo(codigo || null, nomeCurto(nome), colunas - 'CLIENTE'.length - 1), true))
  const documento = textoOuNulo(cliente.cpf_cnpj)
  if (documento !== null) blocos.push(bloco.par('CPF/CNPJ', mascararDocumento(documento)))

  blocos.push(bloco.faixa('TÍTULOS EM ABERTO'), bloco.linha(linhaDeColunas(w, 'DOCUMENTO', 'VENCTO', 'ATRASO', 'VALOR', 'A PAGAR')), bloco.separador('─'))
  const itens = Array.isArray(p.itens) ? p.itens : []
  for (const t of itens) {
    const atraso = Number(t.dias_atraso ?? 0) > 0 ? `${Number(t.dias_atraso)}d` : ''
    const doc = textoOuNulo(t.documento) ?? String(t.financeiro_id)
    blocos.push(bloco.linha(linhaDeColunas(w, doc, vencimentoCurto(t.vencimento), atraso, formato.moeda(t.valor), formato.moeda(t.valor_pagar))))
    for (const l of linhasDeEncargos(t, formato, colunas)) blocos.push(bloco.linha(l))
  }

  const soma = (campo: keyof TituloPendente) => somar(...itens.map((t) => t[campo]))
  blocos.push(
    bloco.separador('─'),
    bloco.par('Nº TÍTULOS', String(itens.length)),
    bloco.par('VALOR S/ ENCARGOS', formato.moeda(soma('valor'))),
    bloco.par('MULTA', formato.moeda(soma('valor_multa'))),
    bloco.par('JUROS', formato.moeda(soma('valor_juros'))),
  )
  const desconto = soma('valor_desconto')
  if (maiorQueZero(desconto)) blocos.push(bloco.par('DESCONTO', formato.moeda(desconto)))
  blocos.push(bloco.separador('═'), bloco.par('TOTAL A PAGAR', formato.moedaDestaque(soma('valor_pagar')), true), bloco.separador('─'), ...rodapeFabricante())
  return { titulo: `pendências ${codigo}`.trim(), blocos }
}
