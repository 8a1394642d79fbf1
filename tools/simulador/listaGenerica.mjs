// One back-office list over a set of records: the list request with its filters and
// paging, the inactivation (and reactivation) with a reason, and the audit trail of each
// record. Areas declare their lists with `registrarLista`; the records are the seeded
// rows the area hands in, copied so inactivations stay within this simulator run.
//
// List body, as the terminal's list screens send it:
//   length (records per request; default 75), start (offset) or pagina (1-based page),
//   ativo (true/false or "true"/"false"; absent: every record),
//   id (when given, only that record, whatever else is sent),
//   any other member named in `filtros`: a text is matched as a part of the field
//   (case and accents ignored), a list by membership, a number or boolean by equality.
// Answer: the page of rows, and the total in the `X-Pdv-Registros` header.

const normalizar = (t) =>
  String(t ?? '')
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .toLowerCase()

function comoBooleano(v) {
  if (v === true || v === 'true' || v === 1 || v === '1') return true
  if (v === false || v === 'false' || v === 0 || v === '0') return false
  return null
}

function vazio(v) {
  return v === undefined || v === null || (typeof v === 'string' && v.trim() === '') || (Array.isArray(v) && v.length === 0)
}

export function filtrarRegistros(registros, corpo, filtros = {}) {
  const b = corpo && typeof corpo === 'object' ? corpo : {}
  if (!vazio(b.id)) return registros.filter((r) => String(r.id) === String(b.id).trim())
  const ativo = comoBooleano(b.ativo)
  return registros.filter((r) => {
    if (ativo !== null && comoBooleano(r.ativo) !== ativo) return false
    for (const [membro, campo] of Object.entries(filtros)) {
      const v = b[membro]
      if (vazio(v)) continue
      const valor = r[campo]
      if (Array.isArray(v)) {
        if (!v.map(String).includes(String(valor))) return false
      } else if (typeof v === 'string') {
        if (!normalizar(valor).includes(normalizar(v.trim()))) return false
      } else if (String(valor) !== String(v)) return false
    }
    return true
  })
}

export function paginar(registros, corpo) {
  const b = corpo && typeof corpo === 'object' ? corpo : {}
  const n = Number(b.length)
  const tamanho = Number.isInteger(n) && n > 0 ? n : 75
  const inicio = Number.isInteger(Number(b.start)) && Number(b.start) >= 0
    ? Number(b.start)
    : Number.isInteger(Number(b.pagina)) && Number(b.pagina) > 0
      ? (Number(b.pagina) - 1) * tamanho
      : 0
  return registros.slice(inicio, inicio + tamanho)
}

/**
 * def: {lista (path of the POST list), registro (RegExp of the record path with the id as
 * its group; DELETE inactivates, PUT <registro>/inactive reactivates… see below),
 * auditoria (RegExp of the audit path), linhas () → the seeded rows, filtros
 * {bodyMember: rowField}, ordenar (compare rows)}.
 * Inactivation: DELETE on the record path with the header `motivo` (required) turns an
 * active record inactive and an inactive one active again, each with its audit entry.
 */
export function registrarLista(roteador, def, { agoraS }) {
  const registros = def.linhas().map((r) => ({ ...r }))
  const trilha = new Map()
  const agora = () => new Date(agoraS() * 1000).toISOString()
  const anotar = (id, entrada) => {
    const lista = trilha.get(String(id)) ?? []
    lista.push({ id: lista.length + 1, data_request: agora(), itens: [], obs: null, motivo: null, ...entrada })
    trilha.set(String(id), lista)
  }
  for (const r of registros)
    anotar(r.id, { acao: 'Inseriu', usuario: 'sistema', n_usuario: 'Carga inicial', obs: def.obsInicial?.(r) ?? null })

  roteador.adicionar({
    metodo: 'POST',
    caminho: def.lista,
    autenticacao: 'bearer',
    tratar(ctx) {
      const corpo = ctx.corpo.length ? ctx.json() : {}
      const achados = filtrarRegistros(registros, corpo, def.filtros)
      if (def.ordenar) achados.sort(def.ordenar)
      return { status: 200, json: paginar(achados, corpo), cabecalhos: { 'X-Pdv-Registros': String(achados.length) } }
    },
  })

  roteador.adicionar({
    metodo: 'DELETE',
    caminho: def.registro,
    autenticacao: 'bearer',
    tratar(ctx) {
      const id = ctx.params[0]
      const r = registros.find((x) => String(x.id) === id)
      if (!r) return { status: 404, json: { error: 'Registro não encontrado.' } }
      const motivo = Buffer.from(String(ctx.cabecalho('motivo') ?? ''), 'latin1').toString('latin1').trim()
      if (!motivo) return { status: 400, json: { error: 'Informe o motivo.' } }
      const antes = comoBooleano(r.ativo) !== false
      r.ativo = !antes
      anotar(id, {
        acao: antes ? 'Inativou' : 'Reativou',
        usuario: ctx.jwt?.sub ?? '',
        n_usuario: ctx.jwt?.sub ?? '',
        motivo,
        itens: [{ campo: 'ativo', de: antes, para: !antes }],
      })
      return { status: 204 }
    },
  })

  roteador.adicionar({
    metodo: 'GET',
    caminho: def.auditoria,
    autenticacao: 'bearer',
    tratar(ctx) {
      const id = ctx.params[0]
      if (!registros.some((x) => String(x.id) === id)) return { status: 404, json: { error: 'Registro não encontrado.' } }
      return { status: 200, json: [...(trilha.get(id) ?? [])].reverse() }
    },
  })
  return registros
}
