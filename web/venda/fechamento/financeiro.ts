// The finance records a closed sale carries to the server: titles, the settlement and
// its item, the liquidations of every payment, the credit voucher for change kept as a
// voucher, the amount left to receive at the counter, and the header's closing values.
import { somarDecimais, subtrairDecimais, type ValorDecimal } from '../../shell/decimais'
import { diaIso } from '../../shell/datas'
import { formatarNumero } from '../../shell/numeros'
import { novoUuid } from '../../shell/textos'
import { versaoApp } from '../../shell/versao'
import { dadosDe, resumoRateado, type LinhaFechamento } from './ajustes'
import { dois, jsonOuNulo, maiorQueZero, soma2 } from './centavos'
import { prazoAVista, type Parcela } from './crediario'
import {
  complementoDoPagamento,
  rotulosDasFormas,
  saldoDosPagamentos,
  type FormaCombinada,
  type Pagamento,
  type PagamentoDe,
} from './pagamentos'

type Registro = Record<string, unknown>

export interface ContextoFinanceiro {
  pdvId: number
  empresaId: number | null
  clienteId: number | null
  caixaUuid: string | null
  receberNaEntrega: boolean
  observacao: string | null
  trocoContraVale: boolean
  serieId: number | null
  contaCorrenteId: number | null
  usuarioId: number | null
  presente: boolean
  documento: number | string
  serie: string | null
  clienteCashback: boolean
  moedaBaseId: number | null
  simbolo: string
  custoDosItens: { total_custo: ValorDecimal; total_lucro: ValorDecimal }
  versaoPdv?: string
  hoje: Date
  orcamento: { validade: string } | null
}

export interface Acordado {
  tipo: string
  valor: number
  vezes?: number
}

export interface FinanceiroDaVenda<L extends LinhaFechamento = LinhaFechamento> {
  cabecalho: Registro
  itens: L[]
  pagamento: Registro[]
  desdobramento: Registro[]
  financeiro: Registro[]
  baixa: Registro | null
  baixaItens: Registro[]
  liquidacoes: Registro[]
  caixaVenda: Registro | null
  valeCredito: Registro | null
  orcamento: { financeiro: { acordado: Acordado[] } } | null
}

export function documentoDoTitulo(serie: string | null | undefined, documento: number | string): string {
  const numero = String(documento ?? '').padStart(6, '0')
  const s = serie === null || serie === undefined ? '' : String(serie).trim()
  return s ? `${s.padStart(3, '0')}-${numero}` : numero
}

export function codigoDoContraVale(serieId: number | null, pdvId: number, documento: number | string): string {
  return (
    String(serieId ?? 0).padStart(3, '0') + String(pdvId ?? 0).padStart(5, '0') + String(documento ?? 0).padStart(6, '0')
  )
}

export function linhaDaEntrega(valor: ValorDecimal, simbolo: string): string {
  const texto = formatarNumero(valor, 2)
  return 'Restante a receber na entrega: ' + (simbolo ? `${simbolo} ${texto}` : texto)
}

export function dadosAdicionais(observacao: string | null, aReceberNaEntrega: ValorDecimal, simbolo: string): string | null {
  const partes = [(observacao ?? '').trim()]
  if (maiorQueZero(aReceberNaEntrega ?? '0')) partes.push(linhaDaEntrega(aReceberNaEntrega, simbolo))
  const texto = partes.filter((p) => p !== '').join('\n')
  return texto || null
}

const tipoDoAcordado = (forma: FormaCombinada) => (forma === 'dinheiro' ? 'efetivo' : forma)

export function acordadoDe(p: PagamentoDe<'intencao'>): Acordado {
  const a: Acordado = { tipo: tipoDoAcordado(p.forma), valor: Number(dois(p.valor)) }
  if ((p.forma === 'credito' || p.forma === 'cheque') && p.parcelas > 1) a.vezes = p.parcelas
  return a
}

const rotulosDoAcordado: Record<string, string> = {
  efetivo: rotulosDasFormas.dinheiro,
  pix: rotulosDasFormas.pix,
  credito: rotulosDasFormas.credito,
  debito: rotulosDasFormas.debito,
  cheque: rotulosDasFormas.cheque,
  vale: rotulosDasFormas.vale,
  crediario: rotulosDasFormas.crediario,
}

