// The back office's returns: finding a returnable sale by its number, coupon code,
// fiscal note or id (one, or the list when the code matches several), discovering sales
// by date, customer, seller, product and store, recording a return (only what is still
// returnable; a credit voucher of its value for the customer), and the list, detail,
// PDF, inactivation and audit of returns. Sales come from the book of sales
// (vendasServidor.mjs): the seeded ones and every saved sale a terminal uploaded.
import { filtrarRegistros, paginar } from '../listaGenerica.mjs'
import { centavos, livroDeVendas, reais } from '../vendasServidor.mjs'
import { pdf } from './vales.mjs'

const ok = (data) => ({ status: 200, json: { error: false, msg: '', data } })
const erro = (status, msg) => ({ status, json: { error: true, msg } })

const normalizar = (t) =>
  String(t ?? '')
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .toLowerCase()

/** The unit value a line was paid at: its net amount over its quantity. */
function valorVendido(item) {
  const q = Number(item.quantidade)
  if (!(q > 0)) return '0.00'
  const v = Number(item.vl_produtos) / q
  return Number.isInteger(Math.round(v * 100 * 1e6) / 1e6) ? v.toFixed(2) : String(Number(v.toFixed(4)))
}

const quantidadeTexto = (n) => String(Number(n.toFixed(4)))

