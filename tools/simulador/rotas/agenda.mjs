// The seller's agenda under /workspace/agenda, per operator (the token's subject): the
// weekly working hours, the appointments with customers and the blocked stretches, from
// which each month's 30-minute slots are built: every working period of the weekday cut
// in slots, a slot inside an active block is "bloqueado", inside an appointment that is
// not cancelled "ocupado", else "livre". The interest queue of the shop's products
// (/inventory/product/wishlist/interessados) is read from the seeded registrations.
// Times are the shop's wall clock: the offset a terminal adds to a start or an end is
// checked for form, and the grid compares the day and time as written, so a terminal in
// another zone than the simulator's still meets its own slots.
// Kept in memory for the life of the simulator; `dados.agenda` lets tests look and reset.
const SLOT = 30
const HORA = /^([01]\d|2[0-3]):[0-5]\d$/
const COM_FUSO = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}[+-]\d{2}:\d{2}$/
const SEM_FUSO = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}$/
const DIA = 86400000

const copia = (v) => JSON.parse(JSON.stringify(v))
const dois = (n) => String(n).padStart(2, '0')
const horaDe = (d) => `${dois(d.getUTCHours())}:${dois(d.getUTCMinutes())}`
/** The wall-clock moment of "yyyy-MM-ddTHH:MM…", whatever offset follows. */
const relogio = (texto) => {
  const m = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})/.exec(String(texto))
  return m ? new Date(Date.UTC(+m[1], +m[2] - 1, +m[3], +m[4], +m[5])) : new Date(NaN)
}
const minutos = (hhmm) => {
  const [h, m] = String(hhmm).split(':').map(Number)
  return h * 60 + m
}

