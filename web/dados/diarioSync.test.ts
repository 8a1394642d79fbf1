import { beforeEach, describe, expect, it } from 'vitest'
import { diarioSync, LIMITE_DO_DIARIO } from './diarioSync'

describe('diarioSync', () => {
  beforeEach(() => diarioSync.reset())

  it('junta repetições como ×N, mas nunca uma entrada com registros', () => {
    diarioSync.adicionar({ chave: 'db.connecting', tipo: 'passo', detalhe: 'a' })
    diarioSync.adicionar({ chave: 'db.connecting', tipo: 'passo' })
    diarioSync.adicionar({ chave: 'db.connecting', tipo: 'passo', detalhe: 'c' })
    expect(diarioSync.snapshot()).toEqual([{ chave: 'db.connecting', tipo: 'passo', detalhe: 'c', vezes: 3 }])
    diarioSync.adicionar({ chave: 'app.download', tipo: 'ok', registros: 5 })
    diarioSync.adicionar({ chave: 'app.download', tipo: 'ok', registros: 5 })
    expect(diarioSync.snapshot()).toHaveLength(3)
    diarioSync.adicionar({ chave: 'db.connecting', tipo: 'ok' })
    expect(diarioSync.snapshot()).toHaveLength(4)
  })

  it('progresso substitui o próprio passo e o erro marca houveErro', () => {
    for (let i = 1; i <= 100; i++) diarioSync.progresso('app.download', i, 100)
    expect(diarioSync.snapshot()).toEqual([
      { chave: 'app.download', tipo: 'passo', progresso: { baixado: 100, total: 100 } },
    ])
    expect(diarioSync.houveErro()).toBe(false)
    diarioSync.erro('db.ddlFalha', new Error('sem rede'))
    expect(diarioSync.snapshot().at(-1)).toEqual({ chave: 'db.ddlFalha', tipo: 'erro', detalhe: 'sem rede' })
    expect(diarioSync.houveErro()).toBe(true)
  })

  it('guarda as 200 mais novas, cada mudança é uma lista nova e avisa os observadores', () => {
    let avisos = 0
    const remover = diarioSync.subscribe(() => avisos++)
    const antes = diarioSync.snapshot()
    for (let i = 0; i < 250; i++) diarioSync.adicionar({ chave: 'k' + i, tipo: 'passo' })
    const lista = diarioSync.snapshot()
    expect(lista).toHaveLength(LIMITE_DO_DIARIO)
    expect(lista[0].chave).toBe('k50')
    expect(lista.at(-1)!.chave).toBe('k249')
    expect(antes).toHaveLength(0)
    expect(avisos).toBe(250)
    remover()
    diarioSync.reset()
    expect(avisos).toBe(250)
  })
})
