// The A4 sale document: the sheet rules and the layout's edge cases, read back from the
// PDF with Debian's poppler tools (pdftotext, pdftoppm) and MuPDF (mutool).
import { execFileSync, spawnSync } from 'node:child_process'
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest'
import { formatadoresDaMoeda } from '../servico/formatadores'
import { lojaDeTeste, vendaCompleta } from '../testes/vendaDeTeste'
import type { ItemCupom, VendaCupom } from '../cupons/venda'
import {
  aliquotaDesconto,
  criarDocumentoPdf,
  gerarDavA4,
  modoFolhaDav,
  numeroComSerie,
  paginaA4,
  PincelPdf,
  totaisDavA4,
  viaDavA4,
  type DadosDavA4,
  type FontesPdf,
} from './davA4'
import { fontesRoboto } from './fontes'
import { servirFontesDoDisco } from '../testes/fontesDeTeste'

// Whole documents built, saved and rendered: slow on a loaded machine.
vi.setConfig({ testTimeout: 120_000 })

const formato = formatadoresDaMoeda({ simbolo: 'R$', decimais: 2, decimaisUnitario: 2 })
let fontes: FontesPdf
let pasta: string
let pincel: PincelPdf
const arquivos = servirFontesDoDisco()

beforeAll(async () => {
  fontes = await fontesRoboto()
  pasta = mkdtempSync(join(tmpdir(), 'lumeno-a4-'))
  const { regular, negrito } = await criarDocumentoPdf(fontes)
  pincel = new PincelPdf(regular, negrito)
})
afterAll(() => rmSync(pasta, { recursive: true, force: true }))

let n = 0
function gravar(pdf: Uint8Array): string {
  const arquivo = join(pasta, `doc${n++}.pdf`)
  writeFileSync(arquivo, pdf)
  return arquivo
}

function texto(arquivo: string, pagina?: number): string {
  const faixa = pagina === undefined ? [] : ['-f', String(pagina), '-l', String(pagina)]
  return execFileSync('pdftotext', ['-layout', ...faixa, arquivo, '-']).toString()
}

function paginas(arquivo: string): number {
  return Number(/Pages:\s+(\d+)/.exec(execFileSync('pdfinfo', [arquivo]).toString())![1])
}

function dados(venda: VendaCupom, extra: Partial<DadosDavA4> = {}): DadosDavA4 {
  return { venda, loja: lojaDeTeste, formato, carimbo: { em: new Date(2026, 2, 5, 14, 30), por: 'ANA', terminal: '3 CAIXA' }, ...extra }
}

function itens(quantos: number): ItemCupom[] {
  return Array.from({ length: quantos }, (_, i) => ({
    produto_id: 1000 + i,
    descricao: `PRODUTO NUMERO ${i + 1}`,
    quantidade: '1',
    valor_unitario: '10',
    valor_final: '9',
    vl_produtos: '9',
  }))
}

describe('sheet rules', () => {
  it.each([
    [0, 'duasNaFolha'],
    [375.59, 'duasNaFolha'],
    [375.6, 'umaPorFolha'],
    [841, 'umaPorFolha'],
  ] as const)('a copy of %s pt prints %s', (alturaDaVia, modo) => {
    expect(modoFolhaDav(alturaDaVia)).toBe(modo)
  })

  it('a short sale measures under half a sheet and prints both labelled copies on one page, second copy asked or not', async () => {
    const venda: VendaCupom = { ...vendaCompleta(), itens: vendaCompleta().itens!.slice(0, 1), desdobramento: [], dados_adicionais: null }
    const altura = viaDavA4(pincel.medindo(), dados(venda), 0, { rotulo: '1ª VIA' })
    expect(altura).toBeLessThanOrEqual(paginaA4.meiaFolha)
    for (const segundaVia of [false, true]) {
      const r = await gerarDavA4(dados(venda), fontes, { segundaVia })
      expect(r.modo).toBe('duasNaFolha')
      const arquivo = gravar(r.pdf)
      expect(paginas(arquivo)).toBe(1)
      const t = texto(arquivo)
      expect(t).toContain('1ª VIA — CLIENTE')
      expect(t).toContain('2ª VIA — LOJA')
      expect(t.indexOf('1ª VIA — CLIENTE')).toBeLessThan(t.indexOf('2ª VIA — LOJA'))
    }
  })

  it('one copy per sheet: no label without the second copy; both labels, a page each, with it', async () => {
    const venda: VendaCupom = { ...vendaCompleta(), itens: itens(25) }
    const sem = await gerarDavA4(dados(venda), fontes, { segundaVia: false })
    expect(sem.modo).toBe('umaPorFolha')
    const a = gravar(sem.pdf)
    expect(paginas(a)).toBe(1)
    expect(texto(a)).not.toMatch(/VIA/)
    const com = gravar((await gerarDavA4(dados(venda), fontes, { segundaVia: true })).pdf)
    expect(paginas(com)).toBe(2)
    expect(texto(com, 1)).toContain('1ª VIA — CLIENTE')
    expect(texto(com, 2)).toContain('2ª VIA — LOJA')
    expect(texto(com, 2)).toContain('ZELVOR MODAS LTDA')
  })
})

