// The person form's working copy: how a back-office record becomes it, how a document
// look-up fills it, the checks of a save in their fixed order with their messages, and
// the body sent to create or update the person. The back office owns the record:
// nothing here is written to the local database.
import { somenteDigitos, validarTelefone } from '../../shell/documentos'
import { codigoPaisDaPessoa, codigosPais, paisEhParaguai, normalizarPais, type PaisDaLista } from './pais'
import {
  aplicarConsultaDocumento,
  chavesEmail,
  chavesEndereco,
  chavesResponsavel,
  chavesTelefone,
  dadosBrasil,
  ehIsento,
  indicesDuplicados,
  mesclarPorChave,
  primeiroDuplicado,
  temTelefoneAtivo,
  valoresContribuinte,
  verificarNome,
} from './regrasPessoa'

type Registro = Record<string, unknown>
export type Linha = Registro & { id?: number | string | null; ativo?: boolean }

export const tiposEndereco = ['residencial', 'comercial', 'entrega', 'cobranca', 'outro'] as const
export const tipoEnderecoPadrao = (tipo: string) => (tipo === 'f' ? 'residencial' : 'comercial')
export const ufsBrasil = ['AC', 'AL', 'AP', 'AM', 'BA', 'CE', 'DF', 'ES', 'GO', 'MA', 'MT', 'MS', 'MG', 'PA', 'PB', 'PR', 'PE', 'PI', 'RJ', 'RN', 'RS', 'RO', 'RR', 'SC', 'SP', 'SE', 'TO']
export const ID_CONSUMIDOR = 1

export interface DadosFormularioPessoa {
  cpf_cnpj: string
  rg_ie: string
  produtor_rural: string
  razao: string
  fantasia: string
  tipo_pessoa: string
  nascimento_fundacao: string
  pais_id: number | null
  nome_mae: string
  apelido: string
  sexo: 'M' | 'F' | 'none'
  placa_veiculo: string
  uf_veiculo: string
  dados_py: { natureza?: { codigo: string } | null; documento?: { tipo: string } | null }
  dados_brasil: Registro
  dados_tela: Registro
  enderecos: Linha[]
  telefones: Linha[]
  emails: Linha[]
  responsaveis: Linha[]
  redes_sociais: Linha[]
  vendedores: Linha[]
  vinculos: Linha[]
  empresas: Linha[]
  arquivos: Linha[]
  segmentos: (number | string)[]
  classificacoes: (number | string)[]
  regiao: string
  cnh: string
  programa_cashback: boolean
  participante_clube: boolean
  cashback_data: string
  clube_data: string
  cliente: boolean
  fornecedor: boolean
  retencao: boolean
  comissao_servico: string
  comissao_venda: string
  preencher_codigo_interno_os: boolean
  emissao_notas_obrigatorio: boolean
  identificacao_chave: string
  dias_maximo_emissao_nf: string
}

export interface SituacaoPessoa {
  ativo: boolean
  cliente: boolean
  lead: boolean
  limitecredito: unknown
  condicional: Registro | null
  programa_cashback: unknown
  cashback_data: unknown
  saldo_cashback: unknown
}

export interface Nota {
  id: number | string | null
  mensagem: string
  usuario?: string | null
  datacriacao?: string | null
}

export interface Foto {
  id: number | string | null
  ativo: boolean
  arquivo_id: number | string | null
  url: string | null
}

export type TipoRelacao = 'cliente' | 'fornecedor'

export const ativa = (l: Linha) => l.ativo !== false
const texto = (v: unknown) => (v === null || v === undefined ? '' : String(v))
const antesDoT = (v: unknown) => texto(v).split('T')[0]
const bool = (v: unknown) => v === true || v === 1 || v === '1' || v === 'true'
const alfanumerico = (v: unknown) => texto(v).replace(/[^0-9A-Za-z]/g, '')
const vazio = (v: unknown) => v === null || v === undefined || (typeof v === 'string' && v.trim() === '')

