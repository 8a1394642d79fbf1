// Consignments under /sales/conditional, over the one book of consignments
// (../condicionais.mjs): opening one, finding and sending pieces (202 when a code names
// several variations, 203 when the customer already holds the piece, the stock refusal
// inside a 200), taking pieces back, the customer's pending pieces, notes, the audit
// trail, the list (and its PDF), cancelling, the report data and PDFs, the outgoing
// fiscal document, and the customers' own rules (permission, deadline, limit).
import { pdfSimples } from '../financeiroCaixa.mjs'
import { condicionaisDe } from '../condicionais.mjs'

const ok = (data) => ({ status: 200, json: { error: false, msg: '', data } })
const falha = (status, msg) => ({ status, json: { error: true, msg } })
const pdf = (linhas) => ({ status: 200, corpo: pdfSimples(linhas.filter((l) => l !== null && l !== undefined)), tipo: 'application/pdf' })
const semAcento = (t) =>
  String(t ?? '')
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .toLowerCase()
const contem = (valor, busca) => semAcento(valor).includes(semAcento(String(busca).trim()))
const vazio = (v) => v === undefined || v === null || (typeof v === 'string' && v.trim() === '') || (Array.isArray(v) && v.length === 0)
const numeroOuNulo = (v) => (vazio(v) ? null : Number(v))
const verdade = (v) => v === true || v === 'true'
/** A header value sent as Latin-1 bytes, read back as text. */
const textoDoCabecalho = (v) => Buffer.from(String(v ?? ''), 'latin1').toString('latin1').trim()

