// Re-pricing a full sale (950 lines) with 50 campaigns in force, against the same sale
// re-priced with its campaigns taken away (rule prices only) in the same process: the
// figure is the ratio of the two, plus the absolute times.
//
// Run: bench/venda/executar

import { reprecificarVenda } from '../../web/venda/motorPromocoes'
import type { LinhaVenda } from '../../web/venda/modeloVenda'
import type { CampanhaDoProduto, Regra } from '../../web/venda/campanhas'

let semente = 77
const aleatorio = () => ((semente = (semente * 1103515245 + 12345) % 2147483648) / 2147483648)

const regras: Regra[] = []
for (let i = 0; i < 50; i++) {
  const k = i % 4
  regras.push(
    k === 0 ? { tipo: 'percentual', percentual: String(5 + (i % 20)) }
    : k === 1 ? { tipo: 'preco_fixo', valor: (5 + i / 10).toFixed(2) }
    : k === 2 ? { tipo: 'progressivo', faixas: [{ quantidade: '3', percentual: '5' }, { quantidade: '6', percentual: '12' }], aplica_em: i % 8 === 2 ? 'todas' : 'a_partir_da_faixa' }
    : { tipo: 'leve_pague', pares: [{ leve: 3, pague: 2 }], cobra: i % 8 === 3 ? 'menor_valor' : 'maior_valor' },
  )
}
const campanhas: CampanhaDoProduto[] = regras.map((regra, i) => ({ id: i + 1, descricao: 'C' + (i + 1), regra, cashback: null, validade: { tipo: 'sem_fim' } }))

function venda(comCampanhas: boolean): LinhaVenda[] {
  semente = 77
  return Array.from({ length: 950 }, (_, i) => {
    const valor = (2 + aleatorio() * 40).toFixed(2)
    const minhas = [0, 1, 2].map(() => campanhas[Math.floor(aleatorio() * 50)])
    const unicas = [...new Map(minhas.map((c) => [c.id, c])).values()]
    return {
      hibridoId: i + 1, pdvUuid: 'u' + i, sequencia: i + 1, produto_id: 1 + (i % 300), grade_id: null, descricao: 'P', quantidade: String(1 + (i % 3)),
      valor_unitario: valor, valor_final: valor, sub_desconto: '0', promocional: false, total: valor,
      dados: { precoTabela: { valor, acima_de: '4', valor_acima: (Number(valor) * 0.97).toFixed(2), promocoes: comCampanhas ? unicas : [] } },
    }
  })
}

// Both sales are re-priced a few times first, so neither figure carries the compiler's
// warm-up; then they alternate, and the medians are compared (the build machine is shared).
function medir(linhas: LinhaVenda[]): number {
  const t0 = performance.now()
  reprecificarVenda(linhas, { clienteNoClube: false, atacarejo: null, semCashback: false })
  return performance.now() - t0
}
// LUMENO_BENCH_CURTO=1 (bench/executar-curto): few rounds, figures not judged.
const RODADAS = process.env.LUMENO_BENCH_CURTO === '1' ? 3 : 15
const mediana = (xs: number[]): number => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]

const com = venda(true)
const sem = venda(false)
const primeiroSem = medir(sem)
const primeiroCom = medir(com)
for (let i = 0; i < 3; i++) medir(sem), medir(com)
const tSem: number[] = []
const tCom: number[] = []
for (let i = 0; i < RODADAS; i++) {
  tSem.push(medir(sem))
  tCom.push(medir(com))
}
const [s, c] = [mediana(tSem), mediana(tCom)]
const [sMin, cMin] = [Math.min(...tSem), Math.min(...tCom)]
console.log(`re-pricing 950 lines, 50 campaigns: ${c.toFixed(0)} ms; without campaigns: ${s.toFixed(0)} ms; ratio ${(c / s).toFixed(1)} (medians of ${RODADAS} after warm-up)`)
console.log(`quickest runs: ${cMin.toFixed(0)} ms and ${sMin.toFixed(0)} ms; ratio ${(cMin / sMin).toFixed(1)}`)
console.log(`first runs, before warm-up: ${primeiroCom.toFixed(0)} ms and ${primeiroSem.toFixed(0)} ms`)