export function formularioNovo(valoresIniciais: Partial<DadosFormularioPessoa> = {}, tiposPermitidos: TipoRelacao[] = ['cliente']): DadosFormularioPessoa {
  const base: DadosFormularioPessoa = {
    cpf_cnpj: '',
    rg_ie: '',
    produtor_rural: '',
    razao: '',
    fantasia: '',
    tipo_pessoa: '',
    nascimento_fundacao: '',
    pais_id: null,
    nome_mae: '',
    apelido: '',
    sexo: 'none',
    placa_veiculo: '',
    uf_veiculo: '',
    dados_py: {},
    dados_brasil: { consumidorFinal: true },
    dados_tela: {},
    enderecos: [],
    telefones: [],
    emails: [],
    responsaveis: [],
    redes_sociais: [],
    vendedores: [],
    vinculos: [],
    empresas: [],
    arquivos: [],
    segmentos: [],
    classificacoes: [],
    regiao: '',
    cnh: '',
    programa_cashback: false,
    participante_clube: false,
    cashback_data: '',
    clube_data: '',
    cliente: false,
    fornecedor: false,
    retencao: false,
    comissao_servico: '',
    comissao_venda: '',
    preencher_codigo_interno_os: false,
    emissao_notas_obrigatorio: false,
    identificacao_chave: '',
    dias_maximo_emissao_nf: '',
  }
  return {
    ...base,
    ...valoresIniciais,
    cliente: tiposPermitidos.includes('cliente'),
    fornecedor: tiposPermitidos.length === 1 && tiposPermitidos[0] === 'fornecedor',
  }
}

/** The quick creation's answers as the full form's first values. */
export function valoresIniciaisDoRapido(r: { tipo_pessoa: string; razao: string; sexo: string; cpf_cnpj: string; codigo_pais: string; fone: string }): Partial<DadosFormularioPessoa> {
  return {
    tipo_pessoa: r.tipo_pessoa,
    razao: r.razao,
    sexo: r.sexo === 'M' || r.sexo === 'F' ? r.sexo : 'none',
    cpf_cnpj: r.cpf_cnpj,
    telefones: somenteDigitos(r.fone) ? [{ fone: somenteDigitos(r.fone), codigo_pais: r.codigo_pais, contato: '' }] : [],
  }
}

/** The id of the country with that code in the list, or null. */
export function idDoPais(paises: readonly PaisDaLista[], codigo: string): number | null {
  const p = paises.find((x) => String(x.codigo_pais) === codigo)
  return p ? Number(p.id) : null
}

const ordemDe = (e: Registro) => {
  const o = Number(((e.dados ?? {}) as Registro).ordem)
  return Number.isFinite(o) && (e.dados as Registro)?.ordem !== null && (e.dados as Registro)?.ordem !== undefined ? o : 999
}

const ativasDe = (v: unknown): Registro[] => (Array.isArray(v) ? (v as Registro[]).filter((r) => r && r.ativo !== false) : [])

export interface RegistroCarregado {
  dados: DadosFormularioPessoa
  situacao: SituacaoPessoa
  notas: Nota[]
  criadoEm: string | null
  atualizadoEm: string | null
  imagens: Foto[]
}

