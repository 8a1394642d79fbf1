// Crediário payment terms: which rows of the term table are terms, the instalment
// options offered for an amount, due dates and cent-exact instalment plans, plus the
// card options and the cheque cap read from the cash term.
import { dividirDecimais, multiplicarDecimais, type ValorDecimal } from '../../shell/decimais'
import { centavos, comparar, deCentavos, dois, jsonOuNulo, numeroOuNulo, soma2 } from './centavos'

export const prazoAVista = 1
export const prazoDiaDoCliente = 900
export const meiosDoCrediario = [1, 2, 18] as const
export const observacaoMaxima = 5000

export type RegraVencimento =
  | { tipo: 'intervalos'; intervalos: number[] }
  | { tipo: 'dias_fixos'; dias: number[]; prazoMinimoDias: number }

export interface OpcaoPrazo {
  parcela: number
  entradaMinimaPct: number | null
  parcelaMinima: string | null
  tetoDesconto: number | null
  valorMinimo: string | null
}

export interface PrazoCrediario {
  id: number
  descricao: string
  vencimento: RegraVencimento
  meios: number[]
  opcoes: OpcaoPrazo[]
}

export interface LinhaPrazo {
  id: number
  descricao?: string | null
  tipo_forma?: string | null
  dados?: unknown
  desdobramento?: unknown
}

export interface OpcaoCrediario {
  parcela: number
  permitida: boolean
  valorParcela: string
  entradaMinima: string | null
  parcelaMinima: string | null
  atendeParcelaMinima: boolean
  tetoDesconto: number | null
}

export interface Parcela {
  parcela: number
  vencimento: string
  valor: string
}

export interface OpcaoCartao {
  parcela: number
  valorParcela: string
  tetoDesconto: number | null
}

export interface ContaBoleto {
  id: number
  digital?: boolean | null
}

const naoNegativo = (v: unknown): number | null => {
  const n = numeroOuNulo(v)
  return n === null || n < 0 ? null : n
}

/** The options of a term table row's `desdobramento`, as any term (the cash term too) carries them. */
export function lerOpcoes(desdobramento: unknown): OpcaoPrazo[] {
  const lista = jsonOuNulo(desdobramento)
  if (!Array.isArray(lista)) return []
  const porParcela = new Map<number, OpcaoPrazo>()
  for (const e of lista) {
    if (!e || typeof e !== 'object') continue
    const o = e as Record<string, unknown>
    const parcela = numeroOuNulo(o.parcela)
    if (parcela === null || !Number.isInteger(parcela) || parcela < 1 || porParcela.has(parcela)) continue
    const parcelaMinima = naoNegativo(o.parcela_minima)
    const valorMinimo = naoNegativo(o.valor_minimo)
    porParcela.set(parcela, {
      parcela,
      entradaMinimaPct: naoNegativo(o.entrada_minima),
      parcelaMinima: parcelaMinima === null ? null : dois(String(o.parcela_minima).trim()),
      tetoDesconto: naoNegativo(o.teto_desconto),
      valorMinimo: valorMinimo === null ? null : dois(String(o.valor_minimo).trim()),
    })
  }
  return [...porParcela.values()].sort((a, b) => a.parcela - b.parcela)
}

function lerVencimento(d: Record<string, unknown>): RegraVencimento | null {
  if (d.tipo_vencimento === 'intervalos') {
    const lista = Array.isArray(d.intervalos) ? d.intervalos : []
    const intervalos = lista.map(numeroOuNulo).filter((n): n is number => n !== null && Number.isInteger(n) && n >= 0)
    return intervalos.length ? { tipo: 'intervalos', intervalos } : null
  }
  const lista = Array.isArray(d.dias_vencimento) ? d.dias_vencimento : []
  const dias = [
    ...new Set(lista.map(numeroOuNulo).filter((n): n is number => n !== null && Number.isInteger(n) && n >= 1 && n <= 31)),
  ].sort((a, b) => a - b)
  if (!dias.length) return null
  const minimo = numeroOuNulo(d.prazo_minimo_dias)
  return { tipo: 'dias_fixos', dias, prazoMinimoDias: minimo !== null && Number.isInteger(minimo) && minimo >= 0 ? minimo : 0 }
}

