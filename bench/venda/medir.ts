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
