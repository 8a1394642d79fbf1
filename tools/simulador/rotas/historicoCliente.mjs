// The back office's documents of a customer, as the customer history reads them: the
// lists of sales and quotes, consignments and open and settled titles under
// /relationship/person/{id}/, each with its filters and its PDF (`kind-report` "pdf" on
// the same request); a title's details and statement, a settlement's record and receipt,
// the printable data and PDFs of these sales (through the sales area's route). The
// consignments are the book of ../condicionais.mjs (so the history shows what the
// consignment screens changed), the returns the returns area's. The other documents are
// read from ../semente/historicoCliente.json, their dates counted from the simulator's
// clock, so "the last three months" always holds the same rows. Nothing here changes.
import { readFileSync } from 'node:fs'
import { pdfSimples } from '../financeiroCaixa.mjs'
import { condicionaisDe } from '../condicionais.mjs'

const SEMENTE = JSON.parse(readFileSync(new URL('../semente/historicoCliente.json', import.meta.url), 'utf8'))
const DIA = 86400000

const cents = (v) => Math.round(Number(v ?? 0) * 100)
const texto2 = (c) => (c / 100).toFixed(2)
const ok = (data) => ({ status: 200, json: { error: false, msg: '', data } })
const naoEncontrado = (msg) => ({ status: 404, json: { error: true, msg } })
const pdf = (linhas) => ({ status: 200, corpo: pdfSimples(linhas.filter((l) => l !== null && l !== undefined)), tipo: 'application/pdf' })

