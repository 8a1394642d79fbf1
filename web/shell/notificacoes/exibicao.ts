// How a notice is shown: its product colour, the day bands of the list, the time line,
// the company line, the generic block of its data, and whether it belongs to the company
// and product the operator is signed into.
import { formatDistance } from 'date-fns'
import { ptBR } from 'date-fns/locale/pt-BR'
import { formatarData, formatarDataHora, lerData, partesNoFuso } from '../datas'
import { mascararDocumento } from '../documentos'
import type { EmpresaDaNotificacao, Notificacao } from './notificacaoService'

/** The product colours, by the number of the product code "GRP<n>". */
export const coresDeProduto = [
  'sky', 'emerald', 'violet', 'amber', 'rose', 'cyan', 'indigo', 'orange', 'teal', 'fuchsia',
  'lime', 'blue', 'red', 'green', 'purple', 'pink', 'yellow', 'stone', 'slate', 'zinc',
] as const
export type CorDeProduto = (typeof coresDeProduto)[number]

export function corDoProduto(grupo: string | null | undefined): CorDeProduto | null {
  const m = /^GRP0*(\d+)$/i.exec(String(grupo ?? '').trim())
  if (!m) return null
  const n = Number(m[1])
  return n >= 1 && n <= 20 ? coresDeProduto[n - 1] : null
}

const DIA_MS = 24 * 3600 * 1000

/** The calendar day "YYYY-MM-DD" of an instant in a time zone (the machine's when none). */
function diaNoFuso(d: Date, fuso: string | null): string {
  const p = fuso ? partesNoFuso(d, fuso) : null
  if (p) return `${p.ano}-${p.mes}-${p.dia}`
  const l = new Date(d.getTime() - d.getTimezoneOffset() * 60000)
  return l.toISOString().slice(0, 10)
}

export type RelativoDoDia = { chave: 'hoje' | 'ontem' } | { chave: 'diasAtras'; dias: number } | null

export interface BandaDoDia {
  dia: string
  data: string
  relativo: RelativoDoDia
  itens: Notificacao[]
}

/** The list grouped by the calendar day of its creation, in the order received. */
export function bandasPorDia(itens: Notificacao[], agora: Date, fuso: string | null): BandaDoDia[] {
  const hoje = Date.parse(diaNoFuso(agora, fuso) + 'T00:00:00Z')
  const bandas: BandaDoDia[] = []
  for (const n of itens) {
    const d = lerData(n.datacriacao ?? null)
    const dia = d ? diaNoFuso(d, fuso) : ''
    let banda = bandas[bandas.length - 1]
    if (!banda || banda.dia !== dia) {
      const atras = dia ? Math.round((hoje - Date.parse(dia + 'T00:00:00Z')) / DIA_MS) : NaN
      const relativo: RelativoDoDia =
        atras === 0 ? { chave: 'hoje' } : atras === 1 ? { chave: 'ontem' } : atras > 1 && atras < 7 ? { chave: 'diasAtras', dias: atras } : null
      banda = { dia, data: d ? formatarData(d, fuso) : '—', relativo, itens: [] }
      bandas.push(banda)
    }
    banda.itens.push(n)
  }
  return bandas
}

/** Within a week: the distance to now in words ("há 20 minutos"); older: date and time. */
export function horaDoAviso(datacriacao: string | null | undefined, agora: Date, fuso: string | null): string {
  const d = lerData(datacriacao ?? null)
  if (!d) return ''
  if (agora.getTime() - d.getTime() < 7 * DIA_MS) return formatDistance(d, agora, { locale: ptBR, addSuffix: true })
  return formatarDataHora(d, fuso)
}

export interface LinhaEmpresa {
  nome: string
  detalhe: string | null
  cnpj: string | null
}

export function linhaEmpresa(e: EmpresaDaNotificacao | null | undefined): LinhaEmpresa {
  const curto = String(e?.nomeresumido ?? '').trim()
  const nome = String(e?.nome ?? '').trim()
  const cnpj = String(e?.cnpj ?? '').trim()
  const digitos = cnpj.replace(/\D/g, '')
  return {
    nome: curto || nome || '—',
    detalhe: curto && nome && curto !== nome ? nome : null,
    cnpj: cnpj ? (digitos.length === 14 ? mascararDocumento(digitos) : cnpj) : null,
  }
}

