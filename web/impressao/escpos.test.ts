import { describe, expect, it } from 'vitest'
import { alinharPar, montarTrabalhoEscPos, quebrarTexto, type ConfigImpressora, type OpcoesImpressao } from './escpos'
import { bloco, type BlocoCupom } from './documento'
import { dialetoDe, dialetosEscPos, type NomeDialeto } from './dialetos'
import { codificarTexto } from './mapaCaracteres'
import { decodificarEscPos, deHex, paraHex } from './testes/decodificadorEscpos'

function config(modelo: string, extra: Partial<ConfigImpressora> = {}): ConfigImpressora {
  return { impressora: 'TERMICA', modelo, colunas: 48, paginaCodigo: 'pc850', pular: 3, cortarPapel: true, ...extra }
}

const semAviso = () => {}

function trabalho(modelo: string, blocos: BlocoCupom[], extra: Partial<ConfigImpressora> = {}, opcoes: OpcoesImpressao = {}) {
  return montarTrabalhoEscPos({ titulo: 't', blocos }, config(modelo, extra), opcoes, semAviso)
}

function hexTexto(t: string): string {
  return paraHex(codificarTexto(t))
}

const TRINTA = 'PAGAMENTO RECEBIDO COM SUCESSO'
const CODIGO_VENDA = '00001234'

interface Caso {
  nome: string
  blocos: BlocoCupom[]
  extra?: Partial<ConfigImpressora>
  opcoes?: OpcoesImpressao
  hex: string
}

