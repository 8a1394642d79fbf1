// The pieces of the customer grid shared by the people list and the person picker: the
// columns, the filter fields, their first values and the listing body they build.
import type { TFunction } from 'i18next'
import { formatarData } from '../../../shell/datas'
import { mascararDocumento, mascararTelefone } from '../../../shell/documentos'
import type { ColunaLista, FiltroLista, Periodo, ValoresFiltro } from '../../../shell/listas'
import { Badge } from '../../../shell/ui'
import { dataDaEmpresa } from '../../../shell/useDataEmpresa'
import type { ItemDeLista, PessoaListada } from '../pessoaHelper'

export type LinhaPessoa = PessoaListada & Record<string, unknown>

const ouTraco = (v: unknown) => (v === null || v === undefined || String(v).trim() === '' ? '—' : String(v))

/** Badge colour of a back-office customer status: green when active, red when inactive. */
export function corDoStatusCliente(status: string | null | undefined): 'verde' | 'vermelho' | 'neutro' {
  const s = String(status ?? '').toLowerCase()
  if (s.includes('inativo')) return 'vermelho'
  if (s.includes('ativo')) return 'verde'
  return 'neutro'
}

const classesCor = { verde: 'bg-green-600 text-white border-transparent', vermelho: 'bg-red-600 text-white border-transparent', neutro: '' }

export function colunasPessoas(t: TFunction): ColunaLista<LinhaPessoa>[] {
  const col = (field: string, header: string, width: number, visivel: boolean, extra: Partial<ColunaLista<LinhaPessoa>> = {}): ColunaLista<LinhaPessoa> => ({
    field: field as never,
    headerName: header,
    configLabel: header,
    width,
    defaultVisible: visivel,
    ...extra,
  })
  return [
    col('id', 'ID', 90, true, { sort: 'asc' }),
    col('nome', t('common.name'), 200, true, {
      width: undefined,
      flex: 1,
      minWidth: 200,
      cellRenderer: (x: { data?: LinhaPessoa }) => (
        <span className="flex items-center gap-1 truncate">
          <span className="truncate">{x.data?.nome ?? ''}</span>
          {x.data?.cliente === true && (
            <Badge variant="secondary" className="px-1 py-0 text-[10px]">
              {t('pessoas.cliente')}
            </Badge>
          )}
          {x.data?.fornecedor === true && (
            <Badge variant="outline" className="px-1 py-0 text-[10px]">
              {t('pessoas.fornecedor')}
            </Badge>
          )}
        </span>
      ),
    }),
    col('fantasia', t('customers.tradeName'), 200, true),
    col('cpf_cnpj', t('customers.document'), 190, true, { valueFormatter: (x: { value: unknown }) => (x.value ? mascararDocumento(String(x.value)) : '—') }),
    col('fone', t('common.phone'), 170, true, { valueFormatter: (x: { value: unknown }) => (x.value ? mascararTelefone(String(x.value)) : '—') }),
    col('cidade', t('customers.city'), 170, true),
    col('emails', 'Email', 220, false, { valueGetter: (x: { data?: LinhaPessoa }) => x.data?.emails?.[0]?.email || '—' }),
    col('endereco', t('customers.address'), 200, false),
    col('bairro', t('customers.neighborhood'), 140, false),
    col('tipo_pessoa', t('customers.personType'), 120, false),
    col('ativo', t('common.active'), 100, false, {
      cellRenderer: (x: { value: unknown }) => (
        <Badge className={x.value === true ? classesCor.verde : classesCor.vermelho}>{x.value === true ? t('common.active') : t('common.inactive')}</Badge>
      ),
    }),
    col('status_cliente', t('customers.status'), 150, false, {
      cellRenderer: (x: { value: unknown }) =>
        x.value ? <Badge className={classesCor[corDoStatusCliente(String(x.value))]} variant="outline">{String(x.value)}</Badge> : '—',
    }),
    col('rfm_segmentacao', 'RFM', 140, false, { valueFormatter: (x: { value: unknown }) => ouTraco(x.value) }),
    col('n_classificacoes', t('customers.classification'), 140, false),
    col('n_segmentos', t('customers.segments'), 140, false),
    col('ultima_compra', t('customers.lastPurchase'), 140, false, { valueFormatter: (x: { value: unknown }) => (x.value ? formatarData(x.value as string) : '—') }),
    col('nascimento_fundacao', t('customers.birthDate'), 130, false, { valueFormatter: (x: { value: unknown }) => (x.value ? formatarData(x.value as string) : '—') }),
  ]
}

