// Grid preferences of each operator (the token's subject), per grid name: the column
// visibility map and the column states, stored as the terminal sends them and answered
// in the same `itens` form. Kept in memory for the life of the simulator.
export function registrar(roteador) {
  const porUsuario = new Map()
  const doUsuario = (ctx) => {
    const sub = String(ctx.jwt?.sub ?? '')
    if (!porUsuario.has(sub)) porUsuario.set(sub, new Map())
    return porUsuario.get(sub)
  }

  roteador.adicionar({
    metodo: 'GET',
    caminho: '/relationship/user/preference/config',
    autenticacao: 'bearer',
    tratar(ctx) {
      const grid = String(ctx.cabecalho('gridname') ?? '').trim()
      if (!grid) return { status: 400, json: { error: 'Cabeçalho Gridname ausente.' } }
      return { status: 200, json: doUsuario(ctx).get(grid) ?? { itens: [] } }
    },
  })

  roteador.adicionar({
    metodo: 'POST',
    caminho: '/relationship/user/preference/config',
    autenticacao: 'bearer',
    tratar(ctx) {
      const corpo = ctx.json()
      const grid = typeof corpo?.gridName === 'string' ? corpo.gridName.trim() : ''
      const itens = corpo?.config?.itens
      if (!grid || !Array.isArray(itens)) return { status: 400, json: { error: 'gridName e config.itens são obrigatórios.' } }
      doUsuario(ctx).set(grid, { itens })
      return { status: 200, json: { gridName: grid } }
    },
  })
}
