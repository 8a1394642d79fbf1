// Whole receipts through the encoder and back through the decoder, for every dialect
// and the usual paper widths: nothing the printer could misread, no line wider than
// the paper, and every style switched on is switched off again.

import { describe, expect, it } from 'vitest'
import { bloco, rotulosCupom, type DocumentoImpressao } from '../documento'
import { montarTrabalhoEscPos, quebrarTexto, type ConfigImpressora } from '../escpos'
import { dialetosEscPos, type NomeDialeto } from '../dialetos'
import {
  blocoObservacao,
  cabecalhoEmpresa,
  comCarimbo,
  faixaTitulo,
  linhaAssinatura,
  linhaQuantidadeItens,
  rodapeFabricante,
} from '../pecasCupom'
import { nomeComCodigo } from '../textosCupom'
import { decodificarEscPos, deHex } from './decodificadorEscpos'

function cupomDeVenda(colunas: number): DocumentoImpressao {
  const loja = {
    nome: 'COMERCIO DE CONFECCOES E CALCADOS ZELVOR LTDA',
    fantasia: 'ZELVOR CENTRO',
    documento: '12345678000195',
    endereco: 'AVENIDA MARECHAL FLORIANO PEIXOTO, 1234 - SÃO JOSÉ DOS PINHAIS/PR',
    telefone: '4133334444',
  }
  const doc: DocumentoImpressao = {
    titulo: 'cupom venda 00001234',
    blocos: [
      ...cabecalhoEmpresa(loja, colunas),
      ...faixaTitulo('DAV Nº 1234', { subtitulo: 'Pedido de venda' }),
      bloco.par(rotulosCupom.emissao, '05/03/2026 09:07'),
      bloco.par(
        rotulosCupom.cliente,
        nomeComCodigo(77, 'MARIA DAS GRAÇAS DE SOUZA E SILVA', colunas - rotulosCupom.cliente.length - 1),
        true,
      ),
      bloco.separador(),
      bloco.item('000123', 'CAMISA POLO MASCULINA MANGA CURTA ALGODÃO PIQUET (G / AZUL-MARINHO)', '2 x 89,90', '179,80'),
      bloco.item('9', 'MEIA', '1 x 9,90', '9,90'),
      ...linhaQuantidadeItens('3', '189,70'),
      bloco.par('TOTAL', 'R$ 189,70', 'grande'),
      bloco.faixa('TEF (MAQUININHA INTEGRADA)'),
      bloco.texto('Troca em até 30 dias com a etiqueta — “sem exceção”.', { destaque: true }),
      ...blocoObservacao('Entregar no sábado\r\nLigar antes: 41 99999-8888'),
      bloco.codigoBarras('00001234'),
      bloco.qrcode('https://zelvor.com.br/cupom/00001234?c=ÇÃO'),
      ...linhaAssinatura('ASSINATURA DO CLIENTE', colunas),
      bloco.espaco(),
      ...rodapeFabricante(),
      bloco.gaveta(),
    ],
  }
  return comCarimbo(doc, { em: new Date(2026, 2, 5, 9, 7), por: 'JOÃO', terminal: 'CAIXA 1' })
}

const casos = (Object.keys(dialetosEscPos) as NomeDialeto[]).flatMap((d) => [48, 42, 32].map((c) => [d, c] as const))

describe.each(casos)('cupom completo em %s, %i colunas', (dialeto, colunas) => {
  const config: ConfigImpressora = {
    impressora: 'T',
    modelo: dialeto,
    colunas,
    paginaCodigo: 'pc850',
    pular: 3,
    cortarPapel: true,
  }
  const bytes = montarTrabalhoEscPos(cupomDeVenda(colunas), config, { vias: 2 }, () => {})
  const dec = decodificarEscPos(bytes, dialeto)

  it('decodifica sem comando desconhecido, truncado ou com tamanho errado', () => {
    expect(dec.erros).toEqual([])
  })

  it('nenhuma linha passa da largura do papel', () => {
    const metade = dialetosEscPos[dialeto].dobraLargura ? Math.floor(colunas / 2) : colunas
    for (const l of dec.linhas) expect(Array.from(l.texto).length).toBeLessThanOrEqual(l.duplo ? metade : colunas)
  })

  it('todo estilo ligado é desligado e a via termina alinhada à esquerda', () => {
    const finais = dec.linhas.filter((l) => l.texto !== '')
    expect(finais.at(-1)!.negrito).toBe(false)
    expect(finais.at(-1)!.duplo).toBe(false)
    const alinhamentos = dec.elementos.filter((e) => e.tipo === 'comando' && e.nome === 'alinhar')
    expect(alinhamentos.at(-1)).toMatchObject({ args: [0] })
  })

  it('duas vias: um ESC @, dois cortes, dois pulsos de gaveta, duas faixas', () => {
    const conta = (nome: string) => dec.elementos.filter((e) => e.tipo === 'comando' && e.nome === nome).length
    expect(conta('inicializar')).toBe(1)
    expect(conta('cortar')).toBe(2)
    expect(conta('gaveta')).toBe(2)
    expect(conta('raster')).toBe(2)
    expect(conta('code128')).toBe(2)
  })

  it('o texto sai acentuado e o carimbo é a última linha impressa', () => {
    const textos = dec.linhas.map((l) => l.texto)
    expect(textos).toContain('DOCUMENTO SEM VALOR FISCAL')
    expect(textos).toContain('OBSERVAÇÃO')
    const carimbo = quebrarTexto('Impresso em 05/03/2026 09:07 por JOÃO · Terminal CAIXA 1', colunas)
    expect(textos.filter((t) => t.trim() !== '').slice(-carimbo.length)).toEqual(carimbo)
  })
})

describe('o decodificador acusa o que desandaria a impressora', () => {
  it.each([
    ['epson', '1b40 1d6b49 0a 7b42 3030', /CODE128 declara 10 bytes/],
    ['epson', '1b40 1d6b49 03 414243', /sem "\{B"/],
    ['epson', '1b40 1b7a 01', /comando desconhecido 27 122/],
    ['bematech', '1b40 1b4501', /byte de controle 1/],
    ['epson', '1b40 1d763000 0200 0200 ffff ff', /GS v 0 declara 2×2 bytes/],
    ['epson', '1b40 1d286b0500314304 0000', /GS \( k função 67 com 5 bytes/],
    ['daruma', '1b40 1b6205025001 3132', /sem o zero final/],
    ['bematech', '1b40 1d6b5101080001 0500 4142', /QR declara 5 bytes/],
    ['epson', '1b40 1b', /sem comando no fim/],
    ['epson', '41 fe 42', /byte 254 sem caractere/],
    ['elgin', '1b76c8', /gaveta truncado/],
  ])('%s: %s', (dialeto, hex, erro) => {
    const dec = decodificarEscPos(deHex(hex), dialeto as NomeDialeto)
    expect(dec.erros.join('\n')).toMatch(erro)
  })
})
