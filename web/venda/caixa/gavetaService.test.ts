// The drawer after finished operations, through the real printer service, the host and a
// real CUPS queue: which events open it, and that the terminal flag decides.
import { beforeAll, describe, expect, it } from 'vitest'
import { esquecerBancoAberto } from '../../dados/sql'
import { config } from '../../shell/config'
import { invocar } from '../../shell/host'
import { usarCupsDeTeste } from '../../testes/cupsDeTeste'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { ajustarPdv, prepararLoja } from '../../testes/lojaDeTeste'
import type { EventoGaveta } from './estadoCaixa'
import { gavetaService } from './gavetaService'

const cups = usarCupsDeTeste()
usarHostDeTeste()

const PULSO = [27, 112] // ESC p

beforeAll(async () => {
  esquecerBancoAberto()
  await prepararLoja()
  await config.save({ ...config.getSettings(), impressoraEscPos: cups.fila, impressoraModelo: 'epson', impressoraColunas: 48 })
})

// A marker job sent after the event's own: the queue keeps the order, so every job that
// arrives before the marker is the event's, however slowly the machine runs.
const MARCA = [0x1b, 0x40, 0x4d, 0x41, 0x52, 0x43, 0x41] // ESC @ "MARCA"

async function abriu(evento: EventoGaveta): Promise<boolean> {
  await gavetaService.aoConcluir(evento)
  await invocar('imprimir_bytes', { impressora: cups.fila, bytes: MARCA })
  let pulso = false
  for (;;) {
    const job = await cups.proximoTrabalho()
    if (job.equals(Buffer.from(MARCA))) return pulso
    pulso ||= job.includes(Buffer.from(PULSO))
  }
}

describe('gavetaService', () => {
  it.each<[EventoGaveta, boolean]>([
    ['venda', true],
    ['recebimento', true],
    ['quitacao', true],
    ['suprimento', true],
    ['aberturaCaixa', true],
    ['sangria', false],
    ['fechamentoCaixa', false],
  ])('with gaveta_automatica, %s opens the drawer: %s', async (evento, esperado) => {
    await ajustarPdv({ gaveta_automatica: true })
    expect(await abriu(evento)).toBe(esperado)
  })

  it('without gaveta_automatica nothing opens after a sale; the action button still opens it', async () => {
    await ajustarPdv({ gaveta_automatica: 'f' })
    expect(await abriu('venda')).toBe(false)
    expect(await gavetaService.abrir()).toEqual({ ok: true })
    expect((await cups.proximoTrabalho()).includes(Buffer.from(PULSO))).toBe(true)
  })

  it('without a printer it stays silent', async () => {
    await ajustarPdv({ gaveta_automatica: true })
    await config.save({ ...config.getSettings(), impressoraEscPos: '' })
    try {
      await expect(gavetaService.aoConcluir('venda')).resolves.toBeUndefined()
      expect(await gavetaService.abrir()).toMatchObject({ ok: false, motivo: 'semImpressora' })
    } finally {
      await config.save({ ...config.getSettings(), impressoraEscPos: cups.fila })
    }
  })
})