export function descricaoDoAcordado(a: Acordado): string {
  const rotulo = rotulosDoAcordado[a.tipo] ?? a.tipo
  return a.vezes !== undefined && a.vezes > 1 ? `${rotulo} ${a.vezes}x` : rotulo
}

export function combinadoDe(dadosDaVenda: unknown): { descricao: string; valor: number }[] {
  const d = jsonOuNulo(dadosDaVenda) as { orcamento?: { financeiro?: { acordado?: unknown } } } | null
  const lista = d?.orcamento?.financeiro?.acordado
  if (!Array.isArray(lista)) return []
  return lista
    .filter((a): a is Acordado => !!a && typeof a === 'object')
    .map((a) => ({ descricao: descricaoDoAcordado(a), valor: Number(a.valor) }))
}

function liquidacaoVazia(): Registro {
  const campos = [
    'pdv_uuid', 'financeiro_baixa_pdv_uuid', 'pdv_id', 'moeda_id', 'tipo_liquidacao', 'valor', 'complemento',
    'cartao_bandeira_id', 'bandeira_id', 'cartao_parcela', 'cartao_nsu', 'cartao_autorizacao', 'cheque_numero',
    'cheque_banco_id', 'chequebanco', 'cheque_pessoa_id', 'cheque_agencia', 'cheque_agencia_digito', 'cheque_conta',
    'cheque_conta_digito', 'cheque_emitente', 'cheque_cpf_cnpj', 'cheque_vencimento', 'vale_id', 'codigo_vale_presente',
  ]
  const l: Registro = {}
  for (const c of campos) l[c] = null
  l.tef = false
  return l
}

export function liquidacoesDoPagamento(
  p: Pagamento,
  c: { pdvId: number; clienteId: number | null; troco: ValorDecimal; baixaUuid: string; moedaBaseId: number | null; simbolo: string },
): Registro[] {
  if (p.tipo === 'crediario' || p.tipo === 'intencao') return []
  const base = liquidacaoVazia()
  base.pdv_uuid = novoUuid()
  base.financeiro_baixa_pdv_uuid = c.baixaUuid
  base.pdv_id = c.pdvId
  base.moeda_id = c.moedaBaseId
  base.complemento = complementoDoPagamento(p, c.simbolo) || null
  base.valor = p.valor
  switch (p.tipo) {
    case 'dinheiro': {
      base.tipo_liquidacao = 'efetivo'
      base.moeda_id = p.moedaId ?? c.moedaBaseId
      const linhas = [base]
      if (maiorQueZero(c.troco ?? '0')) {
        const troco = liquidacaoVazia()
        Object.assign(troco, {
          pdv_uuid: novoUuid(),
          financeiro_baixa_pdv_uuid: c.baixaUuid,
          pdv_id: c.pdvId,
          moeda_id: c.moedaBaseId,
          tipo_liquidacao: 'troco',
          valor: '-' + dois(c.troco),
          complemento: null,
        })
        linhas.push(troco)
      }
      return linhas
    }
    case 'pix':
      return [{ ...base, tipo_liquidacao: 'pix', cartao_bandeira_id: p.pixId }]
    case 'cartao':
      return [
        {
          ...base,
          tipo_liquidacao: p.modalidade,
          cartao_bandeira_id: p.bandeiraId,
          bandeira_id: p.bandeiraId,
          cartao_parcela: p.parcelas,
          cartao_nsu: p.nsu ?? null,
          cartao_autorizacao: null,
        },
      ]
    case 'cheque':
      return [
        {
          ...base,
          tipo_liquidacao: 'cheque',
          cheque_pessoa_id: c.clienteId,
          cheque_numero: p.cheque.numero,
          chequebanco: p.cheque.banco,
          cheque_agencia: p.cheque.agencia,
          cheque_agencia_digito: p.cheque.agencia_digito,
          cheque_conta: p.cheque.conta,
          cheque_conta_digito: p.cheque.conta_digito,
          cheque_emitente: p.cheque.emitente,
          cheque_cpf_cnpj: p.cheque.cpf_cnpj,
          cheque_vencimento: p.cheque.vencimento,
        },
      ]
    case 'vale':
      return [{ ...base, tipo_liquidacao: 'vale', vale_id: p.valeId }]
    case 'valePresente':
      return [{ ...base, tipo_liquidacao: 'vale_presente', vale_id: p.valeId, codigo_vale_presente: p.codigo }]
  }
}

