// The back office's money still to come from customers: the cash sales a seller's
// terminal left for the cashier (seeded, plus every saved sale uploaded with an amount to
// receive at the till), the customers' open titles with the charges of the payment day,
// the liquidation of pending sales into an open register (with the NFC-e the back office
// issues, which may be rejected per sale, and the change turned into a credit voucher),
// and the settlements ("baixas") of titles, partial ones leaving the rest open.
// Money is kept in integer cents.
import { centavos, pdfSimples, reais } from './financeiroCaixa.mjs'

// Seeded pending sales; their sales are the book of sales' (vendasServidor.mjs), so the
// list's view and print read them. `rejeicao_nfce` is the fiscal authority's answer
// for a sale whose NFC-e cannot be issued; it never travels to the terminal.
const PENDENTES = [
  { operacao: 'venda', operacao_id: 9101, venda_id: 500, modelo: 'DAV', docfiscal: false, fiscal_modelo: null, message: null, data_emissao: '2026-12-15T13:20:00Z', empresa_id: 1, cliente_id: 9, documento: '95', n_vendedor: 'DEMO VENDEDOR', n_pagamento: 'À vista', n_meio_pagamento: 'Dinheiro', valor: '150.50' },
  { operacao: 'venda', operacao_id: 9102, venda_id: 501, modelo: 'DAV', docfiscal: false, fiscal_modelo: null, message: null, data_emissao: '2026-12-15T14:05:00Z', empresa_id: 1, cliente_id: 9, documento: '120', n_vendedor: 'DEMO VENDEDOR', n_pagamento: 'À vista', n_meio_pagamento: 'Dinheiro', valor: '144.60', rejeicao_nfce: 'Rejeição 778: NCM inexistente no item 1' },
  { operacao: 'venda', operacao_id: 9103, venda_id: 503, modelo: 'NF-e', docfiscal: true, fiscal_modelo: 'NF-e', message: 'Autorizada: nota 4567', data_emissao: '2026-12-15T15:40:00Z', empresa_id: 1, cliente_id: 11, documento: '900', n_vendedor: 'SÔNIA REIS', n_pagamento: 'À vista', n_meio_pagamento: 'PIX', valor: '99.60' },
  { operacao: 'os', operacao_id: 9104, venda_id: null, modelo: 'OS', docfiscal: false, fiscal_modelo: null, message: null, data_emissao: '2026-12-14T10:00:00Z', empresa_id: 1, cliente_id: 3, documento: 'OS-77', n_vendedor: '', n_pagamento: 'À vista', n_meio_pagamento: 'Dinheiro', valor: '250.00' },
  { operacao: 'venda', operacao_id: 9105, venda_id: 502, modelo: 'DAV', docfiscal: false, fiscal_modelo: null, message: null, data_emissao: '2026-12-16T09:10:00Z', empresa_id: 1, cliente_id: 5, documento: '120', n_vendedor: 'ÂNGELA MOURA', n_pagamento: 'À vista', n_meio_pagamento: 'Cartão Crédito', valor: '74.88' },
]

// Seeded open titles. Charges are computed for the payment day: a 2% fine once late and
// 0.033% a day of interest; `correcao` and `desconto` are fixed amounts.
const TITULOS = [
  { financeiro_id: 7001, cliente_id: 2, empresa_id: 1, documento: '000801', parcela: 1, parcela_de: 3, vencimento: -40, valor: '100.00', n_meio_pagamento: 'Crediário' },
  { financeiro_id: 7002, cliente_id: 2, empresa_id: 1, documento: '000801', parcela: 2, parcela_de: 3, vencimento: -10, valor: '100.00', n_meio_pagamento: 'Crediário' },
  { financeiro_id: 7003, cliente_id: 2, empresa_id: 1, documento: '000801', parcela: 3, parcela_de: 3, vencimento: 20, valor: '100.00', n_meio_pagamento: 'Crediário' },
  { financeiro_id: 7011, cliente_id: 9, empresa_id: 1, documento: 'DUP-5521', parcela: null, parcela_de: null, vencimento: -5, valor: '250.00', correcao: '1.50', desconto: '0.00', n_meio_pagamento: 'Boleto' },
  { financeiro_id: 7012, cliente_id: 9, empresa_id: 1, documento: '', parcela: null, parcela_de: null, vencimento: 3, valor: '80.00', desconto: '4.00', n_meio_pagamento: 'Boleto' },
]

// Rates in millionths: a fine of 2%, 0.033% of interest a day.
const MULTA = 20000n
const JUROS_DIA = 330n