/** A person record of the back office as the working copy, its read-only situation, notes, times and photos. */
export function formularioDoRegistro(r: Registro): RegistroCarregado {
  const tipo = texto(r.tipo_pessoa)
  const dadosRegistro = (r.dados && typeof r.dados === 'object' ? r.dados : {}) as Registro
  const enderecos = ativasDe(r.enderecos)
    .map((e, i) => ({ e, i }))
    .sort((a, b) => ordemDe(a.e) - ordemDe(b.e) || a.i - b.i)
    .map(({ e }) => {
      const t = texto(e.tipo).toLowerCase()
      return {
        ...e,
        tipo: (tiposEndereco as readonly string[]).includes(t) ? t : tipoEnderecoPadrao(tipo),
        ibge: vazio(e.ibge) ? '' : String(e.ibge),
        dados: e.dados ?? null,
        principal: bool(e.principal),
        ativo: true,
      }
    })
  const segmentos = (Array.isArray(r.segmentos) ? r.segmentos : [])
    .map((s) => (s && typeof s === 'object' ? ((s as Registro).id ?? (s as Registro).segmento_id) : s))
    .filter((s) => s !== null && s !== undefined) as (number | string)[]
  const dados: DadosFormularioPessoa = {
    ...formularioNovo({}, []),
    cpf_cnpj: texto(r.cpf_cnpj),
    rg_ie: texto(r.rg_ie),
    fantasia: texto(r.fantasia),
    tipo_pessoa: tipo,
    produtor_rural: texto(r.produtor_rural),
    nome_mae: texto(r.nome_mae),
    apelido: texto(r.apelido),
    cnh: texto(r.cnh),
    placa_veiculo: texto(r.placa_veiculo),
    uf_veiculo: texto(r.uf_veiculo),
    razao: texto(r.nome),
    nascimento_fundacao: antesDoT(r.nascimento_fundacao),
    cashback_data: antesDoT(r.cashback_data),
    clube_data: antesDoT(r.clube_ativacao_data),
    pais_id: vazio(r.pais_id) ? null : Number(r.pais_id),
    dados_py: ((dadosRegistro.paraguai as Registro) ?? {}) as DadosFormularioPessoa['dados_py'],
    dados_tela: ((dadosRegistro.tela as Registro) ?? {}) as Registro,
    dados_brasil: dadosBrasil(r),
    sexo: r.sexo === 'M' || r.sexo === 'F' ? r.sexo : 'none',
    enderecos,
    telefones: ativasDe(r.fones).map((f) => ({ ...f, codigo_pais: vazio(f.codigo_pais) ? '55' : String(f.codigo_pais), ativo: true })),
    emails: ativasDe(r.emails).map((e) => ({ ...e, email: texto(e.email).toLowerCase(), departamento_id: e.departamento_id ?? null, principal: bool(e.principal), ativo: true })),
    responsaveis: ativasDe(r.responsaveis).map((x) => ({ ...x, nascimento: antesDoT(x.nascimento), cargo_id: x.cargo_id ?? null, ativo: true })),
    redes_sociais: ativasDe(r.redes_sociais).map((x) => ({ ...x, ativo: true })),
    vendedores: ativasDe(r.vendedores).map((x) => ({ ...x, ativo: true })),
    vinculos: ativasDe(r.vinculos).map((x) => ({ ...x, ativo: true })),
    empresas: ativasDe(r.empresas).map((x) => ({ ...x, ativo: true })),
    arquivos: ativasDe(r.arquivos).map((x) => ({ ...x, ativo: true })),
    segmentos,
    regiao: vazio(r.regiao_id) ? '' : String(r.regiao_id),
    classificacoes: Array.isArray(r.classificacoes) ? (r.classificacoes as (number | string)[]) : [],
    programa_cashback: bool(r.programa_cashback),
    participante_clube: bool(r.clube_ativacao),
    cliente: bool(r.cliente),
    fornecedor: bool(r.fornecedor),
    retencao: bool(r.retencao),
    comissao_servico: texto(r.aliq_comissao_os),
    comissao_venda: texto(r.aliq_comissao_venda),
    dias_maximo_emissao_nf: texto(r.dias_maximo_emissao),
    preencher_codigo_interno_os: bool(r.os_preencher_cod_interno),
    identificacao_chave: texto(r.identificacao_controle_interno),
    emissao_notas_obrigatorio: bool(r.emissao_nota_fiscal),
  }
  const notas: Nota[] = []
  if (!vazio(r.obs)) notas.push({ id: 'obs', mensagem: String(r.obs), usuario: 'Observação', datacriacao: texto(r.datacriacao ?? r.created_at) || null })
  if (Array.isArray(r.notas)) notas.push(...(r.notas as Nota[]))
  let imagens: Foto[] = Array.isArray(r.imagens)
    ? (r.imagens as Registro[]).map((i) => ({ id: (i.id ?? null) as Foto['id'], ativo: i.ativo !== false, arquivo_id: (i.arquivo_id ?? null) as Foto['arquivo_id'], url: (i.url ?? null) as string | null }))
    : []
  const urlAvulsa = r.imagem_url ?? r.foto_url
  if (!Array.isArray(r.imagens) && !vazio(urlAvulsa)) imagens = [{ id: null, ativo: true, arquivo_id: null, url: String(urlAvulsa) }]
  return {
    dados,
    situacao: {
      ativo: r.ativo !== false,
      cliente: bool(r.cliente),
      lead: bool(r.lead),
      limitecredito: r.limitecredito ?? null,
      condicional: (r.condicional as Registro) ?? null,
      programa_cashback: r.programa_cashback,
      cashback_data: r.cashback_data,
      saldo_cashback: r.saldo_cashback,
    },
    notas,
    criadoEm: texto(r.datacriacao ?? r.created_at) || null,
    atualizadoEm: texto(r.dataatualizacao ?? r.updated_at) || null,
    imagens,
  }
}

/** f for 11 letters and digits, j for 14, else nothing (a Brazilian document only). */
export function tipoPeloDocumento(documento: string): 'f' | 'j' | null {
  const n = alfanumerico(documento).length
  return n === 11 ? 'f' : n === 14 ? 'j' : null
}

/** Whether an address's country resolves to Brazil (its pais_id in the list, else its pais name; none counts as Brazil). */
export function enderecoBrasileiro(e: Registro, paises: readonly PaisDaLista[]): boolean {
  if (!vazio(e.pais_id)) {
    const p = paises.find((x) => String(x.id) === String(e.pais_id))
    if (p) return String(p.codigo_pais) === codigosPais.BRASIL
  }
  const nome = normalizarPais(e.pais as string)
  return nome === '' || nome === 'BRASIL' || nome === 'BRAZIL'
}

