// The back office's consignments: each one with its pieces (pending, returned, billed),
// notes and audit trail, and the customers' own rules (who may take pieces home, until
// when, up to how much). Seeded from semente/condicionais.json with dates counted from the
// simulator's clock; everything the terminal changes stays for the run (`reiniciar` goes
// back to the seed). The customer history and the consignment screens read the same
// records from here.
//
// The names the back office joins to a record (customer, seller, store, product,
// variation, brand, unit, picture) come from the seeded tables, so a piece shows what the
// catalogue says. Stock available to send is the storage's seeded balance minus what is
// out on pending consignments.
import { readFileSync } from 'node:fs'

const SEMENTE = JSON.parse(readFileSync(new URL('./semente/condicionais.json', import.meta.url), 'utf8'))
const DIA = 86400000
export const STATUS_CONCLUIDOS = ['faturado', 'devolvido', 'cancelado']

const copia = (o) => JSON.parse(JSON.stringify(o))
const milesimos = (v) => Math.round(Number(v ?? 0) * 1000)
const centavos = (v) => Math.round(Number(v ?? 0) * 100)
const reais = (c) => (c / 100).toFixed(2)
const quantidadeTexto = (m) => String(m / 1000)
/** Quantity (in thousandths) × unit price (in cents), in cents. */
const vezes = (mq, cv) => Math.round((mq * cv) / 1000)
const numeroOuNulo = (v) => (v === undefined || v === null || v === '' ? null : Number(v))

