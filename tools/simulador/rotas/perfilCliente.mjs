// The customer's buying profile (POST /relationship/person/{id}/perfil), computed the way
// the back office does from the customer's sales: a purchase history the shop already had
// before the terminal (drawn per customer from the seeded products, sellers, channels and
// stores, always the same for the same customer and day) plus every sale document the
// terminals uploaded for that customer. The window is `mes` months back, or from
// `data_inicial`; `rfm.empresa_id` narrows to one store (0 = the whole group).
const DIA = 86400000

function gerador(semente) {
  let a = semente >>> 0
  return () => {
    a = (a + 0x6d2b79f5) >>> 0
    let t = a
    t = Math.imul(t ^ (t >>> 15), t | 1)
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61)
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296
  }
}

const dois = (n) => Math.round(n * 100) / 100
const mesDe = (d) => `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-01`
const diaDe = (d) => `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`
const inicioDoDia = (d) => new Date(d.getFullYear(), d.getMonth(), d.getDate())
const mesesAntes = (d, n) => {
  const r = new Date(d.getFullYear(), d.getMonth() - n, 1)
  const ultimo = new Date(r.getFullYear(), r.getMonth() + 1, 0).getDate()
  return new Date(r.getFullYear(), r.getMonth(), Math.min(d.getDate(), ultimo))
}
const verdadeiro = (v) => v === true || v === 1 || v === '1' || v === 'true'