/** The first active address is the principal one; every other row is not. */
export function normalizarPrincipal<T extends Linha>(enderecos: readonly T[]): T[] {
  let achou = false
  return enderecos.map((e) => {
    const principal = ativa(e) && !achou
    if (principal) achou = true
    return { ...e, principal }
  })
}

/** Moves the row at `de` to position `para`, then renews the principal. */
export function moverEndereco<T extends Linha>(enderecos: readonly T[], de: number, para: number): T[] {
  if (de === para || de < 0 || para < 0 || de >= enderecos.length || para >= enderecos.length) return [...enderecos]
  const lista = [...enderecos]
  const [movido] = lista.splice(de, 1)
  lista.splice(para, 0, movido)
  return normalizarPrincipal(lista)
}

export interface ContextoPessoa {
  /** the person's id, or null for a new person */
  id: number | null
  modoParaguai: boolean
  paisDaEmpresa: string
  paises: readonly PaisDaLista[]
}

/** The document country code of the working copy. */
export const codigoPaisDoFormulario = (d: DadosFormularioPessoa, paises: readonly PaisDaLista[]) => codigoPaisDaPessoa(d as unknown as Registro, paises)

/** Whether the ICMS contributor field is fixed at "nao_contribuinte". */
export function contribuinteForcado(d: DadosFormularioPessoa, ctx: ContextoPessoa): boolean {
  const codigo = codigoPaisDoFormulario(d, ctx.paises)
  if (codigo !== codigosPais.BRASIL) return false
  const daEmpresa = paisEhParaguai(ctx.paisDaEmpresa) ? codigosPais.PARAGUAI : codigosPais.BRASIL
  return d.tipo_pessoa.toLowerCase() === 'f' || codigo !== daEmpresa || vazio(d.dados_brasil.insc_estadual)
}

type Aba = 'responsaveis' | 'contato' | 'redes-sociais' | 'arquivos' | 'enderecos'

const MENSAGENS: [string, string, Aba | null][] = [
  ['razao', 'Razão social é obrigatória (mínimo 3 caracteres)', null],
  ['razao_sobrenome', 'pessoas.informeSobrenome', null],
  ['tipo_pessoa', 'Informe o Tipo da pessoa: Física ou Jurídica', null],
  ['razao_py', 'O nome deve ter de 4 a 255 caracteres', null],
  ['produtor_sem_ie', 'Produtor rural exige a Inscrição Estadual', null],
  ['insc_isento', 'A Inscrição Estadual não aceita "ISENTO" — quem não é contribuinte não informa inscrição', null],
  ['py_natureza', 'Informe se o cliente é Contribuinte ou Não Contribuinte', null],
  ['py_ruc', 'Contribuinte exige o RUC', null],
  ['py_documento_tipo', 'Informe o Tipo de documento', null],
  ['py_documento_numero', 'Informe o número do documento', null],
  ['tipo_cliente', 'Marque Cliente, Fornecedor ou ambos', null],
  ['responsaveis_vazio', 'Preencha ou remova os responsáveis vazios', 'responsaveis'],
  ['responsaveis_cargo', 'Informe o cargo de todos os responsáveis', 'responsaveis'],
  ['telefones_vazio', 'Preencha ou remova os telefones vazios', 'contato'],
  ['telefones_fone', 'Telefone é obrigatório quando adicionado', 'contato'],
  ['telefones_pais', 'Informe o código do país de todos os telefones', 'contato'],
  ['telefones_invalido', 'telefone.invalidoCadastro', 'contato'],
  ['telefones_obrigatorio', 'pessoas.telefoneObrigatorio', 'contato'],
  ['emails_vazio', 'Preencha ou remova os e-mails vazios', 'contato'],
  ['emails_obrigatorio', 'E-mail é obrigatório quando adicionado', 'contato'],
  ['emails_depto', 'Informe o departamento de todos os e-mails', 'contato'],
  ['redes_link', 'Informe o link/usuário da rede social', 'redes-sociais'],
  ['arquivo_pendente', 'Conclua ou cancele o envio do arquivo pendente', 'arquivos'],
]

/** Keys of translated messages; every other message is the Portuguese text itself. */
export const chavesDeMensagem = new Set(['pessoas.informeSobrenome', 'telefone.invalidoCadastro', 'pessoas.telefoneObrigatorio'])