describe('page breaks', () => {
  it('continuation pages start with the table heading; the store band is drawn once', async () => {
    const arquivo = gravar((await gerarDavA4(dados({ ...vendaCompleta(), itens: itens(130) }), fontes, { segundaVia: false })).pdf)
    const total = paginas(arquivo)
    expect(total).toBeGreaterThanOrEqual(3)
    for (let p = 1; p <= total; p++) {
      const linhas = texto(arquivo, p).split('\n').filter((l) => l.trim() !== '')
      expect(linhas.filter((l) => l.includes('ZELVOR MODAS LTDA')).length, `página ${p}`).toBe(p === 1 ? 1 : 0)
      if (p > 1 && linhas.some((l) => /PRODUTO NUMERO/.test(l))) expect(linhas[0], `página ${p}`).toMatch(/^\s*CÓDIGO\s+QTDE\s+UN\s+DESCRIÇÃO\s+S\/DESCONTO\s+ALIQ %\s+V\. UNITÁRIO\s+SUBTOTAL\s*$/)
    }
    const todas = texto(arquivo)
    for (const i of [1, 65, 130]) expect(todas).toContain(`PRODUTO NUMERO ${i}\n`.replace('\n', ''))
    expect(texto(arquivo, total)).toContain('TOTAL NOTA')
  })

  it('the totals block moves alone to a new page when it does not fit under the last row, and ends at the foot', async () => {
    const paginasDe = (quantos: number) => {
      let quebras = 1
      const quebra = { limite: paginaA4.altura - paginaA4.margem, novaPagina: () => (quebras++, paginaA4.margem) }
      viaDavA4(pincel.medindo(), dados({ ...vendaCompleta(), itens: itens(quantos) }), paginaA4.margem, { pe: paginaA4.altura - paginaA4.margem, quebra })
      return quebras
    }
    let quantos = 20
    while (paginasDe(quantos + 1) === paginasDe(quantos)) quantos++
    quantos++ // the first count that needs a second page
    const arquivo = gravar((await gerarDavA4(dados({ ...vendaCompleta(), itens: itens(quantos) }), fontes, { segundaVia: false })).pdf)
    expect(paginas(arquivo)).toBe(2)
    const segunda = texto(arquivo, 2)
    expect(segunda).not.toContain('PRODUTO NUMERO')
    expect(segunda).not.toContain('CÓDIGO')
    expect(segunda).toContain('TOTAL NOTA')
    expect(texto(arquivo, 1)).toContain(`PRODUTO NUMERO ${quantos}`)
    // measured alone: the copy ends at the foot of the page, whatever its rows
    for (const k of [1, 5]) {
      const fim = viaDavA4(pincel.medindo(), dados({ ...vendaCompleta(), itens: itens(k) }), paginaA4.margem, { pe: paginaA4.altura - paginaA4.margem })
      expect(Math.abs(fim - (paginaA4.altura - paginaA4.margem))).toBeLessThanOrEqual(1.0001)
    }
  })
})

