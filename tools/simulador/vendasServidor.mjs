// The back office's book of sales: a few sales of earlier days seeded here, and every
// saved sale a terminal uploaded, each under the id the back office gives it (in the
// order they arrived). The sale view, the returns and the customer history read their
// sales from here, with the names the back office joins to them (customer, seller,
// store, series, brand, grade). The returns recorded against a sale are kept here too,
// so what is still returnable is always the sold quantity minus what came back.
//
// A sale's `codigo` is the code printed under the receipt's barcode: the series id in 3
// digits and the number in 5 (series 1, number 123 → "00100123"). It is the series' id,
// not its text: a terminal's series "1" may well be the back office's series 4.

const centavos = (v) => Math.round(Number(v ?? 0) * 100)
const reais = (c) => (c / 100).toFixed(2)
const copia = (o) => JSON.parse(JSON.stringify(o))

export const codigoDaVenda = (serie, documento) => String(serie ?? 0).padStart(3, '0') + String(documento ?? 0).padStart(5, '0')

/** The day `dias` days before now, at the given hour, as the back office writes it. */
function diasAtras(agoraS, dias, hora = '10:00:00') {
  const d = new Date(agoraS() * 1000 - dias * 86400000)
  const dia = `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`
  return `${dia}T${hora}`
}

// Seeded sales of earlier days (ids below the uploaded ones). Sales 501 and 502 share
// number 120 in two series, so the number alone finds both; 503 is an NF-e found by its
// note number; 504 is a quote that generated sale 501; 500 is the sale of return 7.
function semeadas(agoraS) {
  const item = (id, sequencia, produto_id, grade_id, quantidade, valor) => ({ id, sequencia, produto_id, grade_id, quantidade: String(quantidade), valor_unitario: valor, sub_desconto: '0.00', vl_produtos: reais(Math.round(centavos(valor) * Number(quantidade))) })
  const venda = (v) => ({
    status: 'salva',
    entrada_saida: 'S',
    modelo_documento_id: 3,
    serie_id: 1,
    empresa_id: 1,
    vendedor_id: 101,
    total_desconto: '0.00',
    total_frete: '0.00',
    total_outras_despesas: '0.00',
    pagamento: [],
    desdobramento: [],
    ...v,
  })
  return [
    venda({ id: 500, documento: 95, data_emissao: '2026-02-20T15:10:00', cliente_id: 9, itens: [item(5001, 1, 1, 51, 2, '45.25'), item(5002, 2, 3, null, 2, '30.00')], pagamento: [{ id: 1, tipo_liquidacao: 'efetivo', complemento: null, valor: '150.50' }] }),
    venda({ id: 501, documento: 120, data_emissao: diasAtras(agoraS, 3, '11:30:00'), cliente_id: 9, itens: [item(5011, 1, 1, 51, 2, '39.90'), item(5012, 2, 1, 52, 1, '39.90'), item(5013, 3, 3, null, 1, '24.90')], pagamento: [{ id: 2, tipo_liquidacao: 'cartao', complemento: 'Crédito', valor: '64.80' }, { id: 3, tipo_liquidacao: 'crediario', complemento: null, valor: '79.80' }], desdobramento: [{ id: 1, documento: '120/1', vencimento: diasAtras(agoraS, -27).slice(0, 10), valor: '39.90' }, { id: 2, documento: '120/2', vencimento: diasAtras(agoraS, -57).slice(0, 10), valor: '39.90' }], dados_adicionais: 'Entregar na loja do centro.\nCliente retira no sábado.' }),
    venda({ id: 502, documento: 120, serie_id: 2, n_serie: '2', empresa_id: 2, vendedor_id: 102, data_emissao: diasAtras(agoraS, 10, '16:00:00'), cliente_id: 5, itens: [item(5021, 1, 2, null, '1.250', '59.90')], pagamento: [{ id: 4, tipo_liquidacao: 'pix', complemento: null, valor: '74.88' }] }),
    venda({ id: 503, documento: 900, modelo_documento_id: 55, n_modelo_documento_abreviado: 'NF-e', status: 'Autorizada', nota: 4567, data_emissao: diasAtras(agoraS, 31, '09:00:00'), cliente_id: 11, vendedor_id: 107, itens: [item(5031, 1, 3, null, 4, '24.90')], pagamento: [{ id: 5, tipo_liquidacao: 'efetivo', complemento: null, valor: '99.60' }], bc_icms: '99.60', total_icms: '17.93' }),
    venda({ id: 504, documento: 77, modelo_documento_id: 4, n_modelo_documento_abreviado: 'ORC', status: 'salva', data_emissao: diasAtras(agoraS, 5, '14:00:00'), orcamento_validade: diasAtras(agoraS, 1).slice(0, 10), orcamento_ganho: false, cliente_id: 9, itens: [{ ...item(5041, 1, 1, 51, 5, '39.90'), convertido: 'parcial', quantidade_vendida: '2' }, { ...item(5042, 2, 3, null, 1, '24.90'), convertido: 'nao', quantidade_vendida: '0' }], combinado: [{ descricao: 'PIX', valor: '224.40' }], vendas_geradas: [{ id: 501 }] }),
  ]
}