/** The error marks of a save, in no particular order (Algorithms 7.1). */
export function marcasDoFormulario(d: DadosFormularioPessoa, ctx: ContextoPessoa & { arquivoPendente: boolean }): Set<string> {
  const m = new Set<string>()
  const nome = d.razao.trim()
  const problema = verificarNome(d.razao, d.tipo_pessoa)
  if (problema === 'curto') m.add('razao')
  if (ctx.id === null && problema === 'semSobrenome') m.add('razao_sobrenome')
  if (ctx.modoParaguai) {
    if (nome.length < 4 || nome.length > 255) m.add('razao_py')
    const natureza = d.dados_py?.natureza?.codigo
    if (!natureza) m.add('py_natureza')
    else if (String(natureza) === '1') {
      if (vazio(d.cpf_cnpj)) m.add('py_ruc')
    } else {
      if (!d.dados_py?.documento?.tipo) m.add('py_documento_tipo')
      if (vazio(d.cpf_cnpj)) m.add('py_documento_numero')
    }
  } else {
    if (d.dados_brasil.produtor_rural === true && vazio(d.dados_brasil.insc_estadual)) m.add('produtor_sem_ie')
    if (ehIsento(texto(d.dados_brasil.insc_estadual))) m.add('insc_isento')
  }
  if (!d.tipo_pessoa) m.add('tipo_pessoa')
  if (!d.cliente && !d.fornecedor) m.add('tipo_cliente')
  if (d.pais_id === null || d.pais_id === undefined) m.add('pais_id')
  for (const r of d.responsaveis.filter(ativa)) {
    if (vazio(r.id) && vazio(r.nome)) m.add('responsaveis_vazio')
    if (!vazio(r.nome) && vazio(r.cargo_id)) m.add('responsaveis_cargo')
  }
  d.telefones.forEach((f, i) => {
    if (!ativa(f)) return
    const digitos = somenteDigitos(texto(f.fone))
    if (!digitos && vazio(f.id)) m.add('telefones_vazio')
    if (!digitos && !vazio(f.id)) m.add('telefones_fone')
    if (digitos && vazio(f.codigo_pais)) m.add('telefones_pais')
    if (digitos && vazio(f.id) && validarTelefone(digitos, somenteDigitos(texto(f.codigo_pais)))) {
      m.add('telefones_invalido')
      m.add('fone-inv-' + i)
    }
  })
  if (!temTelefoneAtivo(d.telefones)) m.add('telefones_obrigatorio')
  for (const e of d.emails.filter(ativa)) {
    if (vazio(e.email) && vazio(e.id)) m.add('emails_vazio')
    if (vazio(e.email) && !vazio(e.id)) m.add('emails_obrigatorio')
    if (!vazio(e.email) && vazio(e.departamento_id)) m.add('emails_depto')
  }
  if (d.redes_sociais.some((r) => ativa(r) && !vazio(r.midia_id) && vazio(r.link))) m.add('redes_link')
  if (ctx.arquivoPendente) m.add('arquivo_pendente')
  return m
}

export type ResultadoValidacao =
  | { ok: false; marcas: Set<string>; mensagem: string | null; aba: Aba | null }
  | { ok: true; marcas: Set<string>; dados: DadosFormularioPessoa }

const vazioEndereco = (e: Registro) => ['cep', 'endereco', 'numero', 'complemento', 'bairro', 'cidade', 'uf', 'ibge', 'dados'].every((k) => vazio(e[k]))

/**
 * The checks of a save in their order. A failure names one problem (a message, which may
 * be a translation key of `chavesDeMensagem`, and the tab to show); success answers the
 * copy with the single e-mail and address made principal.
 */
