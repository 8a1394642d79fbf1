// The Paraguayan region lists (country, department, district, city) and e-invoice domains
// of the back office's library, one shared request each per process, and the rules of
// the Paraguayan address value that the department, district and city selects build.
import { catalogoApi } from '../../dados/catalogoApi'
import { clienteErp } from '../../dados/clienteErp'
import { dadosOuErro } from '../../dados/respostaApi'

export interface ItemPy {
  codigo: string | number
  nome: string
}
export interface DistritoPy extends ItemPy {
  departamento_codigo: string | number
}
export interface CidadePy extends ItemPy {
  distrito_codigo: string | number
}
export interface ListasParaguai {
  pais: ItemPy[]
  departamento: ItemPy[]
  distrito: DistritoPy[]
  cidade: CidadePy[]
}
export interface DominioParaguai {
  dominio: string
  codigo: string | number
  descricao: string
}

const VAZIAS: ListasParaguai = { pais: [], departamento: [], distrito: [], cidade: [] }

async function biblioteca(listas: string[]): Promise<Record<string, unknown>> {
  const d = dadosOuErro(await clienteErp.post<Record<string, unknown>>(catalogoApi.LIBRARY.LIST, { listas }))
  return d && typeof d === 'object' ? d : {}
}

const lista = <T,>(v: unknown): T[] => (Array.isArray(v) ? (v as T[]) : [])

let pedidoListas: Promise<ListasParaguai> | null = null
let pedidoDominios: Promise<DominioParaguai[]> | null = null

/** The four region lists; a failure answers empty lists and is asked again by the next caller. */
export function listasParaguai(): Promise<ListasParaguai> {
  if (pedidoListas) return pedidoListas
  const p = biblioteca(['py_pais', 'py_departamento', 'py_distrito', 'py_cidade']).then(
    (d) => ({ pais: lista<ItemPy>(d.py_pais), departamento: lista<ItemPy>(d.py_departamento), distrito: lista<DistritoPy>(d.py_distrito), cidade: lista<CidadePy>(d.py_cidade) }),
    () => {
      if (pedidoListas === p) pedidoListas = null
      return VAZIAS
    },
  )
  pedidoListas = p
  return p
}

export function dominiosParaguai(): Promise<DominioParaguai[]> {
  if (pedidoDominios) return pedidoDominios
  const p = biblioteca(['py_dominio']).then(
    (d) => lista<DominioParaguai>(d.py_dominio),
    () => {
      if (pedidoDominios === p) pedidoDominios = null
      return []
    },
  )
  pedidoDominios = p
  return p
}

/** For tests: forget the kept lists. */
export function esquecerListasParaguai(): void {
  pedidoListas = null
  pedidoDominios = null
}

/** The options of one domain: value the code as text, label its description. */
export function opcoesDoDominio(dominios: readonly DominioParaguai[], dominio: string) {
  return dominios.filter((d) => d.dominio === dominio).map((d) => ({ value: String(d.codigo), label: d.descricao }))
}

export interface Referencia {
  codigo: string
  nome: string
}
export interface EnderecoParaguai {
  pais?: Referencia
  departamento?: Referencia
  distrito?: Referencia
  cidade?: Referencia
}
export type PartesParaguai = Pick<EnderecoParaguai, 'departamento' | 'distrito' | 'cidade'>

/** The address's `dados` as a Paraguayan value: an object, or its JSON text; anything else is empty. */
export function valorParaguai(dados: unknown): EnderecoParaguai {
  let v = dados
  if (typeof v === 'string') {
    try {
      v = JSON.parse(v)
    } catch {
      return {}
    }
  }
  return v && typeof v === 'object' && !Array.isArray(v) ? (v as EnderecoParaguai) : {}
}

const mesmo = (a: unknown, b: unknown) => String(a ?? '') === String(b ?? '')
const ref = (i: ItemPy | undefined): Referencia | undefined => (i ? { codigo: String(i.codigo), nome: i.nome } : undefined)