export function lerPrazoCrediario(linha: LinhaPrazo): PrazoCrediario | null {
  const dados = jsonOuNulo(linha.dados)
  if (!dados || typeof dados !== 'object' || Array.isArray(dados)) return null
  const d = dados as Record<string, unknown>
  if (Number(d.versao) !== 2 || linha.tipo_forma !== 'crediario' || d.suspenso === true) return null
  const vencimento = lerVencimento(d)
  const meios = (Array.isArray(d.meios_pagamento) ? d.meios_pagamento : [])
    .filter((m): m is Record<string, unknown> => !!m && typeof m === 'object' && (m as { ativo?: unknown }).ativo === true)
    .map((m) => Number(m.id ?? m.meio_pagamento_id))
    .filter((id) => (meiosDoCrediario as readonly number[]).includes(id))
  const opcoes = lerOpcoes(linha.desdobramento)
  if (!vencimento || !meios.length || !opcoes.length) return null
  return { id: linha.id, descricao: String(linha.descricao ?? ''), vencimento, meios, opcoes }
}

export function lerPrazosDoCrediario(linhas: readonly LinhaPrazo[]): PrazoCrediario[] {
  const prazos: PrazoCrediario[] = []
  for (const l of linhas) {
    const p = lerPrazoCrediario(l)
    if (p) prazos.push(p)
  }
  return prazos
}

export function opcoesDoCrediario(
  prazo: PrazoCrediario,
  maxParcelasDoCliente: number | null,
  valorFinanciado: ValorDecimal,
  totalDaCompra: ValorDecimal,
): OpcaoCrediario[] {
  const c = centavos(valorFinanciado)
  const limiteIntervalos = prazo.vencimento.tipo === 'intervalos' ? prazo.vencimento.intervalos.length : Infinity
  return prazo.opcoes
    .filter((o) => o.parcela <= limiteIntervalos)
    .map((o) => {
      const valorParcela = deCentavos(c / BigInt(o.parcela))
      const entradaMinima =
        o.entradaMinimaPct === null
          ? null
          : (dividirDecimais(multiplicarDecimais(totalDaCompra ?? '0', String(o.entradaMinimaPct)), '100', 2) ?? '0.00')
      return {
        parcela: o.parcela,
        permitida: maxParcelasDoCliente === null || o.parcela <= maxParcelasDoCliente,
        valorParcela,
        entradaMinima,
        parcelaMinima: o.parcelaMinima,
        atendeParcelaMinima: o.parcelaMinima === null || comparar(valorParcela, o.parcelaMinima) >= 0,
        tetoDesconto: o.tetoDesconto,
      }
    })
}

export function diaSugerido(prazo: PrazoCrediario, diaDaFicha: number | null): number | null {
  if (prazo.vencimento.tipo !== 'dias_fixos') return null
  const dias = prazo.vencimento.dias
  if (diaDaFicha !== null && dias.includes(diaDaFicha)) return diaDaFicha
  return dias.length === 1 ? dias[0] : null
}

// Calendar days as {ano, mes (1-12), dia}: no time zone can move them.
interface Dia {
  ano: number
  mes: number
  dia: number
}

function lerDia(hoje: string | Date): Dia | null {
  if (hoje instanceof Date) return { ano: hoje.getFullYear(), mes: hoje.getMonth() + 1, dia: hoje.getDate() }
  const m = /^(\d{4})-(\d{2})-(\d{2})/.exec(String(hoje ?? ''))
  return m ? { ano: Number(m[1]), mes: Number(m[2]), dia: Number(m[3]) } : null
}

const diasNoMes = (ano: number, mes: number) => new Date(Date.UTC(ano, mes, 0)).getUTCDate()

function noMes(ano: number, mes: number, dia: number): Dia {
  const a = ano + Math.floor((mes - 1) / 12)
  const m = ((((mes - 1) % 12) + 12) % 12) + 1
  return { ano: a, mes: m, dia: Math.min(dia, diasNoMes(a, m)) }
}

function somarDiasAoDia(d: Dia, n: number): Dia {
  const t = new Date(Date.UTC(d.ano, d.mes - 1, d.dia + n))
  return { ano: t.getUTCFullYear(), mes: t.getUTCMonth() + 1, dia: t.getUTCDate() }
}

const chaveDoDia = (d: Dia) => d.ano * 10000 + d.mes * 100 + d.dia
const textoDoDia = (d: Dia) =>
  `${String(d.ano).padStart(4, '0')}-${String(d.mes).padStart(2, '0')}-${String(d.dia).padStart(2, '0')}`