// Return 7 gave voucher 42 (rotas/vales.mjs); return 8 was made in the centre for a sale
// of the other store.
function devolucoesSemeadas(agoraS) {
  return [
    { id: 7, venda_id: 500, data_emissao: '2026-03-02T14:20:00', empresa_devolucao_id: 1, operador_id: 1, obs: 'Troca de numeração', itens: [{ venda_item_id: 5001, quantidade: '2' }, { venda_item_id: 5002, quantidade: '2' }], vale_id: 42, ativo: true },
    { id: 8, venda_id: 502, data_emissao: diasAtras(agoraS, 2, '17:45:00'), empresa_devolucao_id: 1, operador_id: 2, obs: null, itens: [{ venda_item_id: 5021, quantidade: '0.500' }], vale_id: null, ativo: true },
  ]
}

export function criarLivroDeVendas({ dados, diario, agoraS }) {
  const tabela = (n) => dados.linhas[n] ?? []
  const porId = (n, id) => tabela(n).find((r) => Number(r.id) === Number(id)) ?? null
  const nomePessoa = (id) => porId('pessoas', id)?.nome ?? null
  const unidade = (id) => porId('empresa', id)?.nomeresumido ?? null
  const serie = (id) => porId('serie_fiscal', id)?.serie ?? (id ? String(id) : null)

  let base = semeadas(agoraS)
  const idsEnviados = new Map()
  let devolucoes = devolucoesSemeadas(agoraS)

  /** The back office's id of an uploaded sale, given once per document. */
  function idDoEnviado(identidade) {
    if (!idsEnviados.has(identidade)) idsEnviados.set(identidade, 2001 + idsEnviados.size)
    return idsEnviados.get(identidade)
  }

  function doEnvio(registro) {
    const d = registro.documento
    const itens = (Array.isArray(d.itens) ? d.itens : []).map((l, i) => ({
      id: 0,
      sequencia: Number(l.sequencia ?? i + 1),
      produto_id: Number(l.produto_id),
      grade_id: l.grade_id === null || l.grade_id === undefined ? null : Number(l.grade_id),
      descricao: l.descricao ?? null,
      referencia: l.referencia ?? null,
      quantidade: String(l.quantidade ?? '1'),
      medida_descricao: l.medida_descricao ?? null,
      valor_unitario: String(l.valor_unitario ?? '0'),
      sub_desconto: String(l.sub_desconto ?? '0'),
      vl_produtos: String(l.vl_produtos ?? '0'),
      vl_cashback: l.vl_cashback ?? null,
      sub_desc_cashback: l.sub_desc_cashback ?? null,
    }))
    const id = idDoEnviado(registro.identidade)
    itens.forEach((l, i) => (l.id = id * 100 + i + 1))
    return {
      ...d,
      id,
      documento: Number(d.documento ?? 0),
      serie_id: d.serie_id === null || d.serie_id === undefined ? null : Number(d.serie_id),
      modelo_documento_id: Number(d.modelo_documento_id ?? 3),
      entrada_saida: 'S',
      data_emissao: String(d.data_emissao ?? d.datacriacao ?? diasAtras(agoraS, 0)).replace(' ', 'T'),
      empresa_id: Number(d.empresa_id ?? 1),
      cliente_id: d.cliente_id === null || d.cliente_id === undefined ? null : Number(d.cliente_id),
      vendedor_id: d.vendedor_id === null || d.vendedor_id === undefined ? null : Number(d.vendedor_id),
      itens,
    }
  }

  // Names the back office joins to a sale and its lines.
  function completar(v) {
    const modelo = Number(v.modelo_documento_id ?? 3)
    const abreviado = v.n_modelo_documento_abreviado ?? (modelo === 4 ? 'ORC' : modelo === 2 ? 'NFC-e' : modelo === 55 ? 'NF-e' : 'DAV')
    const itens = v.itens.map((l) => {
      const p = porId('produtos', l.produto_id)
      const g = l.grade_id ? tabela('produtos_gradeamento').find((x) => Number(x.id) === Number(l.grade_id)) : null
      const gradeItem = (id) => (id ? (porId('produtos_grades_itens', id)?.descricao ?? null) : null)
      const un = porId('produtos_unidades', p?.unidade_id)?.descricao ?? null
      return {
        ...l,
        descricao: l.descricao ?? p?.descricao ?? null,
        referencia: l.referencia ?? p?.referencia ?? null,
        n_marca: porId('produtos_marcas', p?.marca_id)?.descricao ?? null,
        grade_cor_desc: gradeItem(g?.grade_item_id),
        grade_tam_desc: gradeItem(g?.grade_item2_id),
        gtin: p?.gtin ?? null,
        gtin_grade: g?.gtin ?? null,
        codigo_grade: g ? '9' + String(g.id).padStart(6, '0') + '0' : null,
        medida_descricao: l.medida_descricao ?? un,
        n_unidade: un,
        ncm: p?.ncm_id ?? null,
        cfop: modelo === 55 || modelo === 2 ? '5102' : null,
        url_view: null,
      }
    })
    const soma = (campo) => reais(itens.reduce((s, l) => s + centavos(l[campo]), 0))
    const totalProdutos = v.total_produtos ?? soma('vl_produtos')
    return {
      ...v,
      n_modelo_documento_abreviado: abreviado,
      n_serie: v.n_serie ?? serie(v.serie_id),
      codigo: codigoDaVenda(v.serie_id, v.documento),
      n_cliente: v.n_cliente ?? nomePessoa(v.cliente_id),
      n_vendedor: v.n_vendedor ?? nomePessoa(v.vendedor_id),
      n_unidade: v.n_unidade ?? unidade(v.empresa_id),
      total_produtos: totalProdutos,
      total_nota: v.total_nota ?? totalProdutos,
      itens,
    }
  }

  function todas() {
    const enviadas = diario
      .documentos()
      .filter((r) => r.tipo === 'venda' && r.documento && r.documento.status === 'salva')
      .map(doEnvio)
    return [...base, ...enviadas].map(completar)
  }

  const devolvido = (vendaItemId) =>
    devolucoes.filter((d) => d.ativo !== false).reduce((s, d) => s + d.itens.filter((i) => i.venda_item_id === vendaItemId).reduce((t, i) => t + Number(i.quantidade), 0), 0)

  return {
    todas,
    obter: (id) => todas().find((v) => v.id === Number(id)) ?? null,
    devolvido,
    devolucoes: () => devolucoes,
    registrarDevolucao(d) {
      devolucoes.push(d)
    },
    limpar() {
      base = semeadas(agoraS)
      idsEnviados.clear()
      devolucoes = devolucoesSemeadas(agoraS)
    },
  }
}

/** The book of the simulator this context belongs to, made on first use. */
export function livroDeVendas(contexto) {
  contexto.dados.vendasServidor ??= criarLivroDeVendas(contexto)
  return contexto.dados.vendasServidor
}

export { copia, centavos, reais }