// A scan into one growing sale, as the item service does it: the sale so far plus the new
// line re-priced, the lines it left as they were kept as the same objects, then the totals
// and benefits the screen shows. Each scan's time is taken over lines 11–60 and 261–310,
// with the sale's price memory and without it (the whole sale re-priced), in the same run.
// Two shops: the screen benchmark's (every 10th product in one campaign, every 7th with a
// quantity price) and this file's 50 campaigns on every line.
import { novaMemoriaDePrecos, linhaMudou, beneficiosDaVenda, type MemoriaDePrecos } from '../../web/venda/motorPromocoes'
import { totaisDaVenda } from '../../web/venda/regrasCarrinho'

const LINHAS = process.env.LUMENO_BENCH_CURTO === '1' ? 80 : 310
const campanhaDaTela: CampanhaDoProduto = { id: 101, descricao: 'Campanha', regra: { tipo: 'percentual', percentual: '10' }, cashback: null, validade: { tipo: 'sem_fim' } }
function linhaDaTela(k: number, sequencia: number): LinhaVenda {
  const id = 1000 + ((k * 7919) % 200000)
  const valor = (2 + (id % 900) / 10).toFixed(2)
  const acima = id % 7 === 0 ? { acima_de: '3', valor_acima: (1.9 + (id % 900) / 10).toFixed(2) } : {}
  return {
    hibridoId: k + 1, pdvUuid: 't' + k, sequencia, produto_id: id, grade_id: null, descricao: 'P', quantidade: '1',
    valor_unitario: valor, valor_final: valor, sub_desconto: '0', promocional: false, total: valor,
    dados: { precoTabela: { valor, ...acima, promocoes: id % 10 === 0 ? [campanhaDaTela] : [] } },
  }
}
const deCampanhas = venda(true)
const linhaDeCampanhas = (k: number, sequencia: number): LinhaVenda => ({ ...deCampanhas[k % deCampanhas.length], pdvUuid: 'c' + k, hibridoId: k + 1, sequencia })

function vendaCrescendo(nova: (k: number, sequencia: number) => LinhaVenda, memoria: MemoriaDePrecos | null): number[] {
  const o = { clienteNoClube: false, atacarejo: null, semCashback: false }
  let itens: LinhaVenda[] = []
  const tempos: number[] = []
  for (let k = 0; k < LINHAS; k++) {
    const t0 = performance.now()
    const todas = reprecificarVenda([...itens, nova(k, itens.length + 1)], o, memoria)
    itens = todas.map((l, i) => (i < itens.length && !linhaMudou(itens[i], l) ? itens[i] : l))
    totaisDaVenda({ itens })
    beneficiosDaVenda(itens)
    tempos.push(performance.now() - t0)
  }
  return tempos
}
const p95 = (xs: number[]): number => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(0.95 * xs.length))]
const mediaDe = (xs: number[]): number => xs.reduce((a, b) => a + b, 0) / xs.length
const janelaCedo: [number, number] = [10, 60]
const janelaTarde: [number, number] = [LINHAS - 50, LINHAS]
for (const [nome, nova] of [['screen shop', linhaDaTela], ['50 campaigns on every line', linhaDeCampanhas]] as const) {
  vendaCrescendo(nova, novaMemoriaDePrecos()) // warm-up
  for (const [modo, memoria] of [['with the memory', novaMemoriaDePrecos()], ['whole sale', null]] as const) {
    const t = vendaCrescendo(nova, memoria)
    const [cedo, tarde] = [t.slice(...janelaCedo), t.slice(...janelaTarde)]
    console.log(
      `a scan into one sale, ${nome}, ${modo}: lines 11–60 mean ${mediaDe(cedo).toFixed(2)} ms, p95 ${p95(cedo).toFixed(2)} ms; ` +
        `lines ${janelaTarde[0] + 1}–${LINHAS} mean ${mediaDe(tarde).toFixed(2)} ms, p95 ${p95(tarde).toFixed(2)} ms; ratio of the p95s ${(p95(tarde) / p95(cedo)).toFixed(2)}`,
    )
  }
}