export function validarFormularioPessoa(d: DadosFormularioPessoa, ctx: ContextoPessoa & { arquivoPendente: boolean }): ResultadoValidacao {
  const marcas = marcasDoFormulario(d, ctx)
  if (marcas.size) {
    const primeira = MENSAGENS.find(([marca]) => marcas.has(marca))
    return { ok: false, marcas, mensagem: primeira?.[1] ?? null, aba: primeira?.[2] ?? null }
  }
  const falha = (mensagem: string, aba: Aba, extras: string[] = []): ResultadoValidacao => ({ ok: false, marcas: new Set(extras), mensagem, aba })

  let emails = d.emails.filter((e) => !vazio(e.id) || !vazio(e.email)).map((e) => ({ ...e }))
  const emailsAtivos = emails.filter(ativa)
  if (emailsAtivos.length === 1) emails = emails.map((e) => (e === emailsAtivos[0] ? { ...e, principal: true } : e))
  else if (emailsAtivos.length > 1 && !emailsAtivos.some((e) => e.principal)) return falha('Selecione qual é o e-mail principal', 'contato')

  if (d.enderecos.some((e) => ativa(e) && vazio(e.id) && vazioEndereco(e))) return falha('Preencha ou remova os endereços vazios', 'enderecos')

  const chaveFone = (f: Linha) => (ativa(f) ? chavesTelefone(f) : [])
  const chaveEmail = (e: Linha) => (ativa(e) ? chavesEmail(e) : [])
  const chaveEndereco = (e: Linha) => (ativa(e) ? chavesEndereco(e, enderecoBrasileiro(e, ctx.paises)) : [])
  const foneDup = primeiroDuplicado(d.telefones, chaveFone)
  const emailDup = primeiroDuplicado(emails, chaveEmail)
  const endDup = primeiroDuplicado(d.enderecos, chaveEndereco)
  if (foneDup || emailDup || endDup) {
    const partes: string[] = []
    if (foneDup) partes.push('telefone ' + somenteDigitos(texto(foneDup.fone)))
    if (emailDup) partes.push('e-mail ' + texto(emailDup.email).trim())
    if (endDup) partes.push('endereço ' + [endDup.endereco, endDup.numero].map(texto).filter((x) => x.trim() !== '').join(', '))
    const extras = [
      ...indicesDuplicados(d.telefones, chaveFone).map((i) => 'fone-dup-' + i),
      ...indicesDuplicados(d.emails, chaveEmail).map((i) => 'email-dup-' + i),
      ...indicesDuplicados(d.enderecos, chaveEndereco).map((i) => 'end-dup-' + i),
    ]
    return falha('Remova a duplicata — ' + partes.join(' · '), foneDup || emailDup ? 'contato' : 'enderecos', extras)
  }

  let enderecos = d.enderecos
  const enderecosAtivos = enderecos.filter(ativa)
  if (enderecosAtivos.length === 1) enderecos = enderecos.map((e) => (e === enderecosAtivos[0] ? { ...e, principal: true } : e))
  else if (enderecosAtivos.length > 1 && !enderecosAtivos.some((e) => e.principal)) return falha('Selecione qual é o endereço principal', 'enderecos')

  return { ok: true, marcas: new Set(), dados: { ...d, emails, enderecos } }
}

const comId = (l: Linha) => (vazio(l.id) ? {} : { id: l.id })
const numeroOuNulo = (v: string) => (v.trim() === '' ? null : Number(v))
const nuloSeVazio = (v: unknown) => (vazio(v) ? null : v)

