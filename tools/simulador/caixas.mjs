// The back office's cash registers, per terminal, in memory: an opening that arrives
// through the upload becomes a server register with its own id (once per pdv_uuid),
// the terminal's next data download carries it back so the local row learns that id,
// and the availability call answers from the same state.
export function criarCaixas({ usuarios = () => [] } = {}) {
  let proximoId = 5001
  /** pdv id → registers in arrival order */
  let porPdv = new Map()
  /** pdv id → true: the back office says this terminal never operated a register */
  let nuncaOperou = new Map()

  const doPdv = (pdvId) => {
    const k = Number(pdvId)
    if (!porPdv.has(k)) porPdv.set(k, [])
    return porPdv.get(k)
  }

  function nomeDoOperador(id) {
    const u = usuarios().find((x) => Number(x.id) === Number(id))
    if (!u) return null
    for (const v of [u.apelido, u.nome_completo, u.usuario]) if (typeof v === 'string' && v.trim()) return v.trim()
    return null
  }

  return {
    /** An opening document (the outbox's `caixa` member); the same pdv_uuid twice is one register. */
    receber(documento, usuarioId = null) {
      if (!documento || typeof documento.pdv_uuid !== 'string' || !documento.pdv_uuid) throw new Error('caixa sem pdv_uuid')
      const lista = doPdv(documento.pdv_id)
      const existente = lista.find((c) => c.pdv_uuid === documento.pdv_uuid)
      if (existente) {
        // A closing of a known register: its closing fields replace the open ones.
        if (String(documento.status ?? '').trim() === 'F') Object.assign(existente, documento, { id: existente.id })
        return { caixa: existente, novo: false }
      }
      const caixa = { ...documento, id: proximoId++, operador_id: documento.operador_id ?? usuarioId }
      lista.push(caixa)
      return { caixa, novo: true }
    },

    /** The availability answer of GET /finance/cashier/checkout/pdv/{id}/available. */
    disponibilidade(pdvId) {
      const lista = doPdv(pdvId)
      const aberto = [...lista].reverse().find((c) => String(c.status ?? '').trim() === 'A')
      const fechado = [...lista].reverse().find((c) => String(c.status ?? '').trim() === 'F')
      return {
        caixaAberto: Boolean(aberto),
        caixa_atual: aberto ? { id: aberto.id, n_operador: nomeDoOperador(aberto.operador_id) } : null,
        ultimo_caixa: fechado ? { saldo_fechamento: fechado.saldo_fechamento ?? null } : null,
        nuncaOperou: nuncaOperou.get(Number(pdvId)) ?? lista.length === 0,
      }
    },

    /** A register by the back office's id, whichever terminal it belongs to. */
    obter(id) {
      for (const lista of porPdv.values()) {
        const c = lista.find((x) => Number(x.id) === Number(id))
        if (c) return c
      }
      return null
    },

    /** The rows the terminal's next data download carries for `financeiro_caixa`. */
    linhasDoPdv(pdvId) {
      return doPdv(pdvId).map((c) => ({ ...c }))
    },

    /** Tests and the demo: put a register in the server's state directly. */
    definir(pdvId, caixa) {
      const c = { id: proximoId++, pdv_id: Number(pdvId), ...caixa }
      doPdv(pdvId).push(c)
      return c
    },
    marcarNuncaOperou(pdvId, valor) {
      nuncaOperou.set(Number(pdvId), valor)
    },
    limpar() {
      proximoId = 5001
      porPdv = new Map()
      nuncaOperou = new Map()
    },
  }
}