export function registrar(roteador, contexto) {
  const { dados, agoraS } = contexto
  const agora = () => new Date(agoraS() * 1000)
  const dia = (n) => {
    const d = new Date(agora().getTime() + n * DIA)
    return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`
  }
  const hora = (n, h = '10:30:00') => `${dia(n)}T${h}`
  const pessoaDe = (id) => (dados.linhas.pessoas ?? []).find((p) => Number(p.id) === Number(id)) ?? null
  const corpoDe = (ctx) => (ctx.corpo?.length ? (ctx.json() ?? {}) : {})
  const ehPdf = (ctx) => String(ctx.cabecalho('kind-report') ?? '').toLowerCase() === 'pdf'
  const noPeriodo = (d, de, ate) => (!de || d >= String(de).slice(0, 10)) && (!ate || d <= String(ate).slice(0, 10))
  const dasEmpresas = (corpo, chave = 'empresas') => (Array.isArray(corpo[chave]) && corpo[chave].length ? corpo[chave].map(Number) : null)

  // ——— titles, settlements and statements, all derived from the seed

  const baixasDoTitulo = (id) => SEMENTE.baixas.filter((b) => b.itens.some((i) => i.financeiro_id === id)).sort((a, b) => a.dia - b.dia || a.id - b.id)

  /** The title's movements in order, each active one carrying the balance forward. */
  function movimentos(t) {
    let saldo = cents(t.valor_original)
    return baixasDoTitulo(t.id).map((b) => {
      const i = b.itens.find((x) => x.financeiro_id === t.id)
      const encargos = cents(i.valor_juros) + cents(i.valor_multa) + cents(i.valor_correcao) - cents(i.valor_desconto)
      const pagar = saldo + encargos
      const depois = pagar - cents(i.valor_pago)
      const m = {
        baixa_id: b.id,
        baixa_ativa: b.ativo,
        data_quitacao: hora(b.dia),
        n_conta: b.n_conta_corrente,
        saldo_anterior: texto2(saldo),
        valor_correcao: i.valor_correcao,
        valor_juros: i.valor_juros,
        valor_multa: i.valor_multa,
        valor_desconto: i.valor_desconto,
        valor_pagar: texto2(pagar),
        valor_pago: i.valor_pago,
        saldo_posterior: texto2(depois),
      }
      if (b.ativo) saldo = depois
      return m
    })
  }
  const saldoDe = (t) => movimentos(t).reduce((s, m) => (m.baixa_ativa ? cents(m.saldo_posterior) : s), cents(t.valor_original))
  const cancelado = (t) => t.status === 'cancelado'
  const emAberto = (t) => !cancelado(t) && saldoDe(t) > 0
  const titulo = (id) => SEMENTE.titulos.find((t) => t.id === Number(id)) ?? null

  function extrato(t) {
    const movs = movimentos(t)
    const saldo = saldoDe(t)
    const ultima = movs.filter((m) => m.baixa_ativa).at(-1)
    return {
      titulo: {
        tipo_conta: t.tipo_conta,
        vencimento: dia(t.vencimento),
        valor: texto2(saldo),
        valor_original: t.valor_original,
        // the back office writes no status text once a title is paid off
        status: t.status ?? (saldo > 0 ? 'Aberto' : ''),
        data_quitacao: saldo <= 0 && ultima ? ultima.data_quitacao : null,
        correcao: { aplica: !!t.correcao?.aplica, indice: t.correcao?.indice ?? null },
      },
      movimentos: movs,
    }
  }

  function detalhes(t) {
    const p = pessoaDe(t.pessoa_id)
    const b = t.boleto
    return {
      id: t.id,
      pessoa_id: t.pessoa_id,
      nome: p?.nome ?? null,
      documento: t.documento,
      parcela: t.parcela,
      parcela_de: t.parcela_de,
      origem: t.origem,
      origem_id: t.origem_id,
      valor_original: t.valor_original,
      vencimento: dia(t.vencimento),
      competencia: dia(t.competencia),
      n_unidade: t.n_unidade,
      n_centro_custo: t.n_centro_custo,
      obs: t.obs,
      plano_contas: t.plano_contas,
      pagamentos: baixasDoTitulo(t.id).map((bx) => {
        const m = movimentos(t).find((x) => x.baixa_id === bx.id)
        return {
          baixa_id: bx.id,
          data_quitacao: hora(bx.dia),
          n_conta_corrente: bx.n_conta_corrente,
          valor_pagar: m.valor_pagar,
          valor_pago: m.valor_pago,
          valor_pendente: bx.ativo ? m.saldo_posterior : '0',
          detalhes: bx.liquidacoes.map((l) => ({ tipo_liquidacao: l.complemento ?? l.tipo_liquidacao, valor: l.valor })),
        }
      }),
      arquivos: t.arquivos.map((a) => ({ ...a, datacriacao: hora(a.dias, '09:15:00') })),
      boleto_registrado: b ? b.registrado : false,
      nosso_numero: b?.nosso_numero ?? null,
      boleto_status: b?.status ?? null,
      boleto_link: b?.link ?? null,
      boleto_pdf: b?.pdf ?? null,
      boleto_linha_digitavel: b?.linha_digitavel ?? null,
      datacriacao: hora(t.competencia, '08:00:00'),
      dataatualizacao: hora(Math.min(0, t.vencimento), '18:20:00'),
    }
  }

  /** A settlement as the v2 record: the customer, the settled titles, the forms, the attachments. */
  function registroDaBaixa(b) {
    const p = pessoaDe(b.pessoa_id) ?? {}
    const end = (dados.linhas.pessoas_endereco ?? []).find((e) => Number(e.pessoa_id) === Number(b.pessoa_id)) ?? {}
    const fone = (dados.linhas.pessoas_fone ?? []).find((e) => Number(e.pessoa_id) === Number(b.pessoa_id))
    const email = (dados.linhas.pessoas_email ?? []).find((e) => Number(e.pessoa_id) === Number(b.pessoa_id))
    return {
      id: b.id,
      ativo: b.ativo,
      cliente: {
        nome: p.nome ?? null,
        fantasia: p.fantasia ?? null,
        cpf_cnpj: p.cpf_cnpj ?? null,
        rg_ie: p.rg_ie ?? null,
        fone: fone?.fone ?? null,
        email: email?.email ?? null,
        endereco: end.endereco ?? null,
        numero: end.numero ?? null,
        complemento: end.complemento ?? null,
        bairro: end.bairro ?? null,
        cidade: end.cidade ?? end.n_cidade ?? null,
        uf: end.uf ?? null,
        fornecedor: b.tipo === 'D',
      },
      n_conta_corrente: b.n_conta_corrente,
      n_unidade: b.n_unidade,
      data_quitacao: hora(b.dia),
      data_compensacao: hora(b.compensacao, '15:00:00'),
      tipo_registro: b.tipo_registro,
      caixa_id: b.caixa_id,
      obs: b.obs,
      datacriacao: hora(b.dia, '10:31:00'),
      n_usuario: b.n_usuario,
      itens: b.itens.map((i, n) => {
        const t = titulo(i.financeiro_id)
        const m = movimentos(t).find((x) => x.baixa_id === b.id)
        return {
          id: n + 1,
          financeiro_id: t.id,
          documento: t.documento,
          parcela: t.parcela,
          parcela_de: t.parcela_de,
          n_pessoa: p.nome ?? null,
          vencimento: dia(t.vencimento),
          n_meio_pagamento: t.n_meio_pagamento,
          valor_original: t.valor_original,
          valor_pagar: m.saldo_anterior,
          valor_juros: i.valor_juros,
          valor_multa: i.valor_multa,
          valor_correcao: i.valor_correcao,
          valor_desconto: i.valor_desconto,
          valor_pago: i.valor_pago,
          valor_pendente: m.saldo_posterior,
        }
      }),
      liquidacoes: b.liquidacoes.map((l, n) => ({ id: n + 1, ...l })),
      anexos: b.anexos.map((a) => ({ ...a, datacriacao: hora(a.dias, '11:00:00') })),
      empresa: { nomeresumido: b.n_unidade },
    }
  }

  // ——— the lists of the history

  const listaOuPdf = (ctx, titulo, linhas, descrever) =>
    ehPdf(ctx) ? pdf([titulo, `Registros: ${linhas.length}`, ...linhas.map(descrever)]) : ok(linhas)

  const pessoaDoCaminho = (ctx) => {
    const id = Number(ctx.params[0])
    return pessoaDe(id) ? id : null
  }

  function vendas(pessoa, f) {
    const hoje = dia(0)
    const empresas = dasEmpresas(f)
    const produto = typeof f.produto === 'string' ? f.produto.toLowerCase() : ''
    const situacoes = Array.isArray(f.situacao_orcamento) ? f.situacao_orcamento : null
    const status = Array.isArray(f.status) ? f.status : null
    return SEMENTE.vendas
      .filter((v) => v.pessoa_id === pessoa && v.tipo === (f.tipo ?? 'venda'))
      .filter((v) => !empresas || empresas.includes(v.empresa_id))
      .filter((v) => noPeriodo(dia(v.dia), f.emissao_inicial, f.emissao_final))
      .filter((v) => !produto || v.itens.some((i) => i.descricao.toLowerCase().includes(produto)))
      .filter((v) => v.tipo === 'orcamento' || !status || status.includes(v.status))
      .filter((v) => {
        if (!situacoes) return true
        const cancelada = ['cancelada', 'inutilizada'].includes(v.status)
        const vencido = !v.orcamento_ganho && !cancelada && dia(v.validade) < hoje
        const s = v.orcamento_ganho ? 'ganho' : cancelada ? 'perdido' : vencido ? 'expirado' : 'aberto'
        return situacoes.includes(s)
      })
      .sort((a, b) => b.dia - a.dia)
      .map((v) => ({
        id: v.id,
        serie: v.serie,
        documento: v.documento,
        data_emissao: hora(v.dia),
        n_unidade: v.n_unidade,
        n_vendedor: v.n_vendedor,
        n_prazo: v.n_prazo,
        total_produtos: v.total_produtos,
        total_nota: v.total_nota,
        docfiscal: v.docfiscal ?? null,
        message: v.message ?? null,
        status: v.status,
        ...(v.tipo === 'orcamento' ? { orcamento_validade: `${dia(v.validade)}T23:59:59`, orcamento_ganho: v.orcamento_ganho } : {}),
      }))
  }

  // A person's lists: POST /relationship/person/{id}/<kind> with the filters in the body,
  // the rows as JSON or, when asked, a PDF of the same rows.
  function listaDaPessoa(tipo, titulo, linhasDe, linhaDoPdf) {
    roteador.adicionar({
      metodo: 'POST',
      caminho: new RegExp(`^/relationship/person/(\\d+)/${tipo}$`),
      autenticacao: 'bearer',
      tratar(ctx) {
        const pessoa = pessoaDoCaminho(ctx)
        if (!pessoa) return naoEncontrado('Pessoa não encontrada.')
        return listaOuPdf(ctx, `${titulo} ${pessoa}`, linhasDe(pessoa, corpoDe(ctx)), linhaDoPdf)
      },
    })
  }

  listaDaPessoa('sales', 'Vendas da pessoa', vendas, (v) => `${v.serie ?? ''}/${v.documento}  ${v.data_emissao.slice(0, 10)}  ${v.total_nota}`)

  listaDaPessoa(
    'consigned',
    'Condicionais da pessoa',
    (pessoa, f) => {
      const empresas = dasEmpresas(f)
      const tipos = Array.isArray(f.tipo_operacao) ? f.tipo_operacao.map(Number) : null
      const status = Array.isArray(f.status) ? f.status.map((s) => String(s).toLowerCase()) : null
      return condicionaisDe(contexto)
        .todos()
        .filter((c) => c.pessoa_id === pessoa && (!empresas || empresas.includes(c.empresa_id)))
        .map((c) => condicionaisDe(contexto).linhaDaLista(c))
        .filter((c) => (!tipos || tipos.includes(c.tipo_operacao)) && (!status || status.includes(c.status.toLowerCase())))
        .filter((c) => noPeriodo(c.data_emissao.slice(0, 10), f.emissao_inicial, f.emissao_final))
    },
    (c) => `#${c.id}  ${c.status}  ${c.total_pendente}`,
  )

  listaDaPessoa(
    'bills',
    'Contas em aberto da pessoa',
    (pessoa, f) => {
      const empresas = dasEmpresas(f)
      const hoje = new Date(`${dia(0)}T12:00:00`)
      return SEMENTE.titulos
        .filter((t) => t.pessoa_id === pessoa && t.tipo_conta === (f.tipo_conta ?? 'C') && (!empresas || empresas.includes(t.empresa_id)))
        .filter((t) => (f.status === 'A' ? emAberto(t) : true) && noPeriodo(dia(t.vencimento), f.vencimento_inicial, f.vencimento_final))
        .sort((a, b) => a.vencimento - b.vencimento)
        .map((t) => ({
          id: t.id,
          documento: t.documento,
          parcela: t.parcela,
          parcela_de: t.parcela_de,
          vencimento: dia(t.vencimento),
          dias_atraso: Math.max(0, Math.round((hoje - new Date(`${dia(t.vencimento)}T12:00:00`)) / DIA)),
          n_meio_pagamento: t.n_meio_pagamento,
          n_carteira: t.n_carteira,
          n_unidade: t.n_unidade,
          valor: texto2(saldoDe(t)),
        }))
    },
    (t) => `${t.documento} ${t.parcela}/${t.parcela_de}  ${t.vencimento}  ${t.valor}`,
  )

  listaDaPessoa(
    'paid',
    'Contas liquidadas da pessoa',
    (pessoa, f) => {
      const tipo = f.tipo_conta ?? 'C'
      const linhas = []
      for (const b of SEMENTE.baixas) {
        if (b.pessoa_id !== pessoa || b.tipo !== tipo || !b.ativo) continue
        if (!noPeriodo(dia(b.dia), f.data_quitacao_inicio, f.data_quitacao_fim)) continue
        for (const i of registroDaBaixa(b).itens) {
          const t = titulo(i.financeiro_id)
          if (dasEmpresas(f) && !dasEmpresas(f).includes(t.empresa_id)) continue
          linhas.push({
            baixa_id: b.id,
            id: t.id,
            vencimento: i.vencimento,
            pagamento: dia(b.dia),
            documento: i.documento,
            parcela: i.parcela,
            parcela_de: i.parcela_de,
            operacao: tipo === 'C' ? 'Recebimento' : 'Pagamento',
            valor_original: t.valor_original,
            valor_juros: i.valor_juros,
            valor_multa: i.valor_multa,
            valor_desconto: i.valor_desconto,
            valor_pagar: i.valor_pagar,
            valor_pago: i.valor_pago,
            valor_pendente: i.valor_pendente,
          })
        }
      }
      return linhas
    },
    (l) => `#${l.baixa_id}  ${l.documento}  ${l.pagamento}  ${l.valor_pago}`,
  )

  // ——— a title, a settlement and the documents

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/finance\/bill\/(\d+)\/details$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const t = titulo(ctx.params[0])
      return t ? ok(detalhes(t)) : naoEncontrado('Título não encontrado.')
    },
  })

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/finance\/bill\/(\d+)\/statement$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const t = titulo(ctx.params[0])
      if (!t) return naoEncontrado('Título não encontrado.')
      const e = extrato(t)
      if (!ehPdf(ctx)) return ok(e)
      return pdf([
        `Extrato do titulo #${t.id}`,
        `Documento ${t.documento}  Parcela ${t.parcela}/${t.parcela_de}`,
        `Vencimento ${e.titulo.vencimento}  Valor original ${t.valor_original}`,
        ...e.movimentos.map((m) => `Baixa #${m.baixa_id}${m.baixa_ativa ? '' : ' (estornada)'}  ${m.data_quitacao.slice(0, 10)}  pago ${m.valor_pago}  saldo ${m.saldo_posterior}`),
        `Saldo devedor ${e.titulo.valor}`,
      ])
    },
  })

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/finance\/bill\/(credit|debit)\/(\d+)\/paid$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const tipo = ctx.params[0] === 'credit' ? 'C' : 'D'
      const b = SEMENTE.baixas.find((x) => x.id === Number(ctx.params[1]) && x.tipo === tipo)
      if (!b) return naoEncontrado('Baixa não encontrada.')
      if (String(ctx.cabecalho('versao') ?? '') !== 'v2') return { status: 400, json: { error: true, msg: 'Versão do registro não suportada.' } }
      const r = registroDaBaixa(b)
      if (!ehPdf(ctx)) return ok(r)
      return pdf([
        `Comprovante de baixa #${b.id} (${ctx.cabecalho('modelo-impressao') ?? 'a4'})`,
        tipo === 'C' ? 'Recebimento' : 'Pagamento',
        `Pessoa: ${r.cliente.nome ?? '-'}`,
        ...r.itens.map((i) => `${i.documento} ${i.parcela}/${i.parcela_de}  pago ${i.valor_pago}`),
        ...r.liquidacoes.map((l) => `${l.complemento ?? l.tipo_liquidacao}  ${l.valor}`),
      ])
    },
  })

  function vendaCupom(v) {
    const p = pessoaDe(v.pessoa_id)
    return {
      id: v.id,
      documento: v.documento,
      n_serie: v.serie,
      modelo_documento_id: v.tipo === 'orcamento' ? 4 : 3,
      n_modelo_documento_abreviado: v.tipo === 'orcamento' ? 'ORC' : 'DAV',
      data_emissao: hora(v.dia),
      cliente_id: v.pessoa_id,
      n_cliente: p?.nome ?? null,
      cliente: p ? { nome: p.nome, cpf_cnpj: p.cpf_cnpj } : null,
      n_vendedor: v.n_vendedor,
      n_prazo: v.n_prazo,
      total_produtos: v.total_produtos,
      total_desconto: texto2(cents(v.total_produtos) - cents(v.total_nota)),
      total_nota: v.total_nota,
      itens: v.itens.map((i, n) => ({
        id: i.id ?? v.id * 10 + n + 1,
        produto_id: i.produto_id ?? n + 1,
        grade_id: i.grade_id ?? null,
        descricao: i.descricao,
        quantidade: i.quantidade,
        valor_unitario: i.valor_unitario,
        valor_final: i.valor_final,
        vl_produtos: texto2(cents(i.valor_unitario) * Number(i.quantidade)),
        dados: i.dados ?? null,
        un: 'UN',
      })),
      pagamento: [{ tipo_liquidacao: 'efetivo', valor: v.total_nota }],
      orcamento_validade: v.tipo === 'orcamento' ? dia(v.validade) : null,
      status: v.status,
      orcamento_ganho: v.tipo === 'orcamento' ? v.orcamento_ganho === true : null,
      vendedor_id: v.vendedor_id ?? null,
      empresa: { nomeresumido: v.n_unidade },
    }
  }

  // The sales area answers /sales/order/{id}/pdf from its book of sales; the sales of this
  // seed, and their fiscal documents, it hands over here.
  contexto.historicoDoCliente = {
    /** The order detail of a seeded document, for the sale view and the quote conversion. */
    detalheDaVenda(id) {
      const v = SEMENTE.vendas.find((x) => x.id === Number(id))
      return v ? ok(vendaCupom(v)) : null
    },
    documentoDaVenda(ctx) {
      const id = Number(ctx.params[0])
      const modelo = String(ctx.cabecalho('modelo') ?? 'padrao')
      const tipo = String(ctx.cabecalho('kind-report') ?? 'pdf')
      if (modelo === 'danfe') {
        const v = SEMENTE.vendas.find((x) => Number(x.docfiscal) === id)
        return v ? pdf([`DANFE NFC-e ${id}`, `Venda ${v.documento}`, `Total ${v.total_nota}`]) : null
      }
      const v = SEMENTE.vendas.find((x) => x.id === id)
      if (!v) return null
      if (tipo === 'json') return ok(vendaCupom(v))
      return pdf([`${v.tipo === 'orcamento' ? 'Orcamento' : 'Venda'} ${v.serie ?? ''}/${v.documento} (${tipo}, ${modelo})`, ...v.itens.map((i) => `${i.quantidade} x ${i.descricao}  ${i.valor_final}`), `Total ${v.total_nota}`])
    },
  }
}