/** The body sent to create or update the person. */
export function corpoDaPessoa(d: DadosFormularioPessoa, ctx: ContextoPessoa & { imagens: Foto[]; lead?: boolean }): Registro {
  const fisica = d.tipo_pessoa.toLowerCase() === 'f'
  const brasil = d.dados_brasil
  const aparadoOuNulo = (v: unknown) => (vazio(v) ? null : String(v).trim())
  let dados: Registro
  if (ctx.modoParaguai) {
    const natureza = d.dados_py?.natureza?.codigo
    const tipoDoc = d.dados_py?.documento?.tipo
    dados = {
      paraguai: {
        ...(natureza ? { natureza: { codigo: natureza } } : {}),
        ...(natureza && String(natureza) !== '1' && tipoDoc ? { documento: { tipo: tipoDoc } } : {}),
      },
    }
  } else {
    dados = {
      brasil: {
        ...brasil,
        insc_estadual: aparadoOuNulo(brasil.insc_estadual),
        identidade: aparadoOuNulo(brasil.identidade),
        produtor_rural: brasil.produtor_rural === true,
        ...(contribuinteForcado(d, ctx) ? { contribuinteIcms: valoresContribuinte.NAO } : {}),
      },
    }
  }
  if (Object.keys(d.dados_tela ?? {}).length) dados.tela = d.dados_tela
  const enderecosEnviados = normalizarPrincipal(d.enderecos).filter((e) => ['id', 'cep', 'endereco', 'cidade', 'bairro', 'numero'].some((k) => !vazio(e[k])))
  const corpo: Registro = {
    tipo_pessoa: d.tipo_pessoa,
    cpf_cnpj: alfanumerico(d.cpf_cnpj),
    nome: d.razao,
    fantasia: d.fantasia,
    apelido: d.apelido,
    cnh: d.cnh,
    placa_veiculo: d.placa_veiculo,
    uf_veiculo: d.uf_veiculo,
    produtor_rural: brasil.produtor_rural === true ? 'S' : 'N',
    pais_id: d.pais_id,
    rg_ie: texto(fisica ? brasil.identidade : brasil.insc_estadual),
    nascimento_fundacao: nuloSeVazio(d.nascimento_fundacao),
    nome_mae: nuloSeVazio(d.nome_mae),
    cashback_data: nuloSeVazio(d.cashback_data),
    sexo: d.sexo === 'none' ? null : d.sexo,
    imagens: ctx.imagens,
    programa_cashback: d.programa_cashback,
    clube_ativacao: d.participante_clube,
    clube_ativacao_data: nuloSeVazio(d.clube_data),
    regiao_id: d.regiao.trim() === '' ? null : Number(d.regiao),
    classificacoes: d.classificacoes,
    segmentos: d.segmentos.filter((s) => s !== null && s !== undefined),
    retencao: d.retencao,
    cliente: d.cliente,
    fornecedor: d.fornecedor,
    aliq_comissao_os: numeroOuNulo(d.comissao_servico),
    aliq_comissao_venda: numeroOuNulo(d.comissao_venda),
    dias_maximo_emissao: numeroOuNulo(d.dias_maximo_emissao_nf),
    os_preencher_cod_interno: d.preencher_codigo_interno_os,
    emissao_nota_fiscal: d.emissao_notas_obrigatorio,
    identificacao_controle_interno: d.identificacao_chave,
    ...(ctx.id !== null ? { lead: ctx.lead ?? false } : {}),
    dados,
    enderecos: enderecosEnviados.map((e, ordem) => ({
      ...comId(e),
      cep: e.cep ?? '',
      endereco: e.endereco ?? '',
      numero: e.numero ?? '',
      complemento: e.complemento ?? '',
      bairro: e.bairro ?? '',
      cidade: e.cidade ?? '',
      uf: e.uf ?? '',
      ibge: nuloSeVazio(e.ibge),
      pais: nuloSeVazio(e.pais),
      pais_id: nuloSeVazio(e.pais_id),
      tipo: e.tipo,
      dados: { ...((e.dados && typeof e.dados === 'object' ? e.dados : {}) as Registro), ordem },
      py_estabelecimento: nuloSeVazio(e.py_estabelecimento),
      principal: e.principal === true,
      ativo: ativa(e),
    })),
    fones: d.telefones
      .filter((f) => !vazio(f.id) || somenteDigitos(texto(f.fone)) !== '')
      .map((f) => ({ ...comId(f), fone: somenteDigitos(texto(f.fone)), codigo_pais: texto(f.codigo_pais), contato: texto(f.contato), ativo: ativa(f) })),
    emails: d.emails
      .filter((e) => !vazio(e.id) || !vazio(e.email))
      .map((e) => ({ ...comId(e), email: texto(e.email), departamento_id: e.departamento_id ?? null, contato: texto(e.contato), principal: e.principal === true, ativo: ativa(e) })),
    responsaveis: d.responsaveis
      .filter((r) => !vazio(r.id) || !vazio(r.nome))
      .map((r) => ({ ...comId(r), nome: texto(r.nome), cpf: somenteDigitos(texto(r.cpf)), nascimento: nuloSeVazio(r.nascimento), cargo_id: r.cargo_id ?? null, ativo: ativa(r) })),
    redes_sociais: d.redes_sociais
      .filter((r) => !vazio(r.id) || !vazio(r.link))
      .map((r) => ({ ...comId(r), midia_id: r.midia_id ?? null, link: texto(r.link), ativo: ativa(r) })),
    vendedores: d.vendedores.filter((v) => !vazio(v.id) || !vazio(v.vendedor_id)).map((v) => ({ ...comId(v), vendedor_id: v.vendedor_id, ativo: ativa(v) })),
    vinculos: d.vinculos
      .filter((v) => !vazio(v.id) || !vazio(v.nome))
      .map((v) => ({ ...comId(v), nome: texto(v.nome), cpf: somenteDigitos(texto(v.cpf)), tipo: v.tipo ?? '', ativo: ativa(v) })),
    empresas: d.empresas
      .filter((x) => !vazio(x.id) || !vazio(x.razao))
      .map((x) => ({
        ...comId(x),
        razao: texto(x.razao),
        cnpj: somenteDigitos(texto(x.cnpj)),
        participacao: x.participacao ?? '',
        capital_social: x.capital_social ?? '',
        data_abertura: nuloSeVazio(x.data_abertura),
        situacao: x.situacao ?? '',
        ativo: ativa(x),
      })),
    arquivos: d.arquivos
      .filter((a) => !vazio(a.id) || !vazio(a.arquivo_id))
      .map((a) => ({ ...comId(a), arquivo_id: a.arquivo_id, tipo_arquivo_id: a.tipo_arquivo_id ?? null, descricao: texto(a.descricao), ativo: ativa(a) })),
  }
  return corpo
}

/** The contributor value a look-up answer names, when it is one of the two. */
export function contribuinteDoRegistro(r: Registro): string | null {
  const v = texto(r.contribuinte_icms ?? r.contribuinteIcms).trim().toLowerCase()
  return v === valoresContribuinte.SIM || v === valoresContribuinte.NAO ? v : null
}