/** A data member's label: "valor_total" → "Valor total", "clienteId" → "Cliente". */
export function rotuloDoCampo(chave: string): string {
  const t = chave
    .replace(/[_-]+/g, ' ')
    .replace(/([a-z0-9])([A-Z])/g, '$1 $2')
    .replace(/\bid\b/gi, '')
    .replace(/\s+/g, ' ')
    .trim()
    .toLowerCase()
  return t ? t[0].toUpperCase() + t.slice(1) : t
}

const DATA = /^(\d{4})-(\d{2})-(\d{2})(T|$)/

/** One value of a notice's data, as text; `sim`/`nao` are the words for booleans. */
export function valorFormatado(v: unknown, palavras: { sim: string; nao: string }): string {
  if (v === null || v === undefined || v === '') return '—'
  if (typeof v === 'boolean') return v ? palavras.sim : palavras.nao
  if (typeof v === 'string') {
    if (/^\d{11}$/.test(v) || /^\d{14}$/.test(v)) return mascararDocumento(v)
    const m = DATA.exec(v)
    if (m) {
      const data = `${m[3]}/${m[2]}/${m[1]}`
      if (v.length <= 10) return data
      const hora = /T(\d{2}):(\d{2})/.exec(v)
      if (!hora) return data
      // an instant with an offset or Z is shown in the machine's time; a bare local time as written
      const d = /[zZ]|[+-]\d{2}:?\d{2}$/.test(v) ? lerData(v) : null
      return d ? formatarDataHora(d) : `${data} ${hora[1]}:${hora[2]}`
    }
    return v
  }
  if (typeof v === 'object') return JSON.stringify(v)
  return String(v)
}

export interface LinhaGenerica {
  rotulo: string
  linhas: string[]
}

/** The generic block of a notice's data: one entry per member, each with its lines. */
export function blocoGenerico(dados: Record<string, unknown> | null | undefined, palavras: { sim: string; nao: string }): LinhaGenerica[] {
  if (!dados || typeof dados !== 'object') return []
  return Object.entries(dados).map(([chave, v]) => {
    let linhas: string[]
    if (Array.isArray(v)) {
      linhas = v.length
        ? v.map((el) =>
            el && typeof el === 'object' && !Array.isArray(el)
              ? Object.entries(el as Record<string, unknown>)
                  .filter(([k]) => k !== 'id')
                  .map(([, x]) => valorFormatado(x, palavras))
                  .filter((x) => x !== '—')
                  .join(' · ')
              : valorFormatado(el, palavras),
          )
        : ['—']
    } else if (v && typeof v === 'object') {
      linhas = Object.entries(v as Record<string, unknown>).map(([k, x]) => `${rotuloDoCampo(k)}: ${valorFormatado(x, palavras)}`)
    } else linhas = [valorFormatado(v, palavras)]
    return { rotulo: rotuloDoCampo(chave), linhas }
  })
}

export interface EmpresaDaSessao {
  grupo: string
  schemaInfoId: number | null
}

export const mesmoProduto = (n: Notificacao, e: EmpresaDaSessao | null) => !!e && !!e.grupo && e.grupo === n.grupo
export const podeAbrir = (n: Notificacao, e: EmpresaDaSessao | null) =>
  mesmoProduto(n, e) && e!.schemaInfoId !== null && Number(n.schema_info_id) === e!.schemaInfoId

/** The line that stands for the open button of a notice from elsewhere, as a translation key and values. */
export function linhaEstrangeira(n: Notificacao, e: EmpresaDaSessao | null): { chave: string; valores?: Record<string, string> } {
  if (!mesmoProduto(n, e)) return { chave: 'notificacoes.outroProduto', valores: { produto: String(n.n_grupo ?? n.grupo ?? '') } }
  const nome = String(n.empresa?.nomeresumido ?? '').trim() || String(n.empresa?.nome ?? '').trim()
  return nome ? { chave: 'notificacoes.outraEmpresaNome', valores: { empresa: nome } } : { chave: 'notificacoes.outraEmpresa' }
}