function diaDe(d) {
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`
}
function horaDe(d) {
  return `${diaDe(d)}T${String(d.getHours()).padStart(2, '0')}:${String(d.getMinutes()).padStart(2, '0')}:${String(d.getSeconds()).padStart(2, '0')}`
}
const diasEntre = (de, ate) => Math.round((Date.parse(ate.slice(0, 10) + 'T12:00:00') - Date.parse(de.slice(0, 10) + 'T12:00:00')) / DIA)

/** Score label of the rules manual for a customer's consignment score. */
export function classificacaoDoScore(score) {
  const s = Number(score)
  if (s <= 100) return 'Risco – Bloqueado'
  if (s <= 200) return 'Risco – Inseguro'
  if (s <= 400) return 'Em Observação'
  if (s <= 500) return 'Regular'
  if (s <= 700) return 'Confiável'
  if (s <= 900) return 'VIP'
  return 'Premium'
}

export function criarCondicionais({ dados, agoraS }) {
  const linhas = (t) => dados.linhas[t] ?? []
  const agora = () => new Date(agoraS() * 1000)
  // a seeded day is a number of days from now, or a fixed date
  const diaRelativo = (n, hora = '10:30:00') => (typeof n === 'string' ? `${n.slice(0, 10)}T${hora}` : `${diaDe(new Date(agora().getTime() + n * DIA))}T${hora}`)
  const hoje = () => diaDe(agora())

  let registros = []
  let fichas = new Map()
  let proximoId = 800
  let proximaPeca = 9000
  let proximaNota = 100
  let proximaRemessa = 60000

  function carregar() {
    registros = SEMENTE.condicionais.map((c) => ({
      id: c.id,
      pessoa_id: c.pessoa_id ?? null,
      empresa_id: c.empresa_id,
      estoque_id: c.estoque_id,
      tabela_preco_id: c.tabela_preco_id,
      canal_venda_id: c.canal_venda_id,
      vendedor_id: c.vendedor_id ?? null,
      tipo_operacao: c.tipo_operacao,
      status: c.status,
      data_emissao: diaRelativo(c.dia),
      data_limite_conclusao: c.limite === null || c.limite === undefined ? null : diaRelativo(c.limite).slice(0, 10),
      data_conclusao: c.conclusao === null || c.conclusao === undefined ? null : diaRelativo(c.conclusao, '17:00:00'),
      dataatualizacao: diaRelativo(c.conclusao ?? c.dia, '17:00:00'),
      score_condicional: c.score_condicional ?? null,
      permitir_editar_preco_condicional: c.permitir_editar_preco_condicional === true,
      operador: 'demo',
      remessa: null,
      pecas: c.pecas.map((p) => ({
        id: p.id,
        produto_id: p.produto_id,
        grade_id: p.grade_id ?? null,
        quantidade: milesimos(p.quantidade),
        devolvido: milesimos(p.devolvido),
        faturado: milesimos(p.faturado),
        valor_unitario: centavos(p.valor_unitario),
        desconto_unitario: centavos(p.desconto_unitario),
        data: diaRelativo(c.dia),
      })),
      notas: (c.notas ?? []).map((n) => ({ id: n.id, usuario: n.usuario, usuario_id: n.usuario_id, datacriacao: diaRelativo(n.dia, '11:00:00'), mensagem: n.mensagem })),
      trilha: [{ id: 1, data_request: diaRelativo(c.dia), acao: 'Inseriu', usuario: 'demo', n_usuario: 'demo', obs: null, motivo: null, itens: [] }],
    }))
    fichas = new Map(
      SEMENTE.fichas.map((f) => [
        f.pessoa_id,
        {
          permite_condicional: f.permite_condicional ?? true,
          permite_reserva: f.permite_reserva ?? true,
          prazo_condicional_dias: f.prazo_condicional_dias ?? null,
          prazo_reserva_dias: f.prazo_reserva_dias ?? null,
          limite_condicional_valor: f.limite_condicional_valor ?? null,
          limite_reserva_valor: f.limite_reserva_valor ?? null,
          motivo: f.motivo ?? null,
          datacriacao: diaRelativo(f.dia, '09:00:00'),
          dataatualizacao: diaRelativo(f.dia, '09:00:00'),
        },
      ]),
    )
    proximoId = 800
    proximaPeca = 9000
    proximaNota = 100
    proximaRemessa = 60000
  }
  carregar()

  // ——— names joined from the seeded tables

  const pessoa = (id) => linhas('pessoas').find((p) => Number(p.id) === Number(id)) ?? null
  const empresa = (id) => linhas('empresa').find((e) => Number(e.id) === Number(id)) ?? null
  const produto = (id) => linhas('produtos').find((p) => Number(p.id) === Number(id)) ?? null
  const gradesDe = (produtoId) => linhas('produtos_gradeamento').filter((g) => Number(g.produto_id) === Number(produtoId) && Number(g.ativo ?? 1) === 1)
  const grade = (id) => linhas('produtos_gradeamento').find((g) => Number(g.id) === Number(id)) ?? null
  const itemDeGrade = (id) => linhas('produtos_grades_itens').find((i) => Number(i.id) === Number(id))?.descricao ?? null
  const marca = (id) => linhas('produtos_marcas').find((m) => Number(m.id) === Number(id))?.descricao ?? null
  const unidade = (id) => linhas('produtos_unidades').find((u) => Number(u.id) === Number(id))?.descricao ?? null
  const foneDe = (id) => linhas('pessoas_fone').find((f) => Number(f.pessoa_id) === Number(id))?.fone ?? null
  const enderecoDe = (id) => linhas('pessoas_endereco').find((e) => Number(e.pessoa_id) === Number(id)) ?? null
  const canal = (id) => linhas('canais_vendas').find((c) => Number(c.id) === Number(id))?.descricao ?? null
  const imagem = (produtoId, host) => {
    const e = (dados.imagens ?? []).find((i) => Number(i.produto_id) === Number(produtoId) && i.img_ativa !== false)
    return e && host ? `http://${host}/arquivos/img/${encodeURIComponent(e.produto_id)}/${encodeURIComponent(e.filename)}` : null
  }

  /** The unit price of the product in a price table of a company (cents), 0 when it has none. */
  function precoDe(produtoId, empresaId, tabelaId) {
    const pe = linhas('produtos_empresa').find((x) => Number(x.produto_id) === Number(produtoId) && Number(x.empresa_id) === Number(empresaId))
    const v = pe && linhas('produtos_preco_venda').find((x) => x.produto_empresa_id === pe.id && Number(x.tabela_id) === Number(tabelaId))
    return v ? centavos(v.valor) : 0
  }

  /** Stock that may still go out (thousandths): the storage's balance minus what pending consignments hold. */
  function saldoDe(produtoId, gradeId, estoqueId) {
    const armazem = linhas('produtos_armazenamento').find((a) => Number(a.id) === Number(estoqueId))
    const pe = armazem && linhas('produtos_empresa').find((x) => Number(x.produto_id) === Number(produtoId) && Number(x.empresa_id) === Number(armazem.empresa_id))
    const est = pe && linhas('produtos_estoque').find((e) => e.produto_empresa_id === pe.id && Number(e.produto_armazenamento_id) === Number(estoqueId))
    let base = 0
    if (est) {
      if (gradeId === null) base = milesimos(est.saldo_gerencial)
      else base = milesimos(linhas('produtos_estoque_grade').find((g) => g.produto_estoque_id === est.id && Number(g.produto_gradeamento_id) === Number(gradeId))?.saldo_gerencial)
    }
    let fora = 0
    for (const c of registros)
      if (aberto(c) && Number(c.estoque_id) === Number(estoqueId))
        for (const p of c.pecas) if (p.produto_id === Number(produtoId) && p.grade_id === gradeId) fora += p.quantidade
    return base - fora
  }

  const aberto = (c) => !STATUS_CONCLUIDOS.includes(String(c.status).toLowerCase())
  const emAtraso = (c) => aberto(c) && c.data_limite_conclusao !== null && c.data_limite_conclusao < hoje()

  function linhaDaPeca(c, p, host) {
    const prod = produto(p.produto_id) ?? {}
    const g = p.grade_id === null ? null : grade(p.grade_id)
    const final = p.valor_unitario - p.desconto_unitario
    const pecas = p.quantidade + p.devolvido + p.faturado
    return {
      id: p.id,
      condicional_id: c.id,
      produto_id: p.produto_id,
      descricao: prod.descricao ?? null,
      n_marca: marca(prod.marca_id),
      referencia: prod.referencia ?? null,
      grade_id: p.grade_id,
      grade_1: g ? itemDeGrade(g.grade_item_id) : null,
      grade_2: g ? itemDeGrade(g.grade_item2_id) : null,
      unidade_medida: unidade(prod.unidade_id),
      gtin: prod.gtin ?? null,
      gtin_grade: g ? (g.gtin_grade ?? g.gtin ?? null) : null,
      codigo_grade: g ? (g.codigo ?? null) : null,
      quantidade: quantidadeTexto(p.quantidade),
      devolvido: quantidadeTexto(p.devolvido),
      faturado: quantidadeTexto(p.faturado),
      valor_unitario: reais(p.valor_unitario),
      valor_final: reais(final),
      vl_desconto: reais(p.desconto_unitario),
      sub_desconto: reais(vezes(pecas, p.desconto_unitario)),
      url_view: imagem(p.produto_id, host),
      data_emissao: p.data,
      tipo_operacao: c.tipo_operacao,
    }
  }

  function totais(c) {
    let pendente = 0
    let devolvido = 0
    let vendido = 0
    let pecasDevolvidas = 0
    let pecasFaturadas = 0
    let pecas = 0
    for (const p of c.pecas) {
      const final = p.valor_unitario - p.desconto_unitario
      pendente += vezes(p.quantidade, final)
      devolvido += vezes(p.devolvido, final)
      vendido += vezes(p.faturado, final)
      pecasDevolvidas += p.devolvido
      pecasFaturadas += p.faturado
      pecas += p.quantidade + p.devolvido + p.faturado
    }
    const concluidas = pecasDevolvidas + pecasFaturadas
    return {
      total_pendente: reais(pendente),
      total_devolvido: reais(devolvido),
      total_vendido: reais(vendido),
      total_condicional: reais(pendente + devolvido + vendido),
      // a share of the pieces that ended up bought, cut (not rounded) to three places
      aproveitamento: aberto(c) || concluidas === 0 ? (aberto(c) ? null : '0') : String(Math.floor((pecasFaturadas * 100000) / concluidas) / 1000),
      pecas: quantidadeTexto(pecas),
    }
  }

  function atraso(c) {
    const atrasada = emAtraso(c)
    return { em_atraso: atrasada, dias_em_atraso: atrasada ? diasEntre(c.data_limite_conclusao, hoje()) : 0 }
  }

  /** The whole record, as the detail answers it. */
  function detalhe(c, host) {
    const p = pessoa(c.pessoa_id) ?? {}
    const e = empresa(c.empresa_id) ?? {}
    const linhasDasPecas = c.pecas.map((x) => linhaDaPeca(c, x, host))
    return {
      id: c.id,
      status: c.status,
      tipo_operacao: c.tipo_operacao,
      n_operacao: c.tipo_operacao === 2 ? 'Reserva' : 'Condicional',
      data_emissao: c.data_emissao,
      data_conclusao: c.data_conclusao,
      data_limite_conclusao: c.data_limite_conclusao,
      dias_conclusao: c.data_conclusao ? diasEntre(c.data_emissao, c.data_conclusao) : null,
      ...atraso(c),
      score_condicional: aberto(c) ? null : c.score_condicional,
      empresa_id: c.empresa_id,
      n_empresa: e.nomeresumido ?? null,
      vendedor_id: c.vendedor_id,
      n_vendedor: pessoa(c.vendedor_id)?.nome ?? null,
      cliente_id: c.pessoa_id,
      n_cliente: p.nome ?? null,
      cpf_cnpj: p.cpf_cnpj ?? null,
      fone: foneDe(c.pessoa_id),
      estoque_id: c.estoque_id,
      tabela_preco_id: c.tabela_preco_id,
      canal_venda_id: c.canal_venda_id,
      ...totais(c),
      permitir_editar_preco_condicional: c.permitir_editar_preco_condicional,
      itens: linhasDasPecas,
      devolvido: linhasDasPecas.filter((l) => Number(l.devolvido) > 0),
      faturado: linhasDasPecas.filter((l) => Number(l.faturado) > 0),
    }
  }

  /** The report form: the detail with the customer's contact block and the issuing company. */
  function relatorio(c, host) {
    const p = pessoa(c.pessoa_id) ?? {}
    const end = enderecoDe(c.pessoa_id) ?? {}
    const fones = linhas('pessoas_fone').filter((f) => Number(f.pessoa_id) === Number(c.pessoa_id))
    const e = empresa(c.empresa_id) ?? {}
    return {
      ...detalhe(c, host),
      cliente: {
        nome: p.nome ?? null,
        cpf_cnpj: p.cpf_cnpj ?? null,
        fone: fones[0]?.fone ?? null,
        celular: fones[1]?.fone ?? null,
        endereco: end.endereco ?? null,
        numero: end.numero ?? null,
        bairro: end.bairro ?? null,
        cidade: end.cidade ?? null,
        uf: end.uf ?? null,
      },
      empresa: { empresa: e.empresa ?? null, nomeresumido: e.nomeresumido ?? null, fantasia: e.fantasia ?? null, cnpj: e.cnpj ?? null, endereco: e.endereco ?? null, numero: e.numero ?? null, cidade: e.cidade ?? null, uf: e.uf ?? null, telefone: e.telefone ?? null },
    }
  }

  /** A row of the consignment list. */
  function linhaDaLista(c) {
    const t = totais(c)
    const e = empresa(c.empresa_id) ?? {}
    const r = c.remessa
    return {
      id: c.id,
      data_emissao: c.data_emissao,
      data_conclusao: c.data_conclusao,
      data_limite_conclusao: c.data_limite_conclusao,
      tipo_operacao: c.tipo_operacao,
      n_operacao: c.tipo_operacao === 2 ? 'Reserva' : 'Condicional',
      status: c.status,
      ...atraso(c),
      cliente_id: c.pessoa_id,
      cli_nome: pessoa(c.pessoa_id)?.nome ?? null,
      vendedor_id: c.vendedor_id,
      vend_nome: pessoa(c.vendedor_id)?.nome ?? null,
      empresa_id: c.empresa_id,
      nomeresumido: e.nomeresumido ?? null,
      canal_venda_id: c.canal_venda_id,
      n_canal_venda: canal(c.canal_venda_id),
      n_operador: c.operador,
      score_condicional: aberto(c) ? null : c.score_condicional,
      ...t,
      dataatualizacao: c.dataatualizacao,
      remessa_modelo: r?.modelo ?? null,
      remessa_data: r?.data ?? null,
      remessa_documento: r?.documento ?? null,
      remessa_venda_id: r?.venda_id ?? null,
      remessa_total: r?.total ?? null,
      remessa_status: r?.status ?? null,
    }
  }

  const achar = (id) => registros.find((c) => c.id === Number(id)) ?? null
  const tocar = (c) => {
    c.dataatualizacao = horaDe(agora())
  }
  const anotar = (c, usuario, entrada) => {
    c.trilha.push({ id: c.trilha.length + 1, data_request: horaDe(agora()), usuario, n_usuario: usuario, obs: null, motivo: null, itens: [], ...entrada })
  }

  // ——— customer rules

  const fichaDe = (pessoaId) => fichas.get(Number(pessoaId)) ?? null
  /** The rules in force for a customer: their own, else everything allowed with the store's deadlines. */
  function regrasDe(pessoaId) {
    const f = fichaDe(pessoaId)
    return {
      permite_condicional: f ? f.permite_condicional !== false : true,
      permite_reserva: f ? f.permite_reserva !== false : true,
      prazo_condicional_dias: f?.prazo_condicional_dias ?? null,
      prazo_reserva_dias: f?.prazo_reserva_dias ?? null,
      limite_condicional_valor: f?.limite_condicional_valor ?? null,
      limite_reserva_valor: f?.limite_reserva_valor ?? null,
    }
  }

  class Recusa extends Error {
    constructor(status, msg) {
      super(msg)
      this.status = status
    }
  }
  const recusar = (status, msg) => {
    throw new Recusa(status, msg)
  }
  function abertoOuRecusa(id) {
    const c = achar(id)
    if (!c) recusar(404, 'Condicional não encontrada.')
    if (!aberto(c)) recusar(400, `Condicional ${c.id} já está ${String(c.status).toLowerCase()}.`)
    return c
  }

  /** A product that may be sent: its variations when it has some and none was named. */
  function candidatos(c, produtoId, host) {
    const prod = produto(produtoId)
    return gradesDe(produtoId).map((g) => ({
      id: prod.id,
      produto_id: prod.id,
      grade_id: g.id,
      descricao: prod.descricao,
      grade_1: itemDeGrade(g.grade_item_id),
      grade_2: itemDeGrade(g.grade_item2_id),
      n_marca: marca(prod.marca_id),
      referencia: prod.referencia ?? null,
      gtin: g.gtin ?? prod.gtin ?? null,
      valor_venda: reais(precoDe(prod.id, c.empresa_id, c.tabela_preco_id)),
      saldo: quantidadeTexto(saldoDe(prod.id, g.id, c.estoque_id)),
      url_view: imagem(prod.id, host),
    }))
  }

  function produtoOuRecusa(produtoId, gradeId) {
    const prod = produtoId === null || !Number.isFinite(produtoId) ? null : produto(produtoId)
    if (!prod) recusar(404, 'Produto não encontrado.')
    if (Number(prod.ativo ?? 1) !== 1) recusar(400, `Produto ${prod.id} está inativo.`)
    if (gradeId !== null) {
      const g = grade(gradeId)
      if (!g || Number(g.produto_id) !== prod.id) recusar(404, 'Grade não encontrada para o produto.')
    }
    return prod
  }

  const jaEnviado = (c, produtoId, gradeId) =>
    registros.some((o) => o.pessoa_id === c.pessoa_id && aberto(o) && o.pecas.some((p) => p.produto_id === produtoId && p.grade_id === gradeId && p.quantidade > 0))

  return {
    aberto,
    achar,
    detalhe,
    relatorio,
    linhaDaLista,
    regrasDe,
    fichaDe,
    Recusa,
    todos: () => registros,
    hoje,

    /** Opens a consignment; the customer's rules decide whether the kind is allowed and the deadline. */
    criar(corpo, usuario) {
      const n = (k) => numeroOuNulo(corpo?.[k])
      const tipo = n('tipo_operacao')
      if (tipo !== 1 && tipo !== 2) recusar(400, 'Tipo de operação inválido.')
      for (const [campo, texto] of [
        ['empresa_id', 'Informe a empresa.'],
        ['cliente_id', 'Informe o cliente.'],
        ['vendedor_id', 'Informe o vendedor.'],
        ['canal_venda_id', 'Informe o canal de venda.'],
        ['tabela_preco_id', 'Informe a tabela de preço.'],
        ['estoque_id', 'Informe o estoque.'],
      ])
        if (!(n(campo) > 0)) recusar(400, texto)
      if (!empresa(n('empresa_id'))) recusar(400, 'Empresa não encontrada.')
      const cliente = pessoa(n('cliente_id'))
      if (!cliente) recusar(400, 'Cliente não encontrado.')
      if (!pessoa(n('vendedor_id'))) recusar(400, 'Vendedor não encontrado.')
      const regras = regrasDe(cliente.id)
      if (tipo === 1 && !regras.permite_condicional) recusar(400, `${cliente.nome} não tem permissão para condicional.`)
      if (tipo === 2 && !regras.permite_reserva) recusar(400, `${cliente.nome} não tem permissão para reserva.`)
      const prazo = (tipo === 1 ? regras.prazo_condicional_dias : regras.prazo_reserva_dias) ?? SEMENTE.prazos[tipo === 1 ? 'condicional' : 'reserva']
      const emissao = horaDe(agora())
      const c = {
        id: proximoId++,
        pessoa_id: cliente.id,
        empresa_id: n('empresa_id'),
        estoque_id: n('estoque_id'),
        tabela_preco_id: n('tabela_preco_id'),
        canal_venda_id: n('canal_venda_id'),
        vendedor_id: n('vendedor_id'),
        tipo_operacao: tipo,
        status: 'pendente',
        data_emissao: emissao,
        data_limite_conclusao: diaDe(new Date(agora().getTime() + Number(prazo) * DIA)),
        data_conclusao: null,
        dataatualizacao: emissao,
        score_condicional: null,
        permitir_editar_preco_condicional: false,
        operador: usuario,
        remessa: null,
        pecas: [],
        notas: [],
        trilha: [],
      }
      anotar(c, usuario, { acao: 'Inseriu' })
      registros.push(c)
      return c
    },

    /** Finds what a scan names within a consignment: its variations when it has several. */
    localizar(id, produtoId, gradeId, host) {
      const c = abertoOuRecusa(id)
      const prod = produtoOuRecusa(produtoId, gradeId)
      const grades = gradesDe(prod.id)
      if (gradeId === null && grades.length > 1) return { ambiguo: candidatos(c, prod.id, host) }
      const g = gradeId !== null ? grade(gradeId) : grades.length === 1 ? grades[0] : null
      const gid = g ? g.id : null
      return {
        produto: {
          id: prod.id,
          grade_id: gid,
          descricao: prod.descricao,
          n_marca: marca(prod.marca_id),
          grade_1: g ? itemDeGrade(g.grade_item_id) : null,
          grade_2: g ? itemDeGrade(g.grade_item2_id) : null,
          valor_venda: reais(precoDe(prod.id, c.empresa_id, c.tabela_preco_id)),
          saldo: quantidadeTexto(saldoDe(prod.id, gid, c.estoque_id)),
          quantidade: '1',
          url_view: imagem(prod.id, host),
          jaEnviado: jaEnviado(c, prod.id, gid),
        },
      }
    },

    /**
     * Sends pieces to the customer. Several variations and no choice: the candidates; a
     * piece the customer already holds: refused unless `reenviar`; more than the stock:
     * refused unless allowed; over the customer's limit: refused.
     */
    registrar(id, { produtoId, gradeId, quantidade, precoVenda, reenviar, semEstoque }, usuario, host) {
      const c = abertoOuRecusa(id)
      if (emAtraso(c)) recusar(400, `Prazo de devolução da condicional ${c.id} venceu; abra uma nova condicional.`)
      const prod = produtoOuRecusa(produtoId, gradeId)
      const grades = gradesDe(prod.id)
      const mq = milesimos(quantidade ?? 1)
      if (!(mq > 0)) recusar(400, 'Quantidade inválida.')
      if (gradeId === null && grades.length > 1) return { ambiguo: candidatos(c, prod.id, host), quantidade: quantidadeTexto(mq) }
      const gid = gradeId !== null ? gradeId : grades.length === 1 ? grades[0].id : null
      if (!reenviar && jaEnviado(c, prod.id, gid)) return { jaEnviado: `${prod.descricao} já está com este cliente em uma condicional aberta.` }
      if (!semEstoque && saldoDe(prod.id, gid, c.estoque_id) < mq) return { semEstoque: `Quantidade insuficiente em estoque: ${prod.descricao}.` }
      const preco = centavos(precoVenda ?? 0) > 0 ? centavos(precoVenda) : precoDe(prod.id, c.empresa_id, c.tabela_preco_id)
      const regras = regrasDe(c.pessoa_id)
      const limite = c.tipo_operacao === 1 ? regras.limite_condicional_valor : regras.limite_reserva_valor
      if (limite !== null && centavos(limite) > 0) {
        const emAberto = registros.filter((o) => o.pessoa_id === c.pessoa_id && aberto(o)).reduce((s, o) => s + centavos(totais(o).total_pendente), 0)
        if (emAberto + vezes(mq, preco) > centavos(limite))
          recusar(400, `Limite de ${c.tipo_operacao === 1 ? 'condicional' : 'reserva'} do cliente excedido (limite ${reais(centavos(limite))}, em aberto ${reais(emAberto)}).`)
      }
      const mesma = c.pecas.find((p) => p.produto_id === prod.id && p.grade_id === gid && p.valor_unitario === preco && p.desconto_unitario === 0)
      if (mesma) mesma.quantidade += mq
      else c.pecas.push({ id: proximaPeca++, produto_id: prod.id, grade_id: gid, quantidade: mq, devolvido: 0, faturado: 0, valor_unitario: preco, desconto_unitario: 0, data: horaDe(agora()) })
      tocar(c)
      anotar(c, usuario, { acao: 'Enviou item', itens: [{ campo: 'produto', de: null, para: `${prod.id}${gid ? '/' + gid : ''} × ${quantidadeTexto(mq)}` }] })
      return { condicional: c }
    },

    /** Takes pieces back; all or nothing. `concluir` ends the consignment once nothing is pending. */
    devolver(id, itens, concluir, usuario) {
      const c = abertoOuRecusa(id)
      if (!Array.isArray(itens) || itens.length === 0) recusar(400, 'Informe os itens a devolver.')
      const pedidos = itens.map((i) => {
        const p = c.pecas.find((x) => x.id === Number(i?.id))
        if (!p) recusar(404, `Item ${i?.id} não pertence à condicional ${c.id}.`)
        const mq = milesimos(i.quantidade)
        if (!(mq > 0)) recusar(400, 'Quantidade a devolver inválida.')
        return { p, mq }
      })
      const porPeca = new Map()
      for (const { p, mq } of pedidos) porPeca.set(p, (porPeca.get(p) ?? 0) + mq)
      for (const [p, mq] of porPeca)
        if (mq > p.quantidade) recusar(400, `Quantidade a devolver maior que a pendente (${quantidadeTexto(p.quantidade)}) do item ${p.id}.`)
      for (const [p, mq] of porPeca) {
        p.quantidade -= mq
        p.devolvido += mq
      }
      anotar(c, usuario, { acao: 'Devolveu itens', itens: [...porPeca].map(([p, mq]) => ({ campo: 'item ' + p.id, de: null, para: quantidadeTexto(mq) })) })
      if (concluir === true && c.pecas.every((p) => p.quantidade === 0)) {
        c.status = c.pecas.some((p) => p.faturado > 0) ? 'faturado' : 'devolvido'
        c.data_conclusao = horaDe(agora())
        c.score_condicional = Math.round(Number(totais(c).aproveitamento ?? 0) / 2)
        anotar(c, usuario, { acao: 'Concluiu', itens: [{ campo: 'status', de: 'pendente', para: c.status }] })
      }
      tocar(c)
      return c
    },

    /**
     * The consignments marked "pendente" of a company that hold a product (or one of its
     * variations), with the pieces of it they hold: who has the piece, for the price check.
     */
    comProduto(produtoId, empresaId, gradeId) {
      return registros
        .filter((c) => String(c.status).toLowerCase() === 'pendente' && c.empresa_id === Number(empresaId))
        .map((c) => {
          const pecas = c.pecas.filter((p) => p.produto_id === Number(produtoId) && (gradeId === undefined || p.grade_id === gradeId)).reduce((s, p) => s + p.quantidade, 0)
          return { id: c.id, n_cliente: pessoa(c.pessoa_id)?.nome ?? null, n_vendedor: pessoa(c.vendedor_id)?.nome ?? null, data_emissao: c.data_emissao.slice(0, 10), pecas: quantidadeTexto(pecas) }
        })
        .filter((l) => Number(l.pecas) > 0)
        .sort((a, b) => a.id - b.id)
    },

    /** The pending pieces of every open consignment of a customer. */
    pendentesDoCliente(pessoaId, host) {
      return registros
        .filter((c) => c.pessoa_id === Number(pessoaId) && aberto(c))
        .sort((a, b) => a.id - b.id)
        .flatMap((c) => c.pecas.filter((p) => p.quantidade > 0).map((p) => linhaDaPeca(c, p, host)))
    },

    /** Bills pieces into a sale (the checkout's import); the consignment ends when nothing is left. */
    faturar(id, itens, usuario, vendaId = null) {
      const c = abertoOuRecusa(id)
      const porPeca = new Map()
      for (const i of itens) {
        const p = c.pecas.find((x) => x.id === Number(i?.id))
        if (!p) recusar(404, `Item ${i?.id} não pertence à condicional ${c.id}.`)
        const mq = milesimos(i.quantidade)
        if (!(mq > 0)) recusar(400, 'Quantidade a faturar inválida.')
        porPeca.set(p, (porPeca.get(p) ?? 0) + mq)
      }
      for (const [p, mq] of porPeca) if (mq > p.quantidade) recusar(400, `Quantidade a faturar maior que a pendente do item ${p.id}.`)
      for (const [p, mq] of porPeca) {
        p.quantidade -= mq
        p.faturado += mq
      }
      anotar(c, usuario, {
        acao: vendaId ? `Faturou itens na venda ${vendaId}` : 'Faturou itens',
        itens: [...porPeca].map(([p, mq]) => ({ campo: 'item ' + p.id, de: null, para: quantidadeTexto(mq) })),
      })
      if (c.pecas.every((p) => p.quantidade === 0)) {
        c.status = 'faturado'
        c.data_conclusao = horaDe(agora())
        c.score_condicional = Math.round(Number(totais(c).aproveitamento ?? 0) / 2)
        anotar(c, usuario, { acao: 'Concluiu', itens: [{ campo: 'status', de: 'pendente', para: c.status }] })
      }
      tocar(c)
      return c
    },

    /**
     * Bills the consignment pieces a saved sale carries, all or nothing: every piece is
     * checked against its consignment before any is billed, so a refused sale leaves the
     * book as it was. Answers the consignments billed.
     */
    faturarDaVenda(linhas, usuario, vendaId = null) {
      const porCondicional = new Map()
      for (const l of linhas) {
        const itemId = Number(l?.condicional_item_id)
        if (!(itemId > 0)) continue
        const dono = registros.find((c) => c.pecas.some((p) => p.id === itemId))
        const condId = Number(l.condicional_id) > 0 ? Number(l.condicional_id) : dono?.id
        if (!condId) recusar(404, `Item ${itemId} não pertence a nenhuma condicional.`)
        if (!porCondicional.has(condId)) porCondicional.set(condId, [])
        porCondicional.get(condId).push({ id: itemId, quantidade: l.quantidade })
      }
      for (const [id, itens] of porCondicional) {
        const c = abertoOuRecusa(id)
        const soma = new Map()
        for (const i of itens) {
          const p = c.pecas.find((x) => x.id === i.id)
          if (!p) recusar(404, `Item ${i.id} não pertence à condicional ${c.id}.`)
          soma.set(p, (soma.get(p) ?? 0) + milesimos(i.quantidade))
        }
        for (const [p, mq] of soma)
          if (!(mq > 0) || mq > p.quantidade) recusar(400, `Quantidade a faturar maior que a pendente (${quantidadeTexto(p.quantidade)}) do item ${p.id}.`)
      }
      return [...porCondicional].map(([id, itens]) => this.faturar(id, itens, usuario, vendaId))
    },

    cancelar(id, motivo, usuario) {
      const c = abertoOuRecusa(id)
      c.status = 'cancelado'
      c.data_conclusao = horaDe(agora())
      for (const p of c.pecas) {
        p.devolvido += p.quantidade
        p.quantidade = 0
      }
      anotar(c, usuario, { acao: 'Cancelou', motivo, itens: [{ campo: 'status', de: 'pendente', para: 'cancelado' }] })
      tocar(c)
      return c
    },

    // ——— notes

    notas(id) {
      const c = achar(id)
      if (!c) recusar(404, 'Condicional não encontrada.')
      return [...c.notas].sort((a, b) => b.id - a.id)
    },
    criarNota(id, mensagem, usuario, usuarioId) {
      const c = achar(id)
      if (!c) recusar(404, 'Condicional não encontrada.')
      if (typeof mensagem !== 'string' || !mensagem.trim()) recusar(400, 'Informe a mensagem.')
      const nota = { id: proximaNota++, usuario, usuario_id: usuarioId, datacriacao: horaDe(agora()), mensagem }
      c.notas.push(nota)
      return nota
    },
    editarNota(id, notaId, mensagem, usuario) {
      const c = achar(id)
      if (!c) recusar(404, 'Condicional não encontrada.')
      const nota = c.notas.find((n) => n.id === Number(notaId))
      if (!nota) recusar(404, 'Nota não encontrada.')
      if (c.notas.some((n) => n.id > nota.id)) recusar(400, 'Só a última nota pode ser corrigida.')
      if (nota.usuario !== usuario) recusar(403, 'Só quem escreveu a nota pode corrigi-la.')
      if (typeof mensagem !== 'string' || !mensagem.trim()) recusar(400, 'Informe a mensagem.')
      nota.mensagem = mensagem
      return nota
    },
    removerNota(id, notaId) {
      const c = achar(id)
      if (!c) recusar(404, 'Condicional não encontrada.')
      const antes = c.notas.length
      c.notas = c.notas.filter((n) => n.id !== Number(notaId))
      if (c.notas.length === antes) recusar(404, 'Nota não encontrada.')
    },

    /** The outgoing fiscal document of a pending consignment, once. */
    gerarRemessa(id, { serie, coi }, total) {
      const c = abertoOuRecusa(id)
      if (c.remessa) recusar(400, `A condicional ${c.id} já tem documento fiscal (venda #${c.remessa.venda_id}).`)
      const vendaId = proximaRemessa++
      c.remessa = { modelo: Number(serie.modelo_documento_id) === 2 ? 'NFC-e' : 'NF-e', data: horaDe(agora()), documento: String(vendaId - 59000), venda_id: vendaId, total, status: 'Autorizada', coi_id: coi.id }
      tocar(c)
      return vendaId
    },

    // ——— customer profiles

    linhaDoCliente(pessoaId) {
      const f = fichaDe(pessoaId)
      const p = pessoa(pessoaId) ?? {}
      const score = Number(p.score_condicional ?? 500)
      return {
        pessoa_id: Number(pessoaId),
        nome: p.nome ?? null,
        datacriacao: f?.datacriacao ?? null,
        dataatualizacao: f?.dataatualizacao ?? null,
        permite_condicional: f ? f.permite_condicional !== false : true,
        permite_reserva: f ? f.permite_reserva !== false : true,
        score_atual: score,
        classificacao: classificacaoDoScore(score),
        limite_condicional_valor: f?.limite_condicional_valor ?? null,
        limite_reserva_valor: f?.limite_reserva_valor ?? null,
        prazo_condicional_dias: f?.prazo_condicional_dias ?? null,
        prazo_reserva_dias: f?.prazo_reserva_dias ?? null,
        status: f && f.permite_condicional === false && f.permite_reserva === false ? 'bloqueado' : 'liberado',
      }
    },
    clientesComFicha: () => [...fichas.keys()].sort((a, b) => a - b),
    definirFicha(pessoaId, mudancas) {
      if (!pessoa(pessoaId)) recusar(404, 'Cliente não encontrado.')
      const motivo = typeof mudancas?.motivo === 'string' ? mudancas.motivo.trim() : ''
      if (motivo.length < 15 || motivo.split(/\s+/).filter(Boolean).length < 3) recusar(400, 'Informe o motivo (ao menos 15 caracteres e 3 palavras).')
      const antes = fichaDe(pessoaId)
      const f = antes ?? {
        permite_condicional: true,
        permite_reserva: true,
        prazo_condicional_dias: null,
        prazo_reserva_dias: null,
        limite_condicional_valor: null,
        limite_reserva_valor: null,
        datacriacao: horaDe(agora()),
      }
      const aceitos = ['permite_condicional', 'permite_reserva', 'prazo_condicional_dias', 'prazo_reserva_dias', 'limite_condicional_valor', 'limite_reserva_valor']
      const novo = { ...f }
      for (const k of aceitos) if (k in mudancas) novo[k] = mudancas[k]
      for (const k of ['prazo_condicional_dias', 'prazo_reserva_dias']) {
        const v = novo[k]
        if (v !== null && !(Number.isInteger(Number(v)) && Number(v) > 0)) recusar(400, 'Prazo inválido.')
        if (v !== null) novo[k] = Number(v)
      }
      for (const k of ['limite_condicional_valor', 'limite_reserva_valor']) {
        const v = novo[k]
        if (v !== null && !(Number(v) > 0)) recusar(400, 'Limite inválido.')
        if (v !== null) novo[k] = reais(centavos(v))
      }
      novo.motivo = motivo
      novo.dataatualizacao = horaDe(agora())
      fichas.set(Number(pessoaId), novo)
      return { ...novo, existe: true }
    },

    reiniciar: carregar,
    copia,
  }
}

/** The consignments of the simulator this context belongs to, made on first use. */
export function condicionaisDe(contexto) {
  contexto.dados.condicionais ??= criarCondicionais(contexto)
  return contexto.dados.condicionais
}