/** A new value from the given parts only, with Paraguay as its country, and the address's uf and cidade. */
export function emitirParaguai(partes: PartesParaguai, listas: ListasParaguai): { valor: EnderecoParaguai; uf: string; cidade: string } {
  const pry = listas.pais.find((p) => mesmo(p.codigo, 'PRY'))
  const valor: EnderecoParaguai = { pais: { codigo: 'PRY', nome: pry?.nome ?? 'PARAGUAY' } }
  if (partes.departamento) valor.departamento = partes.departamento
  if (partes.distrito) valor.distrito = partes.distrito
  if (partes.cidade) valor.cidade = partes.cidade
  return { valor, uf: partes.departamento?.nome ?? '', cidade: partes.distrito?.nome ?? '' }
}

export function escolherDepartamento(codigo: string, atual: EnderecoParaguai, listas: ListasParaguai): PartesParaguai {
  const dep = listas.departamento.find((d) => mesmo(d.codigo, codigo))
  if (!dep) return {}
  const distrito = atual.distrito && listas.distrito.find((d) => mesmo(d.codigo, atual.distrito!.codigo))
  const mantem = !!distrito && mesmo(distrito.departamento_codigo, dep.codigo)
  return { departamento: ref(dep), ...(mantem ? { distrito: atual.distrito, cidade: atual.cidade } : {}) }
}

export function escolherDistrito(codigo: string, atual: EnderecoParaguai, listas: ListasParaguai): PartesParaguai {
  const dis = listas.distrito.find((d) => mesmo(d.codigo, codigo))
  if (!dis) return { departamento: atual.departamento }
  const dep = ref(listas.departamento.find((d) => mesmo(d.codigo, dis.departamento_codigo))) ?? atual.departamento
  const cidade = atual.cidade && listas.cidade.find((c) => mesmo(c.codigo, atual.cidade!.codigo))
  const mantem = !!cidade && mesmo(cidade.distrito_codigo, dis.codigo)
  return { departamento: dep, distrito: ref(dis), ...(mantem ? { cidade: atual.cidade } : {}) }
}

export function escolherCidade(codigo: string, atual: EnderecoParaguai, listas: ListasParaguai): PartesParaguai {
  const cid = listas.cidade.find((c) => mesmo(c.codigo, codigo))
  if (!cid) return { departamento: atual.departamento, distrito: atual.distrito }
  const dis = listas.distrito.find((d) => mesmo(d.codigo, cid.distrito_codigo))
  const dep = dis && listas.departamento.find((d) => mesmo(d.codigo, dis.departamento_codigo))
  return { departamento: ref(dep) ?? atual.departamento, distrito: ref(dis) ?? atual.distrito, cidade: ref(cid) }
}

export interface OpcaoPy {
  value: string
  label: string
  description?: string
}

export function opcoesDeDistrito(depCodigo: string, listas: ListasParaguai): OpcaoPy[] {
  if (depCodigo) return listas.distrito.filter((d) => mesmo(d.departamento_codigo, depCodigo)).map((d) => ({ value: String(d.codigo), label: d.nome }))
  return listas.distrito.map((d) => ({
    value: String(d.codigo),
    label: d.nome,
    description: listas.departamento.find((x) => mesmo(x.codigo, d.departamento_codigo))?.nome,
  }))
}

export function opcoesDeCidade(disCodigo: string, listas: ListasParaguai): OpcaoPy[] {
  if (disCodigo) return listas.cidade.filter((c) => mesmo(c.distrito_codigo, disCodigo)).map((c) => ({ value: String(c.codigo), label: c.nome }))
  return listas.cidade.map((c) => {
    const dis = listas.distrito.find((d) => mesmo(d.codigo, c.distrito_codigo))
    const dep = dis && listas.departamento.find((d) => mesmo(d.codigo, dis.departamento_codigo))
    const descricao = [dis?.nome, dep?.nome].filter(Boolean).join(' · ')
    return { value: String(c.codigo), label: c.nome, ...(descricao ? { description: descricao } : {}) }
  })
}
