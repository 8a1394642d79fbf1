// A sale re-priced step by step with a memory must come out exactly as the whole sale
// re-priced from nothing. Random shops (products with every kind of table price, campaigns
// of every rule shared between them) and random sales grown, changed and cut the way the
// sale screens do, each step checked against the whole re-pricing.
import { describe, expect, it } from 'vitest'
import type { CampanhaDoProduto, Regra } from './campanhas'
import type { LinhaVenda, PrecoTabela } from './modeloVenda'
import { multiplicar, maiorQueZero, r2, somar, subtrair } from './contas'
import { alterarPrecoManual, alterarQuantidadeDaLinha, beneficiosDaVenda, linhaMudou, novaMemoriaDePrecos, reprecificarVenda, type OpcoesDaVenda } from './motorPromocoes'

/** The benefits summed over every line at once. */
function beneficiosDeUmaVez(linhas: LinhaVenda[]) {
  const aplicado = linhas.filter((l) => l.dados?.clube?.aplicado && l.dados.descontoAplicado?.origem === 'clube').map((l) => l.sub_desconto)
  const possivel = linhas
    .filter((l) => l.dados?.clube && !l.dados.clube.aplicado)
    .map((l) => multiplicar(subtrair(l.valor_final, l.dados.clube!.valor), l.quantidade))
    .filter((v) => maiorQueZero(v))
  return { cashback: r2(somar(...linhas.map((l) => l.dados?.cashback?.valor))), clubeAplicado: r2(somar(...aplicado)), clubePossivel: r2(somar(...possivel)) }
}

function sorteador(semente: number) {
  let s = semente >>> 0
  const numero = () => {
    s = (s + 0x6d2b79f5) >>> 0
    let t = s
    t = Math.imul(t ^ (t >>> 15), t | 1)
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61)
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296
  }
  const inteiro = (n: number) => Math.floor(numero() * n)
  return {
    inteiro,
    chance: (p: number) => numero() < p,
    um: <T,>(xs: readonly T[]): T => xs[inteiro(xs.length)],
    preco: (de: number, ate: number) => (de + numero() * (ate - de)).toFixed(2),
  }
}
type Sorteador = ReturnType<typeof sorteador>

function regraQualquer(r: Sorteador): Regra {
  const minimo = r.chance(0.2) ? { valor_minimo: r.preco(5, 60) } : {}
  switch (r.inteiro(4)) {
    case 0:
      return { tipo: 'percentual', percentual: r.um(['5', '10', '12.5', '33.33', '100']), ...minimo }
    case 1:
      return { tipo: 'preco_fixo', valor: r.preco(1, 15), ...minimo }
    case 2:
      return {
        tipo: 'progressivo',
        faixas: [
          { quantidade: '2', percentual: '5' },
          { quantidade: String(3 + r.inteiro(3)), percentual: r.um(['10', '15', '20']) },
        ],
        aplica_em: r.chance(0.5) ? 'todas' : 'a_partir_da_faixa',
        ...minimo,
      }
    default:
      return { tipo: 'leve_pague', pares: r.chance(0.5) ? [{ leve: 3, pague: 2 }] : [{ leve: 2, pague: 1 }, { leve: 4, pague: 3 }], cobra: r.chance(0.5) ? 'menor_valor' : 'maior_valor', ...minimo }
  }
}

function cashbackQualquer(r: Sorteador): Regra {
  const faixas = [
    { quantidade: '2', percentual: '1' },
    { quantidade: '4', percentual: '3' },
  ]
  return r.um<Regra>([
    { tipo: 'percentual', percentual: r.um(['2', '5']) },
    { tipo: 'percentual', percentual: '4', valor_minimo: r.preco(10, 40) },
    { tipo: 'progressivo', faixas, aplica_em: 'todas' },
    { tipo: 'progressivo', faixas, aplica_em: 'a_partir_da_faixa' },
  ])
}

function lojaQualquer(r: Sorteador): PrecoTabela[] {
  const campanhas: CampanhaDoProduto[] = Array.from({ length: 1 + r.inteiro(6) }, (_, i) => {
    const soCashback = r.chance(0.15)
    return {
      id: 10 + i * 3 + r.inteiro(3),
      descricao: 'Campanha ' + i,
      regra: soCashback ? null : regraQualquer(r),
      cashback: soCashback || r.chance(0.25) ? cashbackQualquer(r) : null,
      validade: { tipo: 'sem_fim' },
    }
  })
  return Array.from({ length: 4 + r.inteiro(10) }, () => {
    const valor = r.preco(2, 20)
    const pt: PrecoTabela = { valor, permitir_desconto: !r.chance(0.1) }
    if (r.chance(0.15)) pt.valor_promocional = r.preco(1, 20)
    if (r.chance(0.25)) Object.assign(pt, { acima_de: String(2 + r.inteiro(3)), valor_acima: r.preco(1.5, Number(valor)) })
    if (r.chance(0.3)) pt.clube = r.preco(1.5, Number(valor))
    if (r.chance(0.3)) pt.atacarejo = r.preco(1.5, Number(valor))
    if (r.chance(0.3)) pt.cashback = r.um(['1', '3'])
    if (r.chance(0.5)) pt.cashback_permitido = true
    if (r.chance(0.05)) pt.ignorar_campanhas = true
    if (r.chance(0.7)) pt.promocoes = campanhas.filter(() => r.chance(0.4)).sort((a, b) => b.id - a.id)
    return pt
  })
}