export function registrar(roteador, contexto) {
  const { dados, FalhaHttp } = contexto
  const semente = (t) => dados.linhas[t] ?? []
  const porUsuario = new Map()
  let proximoId = 1

  function doUsuario(ctx) {
    const sub = String(ctx.jwt?.sub ?? '')
    if (!porUsuario.has(sub)) {
      porUsuario.set(sub, {
        expediente: copia(semente('agenda_expediente')),
        compromissos: [],
        bloqueios: [],
      })
    }
    return porUsuario.get(sub)
  }

  dados.agenda = {
    /** The state of one operator (by e-mail), created on first use. */
    de: (usuario) => doUsuario({ jwt: { sub: usuario } }),
    reiniciar() {
      porUsuario.clear()
      proximoId = 1
    },
  }

  const pessoa = (id) => semente('pessoas').find((p) => Number(p.id) === Number(id))
  const tipo = (id) => semente('agenda_tipos_tarefa').find((t) => Number(t.id) === Number(id))
  const responsaveis = () =>
    semente('usuarios')
      .filter((u) => !/inativo/i.test(String(u.usuario)))
      .map((u, i) => ({ id: Number(u.id), descricao: u.nome_completo ?? u.apelido ?? u.usuario, default: i === 0 }))

  contexto.listasCurtas ??= {}
  contexto.listasCurtas.tipo_tarefa ??= copia(semente('agenda_tipos_tarefa'))
  contexto.listasCurtas.usuario_pipeline ??= responsaveis()
  contexto.listasCurtas.tipo_arquivo ??= [
    { id: 1, descricao: 'Foto' },
    { id: 2, descricao: 'Documento' },
  ]

  function lerMomento(valor, forma, nome) {
    if (typeof valor !== 'string' || !forma.test(valor)) throw new FalhaHttp(400, `Data/hora inválida em ${nome}: ${JSON.stringify(valor ?? null)}.`)
    const d = relogio(valor)
    if (Number.isNaN(d.getTime())) throw new FalhaHttp(400, `Data/hora inválida em ${nome}.`)
    return d
  }

  const fimDe = (c) => new Date(relogio(c.inicio).getTime() + c.duracao_estimada * 60000)
  const cruza = (ini, fim, outroIni, outroFim) => ini < outroFim && outroIni < fim
  const ativo = (c) => c.status !== 'cancelado'

  function validarCompromisso(estado, corpo, ignorarId = null) {
    if (!corpo || typeof corpo !== 'object') throw new FalhaHttp(400, 'Corpo inválido.')
    const t = tipo(corpo.tipo_id)
    if (!t || !t.ativo) throw new FalhaHttp(400, 'Tipo de compromisso inválido.')
    const inicio = lerMomento(corpo.inicio, COM_FUSO, 'inicio')
    const duracao = corpo.duracao_estimada
    if (!Number.isInteger(duracao) || duracao <= 0) throw new FalhaHttp(400, 'Duração estimada inválida.')
    if (!responsaveis().some((r) => r.id === Number(corpo.responsavel_id))) throw new FalhaHttp(400, 'Responsável inválido.')
    if (corpo.pessoa_id !== undefined && !pessoa(corpo.pessoa_id)) throw new FalhaHttp(400, 'Cliente não encontrado.')
    const fim = new Date(inicio.getTime() + duracao * 60000)
    for (const b of estado.bloqueios)
      if (b.status === 'ativo' && cruza(inicio, fim, relogio(b.inicio), relogio(b.fim))) throw new FalhaHttp(409, 'O horário está bloqueado na agenda.')
    for (const c of estado.compromissos)
      if (c.id !== ignorarId && ativo(c) && cruza(inicio, fim, relogio(c.inicio), fimDe(c))) throw new FalhaHttp(409, 'Já existe um compromisso neste horário.')
  }

  const compromisso = (estado, id) => {
    const c = estado.compromissos.find((x) => x.id === Number(id))
    if (!c) throw new FalhaHttp(404, 'Compromisso não encontrado.')
    return c
  }
  const bloqueio = (estado, id) => {
    const b = estado.bloqueios.find((x) => x.id === Number(id) && x.status === 'ativo')
    if (!b) throw new FalhaHttp(404, 'Bloqueio não encontrado.')
    return b
  }

  function noSlot(c) {
    const t = tipo(c.tipo_id)
    return {
      id: c.id,
      cliente: pessoa(c.pessoa_id)?.nome ?? '',
      tipo: t?.descricao ?? '',
      icone: t?.icone ?? null,
      titulo: null,
      status: c.status,
      observacao: c.observacao,
      conclusao: c.conclusao,
      empresa: null,
      execucao_inicio: c.execucao_inicio,
      execucao_fim: c.execucao_fim,
      tempo_execucao: c.tempo_execucao,
    }
  }

  function slotsDoMes(estado, mes, ano) {
    const dias = []
    const ultimo = new Date(ano, mes, 0).getDate()
    for (let d = 1; d <= ultimo; d++) {
      const data = new Date(Date.UTC(ano, mes - 1, d))
      const semana = estado.expediente.find((e) => Number(e.dia_semana) === data.getUTCDay())
      const slots = []
      const periodos = [...(semana?.periodos ?? [])].sort((a, b) => minutos(a.hora_inicio) - minutos(b.hora_inicio))
      for (const p of periodos) {
        // a period that ends at "00:00" runs to midnight
        const ate = p.hora_fim.startsWith('00:00') ? 24 * 60 : minutos(p.hora_fim)
        for (let m = minutos(p.hora_inicio); m + SLOT <= ate; m += SLOT) {
          const ini = new Date(Date.UTC(ano, mes - 1, d, 0, m))
          const fim = new Date(Date.UTC(ano, mes - 1, d, 0, m + SLOT))
          const slot = { inicio: horaDe(ini), fim: horaDe(fim), tipo: 'livre' }
          const b = estado.bloqueios.find((x) => x.status === 'ativo' && cruza(ini, fim, relogio(x.inicio), relogio(x.fim)))
          const c = estado.compromissos.find((x) => ativo(x) && cruza(ini, fim, relogio(x.inicio), fimDe(x)))
          if (b) Object.assign(slot, { tipo: 'bloqueado', bloqueio: { id: b.id, motivo: b.motivo, status: b.status, inicio: b.inicio, fim: b.fim } })
          else if (c) Object.assign(slot, { tipo: 'ocupado', compromisso: noSlot(c) })
          slots.push(slot)
        }
      }
      dias.push({ data: `${ano}-${dois(mes)}-${dois(d)}`, slots })
    }
    return dias
  }

  const rota = (metodo, caminho, tratar) => roteador.adicionar({ metodo, caminho, autenticacao: 'bearer', tratar })

  rota('GET', '/workspace/agenda/expediente', (ctx) => ({ status: 200, json: copia(doUsuario(ctx).expediente) }))

  rota('POST', '/workspace/agenda/expediente', (ctx) => {
    const lista = ctx.json()?.expediente
    if (!Array.isArray(lista)) throw new FalhaHttp(400, 'O campo expediente deve ser uma lista.')
    const semana = Array.from({ length: 7 }, (_, dia_semana) => ({ dia_semana, periodos: [] }))
    for (const p of lista) {
      if (!Number.isInteger(p?.dia_semana) || p.dia_semana < 0 || p.dia_semana > 6) throw new FalhaHttp(400, 'Dia da semana inválido.')
      if (!HORA.test(p.hora_inicio ?? '') || !HORA.test(p.hora_fim ?? '')) throw new FalhaHttp(400, 'Horário inválido: use HH:MM.')
      semana[p.dia_semana].periodos.push({ hora_inicio: p.hora_inicio + ':00', hora_fim: p.hora_fim + ':00' })
    }
    doUsuario(ctx).expediente = semana
    return { status: 200, json: { error: false, msg: 'Expediente salvo.' } }
  })

  rota('POST', '/workspace/agenda/slots', (ctx) => {
    const { mes, ano } = ctx.json() ?? {}
    if (!Number.isInteger(mes) || mes < 1 || mes > 12 || !Number.isInteger(ano) || ano < 1000 || ano > 9999) throw new FalhaHttp(400, 'Mês ou ano inválido.')
    return { status: 200, json: slotsDoMes(doUsuario(ctx), mes, ano) }
  })

  rota('POST', '/workspace/agenda', (ctx) => {
    const estado = doUsuario(ctx)
    const corpo = ctx.json()
    validarCompromisso(estado, corpo)
    const c = {
      id: proximoId++,
      tipo_id: Number(corpo.tipo_id),
      inicio: corpo.inicio,
      duracao_estimada: corpo.duracao_estimada,
      observacao: corpo.observacao ?? null,
      responsavel_id: Number(corpo.responsavel_id),
      notificar_whatsapp: corpo.notificar_whatsapp === true,
      pessoa_id: corpo.pessoa_id ?? null,
      status: 'aberta',
      conclusao: null,
      execucao_inicio: null,
      execucao_fim: null,
      tempo_execucao: null,
      motivo_cancelamento: null,
    }
    estado.compromissos.push(c)
    return { status: 201, json: { id: c.id } }
  })

  rota('GET', /^\/workspace\/agenda\/(\d+)$/, (ctx) => ({ status: 200, json: copia(compromisso(doUsuario(ctx), ctx.params[0])) }))

  rota('PUT', /^\/workspace\/agenda\/(\d+)$/, (ctx) => {
    const estado = doUsuario(ctx)
    const c = compromisso(estado, ctx.params[0])
    if (!ativo(c)) throw new FalhaHttp(409, 'Compromisso cancelado não pode ser alterado.')
    const corpo = ctx.json()
    validarCompromisso(estado, corpo, c.id)
    Object.assign(c, {
      tipo_id: Number(corpo.tipo_id),
      inicio: corpo.inicio,
      duracao_estimada: corpo.duracao_estimada,
      observacao: corpo.observacao ?? null,
      responsavel_id: Number(corpo.responsavel_id),
      notificar_whatsapp: corpo.notificar_whatsapp === true,
      pessoa_id: corpo.pessoa_id ?? c.pessoa_id,
    })
    return { status: 200, json: { id: c.id } }
  })

  rota('POST', /^\/workspace\/agenda\/(\d+)\/finish$/, (ctx) => {
    const c = compromisso(doUsuario(ctx), ctx.params[0])
    if (!ativo(c)) throw new FalhaHttp(409, 'Compromisso cancelado não pode ser concluído.')
    const { conclusao, execucao_inicio, execucao_fim } = ctx.json() ?? {}
    if (typeof conclusao !== 'string' || !conclusao.trim()) throw new FalhaHttp(400, 'Informe o desfecho.')
    const ini = lerMomento(execucao_inicio, SEM_FUSO, 'execucao_inicio')
    const fim = lerMomento(execucao_fim, SEM_FUSO, 'execucao_fim')
    if (fim < ini) throw new FalhaHttp(400, 'A hora final é anterior à inicial.')
    const total = Math.round((fim - ini) / 60000)
    Object.assign(c, { status: 'concluido', conclusao, execucao_inicio, execucao_fim, tempo_execucao: `${dois(Math.floor(total / 60))}:${dois(total % 60)}` })
    return { status: 200, json: { id: c.id } }
  })

  rota('POST', /^\/workspace\/agenda\/(\d+)\/inactive$/, (ctx) => {
    const c = compromisso(doUsuario(ctx), ctx.params[0])
    const motivo = String(ctx.cabecalho('motivo') ?? '').trim()
    if (!motivo) throw new FalhaHttp(400, 'Informe o motivo do cancelamento.')
    const corpo = ctx.json()
    if (!corpo || typeof corpo !== 'object' || Array.isArray(corpo) || Object.keys(corpo).length) throw new FalhaHttp(400, 'O corpo deve ser um objeto vazio.')
    if (!ativo(c)) throw new FalhaHttp(409, 'Compromisso já cancelado.')
    Object.assign(c, { status: 'cancelado', motivo_cancelamento: motivo })
    return { status: 200, json: { id: c.id } }
  })

  rota('POST', '/workspace/agenda/bloqueio', (ctx) => {
    const estado = doUsuario(ctx)
    const { inicio, fim, motivo } = ctx.json() ?? {}
    const ini = lerMomento(inicio, COM_FUSO, 'inicio')
    const ate = lerMomento(fim, COM_FUSO, 'fim')
    if (ate <= ini) throw new FalhaHttp(400, 'O fim do bloqueio deve ser posterior ao início.')
    if (typeof motivo !== 'string' || !motivo.trim()) throw new FalhaHttp(400, 'Informe o motivo do bloqueio.')
    const b = { id: proximoId++, inicio, fim, motivo: motivo.trim(), status: 'ativo' }
    estado.bloqueios.push(b)
    return { status: 201, json: { id: b.id } }
  })

  rota('PUT', /^\/workspace\/agenda\/bloqueio\/(\d+)$/, (ctx) => {
    const b = bloqueio(doUsuario(ctx), ctx.params[0])
    const { motivo } = ctx.json() ?? {}
    if (typeof motivo !== 'string' || !motivo.trim()) throw new FalhaHttp(400, 'Informe o motivo do bloqueio.')
    b.motivo = motivo.trim()
    return { status: 200, json: { id: b.id } }
  })

  rota('POST', /^\/workspace\/agenda\/bloqueio\/(\d+)\/inactive$/, (ctx) => {
    const b = bloqueio(doUsuario(ctx), ctx.params[0])
    b.status = 'inativo'
    return { status: 200, json: { id: b.id } }
  })

  // The interest queue: each registration's place among those of the same product, size
  // and colour, oldest first; names read from the seeded products, brands and people.
  rota('GET', '/inventory/product/wishlist/interessados', () => {
    const agora = Date.now()
    const registros = semente('interesses_produto').map((r) => ({ ...r, criado: agora - Number(r.dias_atras ?? 0) * DIA }))
    const fila = (r) => `${r.produto_id}|${r.nome_tamanho ?? ''}|${r.nome_cor ?? ''}`
    const lista = registros.map((r) => {
      const produto = semente('produtos').find((p) => Number(p.id) === Number(r.produto_id)) ?? {}
      const marca = semente('produtos_marcas').find((m) => Number(m.id) === Number(produto.marca_id))
      const posicao = registros.filter((o) => fila(o) === fila(r) && (o.criado < r.criado || (o.criado === r.criado && o.id < r.id))).length + 1
      return {
        id: r.id,
        produto_id: r.produto_id,
        n_produto: produto.descricao ?? `Produto ${r.produto_id}`,
        referencia: produto.referencia ?? null,
        gtin: produto.gtin ?? null,
        nome_tamanho: r.nome_tamanho ?? null,
        nome_cor: r.nome_cor ?? null,
        nome_marca: marca?.descricao ?? null,
        posicao,
        cliente_id: r.cliente_id,
        nome_cliente: pessoa(r.cliente_id)?.nome ?? null,
        saldo: r.saldo,
        datacriacao: new Date(r.criado).toISOString(),
        nome_vendedor: r.nome_vendedor ?? null,
        observacao: r.observacao ?? null,
      }
    })
    return { status: 200, json: lista }
  })
}