// Every fixture is a whole job: initialise and page, the blocks, and (unless the case
// says otherwise) the end of the copy: 3 feeds and the cut. The drawer job is what the
// printer service sends for "abrir gaveta" (no cut).
const fixturas: Record<NomeDialeto, Caso[]> = {
  epson: [
    { nome: 'gaveta padrão', blocos: [bloco.gaveta()], opcoes: { cortar: false }, hex: '1b40 1b7402 1b700032c8 0a0a0a' },
    { nome: 'fim da via', blocos: [], hex: '1b40 1b7402 0a0a0a 1d5601' },
    {
      nome: 'código da venda',
      blocos: [bloco.codigoBarras(CODIGO_VENDA)],
      hex: `1b40 1b7402 1b6101 1d4802 1d6850 1d7702 1d6b49 0a 7b42 ${hexTexto(CODIGO_VENDA)} 0a 1b6100 0a0a0a 1d5601`,
    },
    {
      nome: 'QR code',
      blocos: [bloco.qrcode('ABC')],
      hex:
        '1b40 1b7402 1b6101 1d286b040031413200 1d286b0300314304 1d286b0300314531 ' +
        '1d286b0600315030 414243 1d286b0300315130 0a 1b6100 0a0a0a 1d5601',
    },
    {
      nome: 'negrito, duplo e centro',
      blocos: [bloco.titulo('OI'), bloco.texto('A', { alinhamento: 'direita' }), bloco.texto('B')],
      hex: '1b40 1b7402 1b6101 1b4501 1d2101 4f49 0a 1d2100 1b4500 1b6100 1b6102 41 0a 1b6100 1b6100 42 0a 0a0a0a 1d5601',
    },
    {
      nome: 'par que enche a largura exata perde a última letra do rótulo',
      blocos: [bloco.par('ABCDEFGH', '12')],
      extra: { colunas: 10 },
      hex: `1b40 1b7402 ${hexTexto('ABCDEFG 12')} 0a 0a0a0a 1d5601`,
    },
    {
      nome: 'par com valor maior que a largura',
      blocos: [bloco.par('TOTAL', '12345678901')],
      extra: { colunas: 10 },
      hex: `1b40 1b7402 ${hexTexto(' 12345678901')} 0a 0a0a0a 1d5601`,
    },
    {
      nome: 'destaque de 30 caracteres em 48 colunas: negrito e altura dupla',
      blocos: [bloco.texto(TRINTA, { destaque: true })],
      hex: `1b40 1b7402 1b6100 1b4501 1d2101 ${hexTexto(TRINTA)} 0a 1d2100 1b4500 0a0a0a 1d5601`,
    },
    {
      nome: 'par grande em 48 colunas',
      blocos: [bloco.par('TOTAL', 'R$ 10,00', 'grande')],
      hex: `1b40 1b7402 1b4501 1d2101 ${hexTexto('TOTAL' + ' '.repeat(35) + 'R$ 10,00')} 0a 1d2100 1b4500 0a0a0a 1d5601`,
    },
    { nome: 'texto vazio', blocos: [bloco.texto('')], hex: '1b40 1b7402 1b6100 0a 0a0a0a 1d5601' },
    {
      nome: 'separador ═ em 42 colunas',
      blocos: [bloco.separador('═')],
      extra: { colunas: 42 },
      hex: `1b40 1b7402 ${'cd'.repeat(42)} 0a 0a0a0a 1d5601`,
    },
    {
      nome: 'duas vias depois de um só ESC @',
      blocos: [bloco.linha('A')],
      opcoes: { vias: 2 },
      hex: '1b40 1b7402 410a 0a0a0a 1d5601 410a 0a0a0a 1d5601',
    },
    { nome: 'acentos', blocos: [bloco.linha('ÇÃO'), bloco.linha('€è')], hex: '1b40 1b7402 80c74f0a 3f3f0a 0a0a0a 1d5601' },
    {
      nome: 'item: código e descrição em negrito, total em negrito à direita',
      blocos: [bloco.item('123', 'CAMISA', '2 x 10,00', '20,00')],
      extra: { colunas: 20 },
      hex:
        `1b40 1b7402 1b4501 ${hexTexto('123 - CAMISA')} 0a 1b4500 ` +
        `${hexTexto('  2 x 10,00    ')} 1b4501 ${hexTexto('20,00')} 0a 1b4500 0a0a0a 1d5601`,
    },
    {
      nome: 'texto quebrado na largura',
      blocos: [bloco.texto('AAAA BBBB CCCC')],
      extra: { colunas: 10 },
      hex: `1b40 1b7402 1b6100 ${hexTexto('AAAA BBBB')} 0a ${hexTexto('CCCC')} 0a 0a0a0a 1d5601`,
    },
    { nome: 'espaço de 0 linhas não imprime nada', blocos: [bloco.espaco(0), bloco.espaco(2)], hex: '1b40 1b7402 0a0a 0a0a0a 1d5601' },
    {
      nome: 'separador e espaço sem campos: "-" na largura e uma linha',
      blocos: [{ tipo: 'separador' } as BlocoCupom, { tipo: 'espaco' } as BlocoCupom],
      extra: { colunas: 5 },
      hex: '1b40 1b7402 2d2d2d2d2d 0a 0a 0a0a0a 1d5601',
    },
    {
      nome: 'par em destaque: só negrito, na largura inteira',
      blocos: [bloco.par('TOTAL', '10,00', true)],
      extra: { colunas: 12 },
      hex: `1b40 1b7402 1b4501 ${hexTexto('TOTAL  10,00')} 0a 1b4500 0a0a0a 1d5601`,
    },
    { nome: 'página cp1252 escrita à mão', blocos: [], extra: { paginaCodigo: 'cp1252' }, hex: '1b40 1b7410 0a0a0a 1d5601' },
    { nome: 'sem corte e sem avanço', blocos: [bloco.linha('A')], extra: { pular: 0, cortarPapel: false }, hex: '1b40 1b7402 410a' },
  ],
  bematech: [
    { nome: 'gaveta padrão', blocos: [bloco.gaveta()], opcoes: { cortar: false }, hex: '1b40 1b7402 1b76c8 0a0a0a' },
    { nome: 'fim da via', blocos: [], hex: '1b40 1b7402 0a0a0a 1b6d' },
    {
      nome: 'código da venda',
      blocos: [bloco.codigoBarras(CODIGO_VENDA)],
      hex: `1b40 1b7402 1b6101 1d4802 1d6850 1d7702 1d6b49 08 ${hexTexto(CODIGO_VENDA)} 0a 1b6100 0a0a0a 1b6d`,
    },
    { nome: 'QR code', blocos: [bloco.qrcode('ABC')], hex: '1b40 1b7402 1b6101 1d6b5101080001 0300 414243 0a 1b6100 0a0a0a 1b6d' },
    {
      nome: 'negrito, duplo e centro',
      blocos: [bloco.titulo('OI'), bloco.texto('A', { alinhamento: 'direita' })],
      hex: '1b40 1b7402 1b6101 1b45 1b5701 1b6401 4f49 0a 1b5700 1b6400 1b46 1b6100 1b6102 41 0a 1b6100 0a0a0a 1b6d',
    },
    {
      nome: 'destaque de 30 caracteres em 48 colunas: só negrito, quebrado em 48',
      blocos: [bloco.texto(TRINTA, { destaque: true })],
      hex: `1b40 1b7402 1b6100 1b45 ${hexTexto(TRINTA)} 0a 1b46 0a0a0a 1b6d`,
    },
    {
      nome: 'par grande em 48 colunas ocupa 24',
      blocos: [bloco.par('TOTAL', 'R$ 10,00', 'grande')],
      hex: `1b40 1b7402 1b45 1b5701 1b6401 ${hexTexto('TOTAL' + ' '.repeat(11) + 'R$ 10,00')} 0a 1b5700 1b6400 1b46 0a0a0a 1b6d`,
    },
    {
      nome: 'par em destaque: só negrito, sem tamanho duplo nem meia largura',
      blocos: [bloco.par('TOTAL', '10,00', true)],
      extra: { colunas: 12 },
      hex: `1b40 1b7402 1b45 ${hexTexto('TOTAL  10,00')} 0a 1b46 0a0a0a 1b6d`,
    },
    { nome: 'pc437 da tela ainda manda ESC t 2', blocos: [], extra: { paginaCodigo: 'pc437' }, hex: '1b40 1b7402 0a0a0a 1b6d' },
    { nome: 'cp437 escrita à mão', blocos: [], extra: { paginaCodigo: 'CP437' }, hex: '1b40 1b7403 0a0a0a 1b6d' },
    { nome: 'texto vazio', blocos: [bloco.texto('')], hex: '1b40 1b7402 1b6100 0a 0a0a0a 1b6d' },
    {
      nome: 'duas vias depois de um só ESC @',
      blocos: [bloco.linha('A')],
      opcoes: { vias: 2 },
      hex: '1b40 1b7402 410a 0a0a0a 1b6d 410a 0a0a0a 1b6d',
    },
  ],
  elgin: [
    { nome: 'gaveta padrão', blocos: [bloco.gaveta()], opcoes: { cortar: false }, hex: '1b40 1b7402 1b766ec8 0a0a0a' },
    { nome: 'fim da via', blocos: [], hex: '1b40 1b7402 0a0a0a 1b6d' },
    {
      nome: 'código da venda',
      blocos: [bloco.codigoBarras(CODIGO_VENDA)],
      hex: `1b40 1b7402 1b6101 1d4802 1d6850 1d7702 1d6b49 08 ${hexTexto(CODIGO_VENDA)} 0a 1b6100 0a0a0a 1b6d`,
    },
    { nome: 'QR code', blocos: [bloco.qrcode('ABC')], hex: '1b40 1b7402 1b6101 1d6b5101080001 0300 414243 0a 1b6100 0a0a0a 1b6d' },
    {
      nome: 'destaque de 30 caracteres em 48 colunas: só negrito',
      blocos: [bloco.texto(TRINTA, { destaque: true })],
      hex: `1b40 1b7402 1b6100 1b45 ${hexTexto(TRINTA)} 0a 1b46 0a0a0a 1b6d`,
    },
    {
      nome: 'par grande em 48 colunas ocupa 24',
      blocos: [bloco.par('TOTAL', 'R$ 10,00', 'grande')],
      hex: `1b40 1b7402 1b45 1b5701 1b6401 ${hexTexto('TOTAL' + ' '.repeat(11) + 'R$ 10,00')} 0a 1b5700 1b6400 1b46 0a0a0a 1b6d`,
    },
    { nome: 'acentos', blocos: [bloco.linha('ÇÃO')], hex: '1b40 1b7402 80c74f0a 0a0a0a 1b6d' },
  ],
  daruma: [
    { nome: 'gaveta padrão', blocos: [bloco.gaveta()], opcoes: { cortar: false }, hex: '1b40 1b70 0a0a0a' },
    { nome: 'fim da via, sem ESC t', blocos: [], hex: '1b40 0a0a0a 1b6d' },
    { nome: 'cp1252 escrita à mão continua sem ESC t', blocos: [], extra: { paginaCodigo: 'cp1252' }, hex: '1b40 0a0a0a 1b6d' },
    {
      nome: 'código da venda',
      blocos: [bloco.codigoBarras(CODIGO_VENDA)],
      hex: `1b40 1b6a01 1b6205025001 ${hexTexto(CODIGO_VENDA)} 00 0a 1b6a00 0a0a0a 1b6d`,
    },
    {
      nome: 'QR code',
      blocos: [bloco.qrcode('ABC')],
      hex:
        '1b40 1b6a01 1d286b040031413200 1d286b0300314304 1d286b0300314531 ' +
        '1d286b0600315030 414243 1d286b0300315130 0a 1b6a00 0a0a0a 1b6d',
    },
    {
      nome: 'negrito, duplo e centro',
      blocos: [bloco.titulo('OI'), bloco.texto('A', { alinhamento: 'direita' })],
      hex: '1b40 1b6a01 1b45 1b7701 4f49 0a 1b7700 1b46 1b6a00 1b6a02 41 0a 1b6a00 0a0a0a 1b6d',
    },
    {
      nome: 'destaque de 30 caracteres em 48 colunas: só negrito',
      blocos: [bloco.texto(TRINTA, { destaque: true })],
      hex: `1b40 1b6a00 1b45 ${hexTexto(TRINTA)} 0a 1b46 0a0a0a 1b6d`,
    },
    {
      nome: 'par grande em 48 colunas ocupa 24',
      blocos: [bloco.par('TOTAL', 'R$ 10,00', 'grande')],
      hex: `1b40 1b45 1b7701 ${hexTexto('TOTAL' + ' '.repeat(11) + 'R$ 10,00')} 0a 1b7700 1b46 0a0a0a 1b6d`,
    },
    { nome: 'acentos', blocos: [bloco.linha('ÇÃO'), bloco.linha('€')], hex: '1b40 80c74f0a 3f0a 0a0a0a 1b6d' },
  ],
}

