// The back office's record of saved sales and quotes (seeded in `vendas_escritorio`, dated
// in days before today so the periods always have something): an item's price history,
// the signed-in seller's documents of a period with the goals of the month and the day,
// and the customers that seller served. The seller is the bearer token's subject.
import { livroDeVendas } from '../vendasServidor.mjs'

const linhas = (dados, t) => dados.linhas[t] ?? []
const dinheiro = (n) => Math.round(n * 100) / 100

// The seeded shop's days are São Paulo days (the company's zone), whatever the zone of the
// machine the simulator runs on.
const FUSO = 'America/Sao_Paulo'
const formato = new Intl.DateTimeFormat('en-CA', { timeZone: FUSO, year: 'numeric', month: '2-digit', day: '2-digit', hour: '2-digit', minute: '2-digit', second: '2-digit', hourCycle: 'h23' })

function partes(d) {
  const p = Object.fromEntries(formato.formatToParts(d).map((x) => [x.type, x.value]))
  return { ano: +p.year, mes: +p.month, dia: +p.day, hora: +p.hour, minuto: +p.minute, segundo: +p.second }
}

/** The moment whose wall clock in the company's zone reads the given fields (days may overflow). */
function momento(ano, mes, dia, hora = 0, minuto = 0, segundo = 0, ms = 0) {
  const palpite = Date.UTC(ano, mes - 1, dia, hora, minuto, segundo, ms)
  const p = partes(new Date(palpite))
  const desvio = Date.UTC(p.ano, p.mes - 1, p.dia, p.hora, p.minuto, p.segundo) - (palpite - ms)
  return new Date(palpite - desvio)
}

/** The moment of a seeded document: `dias_atras` days before today at `hora`, in the company's zone. */
function emissao(v, agora = new Date()) {
  const [h, m] = String(v.hora ?? '12:00').split(':').map(Number)
  const hoje = partes(agora)
  return momento(hoje.ano, hoje.mes, hoje.dia - Number(v.dias_atras ?? 0), h || 0, m || 0)
}

const diaLocal = (d) => {
  const p = partes(d)
  return `${p.ano}-${String(p.mes).padStart(2, '0')}-${String(p.dia).padStart(2, '0')}`
}
const mesLocal = (d) => diaLocal(d).slice(0, 7)

/** A day text (YYYY-MM-DD) in the company's zone or an ISO moment; `fim` stretches a bare day to its last millisecond. */
function lerLimite(texto, fim) {
  if (typeof texto !== 'string' || texto.trim() === '') return null
  const dia = /^(\d{4})-(\d{2})-(\d{2})$/.exec(texto.trim())
  if (dia) return fim ? momento(+dia[1], +dia[2], +dia[3], 23, 59, 59, 999) : momento(+dia[1], +dia[2], +dia[3])
  const d = new Date(texto)
  return Number.isNaN(d.getTime()) ? null : d
}

const noIntervalo = (d, de, ate) => (!de || d >= de) && (!ate || d <= ate)

