// The back office's view of a customer's crediário under /relationship/person/{id}/
// credit-situation: the active credit file of the seeded `crediario_cliente` table with
// what only the back office knows beside it (the bills overdue). A person without a
// file is answered 400, as the back office does; an unknown person 404.

// Overdue bills the back office holds for the seeded customers.
const VENCIDOS = {
  2: { vencido: 350, titulos: 2, dias: 40 },
}

/** Files written before the statuses were split stored "ativo" for a released file. */
const STATUS_ANTIGOS = { ativo: 'liberado' }

const numero = (v) => {
  const n = Number(v)
  return v === null || v === undefined || v === '' || !Number.isFinite(n) ? null : n
}

export function registrar(roteador, { dados }) {
  const linhas = (t) => (dados.linhas[t] ??= [])

  function ficha(pessoaId) {
    const ativas = linhas('crediario_cliente').filter((c) => Number(c.pessoa_id) === pessoaId && c.ativo !== 0 && c.ativo !== false)
    return ativas.sort((a, b) => Number(b.id) - Number(a.id))[0] ?? null
  }

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/relationship\/person\/(\d+)\/credit-situation$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const id = Number(ctx.params[0])
      if (!linhas('pessoas').some((p) => Number(p.id) === id)) return { status: 404, json: { error: true, msg: 'Pessoa não encontrada.' } }
      const f = ficha(id)
      const status = f ? String(f.status ?? '').trim() : ''
      if (!f || !status || status === 'sem_crediario') return { status: 400, json: { error: true, msg: 'Cliente sem crediário.' } }
      const bruto = numero(f.limite_bruto)
      const disponivel = numero(f.limite_disponivel) ?? 0
      const v = VENCIDOS[id] ?? { vencido: 0, titulos: 0, dias: 0 }
      return {
        status: 200,
        json: {
          error: false,
          msg: '',
          data: {
            crediario: { existe: true, ativo: true, status: STATUS_ANTIGOS[status] ?? status },
            limiteCredito: bruto,
            limiteDisponivel: disponivel,
            utilizado: bruto === null ? 0 : Math.max(0, Math.round((bruto - disponivel) * 100) / 100),
            vencido: v.vencido,
            titulos_vencidos: v.titulos,
            dias_vencido: v.dias,
          },
        },
      }
    },
  })
}