export function registrar(roteador, contexto) {
  const { dados } = contexto
  condicionaisDe(contexto)
  const livro = () => condicionaisDe(contexto)
  const corpoDe = (ctx) => (ctx.corpo?.length ? (ctx.json() ?? {}) : {})
  const usuarioDe = (ctx) => String(ctx.jwt?.sub ?? '')
  const usuarioIdDe = (ctx) => {
    const u = (dados.linhas.usuarios ?? []).find((x) => String(x.usuario ?? '').trim().toLowerCase() === String(ctx.jwt?.sub ?? '').toLowerCase())
    return u ? Number(u.id) : null
  }
  const host = (ctx) => ctx.cabecalho('host')

  /** Runs a change; a refusal of the book becomes the back office's error answer. */
  function tentar(fn) {
    try {
      return fn()
    } catch (e) {
      if (e instanceof livro().Recusa) return falha(e.status, e.message)
      throw e
    }
  }

  const rota = (metodo, caminho, tratar) => roteador.adicionar({ metodo, caminho, autenticacao: 'bearer', tratar: (ctx) => tentar(() => tratar(ctx)) })

  // The fiscal series and operations the outgoing document of a consignment may use.
  contexto.listasCurtas ??= {}
  contexto.listasCurtas.serie_fiscal_conversao ??= [
    { id: 11, empresa_id: 1, modelo_documento_id: 1, serie: '3', descricao: 'Remessa NF-e', nomeresumido: 'Zelvor Centro' },
    { id: 12, empresa_id: 1, modelo_documento_id: 2, serie: '2', descricao: 'Remessa NFC-e', nomeresumido: 'Zelvor Centro' },
    { id: 13, empresa_id: 2, modelo_documento_id: 1, serie: '1', descricao: 'Bairro NF-e', nomeresumido: 'Zelvor Bairro' },
  ]
  contexto.listasCurtas.coi ??= [
    ...(dados.linhas.coi ?? []).map((c) => ({ id: c.id, descricao: c.descricao, operacao: c.operacao, destino_operacao: c.destino_operacao, ativo: true })),
    { id: 21, descricao: 'Remessa em consignação', operacao: 'consignado_saida', destino_operacao: 'interna', ativo: true },
    { id: 22, descricao: 'Remessa em consignação interestadual', operacao: 'consignado_saida', destino_operacao: 'interestadual', ativo: true },
    { id: 23, descricao: 'Remessa em consignação (antiga)', operacao: 'consignado_saida', destino_operacao: 'interna', ativo: false },
  ]

  rota('POST', '/sales/conditional', (ctx) => {
    const c = livro().criar(corpoDe(ctx), usuarioDe(ctx))
    return ok({ id: c.id })
  })

  rota('GET', /^\/sales\/conditional\/v2\/(\d+)$/, (ctx) => {
    const c = livro().achar(ctx.params[0])
    if (!c) return falha(404, 'Condicional não encontrada.')
    return ok(livro().detalhe(c, host(ctx)))
  })

  rota('DELETE', /^\/sales\/conditional\/v2\/(\d+)$/, (ctx) => {
    const motivo = textoDoCabecalho(ctx.cabecalho('motivo'))
    if (!motivo) return falha(400, 'Informe o motivo.')
    livro().cancelar(ctx.params[0], motivo, usuarioDe(ctx))
    return { status: 204 }
  })

  rota('GET', /^\/sales\/conditional\/(\d+)\/log$/, (ctx) => {
    const c = livro().achar(ctx.params[0])
    if (!c) return falha(404, 'Condicional não encontrada.')
    return { status: 200, json: [...c.trilha].reverse() }
  })

  // Finding a piece to send: 202 with the variations when the product has several.
  rota('GET', /^\/sales\/conditional\/(\d+)\/item$/, (ctx) => {
    const r = livro().localizar(ctx.params[0], numeroOuNulo(ctx.cabecalho('produto-id')), numeroOuNulo(ctx.cabecalho('grade-id')), host(ctx))
    if (r.ambiguo) return { status: 202, json: { error: false, msg: 'Produto com mais de uma grade.', itens: r.ambiguo } }
    return ok(r.produto)
  })

  rota('POST', /^\/sales\/conditional\/v2\/(\d+)\/item$/, (ctx) => {
    const corpo = corpoDe(ctx)
    const r = livro().registrar(
      ctx.params[0],
      {
        produtoId: numeroOuNulo(ctx.cabecalho('produto-id')),
        gradeId: numeroOuNulo(ctx.cabecalho('grade-id')),
        quantidade: corpo.quantidade ?? 1,
        precoVenda: corpo.preco_venda ?? 0,
        reenviar: ctx.cabecalho('reenviar') === 'true',
        semEstoque: ctx.cabecalho('permissao-venda-sem-estoque') === 'true',
      },
      usuarioDe(ctx),
      host(ctx),
    )
    if (r.ambiguo) return { status: 202, json: { error: false, msg: 'Produto com mais de uma grade.', quantidade: r.quantidade, itens: r.ambiguo } }
    if (r.jaEnviado) return { status: 203, json: { error: false, msg: r.jaEnviado } }
    // the back office refuses a send over the stock inside a successful answer
    if (r.semEstoque) return { status: 200, json: { error: false, semEstoque: true, msg: r.semEstoque } }
    return ok(livro().detalhe(r.condicional, host(ctx)))
  })

  rota('POST', /^\/sales\/conditional\/v2\/(\d+)\/give-back$/, (ctx) => {
    const corpo = corpoDe(ctx)
    const c = livro().devolver(ctx.params[0], corpo.itens, corpo.concluir === true, usuarioDe(ctx))
    return ok(livro().detalhe(c, host(ctx)))
  })

  rota('GET', /^\/sales\/conditional\/client\/(\d+)\/give-back-items$/, (ctx) => ok(livro().pendentesDoCliente(ctx.params[0], host(ctx))))

  // ——— notes

  rota('GET', /^\/sales\/conditional\/(\d+)\/interaction$/, (ctx) => ok(livro().notas(ctx.params[0])))
  rota('POST', /^\/sales\/conditional\/(\d+)\/interaction$/, (ctx) => ok(livro().criarNota(ctx.params[0], corpoDe(ctx).mensagem, usuarioDe(ctx), usuarioIdDe(ctx))))
  rota('PUT', /^\/sales\/conditional\/(\d+)\/interaction\/(\d+)$/, (ctx) => ok(livro().editarNota(ctx.params[0], ctx.params[1], corpoDe(ctx).mensagem, usuarioDe(ctx))))
  rota('DELETE', /^\/sales\/conditional\/(\d+)\/interaction\/(\d+)$/, (ctx) => {
    livro().removerNota(ctx.params[0], ctx.params[1])
    return { status: 204 }
  })

  // ——— the list

  function filtrarLista(f) {
    const status = Array.isArray(f.status) && f.status.length ? f.status.map((s) => semAcento(s)) : null
    const tipos = Array.isArray(f.tipo_operacao) && f.tipo_operacao.length ? f.tipo_operacao.map(Number) : null
    const empresas = Array.isArray(f.empresas) && f.empresas.length ? f.empresas.map(Number) : null
    const canais = Array.isArray(f.canais) && f.canais.length ? f.canais.map(Number) : null
    const noPeriodo = (d, de, ate) => (!de || (d && d.slice(0, 10) >= String(de).slice(0, 10))) && (!ate || (d && d.slice(0, 10) <= String(ate).slice(0, 10)))
    const comConclusao = !vazio(f.conclusao_inicial) || !vazio(f.conclusao_final)
    return livro()
      .todos()
      .filter((c) => vazio(f.id) || String(c.id) === String(f.id).trim())
      .map((c) => ({ c, l: livro().linhaDaLista(c) }))
      .filter(({ l }) => !status || status.includes(semAcento(l.status)))
      .filter(({ l }) => !tipos || tipos.includes(l.tipo_operacao))
      .filter(({ l }) => !empresas || empresas.includes(l.empresa_id))
      .filter(({ l }) => !canais || canais.includes(l.canal_venda_id))
      .filter(({ l }) => vazio(f.nome_cliente) || contem(l.cli_nome, f.nome_cliente))
      .filter(({ l }) => vazio(f.nome_vendedor) || contem(l.vend_nome, f.nome_vendedor))
      .filter(({ c }) => vazio(f.referencia) || livro().detalhe(c).itens.some((i) => contem(i.referencia, f.referencia)))
      .filter(({ c }) => vazio(f.n_produto) || livro().detalhe(c).itens.some((i) => contem(i.descricao, f.n_produto)))
      .filter(({ l }) => noPeriodo(l.data_emissao, f.emissao_inicial, f.emissao_final))
      .filter(({ l }) => !comConclusao || (l.data_conclusao && noPeriodo(l.data_conclusao, f.conclusao_inicial, f.conclusao_final)))
      .map(({ l }) => l)
      .sort((a, b) => (a.data_emissao < b.data_emissao ? 1 : a.data_emissao > b.data_emissao ? -1 : b.id - a.id))
  }

  rota('POST', '/sales/conditional/list/', (ctx) => {
    const f = corpoDe(ctx)
    const achados = filtrarLista(f)
    if (String(ctx.cabecalho('kind-report') ?? '').toLowerCase() === 'pdf')
      return pdf([`Condicionais (${achados.length})`, ...achados.map((l) => `#${l.id}  ${l.cli_nome ?? ''}  ${l.status}  ${l.total_pendente}`)])
    const n = Number(f.length)
    const tamanho = Number.isInteger(n) && n > 0 ? n : 75
    const inicio = Number.isInteger(Number(f.start)) && Number(f.start) >= 0 ? Number(f.start) : 0
    return { status: 200, json: achados.slice(inicio, inicio + tamanho), cabecalhos: { 'X-Pdv-Registros': String(achados.length) } }
  })

  // ——— report data and PDFs

  rota('GET', /^\/sales\/conditional\/(\d+)\/pdf$/, (ctx) => {
    const c = livro().achar(ctx.params[0])
    if (!c) return falha(404, 'Condicional não encontrada.')
    const formato = String(ctx.cabecalho('kind-report') ?? 'a4').toLowerCase()
    const r = livro().relatorio(c, host(ctx))
    if (formato === 'json') return ok(r)
    return pdf([
      `${r.n_operacao} #${r.id} (${formato}, ${ctx.cabecalho('modelo') ?? 'padrao'})`,
      `Cliente ${r.n_cliente ?? ''}`,
      `Status ${r.status}`,
      ...r.itens.filter((i) => Number(i.quantidade) > 0).map((i) => `${i.quantidade} x ${i.descricao}  ${i.valor_final}`),
      `Pendente ${r.total_pendente}`,
    ])
  })

  rota('GET', /^\/sales\/conditional\/client\/(\d+)\/pendencias\/pdf$/, (ctx) => {
    const pessoa = Number(ctx.params[0])
    if (!(dados.linhas.pessoas ?? []).some((p) => Number(p.id) === pessoa)) return falha(404, 'Pessoa não encontrada.')
    const faturados = ctx.cabecalho('incluir-faturados') === 'true'
    const devolvidos = ctx.cabecalho('incluir-devolvidos') === 'true'
    const pendentes = livro()
      .todos()
      .filter((c) => c.pessoa_id === pessoa && livro().aberto(c))
      .map((c) => livro().detalhe(c))
    const linhas = (d, membro, rotulo) => d[membro === 'quantidade' ? 'itens' : membro].filter((i) => Number(i[membro]) > 0).map((i) => `  ${rotulo} ${i[membro]} x ${i.descricao}`)
    return pdf([
      `Pendencias de condicional da pessoa ${pessoa}`,
      ...pendentes.flatMap((d) => [
        `#${d.id}  pendente ${d.total_pendente}`,
        ...linhas(d, 'quantidade', 'pendente'),
        ...(faturados ? linhas(d, 'faturado', 'faturado') : []),
        ...(devolvidos ? linhas(d, 'devolvido', 'devolvido') : []),
      ]),
      faturados ? 'Inclui itens faturados' : null,
      devolvidos ? 'Inclui itens devolvidos' : null,
    ])
  })

  // The outgoing fiscal document of a pending consignment: a sale of the pending pieces
  // under the chosen series and consignment operation.
  rota('POST', /^\/sales\/order\/(\d+)\/import-conditional$/, (ctx) => {
    const { serie_id, coi_id } = corpoDe(ctx)
    const serie = (contexto.listasCurtas.serie_fiscal_conversao ?? []).find((s) => Number(s.id) === Number(serie_id))
    if (!serie) return falha(400, 'Selecione a série fiscal.')
    const coi = (contexto.listasCurtas.coi ?? []).find((c) => Number(c.id) === Number(coi_id) && c.operacao === 'consignado_saida')
    if (!coi) return falha(400, 'Selecione a COI.')
    const c = livro().achar(ctx.params[0])
    if (!c) return falha(404, 'Condicional não encontrada.')
    const total = livro().detalhe(c).total_pendente
    if (!(Number(total) > 0)) return falha(400, 'Não há itens pendentes para o documento fiscal.')
    return ok({ id: livro().gerarRemessa(c.id, { serie, coi }, total) })
  })

  // ——— the customers' own rules

  rota('POST', '/sales/conditional/client/list', (ctx) => {
    const f = corpoDe(ctx)
    const pessoas = dados.linhas.pessoas ?? []
    let itens = livro()
      .clientesComFicha()
      .map((id) => livro().linhaDoCliente(id))
      .filter((l) => vazio(f.cliente_id) || l.pessoa_id === Number(f.cliente_id))
      .filter((l) => vazio(f.nome) || contem(l.nome, f.nome))
      .filter((l) => f.permite_condicional === undefined || f.permite_condicional === null || l.permite_condicional === verdade(f.permite_condicional))
      .filter((l) => f.permite_reserva === undefined || f.permite_reserva === null || l.permite_reserva === verdade(f.permite_reserva))
      .filter((l) => vazio(f.score_de) || l.score_atual >= Number(f.score_de))
      .filter((l) => vazio(f.score_ate) || l.score_atual <= Number(f.score_ate))
    itens = itens.filter((l) => pessoas.some((p) => Number(p.id) === l.pessoa_id))
    const limite = Number(f.limite) > 0 ? Number(f.limite) : 200
    const pagina = Number(f.pagina) > 0 ? Number(f.pagina) : 1
    return ok({ total: itens.length, itens: itens.slice((pagina - 1) * limite, pagina * limite) })
  })

  rota('GET', /^\/sales\/conditional\/client\/(\d+)\/profile$/, (ctx) => {
    const id = Number(ctx.params[0])
    if (!(dados.linhas.pessoas ?? []).some((p) => Number(p.id) === id)) return falha(404, 'Cliente não encontrado.')
    const f = livro().fichaDe(id)
    const base = livro().regrasDe(id)
    return ok({ ...base, motivo: f?.motivo ?? null, existe: f !== null })
  })

  rota('PUT', /^\/sales\/conditional\/client\/(\d+)\/profile$/, (ctx) => ok(livro().definirFicha(Number(ctx.params[0]), corpoDe(ctx))))
}
