// The receipt of a paid settlement ("COMPROVANTE DE PAGAMENTO"): the protocol, when and
// where it was paid, who paid, the titles it settled, the charges, the payment forms and
// what is still open. Every sum is exact over the server's decimal texts.
import { bloco, type BlocoCupom, cabecalhoEmpresa, type DadosLoja, type DocumentoImpressao, faixaTitulo, type FormatadoresCupom, linhaAssinatura, rodapeFabricante } from '../../impressao'
import { textoOuNulo } from '../../shell/textos'
import { formatarData } from '../../shell/datas'
import { mascararDocumento } from '../../shell/documentos'
import { ehZero, maiorQueZero, somar, subtrair, valorOuZero } from '../contas'

type Num = number | string | null | undefined

export interface TituloDaBaixa {
  documento?: string | null
  parcela?: Num
  parcela_de?: Num
  vencimento?: string | null
  n_meio_pagamento?: string | null
  valor_original?: Num
  valor?: Num
  valor_pago?: Num
  valor_juros?: Num
  valor_multa?: Num
  valor_correcao?: Num
  valor_desconto?: Num
  valor_pendente?: Num
  [outro: string]: unknown
}

/** A paid settlement as version "v2" of the record carries it. */
export interface BaixaPaga {
  id?: Num
  data_quitacao?: string | null
  data_compensacao?: string | null
  n_conta_corrente?: string | null
  n_unidade?: string | null
  n_usuario?: string | null
  caixa_id?: Num
  cliente?: { nome?: string | null; cpf_cnpj?: string | null; [outro: string]: unknown } | null
  empresa?: unknown
  itens?: TituloDaBaixa[] | null
  liquidacoes?: { complemento?: string | null; tipo_liquidacao?: string | null; valor?: Num; [outro: string]: unknown }[] | null
  [outro: string]: unknown
}

const lista = <T>(v: T[] | null | undefined): T[] => (Array.isArray(v) ? v : [])
const soma = (valores: Num[]) => somar(...valores)
const conhecido = (v: Num) => v !== null && v !== undefined && String(v).trim() !== ''

export function cupomPagamento(baixa: BaixaPaga, loja: DadosLoja, formato: FormatadoresCupom, colunas: number): DocumentoImpressao {
  const id = String(baixa.id ?? '')
  const blocos: BlocoCupom[] = [
    ...cabecalhoEmpresa(loja, colunas),
    ...faixaTitulo('COMPROVANTE DE PAGAMENTO'),
    bloco.titulo(`Protocolo # ${id}`),
    bloco.separador('─'),
  ]
  const dados: [string, string | null][] = [
    ['DATA PAGAMENTO', textoOuNulo(baixa.data_quitacao) && formatarData(baixa.data_quitacao)],
    ['COMPENSAÇÃO', textoOuNulo(baixa.data_compensacao) && formatarData(baixa.data_compensacao)],
    ['CONTA', textoOuNulo(baixa.n_conta_corrente)],
    ['UNIDADE', textoOuNulo(baixa.n_unidade)],
    ['OPERADOR', textoOuNulo(baixa.n_usuario)],
    ['SESSÃO CAIXA', conhecido(baixa.caixa_id) ? `#${baixa.caixa_id}` : null],
  ]
  for (const [rotulo, valor] of dados) if (valor) blocos.push(bloco.par(rotulo, valor))
  blocos.push(bloco.separador('─'))

  const nome = textoOuNulo(baixa.cliente?.nome)
  if (nome !== null) {
    blocos.push(bloco.texto('PESSOA'), bloco.texto(nome, { destaque: true }))
    const doc = textoOuNulo(baixa.cliente?.cpf_cnpj)
    if (doc !== null) blocos.push(bloco.par('CPF/CNPJ', mascararDocumento(doc), true))
    blocos.push(bloco.separador('─'))
  }

  const titulos = lista(baixa.itens)
  if (titulos.length > 0) {
    blocos.push(bloco.texto('TÍTULOS LIQUIDADOS'), bloco.espaco())
    titulos.forEach((t, i) => {
      const parcela = conhecido(t.parcela) && conhecido(t.parcela_de) ? ` — ${t.parcela}/${t.parcela_de}` : ''
      blocos.push(bloco.texto((textoOuNulo(t.documento) ?? '—') + parcela, { destaque: true }))
      blocos.push(bloco.par(`Venc: ${textoOuNulo(t.vencimento) ? formatarData(t.vencimento) : ''}`, textoOuNulo(t.n_meio_pagamento) ?? ''))
      blocos.push(bloco.par(`Original: ${formato.moeda(valorOuZero(t.valor_original ?? t.valor))}`, `Pago: ${formato.moeda(valorOuZero(t.valor_pago))}`))
      if (i < titulos.length - 1) blocos.push(bloco.separador('─'))
    })
    blocos.push(bloco.separador('─'))
  }

  const encargos = subtrair(soma(titulos.flatMap((t) => [t.valor_juros, t.valor_multa, t.valor_correcao])), soma(titulos.map((t) => t.valor_desconto)))
  if (!ehZero(encargos)) blocos.push(bloco.par('Juros/Multa', formato.moedaDestaque(encargos), true))
  blocos.push(bloco.par('TOTAL A PAGAR', formato.moedaDestaque(somar(soma(titulos.map((t) => t.valor_original ?? t.valor)), encargos)), true))
  blocos.push(bloco.separador('─'))

  const formas = lista(baixa.liquidacoes)
  if (formas.length > 0) {
    blocos.push(bloco.texto('FORMAS DE PAGAMENTO'))
    for (const f of formas) blocos.push(bloco.par(textoOuNulo(f.complemento) ?? textoOuNulo(f.tipo_liquidacao) ?? 'Pagamento', formato.moedaDestaque(valorOuZero(f.valor))))
  }

  blocos.push(bloco.separador('═'), bloco.par('TOTAL PAGO', formato.moedaDestaque(soma(formas.map((f) => f.valor))), true))
  const pendente = soma(titulos.map((t) => t.valor_pendente))
  if (maiorQueZero(pendente)) blocos.push(bloco.par('SALDO PENDENTE', formato.moedaDestaque(pendente), true))
  blocos.push(...linhaAssinatura('Assinatura', colunas), bloco.separador('─'), ...rodapeFabricante())
  return { titulo: `comprovante pagamento ${id}`, blocos }
}