function vencimentos(prazo: PrazoCrediario, quantidade: number, hoje: Dia, dia: number | null): Dia[] | null {
  const regra = prazo.vencimento
  if (regra.tipo === 'intervalos') {
    if (quantidade > regra.intervalos.length) return null
    return regra.intervalos.slice(0, quantidade).map((n) => somarDiasAoDia(hoje, n))
  }
  if (dia === null || !Number.isInteger(dia) || dia < 1 || dia > 31) return null
  const limite = chaveDoDia(somarDiasAoDia(hoje, regra.prazoMinimoDias))
  let mes = hoje.mes
  while (chaveDoDia(noMes(hoje.ano, mes, dia)) < limite) mes += 1
  return Array.from({ length: quantidade }, (_, k) => noMes(hoje.ano, mes + k, dia))
}

export function planoDeParcelas(
  prazo: PrazoCrediario,
  quantidade: number,
  valorFinanciado: ValorDecimal,
  hoje: string | Date,
  dia: number | null,
): Parcela[] | null {
  if (!Number.isInteger(quantidade) || quantidade < 1) return null
  const h = lerDia(hoje)
  if (!h) return null
  const datas = vencimentos(prazo, quantidade, h, dia)
  if (!datas) return null
  const c = centavos(valorFinanciado)
  const n = BigInt(quantidade)
  const base = c / n
  const resto = c - base * n
  return datas.map((d, k) => ({
    parcela: k + 1,
    vencimento: textoDoDia(d),
    valor: deCentavos(BigInt(k) >= n - resto ? base + 1n : base),
  }))
}

export function editarParcela(
  parcelas: readonly Parcela[],
  indice: number,
  mudanca: { valor: ValorDecimal; vencimento?: unknown },
  valorFinanciado: ValorDecimal,
): Parcela[] | null {
  if (!Number.isInteger(indice) || indice < 0 || indice >= parcelas.length) return null
  const nova = parcelas.map((p) => ({ ...p }))
  nova[indice].valor = dois(mudanca.valor)
  const ultima = nova.length - 1
  if (indice !== ultima) {
    const outras = soma2(nova.slice(0, ultima).map((p) => p.valor))
    const resto = centavos(valorFinanciado) - centavos(outras)
    if (resto < 0n) return null
    nova[ultima].valor = deCentavos(resto)
  }
  return nova
}

export function parcelasFecham(parcelas: readonly Parcela[], valor: ValorDecimal): boolean {
  return comparar(soma2(parcelas.map((p) => dois(p.valor))), dois(valor)) === 0
}

export function parcelasAtendemMinimo(parcelas: readonly Parcela[], minimo: ValorDecimal | null): boolean {
  if (minimo === null || minimo === undefined) return true
  return parcelas.every((p) => comparar(p.valor, minimo) >= 0)
}

export function meiosDaFicha(prazo: PrazoCrediario, formasDoCliente: readonly number[] | null): number[] {
  if (formasDoCliente === null) return [...prazo.meios]
  return prazo.meios.filter((m) => formasDoCliente.includes(m))
}

export function prazoNaFicha(prazo: PrazoCrediario, formasDoCliente: readonly number[] | null): boolean | null {
  if (formasDoCliente === null) return null
  return meiosDaFicha(prazo, formasDoCliente).length > 0
}

export const ehMeioBoleto = (meio: number | null | undefined) => meio === 2 || meio === 18

export function contasDoMeio<T extends ContaBoleto>(contas: readonly T[], meio: number): T[] {
  if (meio === 18) return contas.filter((c) => c.digital === true)
  if (meio === 2) return contas.filter((c) => c.digital !== true)
  return []
}

export function contaUnica(contas: readonly ContaBoleto[]): number | null {
  return contas.length === 1 ? contas[0].id : null
}

export function opcoesDoCartao(
  valorNoCartao: ValorDecimal,
  totalDaCompra: ValorDecimal,
  opcoes: readonly OpcaoPrazo[],
): OpcaoCartao[] {
  return opcoes
    .filter((o) => o.valorMinimo === null || comparar(o.valorMinimo, totalDaCompra) <= 0)
    .map((o) => ({
      parcela: o.parcela,
      valorParcela: dividirDecimais(valorNoCartao ?? '0', String(o.parcela), 2) ?? dois(valorNoCartao),
      tetoDesconto: o.tetoDesconto,
    }))
}

export function tetoDoCheque(nParcelasDoCliente: number | null, opcoesAVista: readonly OpcaoPrazo[]): number | null {
  if (nParcelasDoCliente !== null && nParcelasDoCliente !== undefined) return nParcelasDoCliente
  if (!opcoesAVista.length) return null
  return Math.max(...opcoesAVista.map((o) => o.parcela))
}
