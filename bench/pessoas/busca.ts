// The customer search of the sale over a shop of 50,000 people: `pessoaHelper.listar`
// with a term and a page of 10, as the customer field asks it, through the test host's
// channel. Against an indexed SELECT of one person by id in the same run.
//
// Run: bench/pessoas/executar

import { iniciarHostDeTeste, ligarCanal } from '../../web/testes/hostAvulso'
import { carregarSemente } from '../../web/testes/sementeDaVenda'
import { carregarPessoasGeradas } from '../../web/testes/sementeDePessoas'
import { obterBanco } from '../../web/dados/sql'
import { pessoaHelper } from '../../web/cadastros/pessoas/pessoaHelper'
import { indicesDeBusca } from '../../web/cadastros/pessoas/indiceBusca'

// LUMENO_BENCH_CURTO=1 (bench/executar-curto): small data and few rounds, figures not judged.
const curto = process.env.LUMENO_BENCH_CURTO === '1'
const PESSOAS = curto ? 2_000 : 50_000
const RODADAS = curto ? 20 : 200

const percentil = (v: number[], p: number) => [...v].sort((a, b) => a - b)[Math.min(v.length - 1, Math.ceil((p / 100) * v.length) - 1)]

async function principal(): Promise<void> {
  const host = await iniciarHostDeTeste()
  ligarCanal(host)
  try {
    const t0 = performance.now()
    await carregarSemente()
    await indicesDeBusca()
    const geradas = await carregarPessoasGeradas(PESSOAS)
    const tCarga = performance.now() - t0
    const db = await obterBanco()

    const pessoas = geradas.pessoas
    const fones = geradas.pessoas_fone
    const termos = {
      nome: (k: number) => String(pessoas[(k * 7919) % PESSOAS].nome).split(' ').slice(0, 2).join(' ').toLowerCase(),
      documento: (k: number) => String(pessoas[(k * 104729) % PESSOAS].cpf_cnpj).slice(2, 9),
      telefone: (k: number) => String(fones[(k * 15485863) % fones.length].fone).slice(0, 8),
    }

    async function medir(fn: (k: number) => Promise<unknown>): Promise<number[]> {
      for (let k = 0; k < 20; k++) await fn(k)
      const tempos: number[] = []
      for (let k = 0; k < RODADAS; k++) {
        const t = performance.now()
        await fn(k)
        tempos.push(performance.now() - t)
      }
      return tempos
    }

    const referencia = (k: number) => db.select('SELECT * FROM pessoas WHERE id = $1', [100000 + ((k * 31) % PESSOAS)])
    const ref1 = await medir(referencia)
    console.log(`${PESSOAS} people loaded in ${(tCarga / 1000).toFixed(1)} s`)
    for (const [tipo, termo] of Object.entries(termos)) {
      const t = await medir((k) => pessoaHelper.listar({ termo: termo(k), ativo: true, relacoes: ['cliente'], limite: 10 }))
      console.log(`search by ${tipo}: p50 ${percentil(t, 50).toFixed(2)} ms, p95 ${percentil(t, 95).toFixed(2)} ms`)
    }
    const ref2 = await medir(referencia)
    const ref = [...ref1, ...ref2]
    console.log(`indexed SELECT of one person: p50 ${percentil(ref, 50).toFixed(2)} ms, p95 ${percentil(ref, 95).toFixed(2)} ms`)
  } finally {
    await host.parar()
  }
}

principal().catch((e) => {
  console.error(e)
  process.exit(1)
})
