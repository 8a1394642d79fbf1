// The FECHAMENTO DE CAIXA receipt: the server's summary of one cash register with the
// expected and informed amounts of every currency and payment form, the card-terminal
// totals and the observations. Missing members drop their rows or print "—".

import { formatarDataHora } from '../../shell/datas'
import { textoOuNulo } from '../../shell/textos'
import { lerValor } from '../../venda/contas'
import { bloco, type BlocoCupom, type DadosLoja, type DocumentoImpressao, type FormatadoresCupom } from '../documento'
import { cabecalhoEmpresa, faixaTitulo, rodapeFabricante } from '../pecasCupom'
import { formatadoresDaMoeda } from '../servico/formatadores'

type Num = number | string | null | undefined

export interface ValoresConferencia {
  esperado?: Num
  informado?: Num
  /** "ok", "falta", or anything else for a surplus. */
  tipo?: string | null
  diferenca?: Num
}

export interface ResumoFechamento {
  caixa: {
    id?: Num
    conferido?: boolean | null
    status?: string | null
    origem?: string | null
    n_origem?: string | null
    n_operador?: string | null
    n_unidade?: string | null
    data_abertura?: string | null
    data_fechamento?: string | null
    tempo_aberto?: { texto?: string | null } | null
    inf_caixa?: string | null
    inf_conferencia?: string | null
  }
  dinheiro: ValoresConferencia & {
    saldo_abertura?: Num
    vendas_avista?: Num
    recebimentos_avista?: Num
    suprimentos?: Num
    sangrias?: Num
  }
  moedas?: (ValoresConferencia & { descricao?: string | null; simbolo?: string | null; padrao?: boolean | null; valor_moeda?: Num; cambio?: Num })[] | null
  tef?: { total?: Num; credito?: Num; debito?: Num; pix?: Num; outros?: Num } | null
  formas?: (ValoresConferencia & { label?: string | null; tef?: Num; pos?: boolean | null })[] | null
}

function definido(v: unknown): boolean {
  return textoOuNulo(v) !== null
}

export function subtituloFechamento(caixa: ResumoFechamento['caixa']): string {
  const situacao = caixa?.conferido ? 'conferido' : caixa?.status === 'F' ? 'fechado, não conferido' : 'em aberto'
  return `Caixa nº ${textoOuNulo(caixa?.id) ?? ''} · ${situacao}`
}

function absoluto(v: Num): string | null {
  const t = lerValor(v)
  return t === null ? null : t.replace(/^-/, '')
}

const reais = formatadoresDaMoeda({ simbolo: 'R$', decimais: 2, decimaisUnitario: 2 })

/** The expected, informed and conference rows; `md` is the receipt's currency formatter. */
export function linhasConferencia(valores: ValoresConferencia, pos = false, md: FormatadoresCupom['moedaDestaque'] = reais.moedaDestaque): BlocoCupom[] {
  const sufixo = pos ? ' POS' : ''
  const blocos = [bloco.par(`Esperado${sufixo}`, md(valores?.esperado)), bloco.par(`Informado${sufixo}`, md(valores?.informado))]
  if (valores?.tipo === 'ok') blocos.push(bloco.par('', 'CONFERE'))
  else blocos.push(bloco.par(valores?.tipo === 'falta' ? 'FALTA' : 'SOBRA', md(absoluto(valores?.diferenca)), 'grande'))
  return blocos
}

function numero(v: unknown): number | null {
  if (typeof v === 'number') return Number.isFinite(v) ? v : null
  const t = textoOuNulo(v)
  if (t === null) return null
  const n = Number(t)
  return Number.isFinite(n) ? n : null
}

/** True when nothing was expected nor informed: both amounts read as the number 0 ("0.00" too). */
export function semMovimento(forma: ValoresConferencia): boolean {
  return numero(forma?.esperado) === 0 && numero(forma?.informado) === 0
}

function linhasDeTexto(texto: string | null | undefined): string[] {
  return (texto ?? '')
    .split('\n')
    .map((l) => (l.endsWith('\r') ? l.slice(0, -1) : l))
    .filter((l) => l.trim() !== '')
}

function observacao(titulo: string, texto: string | null | undefined): BlocoCupom[] {
  const linhas = linhasDeTexto(texto)
  if (linhas.length === 0) return []
  return [bloco.separador('─'), bloco.texto(titulo, { alinhamento: 'centro' }), ...linhas.map((l) => bloco.texto(l))]
}

