// The back office's side of a terminal's open register after its opening: the cash
// movements (sangrias and suprimentos), the closing draft, the close itself and the
// summary that compares what the server expected with what the operator counted, per
// form of payment and currency. Money is kept in integer cents.

/** Integer cents of a decimal text or number, halves away from zero. */
export function centavos(v) {
  if (v === null || v === undefined || v === '') return 0
  const s = String(v).trim()
  const m = /^(-?)(\d*)(?:\.(\d*))?$/.exec(s)
  if (!m) {
    const n = Number(s)
    return Number.isFinite(n) ? Math.round(n * 100) : 0
  }
  const fracao = (m[3] ?? '').padEnd(3, '0')
  let c = Number(m[2] || '0') * 100 + Number(fracao.slice(0, 2))
  if (Number(fracao[2]) >= 5) c += 1
  return m[1] ? -c : c
}

export const reais = (c) => c / 100

/** The comparison of what was expected against what was counted. */
export function comparar(esperadoC, informadoC) {
  const d = informadoC - esperadoC
  return { esperado: reais(esperadoC), informado: reais(informadoC), tipo: d === 0 ? 'ok' : d < 0 ? 'falta' : 'sobra', diferenca: reais(d) }
}

const FORMAS = [
  { forma: 'credito', label: 'Cartão Crédito', campo: 'saldo_fechamentocredito', liquidacoes: ['credito'] },
  { forma: 'debito', label: 'Cartão Débito', campo: 'saldo_fechamentodebito', liquidacoes: ['debito'] },
  { forma: 'pix', label: 'PIX', campo: 'saldo_fechamentopix', liquidacoes: ['pix'] },
  { forma: 'cheque', label: 'Cheque', campo: 'saldo_fechamentocheque', liquidacoes: ['cheque'] },
  { forma: 'vale', label: 'Vale-crédito', campo: 'saldo_fechamentovale', liquidacoes: ['vale'] },
]

function tempoAberto(de, ate) {
  const a = Date.parse(de ?? '')
  const b = ate ? Date.parse(ate) : Date.now()
  if (!Number.isFinite(a) || !Number.isFinite(b) || b < a) return null
  const min = Math.floor((b - a) / 60000)
  const h = Math.floor(min / 60)
  return { texto: h > 0 ? `${h}h ${min % 60}min` : `${min}min` }
}

function jsonOuNulo(v) {
  if (v === null || v === undefined) return null
  if (typeof v === 'object') return v
  try {
    return JSON.parse(String(v))
  } catch {
    return null
  }
}