describe('layout details', () => {
  it('a word wider than the description column ends in "…" and is not split; an empty line of the observation stays', () => {
    const estilo = { tamanho: 7.5 }
    const palavra = 'SUPERCALIFRAGILISTICEXPIALIDOCIOUS'.repeat(3)
    const linhas = pincel.quebrar(`CAMISA ${palavra} AZUL`, 207.93, estilo)
    expect(linhas).toHaveLength(3)
    expect(linhas[0]).toBe('CAMISA')
    expect(linhas[1].endsWith('…')).toBe(true)
    expect(palavra.startsWith(linhas[1].slice(0, -1))).toBe(true)
    expect(pincel.largura(linhas[1], estilo)).toBeLessThanOrEqual(207.93)
    expect(linhas[2]).toBe('AZUL')
    expect(pincel.quebrar('um\n\ndois', 300, { tamanho: 8 })).toEqual(['um', '', 'dois'])
    expect(pincel.cortar('W', 0.1, estilo)).toBe('W…')
  })

  it('a quote: ORÇAMENTO, VÁLIDO ATÉ, the proposed payment, its total last and no sale code', async () => {
    const quote: VendaCupom = { ...vendaCompleta(), modelo_documento_id: 4, n_modelo_documento_abreviado: 'ORC', orcamento_validade: '2026-03-12' }
    const t = texto(gravar((await gerarDavA4(dados(quote), fontes, { segundaVia: false })).pdf))
    for (const parte of ['ORÇAMENTO', 'VÁLIDO ATÉ', '12/03/2026', 'FORMA DE PAGAMENTO PROPOSTA', 'TOTAL DO ORÇAMENTO']) expect(t).toContain(parte)
    expect(t).not.toContain('Código da venda:')
    expect(t).not.toContain('TOTAL NOTA')
    expect(t).not.toMatch(/\bPRAZO\b/)
    const totais = totaisDavA4(quote, formato.moedaDestaque)
    expect(totais[totais.length - 1]).toEqual({ rotulo: 'TOTAL DO ORÇAMENTO', valor: 'R$ 214,70', destaque: true })
  })

  it('a DAV: the sale code, the stamp and the two-page text where it belongs', async () => {
    const arquivo = gravar((await gerarDavA4(dados({ ...vendaCompleta(), itens: [...vendaCompleta().itens!, ...itens(60)] }), fontes, { segundaVia: false })).pdf)
    expect(paginas(arquivo)).toBe(2)
    const p1 = texto(arquivo, 1).split('\n')
    const linha = (re: RegExp, linhas = p1) => linhas.find((l) => re.test(l)) ?? ''
    const banda = p1.findIndex((l) => /^\s+DAV\s*$/.test(l))
    expect(p1[banda + 1]).toMatch(/^\s*ZELVOR MODAS LTDA\s*$/)
    expect(p1[banda + 2]).toMatch(/^\s*12345678000195\s+1 \/ 4567\s*$/)
    expect(p1[banda + 3]).toMatch(/RUA XV DE NOVEMBRO, 100 - CURITIBA\/PR · 4133334444/)
    expect(linha(/^\s*DATA\s+VENDEDOR\s+PRAZO\s*$/)).toBeTruthy()
    expect(linha(/CLIENTE\s+CPF\/CNPJ\s+TELEFONE/)).toBeTruthy()
    expect(linha(/77 - MARIA DAS GRAÇAS DE SOUZA\s+529\.982\.247-25\s+\(41\) 99999-8888/)).toBeTruthy()
    expect(linha(/ENDEREÇO/)).toBeTruthy()
    expect(linha(/RUA A, 10 - CENTRO, CURITIBA\/PR/)).toBeTruthy()
    // code, quantity, unit, description, the values in their columns, then the subtotal
    expect(linha(/^\s*123\s+2\s+CAMISA POLO \(REF-9\) \(G \/ AZUL\).*\s99,85\s+0,00\s+99,85\s+199,70\s*$/)).toBeTruthy()
    expect(linha(/^\s*1000\s+1\s+PRODUTO NUMERO 1\s+10,00\s+10,00\s+9,00\s+9,00\s*$/)).toBeTruthy()
    const p2 = texto(arquivo, 2).split('\n')
    expect(linha(/CONDIÇÃO\s+Total S\/Desconto\s+R\$ 219,70/, p2)).toBeTruthy()
    expect(linha(/Dinheiro\s+50,00\s+Total Desconto\s+R\$ 10,00/, p2)).toBeTruthy()
    expect(linha(/A receber na entrega\s+R\$ 30,00\s+Frete\s+R\$ 5,00/, p2)).toBeTruthy()
    expect(linha(/TOTAL NOTA\s+R\$ 214,70/, p2)).toBeTruthy()
    expect(linha(/Total a Pagar\s+R\$ 164,70/, p2)).toBeTruthy()
    expect(linha(/PARCELAS/, p2)).toBeTruthy()
    expect(linha(/1\/3 05\/04\/2026\s+54,90\s+2\/3 05\/05\/2026\s+54,90/, p2)).toBeTruthy()
    expect(linha(/OBSERVAÇÃO/, p2)).toBeTruthy()
    expect(linha(/Código da venda: 01204567\s+Impresso em 05\/03\/2026 14:30 por ANA · Terminal 3 CAIXA/, p2)).toBeTruthy()
  })

  it('without a customer: dashes in its three fields and no address row; a series without a number shows no number', async () => {
    const venda: VendaCupom = { documento: null, n_serie: '7', total_nota: '5', itens: itens(1) }
    const t = texto(gravar((await gerarDavA4(dados(venda), fontes, { segundaVia: false })).pdf))
    const campos = t.split('\n').findIndex((l) => /CLIENTE\s+CPF\/CNPJ\s+TELEFONE/.test(l))
    expect(t.split('\n')[campos + 1]).toMatch(/^\s*—\s+—\s+—\s*$/)
    expect(t).not.toContain('ENDEREÇO')
    expect(t).not.toContain('7 /')
    expect(numeroComSerie(null, '7', ' / ')).toBe('')
  })

  it.each([
    [{ valor_unitario: '10', valor_final: '12' }, '0,00'],
    [{ valor_unitario: '10', valor_final: '10' }, '0,00'],
    [{ valor_unitario: '0', valor_final: '-1' }, '0,00'],
    [{ valor_unitario: '10', valor_final: '' }, '0,00'],
    [{ valor_unitario: '10', valor_final: '9' }, '10,00'],
    [{ valor_unitario: '3', valor_final: '2' }, '33,33'],
    [{ valor_unitario: '0.06', valor_final: '0.05' }, '16,67'],
  ])('ALIQ %% of %j is %s', (item, aliquota) => {
    expect(aliquotaDesconto(item)).toBe(aliquota)
  })

  it.each([
    ['4567', '1', ' / ', '1 / 4567'],
    ['4567', '', '/', '4567'],
    ['', '1', '/', ''],
    [12, null, '/', '12'],
  ])('numeroComSerie(%j, %j)', (numero, serie, sep, texto) => {
    expect(numeroComSerie(numero, serie, sep)).toBe(texto)
  })

  it('totals: an entry above the note leaves nothing to pay; empty totals count as 0', () => {
    const linhas = totaisDavA4({ total_nota: '100', total_entrada: '150' }, formato.moedaDestaque)
    expect(linhas.map((l) => `${l.rotulo}=${l.valor}${l.destaque ? '!' : ''}${l.forte ? '*' : ''}`)).toEqual([
      'Total S/Desconto=R$ 0,00',
      'Total Desconto=R$ 0,00',
      'ICMS ST=R$ 0,00',
      'Frete=R$ 0,00',
      'Outros=R$ 0,00',
      'TOTAL NOTA=R$ 100,00!',
      'Total Entrada=R$ 150,00',
      'Total a Pagar=R$ 0,00*',
    ])
  })
})

