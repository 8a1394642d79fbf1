// A new terminal's registration: the short lists the installation wizard reads and
// POST /general/pdv/new, which creates the terminal already released (status "A",
// first download pending) for the installer's company and answers it with its token.
// As the back office does, it also opens a fiscal series of its own for every document
// the installer turned on and records the price tables allowed, so the terminal's next
// data batch carries what it needs to sell.
import { randomUUID } from 'node:crypto'

const copia = (v) => JSON.parse(JSON.stringify(v))

const CANAIS = [
  { id: 1, descricao: 'LOJA FISICA', ativo: true },
  { id: 2, descricao: 'E-COMMERCE', ativo: true },
]
const CONTAS = [
  { id: 1, descricao: 'CAIXA (ZELVOR CENTRO)', ativo: true },
  { id: 2, descricao: 'CAIXA (ZELVOR BAIRRO)', ativo: true },
  { id: 3, descricao: 'BANCO DO BRASIL', ativo: true },
]
const MODELO_DAV = 3
const MODELOS = [
  { id: 2, descricao: 'NFC-e', abreviacao: 'NFCE', op_fiscal: true, uso_pdv: true, pais_id: 1, ativo: true },
  { id: 3, descricao: 'DAV', abreviacao: 'DAV', op_fiscal: false, uso_pdv: true, pais_id: null, ativo: true },
  { id: 4, descricao: 'Orçamento', abreviacao: 'ORC', op_fiscal: false, uso_pdv: true, pais_id: null, ativo: true },
]

const ativos = (documentos) =>
  (Array.isArray(documentos) ? documentos : []).filter((d) => d?.ativo === true && Number(d.modelo_documento_id) > 0).map((d) => Number(d.modelo_documento_id))

/**
 * One new series per document turned on (the DAV always among them), numbered after the
 * company's series of that model, its count at 0. Answers Map<modelo, serie>.
 */
function abrirSeries(dados, pdv, documentos) {
  const linhas = (dados.linhas.serie_fiscal ??= [])
  const modelos = new Set([MODELO_DAV, ...ativos(documentos)])
  const series = new Map()
  for (const modelo of modelos) {
    const daEmpresa = linhas.filter((s) => Number(s.empresa_id) === pdv.empresa_id && Number(s.modelo_documento_id) === modelo)
    const serie = {
      id: Math.max(0, ...linhas.map((s) => Number(s.id) || 0)) + 1,
      pdv_id: pdv.id,
      empresa_id: pdv.empresa_id,
      modelo_documento_id: modelo,
      serie: String(Math.max(0, ...daEmpresa.map((s) => Number(s.serie) || 0)) + 1),
      documento: 0,
      ativo: true,
    }
    linhas.push(serie)
    series.set(modelo, serie)
  }
  return series
}

function permitirTabelas(dados, pdvId, tabelas) {
  const linhas = (dados.linhas.pdv_tabelas_preco ??= [])
  let proximo = Math.max(0, ...linhas.map((t) => Number(t.id) || 0))
  for (const t of Array.isArray(tabelas) ? tabelas : [])
    if (Number(t?.tabela_id) > 0) linhas.push({ id: ++proximo, pdv_id: pdvId, tabela_id: Number(t.tabela_id), permissao: t.permissao === true })
}

/** The terminal's documents as its settings screen reads them back, each with its series. */
function documentosComSerie(modelos, documentos, series) {
  const nomes = new Map(modelos.map((m) => [m.id, m]))
  const pedidos = new Map((Array.isArray(documentos) ? documentos : []).map((d) => [Number(d.modelo_documento_id), d]))
  if (!pedidos.has(MODELO_DAV)) pedidos.set(MODELO_DAV, { modelo_documento_id: MODELO_DAV, ativo: true })
  return [...pedidos.keys()].map((m) => {
    const nome = nomes.get(m)
    const serie = series.get(m)
    return {
      modelo_documento_id: m,
      ativo: m === MODELO_DAV || pedidos.get(m).ativo === true,
      n_modelo: nome?.descricao ?? String(m),
      n_modelo_abreviacao: nome?.abreviacao ?? '',
      op_fiscal: nome?.op_fiscal === true,
      serie: serie?.serie ?? null,
      serie_id: serie?.id ?? null,
    }
  })
}

export function registrar(roteador, contexto) {
  const { dados, FalhaHttp } = contexto
  contexto.listasCurtas ??= {}
  const listas = contexto.listasCurtas
  listas.tabela_preco ??= copia((dados.linhas.tabela_preco ?? []).map(({ id, descricao, ativo }) => ({ id, descricao, ativo: ativo !== false })))
  listas.produto_armazenamento ??= copia((dados.linhas.produtos_armazenamento ?? []).map(({ id, descricao }) => ({ id, descricao, ativo: true })))
  listas.canal_venda ??= copia(CANAIS)
  listas.conta_corrente ??= copia(CONTAS)
  listas.modelo_documento ??= copia(MODELOS)

  roteador.adicionar({
    metodo: 'POST',
    caminho: '/general/pdv/new',
    autenticacao: 'bearer',
    tratar(ctx) {
      const corpo = ctx.json() ?? {}
      const empresas = (ctx.jwt?.empresa ?? []).map((e) => e.empresa_id)
      const empresaId = Number(corpo.empresa_id)
      if (!empresas.includes(empresaId)) throw new FalhaHttp(403, 'Usuário sem acesso a esta empresa.')
      const apelido = String(corpo.apelido ?? '').trim()
      if (!apelido) throw new FalhaHttp(400, 'Informe a identificação do PDV.')
      const pdvs = (dados.linhas.pdv ??= [])
      if (pdvs.some((p) => p.empresa_id === empresaId && String(p.apelido ?? '').trim().toUpperCase() === apelido.toUpperCase()))
        throw new FalhaHttp(409, 'Já existe um PDV com esse nome nesta empresa.')
      const { documentos, tabelas, ...resto } = corpo
      const id = Math.max(0, ...pdvs.map((p) => Number(p.id) || 0)) + 1
      const agora = new Date(ctx.agoraS() * 1000).toISOString()
      const registro = {
        ...resto,
        id,
        apelido,
        empresa_id: empresaId,
        token: randomUUID(),
        status: 'A',
        first_sinc: true,
        versao: null,
        datacriacao: agora,
        dataatualizacao: agora,
      }
      pdvs.push(registro)
      const series = abrirSeries(dados, registro, documentos)
      permitirTabelas(dados, id, tabelas)
      contexto.documentosDoPdv?.set(id, documentosComSerie(listas.modelo_documento, documentos, series))
      contexto.pdvsRegistrados ??= []
      contexto.pdvsRegistrados.push({ registro: copia(registro), documentos, tabelas })
      return { status: 201, json: registro }
    },
  })
}