export function registrar(roteador, contexto) {
  const { dados, agoraS } = contexto
  const livro = () => livroDeVendas(contexto)
  const porId = (n, id) => (dados.linhas[n] ?? []).find((r) => Number(r.id) === Number(id)) ?? null
  const agora = () => {
    const d = new Date(agoraS() * 1000)
    const p = (n) => String(n).padStart(2, '0')
    return `${d.getFullYear()}-${p(d.getMonth() + 1)}-${p(d.getDate())}T${p(d.getHours())}:${p(d.getMinutes())}:${p(d.getSeconds())}`
  }
  const empresaRegistro = (id) => {
    const e = porId('empresa', id)
    return e ? { ...e, nome: e.empresa } : null
  }
  const nomeUsuario = (id) => {
    const u = porId('usuarios', id)
    return u ? (u.apelido ?? u.nome_completo ?? u.usuario) : null
  }
  const usuarioDoToken = (ctx) => (dados.linhas.usuarios ?? []).find((u) => u.usuario === ctx.jwt?.sub) ?? null

  // A quote is no sale: nothing of it can come back.
  const devolviveis = () => livro().todas().filter((v) => Number(v.modelo_documento_id) !== 4)

  function comoDevolvivel(v) {
    const l = livro()
    return {
      venda_id: v.id,
      codigo: v.codigo,
      documento: v.documento,
      data_emissao: v.data_emissao,
      total_nota: v.total_nota,
      cliente_id: v.cliente_id,
      cli_nome: v.n_cliente,
      vend_nome: v.n_vendedor,
      n_empresa_venda: v.n_unidade,
      itens: v.itens.map((i) => {
        const ja = l.devolvido(i.id)
        return {
          venda_item_id: i.id,
          produto_id: i.produto_id,
          descricao: i.descricao,
          grade: [i.grade_cor_desc, i.grade_tam_desc].filter(Boolean).join(' / ') || null,
          n_marca: i.n_marca,
          referencia: i.referencia,
          url_view: i.url_view,
          quantidade: i.quantidade,
          ja_devolvido: quantidadeTexto(ja),
          disponivel: quantidadeTexto(Math.max(0, Number(i.quantidade) - ja)),
          valor_vendido: valorVendido(i),
          gtin: i.gtin,
          gtin_grade: i.gtin_grade,
          codigo_grade: i.codigo_grade,
          grade_id: i.grade_id,
        }
      }),
    }
  }

  const resumoDaVenda = (v) => ({
    venda_id: v.id,
    codigo: v.codigo,
    data_emissao: v.data_emissao,
    documento: String(v.documento),
    total_nota: v.total_nota,
    cliente_id: v.cliente_id,
    cli_nome: v.n_cliente,
    n_empresa_venda: v.n_unidade,
  })

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/sales\/devolution\/([^/]+)\/itens$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const codigo = decodeURIComponent(ctx.params[0]).trim()
      const tipo = String(ctx.cabecalho('tipo-codigo') ?? '')
      const fiscal = ctx.cabecalho('tipo-fiscal') === 'fiscal'
      const numero = /^\d+$/.test(codigo) ? Number(codigo) : null
      const achadas = devolviveis().filter((v) => {
        if (tipo === 'venda_id') return numero !== null && v.id === numero
        if (fiscal) return numero !== null && Number(v.nota) === numero
        return (numero !== null && Number(v.documento) === numero) || v.codigo === codigo
      })
      if (!achadas.length) return erro(404, 'Venda não encontrada.')
      if (achadas.length > 1) return ok({ multiplas: true, vendas: achadas.map(resumoDaVenda) })
      return ok(comoDevolvivel(achadas[0]))
    },
  })

  roteador.adicionar({
    metodo: 'POST',
    caminho: '/sales/devolution/discover-sale',
    autenticacao: 'bearer',
    tratar(ctx) {
      const f = ctx.corpo.length ? ctx.json() : {}
      if (!f.data_emissao_inicial) return erro(422, 'Informe a data de emissão inicial.')
      const dia = (v) => String(v.data_emissao).slice(0, 10)
      const empresas = Array.isArray(f.empresas) && f.empresas.length ? f.empresas.map(Number) : null
      const produto = f.produto_descricao ? normalizar(f.produto_descricao) : null
      const lista = devolviveis().filter(
        (v) =>
          dia(v) >= f.data_emissao_inicial &&
          (!f.data_emissao_final || dia(v) <= f.data_emissao_final) &&
          (!f.cliente_id || Number(v.cliente_id) === Number(f.cliente_id)) &&
          (!f.nome_cliente || normalizar(v.n_cliente).includes(normalizar(f.nome_cliente))) &&
          (!f.vendedor_id || Number(v.vendedor_id) === Number(f.vendedor_id)) &&
          (!f.produto_id || v.itens.some((i) => i.produto_id === Number(f.produto_id))) &&
          (!produto || v.itens.some((i) => normalizar(i.descricao).includes(produto) || i.gtin === f.produto_descricao || i.gtin_grade === f.produto_descricao)) &&
          (!empresas || empresas.includes(Number(v.empresa_id))),
      )
      lista.sort((a, b) => String(b.data_emissao).localeCompare(String(a.data_emissao)))
      return ok(
        lista.map((v) => ({
          venda_id: v.id,
          codigo: v.codigo,
          data_emissao: v.data_emissao,
          documento: String(v.documento),
          total_nota: v.total_nota,
          vendedor_nome: v.n_vendedor,
          cliente_id: v.cliente_id,
          cliente_nome: v.n_cliente,
          n_unidade: v.n_unidade,
        })),
      )
    },
  })

  // The record of a return as the detail and the receipt read it.
  function registro(d) {
    const v = livro().obter(d.venda_id)
    const itens = d.itens.map((r, n) => {
      const i = v?.itens.find((x) => x.id === r.venda_item_id) ?? {}
      const unitario = valorVendido(i)
      return {
        id: d.id * 100 + n + 1,
        venda_item_id: r.venda_item_id,
        produto_id: i.produto_id ?? null,
        descricao: i.descricao ?? null,
        referencia: i.referencia ?? null,
        grade_tam: i.grade_tam_desc ?? null,
        grade_cor: i.grade_cor_desc ?? null,
        n_marca: i.n_marca ?? null,
        quantidade: r.quantidade,
        n_unidade: i.n_unidade === 'UN' ? 'UNIDADE' : i.n_unidade === 'KG' ? 'QUILO' : (i.n_unidade ?? null),
        valor_unitario: unitario,
        valor_final: unitario,
        sub_desconto: '0.00',
        sub_total: reais(Math.round(centavos(unitario) * Number(r.quantidade))),
      }
    })
    const vale = d.vale_id ? (contexto.vales?.creditos ?? []).find((x) => x.id === d.vale_id) : null
    const pessoa = porId('pessoas', v?.cliente_id)
    return {
      id: d.id,
      data_emissao: d.data_emissao,
      venda_id: d.venda_id,
      tipo_documento: v?.n_modelo_documento_abreviado ?? null,
      serie_venda: v?.serie_id ?? null,
      n_documento_venda: v?.documento ?? null,
      empresa_venda_id: v?.empresa_id ?? null,
      empresa_devolucao_id: d.empresa_devolucao_id,
      n_unidade_venda: v?.n_unidade ?? null,
      n_unidade_devolucao: porId('empresa', d.empresa_devolucao_id)?.nomeresumido ?? null,
      empresa: empresaRegistro(d.empresa_devolucao_id),
      cliente_id: v?.cliente_id ?? null,
      n_cliente: v?.n_cliente ?? null,
      cpf_cnpj: pessoa?.cpf_cnpj ?? null,
      vendedor_id: v?.vendedor_id ?? null,
      n_vendedor: v?.n_vendedor ?? null,
      n_operador: nomeUsuario(d.operador_id),
      total_venda: v?.total_nota ?? null,
      total_devolucao: reais(itens.reduce((s, i) => s + centavos(i.sub_total), 0)),
      obs: d.obs,
      ativo: d.ativo !== false,
      itens,
      vale: vale ? { ...vale, empresa: empresaRegistro(vale.empresa_id ?? 1) } : null,
    }
  }

  roteador.adicionar({
    metodo: 'POST',
    caminho: '/sales/devolution',
    autenticacao: 'bearer',
    tratar(ctx) {
      const b = ctx.corpo.length ? ctx.json() : {}
      const venda = devolviveis().find((v) => v.id === Number(b.venda_id))
      if (!venda) return erro(404, 'Venda não encontrada.')
      const pedidos = Array.isArray(b.itens) ? b.itens : []
      if (!pedidos.length) return erro(422, 'Informe ao menos um item para devolver.')
      const itens = []
      for (const p of pedidos) {
        const i = venda.itens.find((x) => x.id === Number(p.venda_item_id))
        if (!i) return erro(422, `O item ${p.venda_item_id} não é desta venda.`)
        const q = Number(p.quantidade)
        if (!(q > 0)) return erro(422, `Quantidade inválida para ${i.descricao}.`)
        const resta = Number(i.quantidade) - livro().devolvido(i.id)
        if (q > resta + 1e-9) return erro(422, `Quantidade acima do disponível para devolução: ${i.descricao}.`)
        itens.push({ venda_item_id: i.id, quantidade: quantidadeTexto(q) })
      }
      const id = Math.max(0, ...livro().devolucoes().map((d) => d.id)) + 1
      const usuario = usuarioDoToken(ctx)
      const d = {
        id,
        venda_id: venda.id,
        data_emissao: agora(),
        empresa_devolucao_id: Number(b.empresa_id ?? venda.empresa_id),
        operador_id: usuario?.id ?? null,
        obs: typeof b.obs === 'string' && b.obs.trim() ? b.obs.trim() : null,
        itens,
        vale_id: null,
        ativo: true,
      }
      livro().registrarDevolucao(d)
      // The store's rule here: every return with a value becomes a credit voucher of that value.
      const total = registro(d).total_devolucao
      if (centavos(total) > 0 && contexto.vales)
        d.vale_id = contexto.vales.emitir({
          valor: total,
          status: 'P',
          pessoa_id: venda.cliente_id ?? 1,
          n_pessoa: venda.n_cliente ?? null,
          empresa_id: d.empresa_devolucao_id,
          n_unidade: porId('empresa', d.empresa_devolucao_id)?.nomeresumido ?? null,
          dataemissao: d.data_emissao,
          origem: 'devolucao',
          origem_id: id,
          devolucao_id: id,
          referente: d.obs,
          destino: null,
          destino_id: null,
          data_uso: null,
          message: null,
          datacriacao: d.data_emissao,
          dataatualizacao: d.data_emissao,
        })
      return ok({ id })
    },
  })

  const linhaDaLista = (d) => {
    const r = registro(d)
    const v = livro().obter(d.venda_id)
    return {
      id: r.id,
      data_emissao: r.data_emissao,
      n_cliente: r.n_cliente,
      n_documento_venda: r.n_documento_venda,
      serie_venda: r.serie_venda,
      venda_id: r.venda_id,
      credito_id: r.vale?.id ?? null,
      vale_valor: r.vale?.valor ?? null,
      n_vendedor: r.n_vendedor,
      n_operador: r.n_operador,
      n_empresa_venda: r.n_unidade_venda,
      n_empresa_devolucao: r.n_unidade_devolucao,
      empresa_venda_id: r.empresa_venda_id,
      empresa_devolucao_id: r.empresa_devolucao_id,
      ativo: r.ativo,
      vale_gerado: !!r.vale,
      message: r.vale ? null : 'Sem vale gerado',
      total_devolucao: r.total_devolucao,
      produtos: r.itens.map((i) => i.descricao).join(' '),
      marcas: r.itens.map((i) => i.n_marca ?? '').join(' '),
      cliente_id: v?.cliente_id ?? null,
    }
  }

  function listar(corpo) {
    const b = corpo && typeof corpo === 'object' ? corpo : {}
    let linhas = livro().devolucoes().map(linhaDaLista)
    if (b.id === undefined || b.id === null || String(b.id).trim() === '') {
      const dia = (l) => String(l.data_emissao).slice(0, 10)
      linhas = linhas.filter((l) => (!b.emissao_inicial || dia(l) >= b.emissao_inicial) && (!b.emissao_final || dia(l) <= b.emissao_final))
    }
    const achadas = filtrarRegistros(linhas, b, {
      n_cliente: 'n_cliente',
      n_vendedor: 'n_vendedor',
      n_operador: 'n_operador',
      n_produto: 'produtos',
      n_marca: 'marcas',
      empresa_venda: 'empresa_venda_id',
      empresa_devolucao: 'empresa_devolucao_id',
    })
    achadas.sort((a, c) => c.id - a.id)
    return achadas
  }

  roteador.adicionar({
    metodo: 'POST',
    caminho: '/sales/devolution/list',
    autenticacao: 'bearer',
    tratar(ctx) {
      const corpo = ctx.corpo.length ? ctx.json() : {}
      const achadas = listar(corpo)
      if (ctx.cabecalho('kind-report') === 'pdf') return pdf(`Devolucoes: ${achadas.length} registro(s)`)
      return { status: 200, json: ok(paginar(achadas, corpo)).json, cabecalhos: { 'X-Pdv-Registros': String(achadas.length) } }
    },
  })

  const trilha = new Map()
  const acharDevolucao = (id) => livro().devolucoes().find((d) => String(d.id) === String(id)) ?? null

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/sales\/devolution\/(\d+)\/pdf$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const d = acharDevolucao(ctx.params[0])
      if (!d) return erro(404, 'Devolução não encontrada.')
      return pdf(`Devolucao ${d.id} (${ctx.cabecalho('kind-report') ?? 'a4'})`)
    },
  })

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/sales\/devolution\/(\d+)\/log$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const d = acharDevolucao(ctx.params[0])
      if (!d) return erro(404, 'Devolução não encontrada.')
      const criada = { id: 1, acao: 'Inseriu', usuario: nomeUsuario(d.operador_id) ?? 'sistema', n_usuario: nomeUsuario(d.operador_id) ?? 'sistema', motivo: null, data_request: d.data_emissao, itens: [], obs: d.obs }
      return ok([...(trilha.get(d.id) ?? [])].reverse().concat([criada]))
    },
  })

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/sales\/devolution\/(\d+)$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const d = acharDevolucao(ctx.params[0])
      return d ? ok(registro(d)) : erro(404, 'Devolução não encontrada.')
    },
  })

  roteador.adicionar({
    metodo: 'DELETE',
    caminho: /^\/sales\/devolution\/(\d+)$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const d = acharDevolucao(ctx.params[0])
      if (!d) return erro(404, 'Devolução não encontrada.')
      const motivo = String(ctx.cabecalho('motivo') ?? '').trim()
      if (!motivo) return erro(400, 'Informe o motivo.')
      const antes = d.ativo !== false
      d.ativo = !antes
      const lista = trilha.get(d.id) ?? []
      lista.push({ id: lista.length + 2, acao: antes ? 'Inativou' : 'Reativou', usuario: ctx.jwt?.sub ?? '', n_usuario: ctx.jwt?.sub ?? '', motivo, data_request: agora(), itens: [{ campo: 'ativo', de: antes, para: !antes }], obs: null })
      trilha.set(d.id, lista)
      return ok({ id: d.id, ativo: d.ativo })
    },
  })

  // A customer's returns, for the customer history.
  roteador.adicionar({
    metodo: 'POST',
    caminho: /^\/relationship\/person\/(\d+)\/devolution$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const pessoa = Number(ctx.params[0])
      if (!porId('pessoas', pessoa)) return erro(404, 'Pessoa não encontrada.')
      const corpo = ctx.corpo.length ? ctx.json() : {}
      return ok(listar(corpo).filter((l) => Number(l.cliente_id) === pessoa))
    },
  })
}