/** A document look-up's answer merged into the working copy, every other field left as it was. */
export function mesclarConsulta(d: DadosFormularioPessoa, r: Registro, paises: readonly PaisDaLista[], agora: Date = new Date()): DadosFormularioPessoa {
  const novo: DadosFormularioPessoa = { ...d, dados_brasil: { ...d.dados_brasil } }
  if (!vazio(r.nome)) novo.razao = String(r.nome)
  if (!vazio(r.fantasia)) novo.fantasia = String(r.fantasia)
  if (!vazio(r.nascimento_fundacao)) novo.nascimento_fundacao = String(r.nascimento_fundacao)
  if (!vazio(r.insc_estadual)) novo.dados_brasil.insc_estadual = r.insc_estadual
  const contribuinte = contribuinteDoRegistro(r)
  if (contribuinte) novo.dados_brasil.contribuinteIcms = contribuinte
  novo.dados_tela = aplicarConsultaDocumento(d.dados_tela, r, agora)
  const enderecosAchados = (Array.isArray(r.enderecos) ? (r.enderecos as Registro[]) : [])
    .map((e) => {
      const nome = (texto(e.pais) || 'BRASIL').toUpperCase()
      const pais = paises.find((p) => texto(p.pais).toUpperCase() === nome)
      return {
        cep: texto(e.cep),
        endereco: texto(e.endereco),
        numero: texto(e.numero),
        complemento: texto(e.complemento),
        bairro: texto(e.bairro),
        cidade: texto(e.cidade),
        uf: texto(e.uf),
        ibge: vazio(e.ibge) ? '' : String(e.ibge),
        pais: pais ? texto(pais.pais) : nome,
        pais_id: pais ? Number(pais.id) : null,
      } as Linha
    })
    .filter((e) => enderecoBrasileiro(e, paises))
  novo.enderecos = mesclarPorChave(d.enderecos, enderecosAchados, (e) => chavesEndereco(e, true))
  const lista = (k: string) => (Array.isArray(r[k]) ? (r[k] as Registro[]) : [])
  novo.telefones = mesclarPorChave(d.telefones, lista('fones').map((f) => ({ fone: somenteDigitos(texto(f.fone)), codigo_pais: vazio(f.codigo_pais) ? '55' : String(f.codigo_pais) }) as Linha), chavesTelefone)
  novo.emails = mesclarPorChave(d.emails, lista('emails').map((e) => ({ email: texto(e.email) }) as Linha), chavesEmail)
  novo.responsaveis = mesclarPorChave(d.responsaveis, lista('responsaveis').map((x) => ({ nome: texto(x.nome), cpf: '', nascimento: '', cargo_id: null }) as Linha), chavesResponsavel)
  return novo
}

/** Whether the document look-up is offered, and the digits it needs. */
export function consultaOferecida(d: DadosFormularioPessoa, ctx: ContextoPessoa): boolean {
  const codigo = codigoPaisDoFormulario(d, ctx.paises)
  return codigo === codigosPais.BRASIL || (ctx.modoParaguai && codigo === codigosPais.PARAGUAI)
}

export type ResultadoConsulta =
  | { tipo: 'erro'; mensagem: string }
  | { tipo: 'nada' }
  | { tipo: 'ok'; mesclar: (atual: DadosFormularioPessoa) => DadosFormularioPessoa; aviso: string | null }

/**
 * The document look-up: too few letters and digits → the error; nothing found → nothing;
 * found → a merge to apply to the copy current when the answer arrives, and a warning for
 * a RUC that is not active.
 */
export async function consultarDocumento(
  d: DadosFormularioPessoa,
  ctx: ContextoPessoa,
  porDocumento: (documento: string) => Promise<Registro | null>,
): Promise<ResultadoConsulta> {
  const documento = alfanumerico(d.cpf_cnpj)
  if (documento.length < (ctx.modoParaguai ? 7 : 11)) return { tipo: 'erro', mensagem: ctx.modoParaguai ? 'Informe o RUC' : 'Informe um CPF ou CNPJ válido' }
  try {
    const r = await porDocumento(documento)
    if (!r) return { tipo: 'nada' }
    const aviso = !vazio(r.estado) && r.ativo !== true ? `RUC ${texto(r.estado_descricao) || texto(r.estado)} — só ACTIVO opera` : null
    return { tipo: 'ok', mesclar: (atual) => mesclarConsulta(atual, r, ctx.paises), aviso }
  } catch (e) {
    const o = (e ?? {}) as Registro
    return { tipo: 'erro', mensagem: texto(o.msg) || (e instanceof Error ? e.message : '') || 'Erro ao consultar o documento' }
  }
}