const copia = (o) => JSON.parse(JSON.stringify(o))
const somar = (lista, f) => lista.reduce((s, x) => s + f(x), 0)
const diaIso = (d) => `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`
function somarDias(dia, n) {
  const [a, m, d] = dia.split('-').map(Number)
  return diaIso(new Date(a, m - 1, d + n))
}
function diasEntre(de, ate) {
  const [a1, m1, d1] = de.split('-').map(Number)
  const [a2, m2, d2] = ate.split('-').map(Number)
  return Math.round((Date.UTC(a2, m2 - 1, d2) - Date.UTC(a1, m1 - 1, d1)) / 86400000)
}
/** Cents × a rate in millionths, halves up. */
const fracao = (c, porMilhao) => Number((BigInt(c) * porMilhao * 2n + 1000000n) / 2000000n)

export function criarRecebiveis({ caixas, pessoas = () => [], usuarios = () => [], empresas = () => [], documentos = () => [], vales = () => null, hoje = () => diaIso(new Date()) }) {
  let pendentes
  let titulos
  let baixas
  let liquidacoes
  let proximaBaixa
  let proximaLiquidacao
  /** Uploaded sales already turned into pending rows (pdv_uuid → row), settled or not. */
  let enviadas
  let proximoEnviado

  function reiniciar() {
    const base = hoje()
    pendentes = copia(PENDENTES).map((p) => ({ ...p, liquidada: false }))
    titulos = copia(TITULOS).map((t) => ({
      ...t,
      vencimento: somarDias(base, t.vencimento),
      valor_c: centavos(t.valor),
      correcao_c: centavos(t.correcao ?? 0),
      desconto_c: centavos(t.desconto ?? 0),
      pago_c: 0,
      aberto: true,
    }))
    baixas = []
    liquidacoes = []
    proximaBaixa = 8001
    proximaLiquidacao = 6001
    enviadas = new Map()
    proximoEnviado = 9501
  }
  reiniciar()

  const pessoa = (id) => pessoas().find((p) => Number(p.id) === Number(id)) ?? null
  const nomeDoUsuario = (id) => {
    const u = usuarios().find((x) => Number(x.id) === Number(id))
    if (!u) return null
    for (const v of [u.apelido, u.nome_completo, u.usuario]) if (typeof v === 'string' && v.trim()) return v.trim()
    return null
  }
  function empresaDe(id) {
    const e = empresas().find((x) => Number(x.id) === Number(id)) ?? empresas()[0] ?? {}
    return { id: e.id ?? null, empresa: e.empresa ?? null, nomeresumido: e.nomeresumido ?? null, fantasia: e.fantasia ?? null, cnpj: e.cnpj ?? null, endereco: e.endereco ?? null, numero: e.numero ?? null, cidade: e.cidade ?? null, uf: e.uf ?? null, telefone: e.telefone ?? null }
  }
  const unidade = (id) => empresaDe(id).nomeresumido

  // A saved sale sent with an amount to receive at the till waits here until settled.
  function recolherEnviadas() {
    for (const d of documentos()) {
      const doc = d.documento
      if (d.tipo !== 'venda' || !doc || doc.status !== 'salva' || !doc.caixaBalcao) continue
      if (!(centavos(doc.caixaBalcao.valor) > 0) || enviadas.has(doc.pdv_uuid)) continue
      const id = proximoEnviado++
      const intencao = (Array.isArray(doc.pagamento) ? doc.pagamento : [])[0] ?? {}
      const linha = {
        operacao: 'venda',
        operacao_id: id,
        venda_id: id,
        modelo: 'DAV',
        docfiscal: false,
        fiscal_modelo: null,
        message: null,
        data_emissao: doc.data_emissao ?? doc.datacriacao ?? new Date().toISOString(),
        empresa_id: doc.empresa_id ?? 1,
        cliente_id: doc.cliente_id ?? 1,
        documento: String(doc.documento ?? doc.numero ?? id),
        n_vendedor: doc.n_vendedor ?? '',
        n_pagamento: 'À vista',
        n_meio_pagamento: intencao.n_meio_pagamento ?? intencao.complemento ?? '',
        valor: reais(centavos(doc.caixaBalcao.valor)).toFixed(2),
        liquidada: false,
      }
      enviadas.set(doc.pdv_uuid, linha)
      pendentes.push(linha)
    }
  }

  const semInterno = ({ liquidada, rejeicao_nfce, empresa_id, ...resto }) => ({ ...resto, n_cliente: pessoa(resto.cliente_id)?.nome ?? null })

  /** What the title costs on `dia`. */
  function encargos(t, dia) {
    const atraso = Math.max(0, diasEntre(t.vencimento, dia))
    const multa = atraso > 0 ? fracao(t.valor_c, MULTA) : 0
    const jurosDia = fracao(t.valor_c, JUROS_DIA)
    const juros = atraso > 0 ? fracao(t.valor_c * atraso, JUROS_DIA) : 0
    const pagar = t.valor_c + t.correcao_c + multa + juros - t.desconto_c
    return { atraso, multa, juros, jurosDia, pagar }
  }

  function tituloPendente(t, dia) {
    const e = encargos(t, dia)
    return {
      financeiro_id: t.financeiro_id,
      documento: t.documento,
      parcela: t.parcela,
      parcela_de: t.parcela_de,
      vencimento: t.vencimento,
      dias_atraso: e.atraso,
      valor: reais(t.valor_c),
      valor_correcao: reais(t.correcao_c),
      valor_multa: reais(e.multa),
      valor_juros: reais(e.juros),
      juros_diario: reais(e.jurosDia),
      valor_desconto: reais(t.desconto_c),
      valor_pagar: reais(e.pagar),
      valor_pago: reais(t.pago_c),
      dispensa_juros: false,
      n_unidade: unidade(t.empresa_id),
    }
  }

  const caixaAberto = (id) => {
    const c = caixas.obter(Number(id))
    return c && String(c.status ?? '').trim() === 'A' ? c : null
  }

  return {
    reiniciar,

    pendentesDaEmpresa(empresasDoToken) {
      recolherEnviadas()
      return pendentes.filter((p) => !p.liquidada && empresasDoToken.includes(Number(p.empresa_id))).map(semInterno)
    },

    /** Liquidates pending sales into an open register; answers {resposta} or {erro, status}. */
    liquidar(corpo, usuarioId) {
      recolherEnviadas()
      if (!corpo || typeof corpo !== 'object') return { erro: 'Corpo inválido.', status: 400 }
      const caixa = caixaAberto(corpo.caixa_id)
      if (!caixa) return { erro: 'Caixa não está aberto no servidor.', status: 422 }
      const ids = Array.isArray(corpo.vendas) ? corpo.vendas.map(Number) : []
      if (!ids.length) return { erro: 'Nenhuma venda informada.', status: 422 }
      const escolhidas = ids.map((id) => pendentes.find((p) => p.operacao_id === id && !p.liquidada))
      if (escolhidas.some((p) => !p)) return { erro: 'Venda já liquidada ou inexistente.', status: 422 }
      if (new Set(escolhidas.map((p) => Number(p.cliente_id))).size > 1) return { erro: 'As vendas são de clientes diferentes.', status: 422 }
      const itens = Array.isArray(corpo.liquidacoes) ? corpo.liquidacoes : []
      if (!itens.length) return { erro: 'Nenhuma forma de pagamento.', status: 422 }
      const total = somar(escolhidas, (p) => centavos(p.valor))
      const pago = somar(itens, (l) => centavos(l.valor))
      if (pago !== total) return { erro: `Pagamentos (${reais(pago).toFixed(2)}) não conferem com o total das vendas (${reais(total).toFixed(2)}).`, status: 422 }
      const troco = -somar(itens.filter((l) => l.tipo_liquidacao === 'troco'), (l) => centavos(l.valor))
      const registroVales = vales()
      for (const l of itens.filter((x) => x.tipo_liquidacao === 'vale')) {
        const v = registroVales?.creditos.find((x) => Number(x.id) === Number(l.vale_id))
        if (!v || v.status !== 'P') return { erro: `Vale-crédito ${l.vale_id} indisponível.`, status: 422 }
      }
      for (const l of itens.filter((x) => x.tipo_liquidacao === 'vale')) {
        const v = registroVales.creditos.find((x) => Number(x.id) === Number(l.vale_id))
        Object.assign(v, { status: 'U', destino: 'NF', destino_id: escolhidas[0].venda_id, data_uso: new Date().toISOString() })
      }
      const id = proximaLiquidacao++
      const nfc = []
      for (const p of escolhidas) {
        p.liquidada = true
        if (corpo.gerar_nfc === true && !p.docfiscal) {
          if (p.rejeicao_nfce) nfc.push({ venda_id: p.venda_id ?? p.operacao_id, erro: p.rejeicao_nfce })
          else {
            Object.assign(p, { docfiscal: true, fiscal_modelo: 'NFC-e', message: `NFC-e emitida na liquidação ${id}` })
            nfc.push({ venda_id: p.venda_id ?? p.operacao_id, erro: null })
          }
        }
      }
      let valeCreditoID = null
      if (corpo.troco_contra_vale === true && troco > 0 && registroVales) {
        const clienteId = Number(escolhidas[0].cliente_id)
        valeCreditoID = registroVales.emitir({
          valor: reais(troco).toFixed(2),
          pessoa_id: clienteId,
          n_pessoa: pessoa(clienteId)?.nome ?? null,
          n_unidade: unidade(caixa.empresa_id),
          dataemissao: new Date().toISOString(),
          origem: 'venda',
          origem_id: escolhidas[0].venda_id,
          referente: 'Troco da liquidação ' + id,
        })
      }
      liquidacoes.push({ id, caixa_id: caixa.id, usuario_id: usuarioId, vendas: ids, itens: copia(itens), gerar_nfc: corpo.gerar_nfc === true, cpf: corpo.cpf ?? null, troco_contra_vale: corpo.troco_contra_vale === true })
      return { resposta: { id, nfc, valeCreditoID } }
    },

    /** The pendency answer of one customer for the payment day. */
    pendencias(clienteId, dia) {
      const p = pessoa(clienteId)
      if (!p) return null
      return {
        itens: titulos.filter((t) => t.aberto && Number(t.cliente_id) === Number(clienteId)).map((t) => tituloPendente(t, dia)),
        cliente: { id: Number(p.id), pessoa_id: Number(p.id), nome: p.nome ?? null, cpf_cnpj: p.cpf_cnpj ?? null },
        empresa: empresaDe(1),
        data_pagamento: dia,
      }
    },

    /** A settlement of titles; answers {id} or {erro, status}. */
    pagar(corpo, usuarioId) {
      if (!corpo || typeof corpo !== 'object') return { erro: 'Corpo inválido.', status: 400 }
      const caixa = caixaAberto(corpo.caixa_id)
      if (!caixa) return { erro: 'Caixa não está aberto no servidor.', status: 422 }
      const clienteId = Number(corpo.cliente?.id)
      const itens = Array.isArray(corpo.itens) ? corpo.itens : []
      if (!itens.length) return { erro: 'Nenhum título informado.', status: 422 }
      const dia = typeof corpo.data_pagamento === 'string' ? corpo.data_pagamento : hoje()
      const feitos = []
      for (const i of itens) {
        const t = titulos.find((x) => x.aberto && x.financeiro_id === Number(i.financeiro_id) && Number(x.cliente_id) === clienteId)
        if (!t) return { erro: `Título ${i.financeiro_id} não está em aberto para o cliente.`, status: 422 }
        const e = encargos(t, dia)
        const dispensa = i.dispensa_juros === true
        const juros = dispensa ? 0 : e.juros
        const multa = dispensa ? 0 : e.multa
        const desconto = centavos(i.valor_desconto ?? 0)
        if (desconto < 0 || desconto > t.valor_c + t.correcao_c + juros + multa) return { erro: `Desconto acima do valor do título ${t.financeiro_id}.`, status: 422 }
        const aPagar = t.valor_c + t.correcao_c + juros + multa - desconto
        const pago = centavos(i.valor_pago)
        if (!(pago > 0) || pago > aPagar) return { erro: `Valor pago inválido no título ${t.financeiro_id}.`, status: 422 }
        feitos.push({ t, juros, multa, desconto, pago, resta: aPagar - pago })
      }
      const linhas = Array.isArray(corpo.liquidacoes) ? corpo.liquidacoes : []
      const baixado = somar(feitos, (f) => f.pago)
      const pago = somar(linhas, (l) => centavos(l.valor))
      if (pago !== baixado) return { erro: `Formas de pagamento (${reais(pago).toFixed(2)}) não conferem com o total baixado (${reais(baixado).toFixed(2)}).`, status: 422 }
      const id = proximaBaixa++
      const registro = {
        id,
        cliente_id: clienteId,
        caixa_id: caixa.id,
        empresa_id: caixa.empresa_id ?? 1,
        usuario_id: usuarioId,
        data_quitacao: new Date().toISOString(),
        data_compensacao: dia,
        troco_contra_vale: corpo.troco_contra_vale === true,
        itens: feitos.map((f) => ({
          financeiro_id: f.t.financeiro_id,
          documento: f.t.documento,
          parcela: f.t.parcela,
          parcela_de: f.t.parcela_de,
          vencimento: f.t.vencimento,
          n_meio_pagamento: f.t.n_meio_pagamento,
          valor_original: reais(f.t.valor_c),
          valor_pago: reais(f.pago),
          valor_juros: reais(f.juros),
          valor_multa: reais(f.multa),
          valor_correcao: reais(f.t.correcao_c),
          valor_desconto: reais(f.desconto),
          valor_pendente: reais(f.resta),
          antes: { valor_c: f.t.valor_c, correcao_c: f.t.correcao_c, desconto_c: f.t.desconto_c, pago_c: f.t.pago_c, vencimento: f.t.vencimento },
        })),
        liquidacoes: linhas.map((l) => ({ complemento: l.complemento ?? null, tipo_liquidacao: l.tipo_liquidacao ?? null, valor: reais(centavos(l.valor)) })),
        estornada: false,
      }
      // A partial payment leaves the rest as the title's open amount, charges included.
      for (const f of feitos) {
        f.t.pago_c += f.pago
        if (f.resta > 0) Object.assign(f.t, { valor_c: f.resta, correcao_c: 0, desconto_c: 0, vencimento: dia })
        else f.t.aberto = false
      }
      baixas.push(registro)
      return { id }
    },

    /** A settlement as the receipt reads it (GET …/{id}/paid). */
    baixaPaga(id) {
      const b = baixas.find((x) => x.id === Number(id))
      if (!b) return null
      const p = pessoa(b.cliente_id)
      return {
        id: b.id,
        data_quitacao: b.data_quitacao,
        data_compensacao: b.data_compensacao,
        n_conta_corrente: 'Caixa PDV',
        n_unidade: unidade(b.empresa_id),
        n_usuario: nomeDoUsuario(b.usuario_id),
        caixa_id: b.caixa_id,
        cliente: { nome: p?.nome ?? null, cpf_cnpj: p?.cpf_cnpj ?? null },
        empresa: empresaDe(b.empresa_id),
        itens: b.itens.map(({ antes, ...i }) => i),
        liquidacoes: b.liquidacoes,
        estornada: b.estornada,
      }
    },

    /** The answer of GET /finance/bill/credit/{id}/paid for one of these settlements: the record, or its PDF. */
    resposta(b, ctx) {
      if (String(ctx.cabecalho('versao') ?? '') !== 'v2') return { status: 400, json: { error: true, msg: 'Versão do registro não suportada.' } }
      const formato = ctx.cabecalho('kind-report')
      if (!formato) return { status: 200, json: b }
      const linhas = [
        'COMPROVANTE DE PAGAMENTO',
        `Modelo: ${ctx.cabecalho('modelo-impressao') ?? 'a4'}`,
        `Protocolo # ${b.id}`,
        `Cliente: ${b.cliente.nome ?? ''}`,
        ...b.itens.map((i) => `${i.documento || '-'} pago ${i.valor_pago.toFixed(2)} pendente ${i.valor_pendente.toFixed(2)}`),
      ]
      return { status: 200, corpo: pdfSimples(linhas), tipo: 'application/pdf' }
    },

    /** Undoes a settlement: its titles owe again what they owed before it. */
    estornar(id, motivo) {
      const b = baixas.find((x) => x.id === Number(id))
      if (!b) return { erro: 'Baixa não encontrada.', status: 404 }
      if (b.estornada) return { erro: 'Baixa já estornada.', status: 409 }
      for (const i of b.itens) {
        const t = titulos.find((x) => x.financeiro_id === i.financeiro_id)
        if (t) Object.assign(t, i.antes, { aberto: true })
      }
      Object.assign(b, { estornada: true, motivo_estorno: motivo })
      return { ok: true }
    },

    titulo(id) {
      const t = titulos.find((x) => x.financeiro_id === Number(id))
      return t ? { ...tituloPendente(t, hoje()), cliente_id: t.cliente_id, status: t.aberto ? 'A' : 'Q' } : null
    },
    /** Tests: the state as it stands. */
    pendentes: () => pendentes.map((p) => ({ ...p })),
    titulos: () => titulos.map((t) => ({ ...t, valor: reais(t.valor_c).toFixed(2) })),
    baixas: () => copia(baixas),
    liquidacoes: () => copia(liquidacoes),
    /** Tests and the demo: the fiscal authority rejects (or, with null, accepts) a sale's NFC-e. */
    rejeitarNfce(operacaoId, texto) {
      const p = pendentes.find((x) => x.operacao_id === Number(operacaoId))
      if (p) p.rejeicao_nfce = texto
    },
  }
}
