// A whole sale receipt through the printer service and the real host, to a CUPS raw
// queue and to a device port: what arrives is, byte for byte, the job the encoder
// builds, for every dialect and the usual paper widths.
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { config } from '../../shell/config'
import { usarCupsDeTeste } from '../../testes/cupsDeTeste'
import { sessao } from '../../seguranca/sessao'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { PortaDeTeste } from '../../testes/portaDeTeste'
import { dialetosEscPos, type NomeDialeto } from '../dialetos'
import { montarTrabalhoEscPos } from '../escpos'
import { comCarimbo } from '../pecasCupom'
import { formatadoresDaMoeda } from '../servico/formatadores'
import { configImpressora, impressao } from '../servico/impressao'
import { cupomDaVenda, pagamentosDaVenda, parcelasDaVenda } from './venda'
import { lojaDeTeste, vendaCompleta } from '../testes/vendaDeTeste'

function entrarComo(nome: string | null): void {
  if (nome === null) sessao.limpar()
  else sessao.definir({ email: 'caixa@loja.com', senha: 'x', usuarioId: 1, empresaId: 1, nome, nivelId: 1, nivelNome: null, idioma: null, avatarUrl: null })
}


const cups = usarCupsDeTeste()
usarHostDeTeste()

const formato = formatadoresDaMoeda({ simbolo: 'R$', decimais: 2, decimaisUnitario: 2 })
const casos = (Object.keys(dialetosEscPos) as NomeDialeto[]).flatMap((d) => [48, 42, 32].map((c) => [d, c] as const))

describe('a sale receipt arrives as the encoder built it', () => {
  let porta: PortaDeTeste
  beforeAll(() => {
    porta = new PortaDeTeste()
    entrarComo('ANA CAIXA')
  })
  afterAll(() => porta.fechar())

  it.each(casos)('%s at %i columns, through the queue and the port', async (modelo, colunas) => {
    const venda = vendaCompleta()
    const documento = cupomDaVenda(venda, lojaDeTeste, formato, colunas, pagamentosDaVenda(venda, formato.moeda), parcelasDaVenda(venda, formato.moeda))
    for (const destino of [cups.fila, porta.caminho]) {
      await config.save({ ...config.getSettings(), impressoraEscPos: destino, impressoraModelo: modelo, impressoraColunas: colunas, impressoraPaginaCodigo: 'pc850', impressoraPular: 4, impressoraCortarPapel: true })
      const antes = new Date()
      expect(await impressao.imprimir(documento)).toEqual({ ok: true })
      const esperados = [antes, new Date()].map((em) =>
        Buffer.from(montarTrabalhoEscPos(comCarimbo(documento, { em, por: 'ANA CAIXA' }), configImpressora())),
      )
      const chegou = destino === cups.fila ? await cups.proximoTrabalho() : await porta.ler(esperados[0].length)
      expect(esperados.some((e) => e.equals(chegou)), `${modelo} ${colunas} → ${destino}`).toBe(true)
    }
  })
})