export function registrar(roteador, contexto) {
  const { dados, FalhaHttp } = contexto
  const documentos = () => linhas(dados, 'vendas_escritorio').map((v) => ({ ...v, quando: emissao(v) }))
  // The book of sales (the sale view's, with the sales terminals uploaded), as history lines.
  const doLivro = () =>
    livroDeVendas(contexto)
      .todas()
      .filter((v) => Number(v.modelo_documento_id) !== 4)
      .map((v) => ({ ...v, modelo: v.modelo_documento_id, quando: new Date(v.data_emissao) }))
  const doVendedor = (ctx) => {
    const sub = String(ctx.jwt?.sub ?? '').toLowerCase()
    return documentos().filter((v) => String(v.usuario ?? '').toLowerCase() === sub)
  }

  roteador.adicionar({
    metodo: 'POST',
    caminho: '/sales/order/item/historic',
    autenticacao: 'bearer',
    tratar(ctx) {
      const corpo = ctx.json() ?? {}
      const produto = Number(corpo.produtoID)
      if (!(produto > 0)) throw new FalhaHttp(400, 'Informe o produto.')
      const de = lerLimite(corpo.dataEmissao, false)
      if (!de) throw new FalhaHttp(400, 'Informe a data de emissão inicial.')
      const ate = lerLimite(corpo.dataEmissaoFinal, true)
      const cliente = corpo.clienteID === undefined || corpo.clienteID === null ? null : Number(corpo.clienteID)
      const saida = []
      for (const v of [...documentos(), ...doLivro()].sort((a, b) => b.quando - a.quando)) {
        if (Number(v.modelo) === 0 || !noIntervalo(v.quando, de, ate) || (cliente !== null && v.cliente_id !== cliente)) continue
        for (const i of v.itens ?? []) {
          if (i.produto_id !== produto) continue
          saida.push({
            id: v.id,
            documento: v.documento,
            data_emissao: v.quando.toISOString(),
            cliente_id: v.cliente_id,
            n_cliente: v.n_cliente,
            quantidade: i.quantidade,
            valor_final: i.valor_final ?? i.valor_unitario,
            vl_produtos: i.vl_produtos,
            n_unidade: v.n_unidade,
            n_vendedor: v.n_vendedor,
          })
        }
      }
      return { status: 200, json: saida }
    },
  })

  roteador.adicionar({
    metodo: 'POST',
    caminho: '/sales/order/my',
    autenticacao: 'bearer',
    tratar(ctx) {
      const corpo = ctx.json() ?? {}
      const de = lerLimite(corpo.dataInicial, false)
      const ate = lerLimite(corpo.dataFinal, true)
      if (!de || !ate) throw new FalhaHttp(400, 'Informe o período.')
      const meus = doVendedor(ctx)
      const agora = new Date()
      const vendas = meus.filter((v) => Number(v.modelo) !== 0)
      const soma = (lista) => dinheiro(lista.reduce((s, v) => s + Number(v.total_nota ?? 0), 0))
      const doMes = vendas.filter((v) => mesLocal(v.quando) === mesLocal(agora))
      const doDia = vendas.filter((v) => diaLocal(v.quando) === diaLocal(agora))
      const meta = linhas(dados, 'metas_vendedor').find((m) => String(m.usuario).toLowerCase() === String(ctx.jwt?.sub ?? '').toLowerCase())
      const noPeriodo = meus.filter((v) => noIntervalo(v.quando, de, ate)).sort((a, b) => b.quando - a.quando)
      const orcamentos = noPeriodo.filter((v) => Number(v.modelo) === 0)
      const ganhos = orcamentos.filter((v) => v.ganho === true)
      const limite = Number(corpo.length) > 0 ? Number(corpo.length) : 75
      return {
        status: 200,
        json: {
          meta: meta
            ? { vendaMes: soma(doMes), metaMes: Number(meta.meta_mes), vendaDia: soma(doDia), metaDia: Number(meta.meta_dia) }
            : null,
          orcamento: { q_ganho: ganhos.length, q_gerado: orcamentos.length, total_ganho: soma(ganhos) },
          vendas: noPeriodo.slice(0, limite).map((v) => ({
            id: v.id,
            documento: v.documento,
            cliente: v.n_cliente,
            data_emissao: v.quando.toISOString(),
            total_nota: v.total_nota,
            modelo: v.modelo,
          })),
        },
      }
    },
  })

  roteador.adicionar({
    metodo: 'POST',
    caminho: '/sales/order/inf',
    autenticacao: 'bearer',
    tratar(ctx) {
      const corpo = ctx.json() ?? {}
      const de = lerLimite(corpo.data_venda_inicial, false)
      const ate = lerLimite(corpo.data_venda_final, true)
      if (!de || !ate) throw new FalhaHttp(400, 'Informe o período.')
      const pessoas = linhas(dados, 'pessoas')
      const nomesSegmento = new Map(linhas(dados, 'pessoas_segmentos').map((s) => [s.id, s.descricao]))
      const porCliente = new Map()
      for (const v of doVendedor(ctx)) {
        if (Number(v.modelo) === 0 || !noIntervalo(v.quando, de, ate)) continue
        const c = porCliente.get(v.cliente_id) ?? { id: v.cliente_id, nome: v.n_cliente, valor: 0, ultima: null }
        c.valor += Number(v.total_nota ?? 0)
        if (!c.ultima || v.quando > c.ultima) c.ultima = v.quando
        porCliente.set(v.cliente_id, c)
      }
      const segmentos = new Map()
      const lista = [...porCliente.values()].map((c) => {
        const segId = pessoas.find((p) => p.id === c.id)?.segmentos?.[0] ?? null
        const nome = segId === null ? null : nomesSegmento.get(segId) ?? null
        if (segId !== null) {
          const s = segmentos.get(segId) ?? { id: segId, segmento: nome, qtde: 0, valor_compra: 0 }
          s.qtde += 1
          s.valor_compra = dinheiro(s.valor_compra + c.valor)
          segmentos.set(segId, s)
        }
        return { id: c.id, nome: c.nome, n_segmento: nome, ultima_compra: diaLocal(c.ultima), valor_compra: dinheiro(c.valor) }
      })
      return { status: 200, json: { pessoas: lista, segmentos: [...segmentos.values()] } }
    },
  })
}