export function cupomFechamentoCaixa(resumo: ResumoFechamento, loja: DadosLoja, formato: FormatadoresCupom, colunas: number): DocumentoImpressao {
  const md = formato.moedaDestaque
  const caixa = resumo?.caixa ?? {}
  const dinheiro = resumo?.dinheiro ?? {}
  const ouTraco = (v: unknown) => textoOuNulo(v) ?? '—'
  const blocos: BlocoCupom[] = [
    ...cabecalhoEmpresa(loja, colunas),
    ...faixaTitulo('FECHAMENTO DE CAIXA', { subtitulo: subtituloFechamento(caixa), semAvisoFiscal: true }),
    bloco.par(caixa.origem === 'pdv' ? 'PDV' : 'CAIXA', ouTraco(caixa.n_origem)),
    bloco.par('OPERADOR', ouTraco(caixa.n_operador)),
    bloco.par('LOJA', ouTraco(caixa.n_unidade)),
    bloco.par('ABERTURA', ouTraco(formatarDataHora(caixa.data_abertura ?? null))),
    bloco.par('FECHAMENTO', ouTraco(formatarDataHora(caixa.data_fechamento ?? null))),
  ]
  if (caixa.tempo_aberto) blocos.push(bloco.par('TEMPO ABERTO', ouTraco(caixa.tempo_aberto.texto)))

  blocos.push(
    bloco.faixa('DINHEIRO'),
    bloco.par('Saldo de abertura', md(dinheiro.saldo_abertura)),
    bloco.par('Vendas à vista', md(dinheiro.vendas_avista)),
    bloco.par('Recebimentos à vista', md(dinheiro.recebimentos_avista)),
    bloco.par('Suprimentos', md(dinheiro.suprimentos)),
    bloco.par('Sangrias', '- ' + md(dinheiro.sangrias)),
    bloco.separador('─'),
    ...linhasConferencia(dinheiro, false, md),
  )

  const moedas = Array.isArray(resumo?.moedas) ? resumo.moedas : []
  if (moedas.length > 1) {
    blocos.push(bloco.faixa('POR MOEDA'))
    for (const m of moedas) {
      const nome = textoOuNulo(m.descricao) ?? textoOuNulo(m.simbolo) ?? 'Moeda'
      blocos.push(bloco.texto(nome + (m.padrao ? ' (padrão)' : ''), { destaque: true }))
      if (!m.padrao && definido(m.valor_moeda)) {
        const linha = `${textoOuNulo(m.simbolo) ?? ''} ${formato.moeda(m.valor_moeda)} × câmbio ${textoOuNulo(m.cambio) ?? '—'}`
        blocos.push(bloco.texto(linha.trim()))
      }
      blocos.push(...linhasConferencia(m, false, md))
    }
  }

  const tef = resumo?.tef
  if (tef && definido(tef.total)) {
    blocos.push(
      bloco.faixa('TEF (MAQUININHA INTEGRADA)'),
      bloco.par('Cartão crédito', md(tef.credito)),
      bloco.par('Cartão débito', md(tef.debito)),
      bloco.par('PIX', md(tef.pix)),
    )
    if (definido(tef.outros)) blocos.push(bloco.par('Outros', md(tef.outros)))
    blocos.push(
      bloco.par('Total pelo TEF', md(tef.total), true),
      bloco.texto('já conciliado pelo adquirente, não entra no esperado', { alinhamento: 'centro' }),
    )
  }

  const formas = Array.isArray(resumo?.formas) ? resumo.formas : []
  if (formas.length > 0) {
    blocos.push(bloco.faixa('OUTRAS FORMAS'))
    for (const f of formas) {
      const rotulo = textoOuNulo(f.label) ?? ''
      if (semMovimento(f)) {
        blocos.push(bloco.par(rotulo, 'sem movimento'))
        continue
      }
      blocos.push(bloco.texto(rotulo + (definido(f.tef) ? ' · TEF ' + md(f.tef) : ''), { destaque: true }))
      blocos.push(...linhasConferencia(f, f.pos === true, md))
    }
  }

  blocos.push(
    ...observacao('OBS. DO CAIXA', caixa.inf_caixa),
    ...observacao('OBS. DA CONFERÊNCIA', caixa.inf_conferencia),
    bloco.separador('─'),
    ...rodapeFabricante(),
  )
  return { titulo: `fechamento caixa ${textoOuNulo(caixa.id) ?? ''}`, blocos }
}