export function criarFinanceiroCaixa({ caixas, documentos, pessoas, usuarios, pdvs, empresas, moedas = () => [] }) {
  let proximoMovimento = 701
  /** register id → { sangria: [], suprimento: [], rascunho } */
  let porCaixa = new Map()

  const estado = (id) => {
    const k = Number(id)
    if (!porCaixa.has(k)) porCaixa.set(k, { sangria: [], suprimento: [], rascunho: null })
    return porCaixa.get(k)
  }

  const nomeDoUsuario = (id) => {
    const u = usuarios().find((x) => Number(x.id) === Number(id))
    if (!u) return null
    for (const v of [u.apelido, u.nome_completo, u.usuario]) if (typeof v === 'string' && v.trim()) return v.trim()
    return null
  }

  /** The sales the terminal sent for this register, by its pdv_uuid. */
  const vendasDo = (caixa) =>
    documentos()
      .filter((d) => d.tipo === 'venda' && caixa.pdv_uuid && d.documento?.caixa_pdv_uuid === caixa.pdv_uuid)
      .map((d) => d.documento)

  function recebidoPor(caixa, tipos) {
    let c = 0
    for (const v of vendasDo(caixa))
      for (const l of v.financeiroLiquidacao ?? []) if (tipos.includes(String(l.tipo_liquidacao))) c += centavos(l.valor)
    return c
  }

  const somaAtivos = (lista) => lista.filter((m) => m.ativo !== false).reduce((s, m) => s + centavos(m.valor), 0)

  function moedaBase(caixa) {
    const empresa = empresas().find((e) => Number(e.id) === Number(caixa.empresa_id)) ?? empresas()[0]
    const id = Number(empresa?.moeda_padrao_id ?? 1)
    const m = moedas().find((x) => Number(x.id) === id)
    return { moeda_id: id, descricao: m?.descricao ?? 'Real', simbolo: m?.simbolo ?? 'R$' }
  }

  function resumo(caixa) {
    const e = estado(caixa.id)
    const fechado = String(caixa.status ?? '').trim() === 'F'
    const vendasC = recebidoPor(caixa, ['efetivo', 'troco'])
    const suprimentosC = somaAtivos(e.suprimento)
    const sangriasC = somaAtivos(e.sangria)
    const esperadoC = centavos(caixa.saldo_abertura) + vendasC + suprimentosC - sangriasC
    const informadoC = fechado ? centavos(caixa.saldo_fechamento) : 0
    const dinheiro = {
      saldo_abertura: reais(centavos(caixa.saldo_abertura)),
      vendas_avista: reais(vendasC),
      recebimentos_avista: 0,
      suprimentos: reais(suprimentosC),
      sangrias: reais(sangriasC),
      ...comparar(esperadoC, informadoC),
    }
    const formas = FORMAS.map((f) => ({
      forma: f.forma,
      label: f.label,
      pos: false,
      tef: 0,
      ...comparar(recebidoPor(caixa, f.liquidacoes), fechado ? centavos(caixa[f.campo]) : 0),
    }))
    const base = moedaBase(caixa)
    const contado = jsonOuNulo(caixa.dados)?.dinheiro ?? []
    const itemBase = contado.find((d) => Number(d.moeda_id) === base.moeda_id)
    const moedasResumo = [
      { ...base, padrao: true, valor_moeda: null, cambio: 1, ...comparar(esperadoC, itemBase ? centavos(itemBase.valor_base) : informadoC) },
    ]
    for (const d of contado) {
      if (Number(d.moeda_id) === base.moeda_id) continue
      const m = moedas().find((x) => Number(x.id) === Number(d.moeda_id))
      moedasResumo.push({
        moeda_id: Number(d.moeda_id),
        descricao: m?.descricao ?? null,
        simbolo: m?.simbolo ?? null,
        padrao: false,
        valor_moeda: d.valor_moeda ?? null,
        cambio: d.cambio ?? null,
        ...comparar(0, centavos(d.valor_base)),
      })
    }
    const pdv = pdvs().find((p) => Number(p.id) === Number(caixa.pdv_id))
    const empresa = empresas().find((x) => Number(x.id) === Number(caixa.empresa_id))
    const divergente = dinheiro.tipo !== 'ok' || formas.some((f) => f.tipo !== 'ok')
    return {
      caixa: {
        id: caixa.id,
        status: fechado ? 'F' : 'A',
        conferido: caixa.conferido === true,
        origem: 'pdv',
        n_origem: pdv?.apelido ?? `PDV ${caixa.pdv_id}`,
        n_operador: nomeDoUsuario(caixa.operador_id),
        operador_avatar_url: null,
        n_unidade: empresa?.nomeresumido ?? empresa?.fantasia ?? null,
        data_abertura: caixa.data_abertura ?? null,
        data_fechamento: caixa.data_fechamento ?? null,
        tempo_aberto: tempoAberto(caixa.data_abertura, caixa.data_fechamento),
        inf_caixa: caixa.inf_caixa ?? '',
        inf_conferencia: caixa.inf_conferencia ?? '',
      },
      dinheiro,
      formas,
      moedas: moedasResumo,
      tef: null,
      divergente: fechado ? divergente : false,
    }
  }

  const aberto = (caixa) => String(caixa.status ?? '').trim() === 'A'

  return {
    estado,
    resumo,

    /** A new movement; answers the record, or a refusal text for the route to send. */
    registrar(caixa, tipo, corpo, usuarioId) {
      if (!aberto(caixa)) return { erro: 'Caixa fechado — não há como lançar movimentos.' }
      const pessoaId = Number(corpo?.pessoa_id)
      const pessoa = pessoas().find((p) => Number(p.id) === pessoaId)
      if (!pessoa) return { erro: 'Pessoa relacionada não encontrada.' }
      const valorC = centavos(corpo?.valor)
      if (!(valorC > 0)) return { erro: 'Valor inválido.' }
      const obs = typeof corpo?.obs === 'string' ? corpo.obs.trim() : ''
      if (!obs) return { erro: 'Observação obrigatória.' }
      const agora = new Date().toISOString()
      const registro = {
        id: proximoMovimento++,
        caixa_id: caixa.id,
        valor: reais(valorC),
        ativo: true,
        pessoa_id: pessoaId,
        n_pessoa: pessoa.nome ?? null,
        operador_id: usuarioId,
        n_operador: nomeDoUsuario(usuarioId),
        obs,
        usuario_conferencia_id: null,
        n_conferencia: null,
        data_conferencia: null,
        obs_conferencia: null,
        usuario_recebido_id: null,
        n_recebido: null,
        data_recebido: null,
        obs_recebido: null,
        datacriacao: agora,
        dataatualizacao: agora,
      }
      estado(caixa.id)[tipo].push(registro)
      return { registro }
    },

    listar: (caixaId, tipo) => estado(caixaId)[tipo].map((m) => ({ ...m })),

    obter(caixaId, tipo, id) {
      const m = estado(caixaId)[tipo].find((x) => x.id === Number(id))
      if (!m) return null
      const { n_operador, ...resto } = m
      return { ...resto, n_usuario: n_operador }
    },

    /** The back office cancels or confirms a movement (tests and the demo). */
    alterarMovimento(caixaId, tipo, id, campos) {
      const m = estado(caixaId)[tipo].find((x) => x.id === Number(id))
      if (m) Object.assign(m, campos, { dataatualizacao: new Date().toISOString() })
      return m ?? null
    },

    /** Closes an open register with the counted values; a closed one is refused. */
    fechar(caixa, valores) {
      if (!aberto(caixa)) return { erro: 'Caixa já fechado.', status: 409 }
      if (!valores || typeof valores !== 'object') return { erro: 'Valores de fechamento ausentes.', status: 400 }
      const dinheiro = Array.isArray(valores.dinheiro) ? valores.dinheiro : null
      Object.assign(caixa, {
        status: 'F',
        saldo_fechamento: reais(centavos(valores.saldo_fechamento)),
        saldo_fechamentocredito: reais(centavos(valores.saldo_fechamentocredito)),
        saldo_fechamentodebito: reais(centavos(valores.saldo_fechamentodebito)),
        saldo_fechamentopix: reais(centavos(valores.saldo_fechamentopix)),
        saldo_fechamentocheque: reais(centavos(valores.saldo_fechamentocheque)),
        saldo_fechamentovale: reais(centavos(valores.saldo_fechamentovale)),
        inf_caixa: typeof valores.inf_caixa === 'string' ? valores.inf_caixa : (caixa.inf_caixa ?? ''),
        data_fechamento: new Date().toISOString(),
        conferido: false,
        dados: dinheiro && dinheiro.length ? JSON.stringify({ dinheiro }) : null,
      })
      estado(caixa.id).rascunho = null
      return { resumo: resumo(caixa) }
    },

    /** A note after the closing: added under the register's own note. */
    observacao(caixa, obs) {
      const texto = typeof obs === 'string' ? obs.trim() : ''
      if (!texto) return { erro: 'Observação vazia.' }
      const atual = typeof caixa.inf_caixa === 'string' ? caixa.inf_caixa.trim() : ''
      caixa.inf_caixa = atual ? atual + '\n' + texto : texto
      return { ok: true }
    },

    limpar() {
      proximoMovimento = 701
      porCaixa = new Map()
      void caixas
    },
  }
}

/** A one-page PDF with the given lines, for the receipts the back office renders. */
export function pdfSimples(linhas) {
  const escapar = (s) => String(s).replace(/[\\()]/g, (c) => '\\' + c).replace(/[^\x20-\x7e]/g, '?')
  const texto = ['BT', '/F1 11 Tf', '40 800 Td', '14 TL', ...linhas.map((l) => `(${escapar(l)}) '`), 'ET'].join('\n')
  const objetos = [
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>',
    `<< /Length ${Buffer.byteLength(texto)} >>\nstream\n${texto}\nendstream`,
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>',
  ]
  let corpo = '%PDF-1.4\n'
  const posicoes = []
  objetos.forEach((o, i) => {
    posicoes.push(Buffer.byteLength(corpo))
    corpo += `${i + 1} 0 obj\n${o}\nendobj\n`
  })
  const xref = Buffer.byteLength(corpo)
  corpo += `xref\n0 ${objetos.length + 1}\n0000000000 65535 f \n`
  for (const p of posicoes) corpo += String(p).padStart(10, '0') + ' 00000 n \n'
  corpo += `trailer\n<< /Size ${objetos.length + 1} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`
  return Buffer.from(corpo, 'latin1')
}