describe.each(Object.keys(fixturas) as NomeDialeto[])('bytes do dialeto %s', (dialeto) => {
  it.each(fixturas[dialeto].map((c) => [c.nome, c] as const))('%s', (_nome, caso) => {
    const bytes = trabalho(dialeto, caso.blocos, caso.extra, caso.opcoes)
    expect(paraHex(bytes)).toBe(paraHex(deHex(caso.hex)))
    expect(decodificarEscPos(bytes, dialeto).erros).toEqual([])
  })
})

describe('escolha do dialeto', () => {
  it.each([
    ['epson', 'epson'],
    [' Bematech ', 'bematech'],
    ['ELGIN', 'elgin'],
    ['daruma', 'daruma'],
    ['star', 'epson'],
    ['diebold', 'epson'],
    ['generico', 'epson'],
    ['', 'epson'],
    ['toString', 'epson'],
  ])('modelo %j imprime como %s', (modelo, esperado) => {
    expect(dialetoDe(modelo)).toBe(dialetosEscPos[esperado as NomeDialeto])
  })

  it('um modelo desconhecido gera os mesmos bytes que epson', () => {
    const blocos = [bloco.titulo('X'), bloco.gaveta(), bloco.codigoBarras('1')]
    expect(paraHex(trabalho('star', blocos))).toBe(paraHex(trabalho('epson', blocos)))
  })
})

