import { describe, expect, it } from 'vitest'
import { filaDeItens } from './filaDeItens'

describe('filaDeItens', () => {
  it('runs tasks one at a time in arrival order; a failure reaches only its caller', async () => {
    const passos: string[] = []
    const tarefa = (nome: string, ms: number, falha = false) => async () => {
      passos.push(nome + '+')
      await new Promise((r) => setTimeout(r, ms))
      passos.push(nome + '-')
      if (falha) throw new Error(nome)
      return nome
    }
    const r = await Promise.allSettled([
      filaDeItens.executar(tarefa('a', 30)),
      filaDeItens.executar(tarefa('b', 5, true)),
      filaDeItens.executar(() => {
        passos.push('c')
        throw new Error('c síncrona')
      }),
      filaDeItens.executar(tarefa('d', 1)),
    ])
    expect(passos).toEqual(['a+', 'a-', 'b+', 'b-', 'c', 'd+', 'd-'])
    expect(r.map((x) => (x.status === 'fulfilled' ? x.value : (x.reason as Error).message))).toEqual(['a', 'b', 'c síncrona', 'd'])
  })
})