function titulo(ctx: ContextoFinanceiro, documento: string, campos: Registro): Registro {
  return {
    empresa_id: ctx.empresaId,
    pessoa_id: ctx.clienteId,
    pdv_id: ctx.pdvId,
    carteira_id: 1,
    centro_custo_id: 1,
    documento,
    tipo_conta: 'C',
    origem: 'venda',
    juros_modelo: 'P',
    pdv_uuid: novoUuid(),
    ...campos,
  }
}

export function montarFinanceiro<L extends LinhaFechamento>(
  itensRateados: L[],
  pagamentos: readonly Pagamento[],
  ctx: ContextoFinanceiro,
): FinanceiroDaVenda<L> {
  const totais = resumoRateado(itensRateados)
  const saldo = saldoDosPagamentos(totais.total, pagamentos)
  const crediario = pagamentos.find((p): p is PagamentoDe<'crediario'> => p.tipo === 'crediario')
  const intencoes = pagamentos.filter((p): p is PagamentoDe<'intencao'> => p.tipo === 'intencao')

  const aReceberNaEntrega = ctx.receberNaEntrega ? saldo.restante : '0.00'
  const combinado = soma2(intencoes.map((p) => p.valor))
  const aReceber = soma2([aReceberNaEntrega, combinado])
  const entrada = dois(subtrairDecimais(subtrairDecimais(totais.total, crediario?.valor ?? '0'), aReceber))
  const hoje = diaIso(ctx.hoje)
  const documento = documentoDoTitulo(ctx.serie, ctx.documento)
  const temEntrada = maiorQueZero(entrada)

  const financeiro: Registro[] = []
  if (temEntrada)
    financeiro.push(
      titulo(ctx, documento, {
        meio_pagamento_id: prazoAVista,
        parcela: 1,
        parcela_de: 1,
        vencimento: hoje,
        valor: entrada,
        valor_original: entrada,
        status: 'P',
      }),
    )
  for (const p of crediario?.parcelas ?? []) {
    const campos: Registro = { meio_pagamento_id: crediario!.meioPagamentoId ?? null }
    if (crediario!.meioPagamentoId === 2 || crediario!.meioPagamentoId === 18)
      campos.boleto_configuracao_id = crediario!.boletoConfiguracaoId
    Object.assign(campos, {
      parcela: p.parcela,
      parcela_de: crediario!.parcelas.length,
      vencimento: p.vencimento,
      valor: dois(p.valor),
      valor_original: dois(p.valor),
      status: 'A',
    })
    financeiro.push(titulo(ctx, documento, campos))
  }

  const baixaUuid = novoUuid()
  const baixa: Registro | null = temEntrada
    ? {
        pdv_uuid: baixaUuid,
        pdv_id: ctx.pdvId,
        caixa_pdv_uuid: ctx.caixaUuid ?? null,
        conta_corrente_id: ctx.contaCorrenteId ?? null,
        pessoa_id: ctx.clienteId,
        usuario_id: ctx.usuarioId,
        tipo_registro: 'venda',
        tipo_movimento: 'C',
        ativo: true,
        data_quitacao: hoje,
        data_compensacao: hoje,
      }
    : null
  const baixaItens: Registro[] = temEntrada
    ? [
        {
          pdv_uuid: novoUuid(),
          financeiro_pdv_uuid: financeiro[0].pdv_uuid,
          financeiro_baixa_pdv_uuid: baixaUuid,
          pdv_id: ctx.pdvId,
          valor_original: entrada,
          valor_multa: '0',
          valor_juros: '0',
          valor_desconto: '0',
          valor_pagar: entrada,
          valor_pago: entrada,
          valor_pendente: '0',
          ativo: true,
        },
      ]
    : []

  const trocoEmDinheiro = ctx.trocoContraVale ? '0' : saldo.troco
  const liquidacoes: Registro[] = []
  let trocoPendente = true
  for (const p of pagamentos) {
    const comTroco = p.tipo === 'dinheiro' && trocoPendente
    if (comTroco) trocoPendente = false
    liquidacoes.push(
      ...liquidacoesDoPagamento(p, {
        pdvId: ctx.pdvId,
        clienteId: ctx.clienteId,
        troco: comTroco ? trocoEmDinheiro : '0',
        baixaUuid,
        moedaBaseId: ctx.moedaBaseId,
        simbolo: ctx.simbolo,
      }),
    )
  }

  const valeCredito: Registro | null =
    ctx.trocoContraVale && maiorQueZero(saldo.troco)
      ? {
          pdv_uuid: novoUuid(),
          codigooff: codigoDoContraVale(ctx.serieId, ctx.pdvId, ctx.documento),
          valor: saldo.troco,
          dataemissao: ctx.hoje.toISOString(),
          referente: 'Vale Venda N. ' + String(ctx.documento),
          status: 'P',
          origem: 'venda',
          empresa_id: ctx.empresaId,
        }
      : null

  const pagamento: Registro[] = liquidacoes.map((l) => ({
    pdv_uuid: novoUuid(),
    tipo_liquidacao: l.tipo_liquidacao,
    valor: l.valor,
    complemento: l.complemento,
    vale_credito_id: l.tipo_liquidacao === 'vale' ? l.vale_id : null,
    vale_credito_compensado: false,
  }))
  const desdobramento: Registro[] = (crediario?.parcelas ?? []).map((p: Parcela) => ({
    pdv_uuid: novoUuid(),
    documento,
    vencimento: p.vencimento,
    valor: dois(p.valor),
  }))

  const cashback = ctx.clienteCashback
    ? soma2(itensRateados.map((l) => dadosDe(l).cashback?.valor ?? '0'))
    : '0'
  const cabecalho: Registro = {
    status: 'salva',
    total_produtos: totais.bruto,
    total_desconto: soma2([totais.descontoItens, totais.descontoRodape]),
    total_frete: totais.frete,
    total_outras_despesas: totais.acrescimo,
    total_nota: totais.total,
    total_entrada: entrada,
    total_custo: ctx.custoDosItens.total_custo,
    total_lucro: ctx.custoDosItens.total_lucro,
    t_cashback: cashback,
    prazo_id: crediario ? crediario.prazoId : prazoAVista,
    meio_pagamento_id: crediario ? (crediario.meioPagamentoId ?? null) : 1,
    presente: ctx.presente,
    data_emissao: ctx.hoje,
    data_saida: hoje,
    aplicar_st: true,
    versao_pdv: ctx.versaoPdv ?? versaoApp,
    dados_adicionais: dadosAdicionais(ctx.observacao, aReceberNaEntrega, ctx.simbolo),
    contra_vale_off: valeCredito ? valeCredito.codigooff : null,
  }

  const caixaVenda: Registro | null = maiorQueZero(aReceber)
    ? {
        pdv_uuid: novoUuid(),
        pdv_id: ctx.pdvId,
        valor: aReceber,
        delivery: maiorQueZero(aReceberNaEntrega),
        edicao: false,
        obs: (ctx.observacao ?? '').trim() || null,
        dados: intencoes.length ? { acordado: intencoes.map(acordadoDe) } : null,
      }
    : null

  const resultado: FinanceiroDaVenda<L> = {
    cabecalho,
    itens: itensRateados,
    pagamento,
    desdobramento,
    financeiro,
    baixa,
    baixaItens,
    liquidacoes,
    caixaVenda,
    valeCredito,
    orcamento: null,
  }
  if (!ctx.orcamento) return resultado
  return {
    ...resultado,
    cabecalho: {
      ...cabecalho,
      total_entrada: '0',
      t_cashback: '0',
      prazo_id: prazoAVista,
      meio_pagamento_id: 1,
      orcamento_validade: ctx.orcamento.validade,
    },
    pagamento: [],
    desdobramento: [],
    financeiro: [],
    baixaItens: [],
    liquidacoes: [],
    baixa: null,
    caixaVenda: null,
    valeCredito: null,
    orcamento: { financeiro: { acordado: intencoes.map(acordadoDe) } },
  }
}