describe('vias e corte', () => {
  it.each([
    [{ vias: 0 }, 1],
    [{ vias: -1 }, 1],
    [{}, 1],
    [{ vias: 3 }, 3],
  ])('opções %j imprimem %i via(s)', (opcoes, vias) => {
    const texto = paraHex(trabalho('epson', [bloco.linha('Z')], {}, opcoes))
    expect(texto.split('5a 0a 0a 0a 0a 1d 56 01').length - 1).toBe(vias)
    expect(texto.split('1b 40').length - 1).toBe(1)
  })

  it.each([
    [true, false, false],
    [true, undefined, true],
    [false, true, true],
    [false, undefined, false],
    [true, true, true],
  ])('cortarPapel %s com cortar %s corta = %s', (cortarPapel, cortar, corta) => {
    const bytes = trabalho('epson', [], { cortarPapel }, cortar === undefined ? {} : { cortar })
    expect(paraHex(bytes).endsWith('1d 56 01')).toBe(corta)
  })
})

describe('quebrarTexto', () => {
  it.each([
    ['', 10, ['']],
    ['  a   b  ', 10, ['a b']],
    ['uma frase curta', 0, ['uma frase curta']],
    ['uma frase curta', -3, ['uma frase curta']],
    ['AAAA BBBB CCCC', 9, ['AAAA BBBB', 'CCCC']],
    ['AAAA BBBB', 8, ['AAAA', 'BBBB']],
    ['um\n\ndois', 10, ['um', '', 'dois']],
    ['X ABCDEFGHIJKL Y', 5, ['X', 'ABCDE', 'FGHIJ', 'KL', 'Y']],
    ['ABCDEFGHIJ', 5, ['ABCDE', 'FGHIJ']],
    ['ÇÇÇÇ ÃÃ', 4, ['ÇÇÇÇ', 'ÃÃ']],
  ])('%j em %i colunas', (texto, largura, linhas) => {
    expect(quebrarTexto(texto, largura)).toEqual(linhas)
  })
})