export function registrar(roteador, contexto) {
  const { dados, agoraS, FalhaHttp, diario } = contexto
  const tabela = (t) => dados.linhas[t] ?? []
  const porId = (t) => new Map(tabela(t).map((l) => [Number(l.id), l]))

  /** The purchases the shop had on record before any terminal: none for every fourth customer. */
  function historicoAnterior(pessoa, agora) {
    const id = Number(pessoa.id)
    if (!verdadeiro(pessoa.cliente) || id % 4 === 0) return []
    const sorte = gerador(id * 7919)
    const produtos = tabela('produtos')
    const empresas = tabela('empresa').map((e) => Number(e.id))
    const canais = tabela('canais_vendas').map((c) => Number(c.id))
    const cores = [41, 42]
    const tamanhosGrade = [43, 44]
    const n = 6 + ((id * 7) % 18)
    const vendas = []
    for (let i = 0; i < n; i++) {
      // spread over 30 months, with a long pause for odd ids so the store sees a return
      let diasAtras = Math.floor(sorte() * 900) + 3
      if (id % 2 === 1 && diasAtras > 200 && diasAtras < 330) diasAtras += 140
      const data = inicioDoDia(new Date(agora.getTime() - diasAtras * DIA))
      const empresa_id = empresas.length > 1 && sorte() < 0.3 ? empresas[1] : (empresas[0] ?? 1)
      const itens = []
      const linhas = 1 + Math.floor(sorte() * 3)
      for (let j = 0; j < linhas && produtos.length; j++) {
        const p = produtos[Math.floor(sorte() * produtos.length)]
        const quantidade = 1 + Math.floor(sorte() * 3)
        itens.push({
          produto_id: Number(p.id),
          quantidade,
          total: dois(quantidade * (25 + Math.floor(sorte() * 22500) / 100)),
          promocao: sorte() < 0.25,
          cor_id: cores[Math.floor(sorte() * cores.length)],
          tamanho_id: tamanhosGrade[Math.floor(sorte() * tamanhosGrade.length)],
        })
      }
      vendas.push({ data, empresa_id, vendedor_id: null, canal_id: canais[Math.floor(sorte() * canais.length)] ?? null, itens })
    }
    const sellers = tabela('pessoas_rh').filter((r) => verdadeiro(r.listar_vendas) && verdadeiro(r.ativo))
    for (const v of vendas) {
      const daLoja = sellers.filter((s) => Number(s.empresa_id) === v.empresa_id)
      v.vendedor_id = daLoja.length ? Number(daLoja[(id + v.itens.length) % daLoja.length].pessoa_id) : null
    }
    return vendas
  }

  /** Sale documents the terminals uploaded for the customer. */
  function vendasEnviadas(id) {
    return diario
      .documentos()
      .filter((d) => d.tipo === 'venda' && Number(d.documento?.pessoa_id) === id)
      .map((d) => {
        const v = d.documento
        const quando = new Date(String(v.datacriacao ?? v.data_venda ?? v.data ?? '').replace(' ', 'T'))
        return {
          data: inicioDoDia(Number.isNaN(quando.getTime()) ? new Date(agoraS() * 1000) : quando),
          empresa_id: Number(v.empresa_id ?? 1),
          vendedor_id: v.vendedor_id === null || v.vendedor_id === undefined ? null : Number(v.vendedor_id),
          canal_id: v.canal_venda_id ?? v.canais_vendas_id ?? null,
          itens: (Array.isArray(v.itens) ? v.itens : []).map((l) => ({
            produto_id: Number(l.produto_id),
            quantidade: Number(l.quantidade ?? 1),
            total: Number(l.total ?? 0),
            promocao: verdadeiro(l.promocao) || l.promocao_id !== null && l.promocao_id !== undefined,
            cor_id: l.grade_1_id ?? null,
            tamanho_id: l.grade_2_id ?? null,
          })),
        }
      })
  }

  function perfil(pessoa, corpo, agora) {
    const id = Number(pessoa.id)
    const rfm = corpo.rfm && typeof corpo.rfm === 'object' ? corpo.rfm : {}
    const empresaId = Number(rfm.empresa_id ?? 0)
    const todas = [...historicoAnterior(pessoa, agora), ...vendasEnviadas(id)]
      .filter((v) => !empresaId || v.empresa_id === empresaId)
      .sort((a, b) => a.data - b.data)
    const inicio =
      typeof corpo.data_inicial === 'string' ? new Date(corpo.data_inicial + 'T00:00:00') : mesesAntes(inicioDoDia(agora), Number(corpo.mes ?? rfm.janela_meses ?? 12))
    const janela = todas.filter((v) => v.data >= inicio)
    const totalDe = (v) => v.itens.reduce((s, l) => s + l.total, 0)

    const fones = tabela('pessoas_fone')
      .filter((f) => Number(f.pessoa_id) === id && f.ativo !== false)
      .map((f) => ({ codigo_pais: String(f.codigo_pais ?? '55'), fone: String(f.fone ?? '') }))
    const base = { nome: pessoa.nome ?? null, nascimento_fundacao: pessoa.nascimento_fundacao ?? null, fones }
    if (!todas.length) return { ...base, rfm_segmentacao_id: null, perfil: null }

    // summary of the window
    const total = janela.reduce((s, v) => s + totalDe(v), 0)
    const intervalos = janela.slice(1).map((v, i) => (v.data - janela[i].data) / DIA)
    const frequency = {
      qtde_vendas: janela.length,
      total_compra: dois(total),
      ticket_medio: janela.length ? dois(total / janela.length) : 0,
      intervalo_dias: intervalos.length ? Math.round(intervalos.reduce((a, b) => a + b, 0) / intervalos.length) : 0,
    }

    // 24 closed months up to last month, whatever the window
    const ate = new Date(agora.getFullYear(), agora.getMonth() - 1, 1)
    const meses = Array.from({ length: 24 }, (_, i) => new Date(ate.getFullYear(), ate.getMonth() - 23 + i, 1))
    const serie = (vendas) =>
      meses.map((m) => {
        const doMes = vendas.filter((v) => v.data.getFullYear() === m.getFullYear() && v.data.getMonth() === m.getMonth())
        return {
          competencia: mesDe(m),
          preenchido: doMes.length > 0,
          total_liquido: dois(doMes.reduce((s, v) => s + totalDe(v), 0)),
          qvenda: doMes.length,
          quantidade_vendida: doMes.reduce((s, v) => s + v.itens.reduce((q, l) => q + l.quantidade, 0), 0),
        }
      })
    const empresas = porId('empresa')
    const lojasComVenda = [...new Set(todas.map((v) => v.empresa_id))].sort((a, b) => a - b)
    const nomeDaLoja = (e) => empresas.get(e)?.nomeresumido ?? null
    const cohort = {
      ate: mesDe(ate),
      total: serie(todas),
      lojas: lojasComVenda.map((e) => ({ empresa_id: e, nomeresumido: nomeDaLoja(e), serie: serie(todas.filter((v) => v.empresa_id === e)) })),
    }

    // activity per store: inactive after 90 days without a purchase
    const LIMITE = 90
    const pessoas = porId('pessoas')
    const atividadeDaLoja = (e) => {
      const vendas = todas.filter((v) => v.empresa_id === e)
      const eventos = [{ competencia: mesDe(vendas[0].data), acao: 'ativo', origem: 'primeira_compra', dias_sem_compra: null }]
      let inativo = 0
      let reativado = 0
      let maior = 0
      for (let i = 1; i < vendas.length; i++) {
        const gap = Math.round((vendas[i].data - vendas[i - 1].data) / DIA)
        maior = Math.max(maior, gap)
        if (gap > LIMITE) {
          inativo++
          reativado++
          eventos.push({ competencia: mesDe(new Date(vendas[i - 1].data.getTime() + LIMITE * DIA)), acao: 'inativo', origem: 'carga', dias_sem_compra: LIMITE })
          eventos.push({ competencia: mesDe(vendas[i].data), acao: 'ativo', origem: 'reativacao', dias_sem_compra: gap })
        }
      }
      const ultima = vendas[vendas.length - 1].data
      const semComprar = Math.round((inicioDoDia(agora) - ultima) / DIA)
      if (semComprar > LIMITE) {
        inativo++
        eventos.push({ competencia: mesDe(new Date(ultima.getTime() + LIMITE * DIA)), acao: 'inativo', origem: 'carga', dias_sem_compra: LIMITE })
      }
      const recentes = vendas.filter((v) => v.data >= mesesAntes(agora, 12) && v.vendedor_id !== null)
      const contagem = new Map()
      for (const v of recentes) contagem.set(v.vendedor_id, (contagem.get(v.vendedor_id) ?? 0) + 1)
      const [vendedorId, vezes] = [...contagem.entries()].sort((a, b) => b[1] - a[1] || a[0] - b[0])[0] ?? [null, 0]
      const score = recentes.length ? vezes / recentes.length : 0
      return {
        empresa_id: e,
        nomeresumido: nomeDaLoja(e),
        estado: semComprar > LIMITE ? 'inativo' : 'ativo',
        desde: mesDe(vendas[0].data),
        ultima_venda: diaDe(ultima),
        dias_sem_compra: semComprar,
        vezes_inativo: inativo,
        vezes_reativado: reativado,
        maior_ausencia_dias: maior,
        vendedor:
          vendedorId === null
            ? null
            : {
                vendedor_id: vendedorId,
                rotulo: String(pessoas.get(vendedorId)?.nome ?? '').trim() || null,
                origem: 'PREDOMINANTE_12M',
                afinidade_moderada: score < 0.6,
                score: Math.round(score * 1000) / 1000,
              },
        eventos,
      }
    }
    const atividade = { regra: { dias_sem_compra: [LIMITE], apurado_ate: mesDe(ate) }, lojas: lojasComVenda.map(atividadeDaLoja) }

    // rankings of the window
    const produtos = porId('produtos')
    const marcas = porId('produtos_marcas')
    const subgrupos = porId('produtos_subgrupos')
    const grupos = porId('produtos_grupos')
    const colecoes = porId('produtos_colecoes')
    const canais = porId('canais_vendas')
    const grades = porId('produtos_grades_itens')
    const somar = (chave, nomeDe, campo) => {
      const acc = new Map()
      for (const v of janela)
        for (const l of v.itens) {
          const nome = nomeDe(l, v)
          if (!nome) continue
          const r = acc.get(nome) ?? { [campo]: nome, total_compra: 0, quantidade: 0, vendas: new Set() }
          r.total_compra += l.total
          r.quantidade += l.quantidade
          r.vendas.add(v)
          acc.set(nome, r)
        }
      return [...acc.values()]
        .map(({ vendas, ...r }) => ({ ...r, total_compra: dois(r.total_compra), n_vendas: vendas.size }))
        .sort((a, b) => b[chave] - a[chave])
    }
    const produto = (l) => produtos.get(l.produto_id)
    const subgrupo = (l) => subgrupos.get(Number(produto(l)?.subgrupo_id))
    const porTotal = (campo, nomeDe) => somar('total_compra', nomeDe, campo)
    const promo = [true, false]
      .map((p) => ({ promocao: p, total_compra: dois(janela.reduce((s, v) => s + v.itens.filter((l) => l.promocao === p).reduce((a, l) => a + l.total, 0), 0)) }))
      .filter((r) => r.total_compra > 0)

    const recencia = Math.round((inicioDoDia(agora) - todas[todas.length - 1].data) / DIA)
    const rfm_segmentacao_id = recencia <= 60 && janela.length >= 6 ? 1 : recencia <= 90 ? 2 : recencia <= 180 ? 3 : recencia <= 365 ? 4 : 5

    return {
      ...base,
      rfm_segmentacao_id,
      perfil: {
        frequency,
        cohort,
        atividade,
        marcas: porTotal('n_marca', (l) => marcas.get(Number(produto(l)?.marca_id))?.descricao),
        grupos: porTotal('grupo', (l) => grupos.get(Number(subgrupo(l)?.grupo_id))?.descricao),
        subGrupos: porTotal('sub_grupo', (l) => subgrupo(l)?.descricao),
        canais: porTotal('n_canais', (_l, v) => canais.get(Number(v.canal_id))?.descricao),
        colecoes: porTotal('colecao', (l) => colecoes.get(Number(produto(l)?.colecao_id))?.descricao),
        gradesCores: porTotal('grade', (l) => grades.get(Number(l.cor_id))?.descricao),
        gradesTamanhos: somar('quantidade', (l) => grades.get(Number(l.tamanho_id))?.descricao, 'grade').map((r) => ({ grade: r.grade, quantidade: r.quantidade })),
        promocao: promo,
      },
    }
  }

  roteador.adicionar({
    metodo: 'POST',
    caminho: /^\/relationship\/person\/(\d+)\/perfil$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const id = Number(ctx.params[0])
      const pessoa = tabela('pessoas').find((p) => Number(p.id) === id)
      if (!pessoa) throw new FalhaHttp(404, 'Pessoa não encontrada.')
      const corpo = ctx.json() ?? {}
      if (corpo.data_inicial !== undefined && !/^\d{4}-\d{2}-\d{2}$/.test(String(corpo.data_inicial))) throw new FalhaHttp(400, 'data_inicial inválida.')
      if (corpo.data_inicial === undefined && corpo.mes !== undefined && !(Number(corpo.mes) > 0)) throw new FalhaHttp(400, 'mes inválido.')
      return { status: 200, json: perfil(pessoa, corpo, new Date(agoraS() * 1000)) }
    },
  })
}
