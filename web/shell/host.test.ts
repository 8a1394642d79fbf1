import { describe, expect, it } from 'vitest'
import { dentroDoApp, invocar } from './host'
import { usarHostDeTeste } from '../testes/hostDeTeste'

describe('canal com o host real', () => {
  const host = usarHostDeTeste()

  it('marca que está dentro do aplicativo e recusa nome desconhecido com o texto exato', async () => {
    expect(dentroDoApp()).toBe(true)
    await expect(invocar('Append_log')).rejects.toBe('Command Append_log not found')
  })

  it('recusa argumento inválido e carga de bytes crus nomeando o comando', async () => {
    await expect(invocar('img_ler', { produtoId: '5', arquivo: 'a' })).rejects.toBe(
      'invalid args `produtoId` for command `img_ler`: invalid type: string "5", expected i64',
    )
    const r = await host.bruto('append_log', {}, true)
    expect(r).toEqual({
      ok: false,
      valor: 'command append_log expected a value for key date but the IPC call used a bytes payload',
    })
  })
})