describe('fonts and rendering', () => {
  function pretos(pgm: Buffer): number {
    // binary PGM: "P5\n<w> <h>\n255\n" then one byte per pixel
    let quebras = 0
    let i = 0
    while (quebras < 3) if (pgm[i++] === 10) quebras++
    let n = 0
    for (; i < pgm.length; i++) if (pgm[i] < 128) n++
    return n
  }
  function poppler(arquivo: string): Buffer {
    return execFileSync('pdftoppm', ['-r', '60', '-gray', '-f', '1', '-l', '1', arquivo])
  }
  function mupdf(arquivo: string): { imagem: Buffer; avisos: string } {
    const saida = join(pasta, `m${n++}.pgm`)
    const r = spawnSync('mutool', ['draw', '-r', '60', '-c', 'gray', '-o', saida, arquivo, '1'])
    return { imagem: readFileSync(saida), avisos: r.stderr.toString() }
  }

  it('the document renders in poppler and MuPDF exactly as the same document with whole fonts', async () => {
    const d = dados(vendaCompleta())
    const producao = gravar((await gerarDavA4(d, fontes, { segundaVia: false })).pdf)
    const inteiras = gravar((await gerarDavA4(d, fontes, { segundaVia: false }, { subconjunto: false })).pdf)
    const subconjunto = gravar((await gerarDavA4(d, fontes, { segundaVia: false }, { subconjunto: true })).pdf)
    // the stamp is fixed in the data, so the three differ only in the fonts
    expect(poppler(producao).equals(poppler(inteiras))).toBe(true)
    const mp = mupdf(producao)
    expect(mp.imagem.equals(mupdf(inteiras).imagem)).toBe(true)
    expect(mp.avisos).not.toMatch(/invalid outline|FT_Load_Glyph/)
    // the trap the whole fonts avoid: text extraction reads the subset document, the render is blank
    expect(texto(subconjunto)).toContain('CONDIÇÃO')
    expect(pretos(poppler(producao))).toBeGreaterThan(3000)
    expect(poppler(subconjunto).equals(poppler(producao))).toBe(false)
    expect(mupdf(subconjunto).avisos).toMatch(/invalid outline/)
  })

  it('a document built with fonts another document already parsed and compressed reads and renders as one from fresh copies', async () => {
    // the first document of the run warmed the caches with other texts
    const d = dados(vendaCompleta(), { carimbo: { em: new Date(2026, 5, 1, 9, 0), por: 'BIA', terminal: '2' } })
    // the document's creation date is the clock's, and its compressed objects carry it: both
    // documents are made at the same moment, or a second ticking between them changes the size
    vi.useFakeTimers({ toFake: ['Date'], now: new Date(2026, 5, 1, 9, 0) })
    let guardadas: string, novas: string
    try {
      guardadas = gravar((await gerarDavA4(d, fontes, { segundaVia: true })).pdf)
      const copias = { regular: Uint8Array.from(fontes.regular), negrito: Uint8Array.from(fontes.negrito) }
      novas = gravar((await gerarDavA4(d, copias, { segundaVia: true })).pdf)
    } finally {
      vi.useRealTimers()
    }
    expect(texto(guardadas)).toBe(texto(novas))
    expect(texto(guardadas)).toContain('BIA')
    expect(poppler(guardadas).equals(poppler(novas))).toBe(true)
    const embutidas = execFileSync('pdffonts', [guardadas]).toString().split('\n').filter((l) => /Roboto/.test(l))
    expect(embutidas).toHaveLength(2)
    for (const l of embutidas) expect(l).toMatch(/CID TrueType\s+Identity-H\s+yes\s+no\s+yes/)
    expect(readFileSync(guardadas).length).toBe(readFileSync(novas).length)
  })

  it('fontesRoboto fetches the two font files once and answers the same pair every time; a failed fetch is tried again', async () => {
    expect(await fontesRoboto()).toBe(fontes)
    expect(arquivos.pedidos.filter((u) => u.endsWith('.ttf'))).toHaveLength(2)
    expect(fontes.regular.subarray(0, 4)).toEqual(new Uint8Array([0, 1, 0, 0]))
    expect(fontes.negrito.length).toBeGreaterThan(100_000)
    vi.resetModules()
    const { fontesRoboto: deNovo } = await import('./fontes')
    arquivos.falhar(true)
    await expect(deNovo()).rejects.toThrow(/503/)
    arquivos.falhar(false)
    expect((await deNovo()).regular).toEqual(fontes.regular)
  })
})