const opcoes = (itens: readonly ItemDeLista[]) => itens.map((i) => ({ value: String(i.id), label: i.descricao }))

export function filtrosPessoas(t: TFunction, listas: { segmentos: readonly ItemDeLista[]; carteiras: readonly ItemDeLista[] }): FiltroLista[] {
  return [
    { key: 'id', label: 'ID', type: 'text', placeholder: 'ID', width: 80, primary: true },
    { key: 'nome', label: t('common.name'), type: 'text', placeholder: t('customers.searchByName'), primary: true },
    { key: 'fantasia', label: t('customers.tradeName'), type: 'text', placeholder: t('customers.tradeNamePlaceholder'), primary: true },
    { key: 'cpf_cnpj', label: t('customers.document'), type: 'text', placeholder: '000.000.000-00', primary: true },
    { key: 'fone', label: t('common.phone'), type: 'text', placeholder: t('common.phone') },
    { key: 'endereco', label: t('customers.address'), type: 'text', placeholder: t('customers.address') },
    { key: 'bairro', label: t('customers.neighborhood'), type: 'text', placeholder: t('customers.neighborhood') },
    { key: 'cidade', label: t('customers.city'), type: 'text', placeholder: t('customers.city') },
    {
      key: 'mes_aniversario',
      label: t('customers.birthMonth'),
      type: 'select',
      options: Array.from({ length: 12 }, (_, i) => ({ value: String(i + 1), label: t(`pessoas.meses.${i + 1}`) })),
    },
    { key: 'segmentos', label: t('customers.segments'), type: 'multiselect', options: opcoes(listas.segmentos) },
    { key: 'classificacoes', label: t('customers.classification'), type: 'multiselect', options: opcoes(listas.carteiras) },
    {
      key: 'ativo',
      label: t('common.status'),
      type: 'select',
      defaultValue: 'true',
      options: [
        { value: 'true', label: t('common.active') },
        { value: 'false', label: t('common.inactive') },
      ],
    },
  ]
}

export const filtrosIniciaisPessoas: ValoresFiltro = { ativo: 'true' }

export interface CorpoListaPessoas {
  ativo: boolean
  tipo_pessoa: string[]
  id?: number
  nome?: string
  fantasia?: string
  cpf_cnpj?: string
  fone?: string
  endereco?: string
  bairro?: string
  cidade?: string
  mes_aniversario?: number
  segmentos?: number[]
  classificacoes?: number[]
  data_criacao_inicial?: string
  data_criacao_final?: string
  data_atualizacao_inicio?: string
  data_atualizacao_final?: string
}

const TEXTOS = ['nome', 'fantasia', 'cpf_cnpj', 'fone', 'endereco', 'bairro', 'cidade'] as const

const ids = (v: string) =>
  v
    .split(',')
    .map((x) => x.trim())
    .filter((x) => x !== '')
    .map(Number)

/** The listing body of the filter values: only the customers of `relacoes`, active unless asked otherwise. */
export function corpoDaListaPessoas(valores: ValoresFiltro, relacoes: readonly string[], criacao: Periodo = null, atualizacao: Periodo = null): CorpoListaPessoas {
  const corpo: CorpoListaPessoas = { ativo: valores.ativo !== 'false', tipo_pessoa: [...relacoes] }
  const tem = (k: string) => (valores[k] ?? '') !== ''
  if (tem('id')) corpo.id = Number(valores.id)
  for (const k of TEXTOS) if (tem(k)) corpo[k] = valores[k]
  if (tem('mes_aniversario')) corpo.mes_aniversario = Number(valores.mes_aniversario)
  if (tem('segmentos')) corpo.segmentos = ids(valores.segmentos)
  if (tem('classificacoes')) corpo.classificacoes = ids(valores.classificacoes)
  // The range's days are the shop's calendar days, whatever zone this machine runs in.
  const dia = dataDaEmpresa().diaIso
  if (criacao?.dataInicio) corpo.data_criacao_inicial = dia(criacao.dataInicio)
  if (criacao?.dataFinal) corpo.data_criacao_final = dia(criacao.dataFinal)
  if (atualizacao?.dataInicio) corpo.data_atualizacao_inicio = dia(atualizacao.dataInicio)
  if (atualizacao?.dataFinal) corpo.data_atualizacao_final = dia(atualizacao.dataFinal)
  return corpo
}