function vendaPassoAPasso(semente: number, passos: number) {
  const r = sorteador(semente)
  const loja = lojaQualquer(r)
  let uuid = 0
  const novaLinha = (sequencia: number): LinhaVenda => {
    const produto = r.inteiro(loja.length)
    const quantidade = r.chance(0.8) ? '1' : r.um(['2', '3', '0.5', '1.25'])
    const valor = String(loja[produto].valor)
    const linha: LinhaVenda = {
      hibridoId: ++uuid, pdvUuid: 'u' + uuid, sequencia, produto_id: 100 + produto, grade_id: null, descricao: 'P' + produto, quantidade,
      valor_unitario: valor, valor_final: valor, sub_desconto: '0', promocional: false, total: valor, dados: { precoTabela: loja[produto] },
    }
    // Now and then a line outside the rules: no table data, a kit component, a consignment piece.
    if (r.chance(0.04)) return { ...linha, dados: {} }
    if (r.chance(0.04)) return { ...linha, hash_kit: 'k' + uuid, dados: { ...linha.dados, kit: { id: 1, descricao: 'Kit' } } }
    if (r.chance(0.04)) return { ...linha, condicional_id: 7, dados: { ...linha.dados, condicional: { id: 7, itemId: uuid, pendente: '1', valorCombinado: valor } } }
    return linha
  }
  const atacarejo = r.um([null, { acimaDe: String(5 + r.inteiro(10)), porValor: false }, { acimaDe: r.preco(30, 120), porValor: true }])
  let o: OpcoesDaVenda = { clienteNoClube: r.chance(0.5), atacarejo, semCashback: r.chance(0.3) }
  return {
    get opcoes() {
      return o
    },
    /** The next step's lines from the re-priced ones, as the screens hand them over. */
    passo(linhas: LinhaVenda[]): LinhaVenda[] {
      const sorte = r.inteiro(100)
      if (sorte < 70 || linhas.length === 0) return [...linhas, novaLinha(linhas.length + 1)]
      const i = r.inteiro(linhas.length)
      if (sorte < 78) return linhas.map((l, k) => (k === i ? alterarQuantidadeDaLinha(l, r.um(['1', '2', '4', '0.75'])) : l))
      if (sorte < 84) return linhas.filter((_, k) => k !== i).map((l, k) => (l.sequencia === k + 1 ? l : { ...l, sequencia: k + 1 }))
      if (sorte < 90) return linhas.map((l, k) => (k === i && l.dados?.precoTabela ? { ...l, ...alterarPrecoManual(l, r.preco(1, 20)) } : l))
      if (sorte < 95) o = { ...o, clienteNoClube: !o.clienteNoClube }
      else o = { ...o, semCashback: !o.semCashback }
      return linhas
    },
    passos,
  }
}

describe('re-pricing with a memory, and the benefits summed by runs', () => {
  it.each(Array.from({ length: 80 }, (_, i) => [i + 1]))('sale %i: every step equals the whole re-pricing', (semente) => {
    const venda = vendaPassoAPasso(semente * 7919, 40)
    const memoria = novaMemoriaDePrecos()
    let guardadas: LinhaVenda[] = []
    for (let passo = 0; passo < venda.passos; passo++) {
      const linhas = venda.passo(guardadas)
      const inteira = reprecificarVenda(linhas, venda.opcoes)
      const comMemoria = reprecificarVenda(linhas, venda.opcoes, memoria)
      expect(comMemoria, `step ${passo + 1}`).toStrictEqual(inteira)
      expect(beneficiosDaVenda(comMemoria), `benefits at step ${passo + 1}`).toEqual(beneficiosDeUmaVez(comMemoria))
      // What the item service stores: a line the re-pricing left as it was stays the same
      // object; a moved one is a new object (its taxes merged in).
      guardadas = comMemoria.map((l, k) => (linhas[k] && !linhaMudou(linhas[k], l) ? linhas[k] : { ...l }))
    }
  })
})