describe('alinharPar', () => {
  it.each([
    ['TOTAL', '10,00', 12, 'TOTAL  10,00'],
    ['ABCDEFGH', '12', 10, 'ABCDEFG 12'],
    ['ABCDEFGHIJ', '12', 10, 'ABCDEFG 12'],
    ['TOTAL', '1234567890', 10, ' 1234567890'],
    ['TOTAL', '12345678901', 10, ' 12345678901'],
    ['AÇÃO', 'É', 6, 'AÇÃO É'],
  ])('%j / %j em %i', (rotulo, valor, largura, linha) => {
    expect(alinharPar(rotulo, valor, largura)).toBe(linha)
  })
})

describe('codificarTexto', () => {
  it.each([
    ['ÇÃO', [128, 199, 79]],
    ['€', [63]],
    ['è', [63]],
    ['áéíóú', [160, 130, 161, 162, 163]],
    ['ÁÉÍÓÚ', [181, 144, 214, 224, 233]],
    ['âêîôû ÂÊÔ', [131, 136, 140, 147, 150, 32, 182, 210, 226]],
    ['ãõÃÕàÀçÇüÜñÑ', [198, 228, 199, 229, 133, 183, 135, 128, 129, 154, 164, 165]],
    ['º ª ° ·', [167, 32, 166, 32, 248, 32, 250]],
    ['═─█▄▀', [205, 196, 219, 220, 223]],
    ['—–“”‘’', [45, 45, 34, 34, 39, 39]],
    ['😀', [63]],
    ['Ab1~', [65, 98, 49, 126]],
  ])('%j', (texto, bytes) => {
    expect(Array.from(codificarTexto(texto))).toEqual(bytes)
  })
})

describe('página escrita à mão: o texto segue a tabela da página selecionada', () => {
  it.each([
    ['epson', 'cp1252', 16, 'ção', [231, 227, 111]],
    ['epson', 'CP860', 3, 'Ã', [142]],
    ['epson', 'cp858', 19, '€', [213]],
    ['epson', 'cp437', 0, 'Ã', [63]],
    ['bematech', 'cp860', 4, 'Õ', [153]],
    ['bematech', 'cp1252', 2, 'ç', [135]],
    ['epson', 'pc1252', 2, 'ç', [135]],
  ])('%s com %s: ESC t %i e %j', (modelo, pagina, numero, texto, esperado) => {
    const bytes = Array.from(trabalho(modelo, [bloco.linha(texto)], { paginaCodigo: pagina, pular: 0, cortarPapel: false }))
    expect(bytes).toEqual([27, 64, 27, 116, numero, ...esperado, 10])
  })

  it('o separador ═ continua uma linha numa página sem desenho de caixa', () => {
    const bytes = trabalho('epson', [bloco.separador('═')], { paginaCodigo: 'cp1252', colunas: 4, pular: 0, cortarPapel: false })
    expect(paraHex(bytes)).toBe(paraHex(deHex('1b40 1b7410 3d3d3d3d 0a')))
  })

  it('daruma não seleciona página e usa a tabela 850', () => {
    const bytes = trabalho('daruma', [bloco.linha('ç')], { paginaCodigo: 'cp1252', pular: 0, cortarPapel: false })
    expect(Array.from(bytes)).toEqual([27, 64, 135, 10])
  })
})

describe('código de barras que o CODE128 B não carrega fica fora do trabalho', () => {
  it.each([
    ['epson', 'A'.repeat(253), true],
    ['epson', 'A'.repeat(254), false],
    ['bematech', 'A'.repeat(255), true],
    ['bematech', 'A'.repeat(256), false],
    ['elgin', 'A'.repeat(256), false],
    ['daruma', 'A'.repeat(300), true],
    ['epson', 'AÇ1', false],
    ['bematech', '12\n34', false],
    ['daruma', '12\u000034', false],
    ['epson', ' !~', true],
  ])('%s com %j… impresso = %s', (modelo, dados, impresso) => {
    const avisos: string[] = []
    const blocos = [bloco.codigoBarras(dados), bloco.linha('FIM')]
    const bytes = montarTrabalhoEscPos({ titulo: 't', blocos }, config(modelo), { vias: 2 }, (m) => avisos.push(m))
    const dec = decodificarEscPos(bytes, modelo as NomeDialeto)
    expect(dec.erros).toEqual([])
    const barras = dec.elementos.filter((e) => e.tipo === 'comando' && e.nome === 'code128')
    expect(barras.length).toBe(impresso ? 2 : 0)
    expect(dec.linhas.filter((l) => l.texto === 'FIM').length).toBe(2)
    expect(avisos.length).toBe(impresso ? 0 : 1)
    if (!impresso) expect(avisos[0]).toMatch(/^código de barras omitido: /)
  })
})
