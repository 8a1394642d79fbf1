// The printer service against the real host (the program's command table through the
// test host), a real CUPS server with a raw queue, and a FIFO standing for a device port.
import { readFileSync } from 'node:fs'
import { join } from 'node:path'
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { config, type Configuracao } from '../../shell/config'
import { dataDoLog } from '../../shell/logger'
import { usarCupsDeTeste } from '../../testes/cupsDeTeste'
import { sessao } from '../../seguranca/sessao'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { PortaDeTeste } from '../../testes/portaDeTeste'
import { bloco, type DocumentoImpressao } from '../documento'
import { dialetosEscPos } from '../dialetos'
import { montarTrabalhoEscPos } from '../escpos'
import { comCarimbo } from '../pecasCupom'
import { configImpressora, impressao, imprimeDireto } from './impressao'

function entrarComo(nome: string | null): void {
  if (nome === null) sessao.limpar()
  else sessao.definir({ email: 'caixa@loja.com', senha: 'x', usuarioId: 1, empresaId: 1, nome, nivelId: 1, nivelNome: null, idioma: null, avatarUrl: null })
}


const cups = usarCupsDeTeste()
const host = usarHostDeTeste()

async function ajustar(parcial: Partial<Configuracao>): Promise<void> {
  await config.save({ ...config.getSettings(), ...parcial })
}

function linhasDoLog(): string[] {
  try {
    const texto = readFileSync(join(host.base, 'logs', dataDoLog(new Date()), 'geral.log'), 'utf8')
    return texto.split('\n').filter((l) => l.trim() !== '')
  } catch {
    return []
  }
}

async function ateLogar(trecho: string): Promise<string> {
  for (let i = 0; i < 100; i++) {
    const linha = linhasDoLog().find((l) => l.includes(trecho))
    if (linha) return linha
    await new Promise((ok) => setTimeout(ok, 50))
  }
  throw new Error('nenhuma linha de log com: ' + trecho + '\n' + linhasDoLog().join('\n'))
}

const corte = [...dialetosEscPos.epson.cortar]

const cupom: DocumentoImpressao = {
  titulo: 'cupom teste 42',
  blocos: [bloco.titulo('TESTE'), bloco.par('TOTAL', 'R$ 10,00', true), bloco.texto('Obrigado — volte sempre')],
}

/** The job the encoder builds for the stamped document, for either minute the print fell in. */
function trabalhosPossiveis(doc: DocumentoImpressao, antes: Date, depois: Date, por: string | null): Buffer[] {
  const cfg = configImpressora()
  return [antes, depois].map((em) => Buffer.from(montarTrabalhoEscPos(comCarimbo(doc, { em, por }), cfg)))
}

beforeEach(async () => {
  entrarComo(null)
  await ajustar({ impressoraEscPos: cups.fila, impressoraModelo: 'epson', impressoraColunas: 48, impressoraPular: 3, impressoraCortarPapel: true })
})

describe('impressao.imprimir', () => {
  it('sends the stamped, encoded job to the spooler queue byte for byte and logs it', async () => {
    entrarComo('MARIA CAIXA')
    const antes = new Date()
    const r = await impressao.imprimir(cupom)
    const depois = new Date()
    expect(r).toEqual({ ok: true })
    const chegou = await cups.proximoTrabalho()
    const esperados = trabalhosPossiveis(cupom, antes, depois, 'MARIA CAIXA')
    expect(esperados.some((e) => e.equals(chegou))).toBe(true)
    expect(chegou.toString('latin1')).toContain('por MARIA CAIXA')
    expect(await ateLogar(`impressao | cupom teste 42 → ${cups.fila} (${chegou.length} bytes)`)).toBeTruthy()
  })

  it('a document without blocks is the bare job: reset, code page, feeds and cut, no stamp', async () => {
    const r = await impressao.imprimir({ titulo: 'vazio', blocos: [] })
    expect(r).toEqual({ ok: true })
    const chegou = await cups.proximoTrabalho()
    // ESC @, ESC t 2 (pc850), three line feeds, the cut
    expect([...chegou]).toEqual([27, 64, 27, 116, 2, 10, 10, 10, ...corte])
  })

  it('copies and the cut come from the options', async () => {
    await ajustar({ impressoraPular: 0 })
    await impressao.imprimir({ titulo: 'vias', blocos: [] }, { vias: 2, cortar: false })
    expect([...(await cups.proximoTrabalho())]).toEqual([27, 64, 27, 116, 2])
    await impressao.imprimir({ titulo: 'vias', blocos: [] }, { vias: 2 })
    expect([...(await cups.proximoTrabalho())]).toEqual([27, 64, 27, 116, 2, ...corte, ...corte])
  })

  it('a job the raw command refuses answers the text and logs the failure', async () => {
    await ajustar({ impressoraEscPos: ' fila_que_nao_existe ' })
    const r = await impressao.imprimir(cupom)
    const texto = 'abrir a fila "fila_que_nao_existe": The printer or class does not exist.'
    expect(r).toEqual({ ok: false, motivo: 'falha', msg: texto })
    expect(await ateLogar(`impressao | cupom teste 42 FALHOU — ${texto}`)).toBeTruthy()
  })

  it('reads the settings at every job: a model change applies to the next one', async () => {
    await ajustar({ impressoraModelo: 'bematech', impressoraPular: 0, impressoraCortarPapel: true })
    await impressao.imprimir({ titulo: 'modelo', blocos: [] })
    const bematech = await cups.proximoTrabalho()
    await ajustar({ impressoraModelo: 'epson' })
    await impressao.imprimir({ titulo: 'modelo', blocos: [] })
    const epson = await cups.proximoTrabalho()
    expect(bematech.equals(epson)).toBe(false)
    expect([...epson]).toEqual([27, 64, 27, 116, 2, ...corte])
  })
})

describe('no printer and outside the program', () => {
  let canal: unknown
  beforeAll(() => {
    canal = (globalThis as Record<string, unknown>).__lumeno
  })
  afterAll(() => {
    ;(globalThis as Record<string, unknown>).__lumeno = canal
  })

  it.each([
    ['a blank printer name, inside the program', '   ', true, { ok: false, motivo: 'semImpressora', msg: 'Nenhuma impressora configurada.' }],
    ['a blank printer name, outside: the printer test comes first', ' \t ', false, { ok: false, motivo: 'semImpressora', msg: 'Nenhuma impressora configurada.' }],
    ['a printer, outside the program', 'EPSON', false, { ok: false, motivo: 'falha', msg: 'Impressão só dentro do app.' }],
  ])('%s', async (_caso, nome, dentro, esperado) => {
    await ajustar({ impressoraEscPos: nome })
    const antes = linhasDoLog().length
    if (!dentro) delete (globalThis as Record<string, unknown>).__lumeno
    try {
      expect(await impressao.imprimir(cupom)).toEqual(esperado)
      expect(await impressao.abrirGaveta()).toEqual(esperado)
    } finally {
      ;(globalThis as Record<string, unknown>).__lumeno = canal
    }
    expect(linhasDoLog().length).toBe(antes)
  })

  it('imprimirPdf: no printer chosen, then outside the program', async () => {
    expect(await impressao.imprimirPdf([37, 80], '  ')).toEqual({ ok: false, motivo: 'semImpressora', msg: 'Escolha a impressora A4.' })
    delete (globalThis as Record<string, unknown>).__lumeno
    try {
      expect(await impressao.imprimirPdf([37, 80], 'A4')).toEqual({ ok: false, motivo: 'falha', msg: 'Impressão só dentro do app.' })
      expect(await impressao.disponiveis()).toEqual({ filas: [], portas: [] })
    } finally {
      ;(globalThis as Record<string, unknown>).__lumeno = canal
    }
  })
})

describe('abrirGaveta', () => {
  it('sends the drawer pulse without a cut, even with the paper cut on, and logs it', async () => {
    await ajustar({ impressoraCortarPapel: true, impressoraPular: 2 })
    expect(await impressao.abrirGaveta()).toEqual({ ok: true })
    const chegou = await cups.proximoTrabalho()
    const semCorte = montarTrabalhoEscPos({ titulo: 'abrir gaveta', blocos: [bloco.gaveta()] }, configImpressora(), { cortar: false })
    expect([...chegou]).toEqual([...semCorte])
    // ESC @, code page, the pulse ESC p, two feeds and no GS V
    expect([...chegou.subarray(0, 5)]).toEqual([27, 64, 27, 116, 2])
    expect([...chegou.subarray(-2)]).toEqual([10, 10])
    expect(chegou.includes(Buffer.from([29, 86]))).toBe(false)
    expect(await ateLogar(`impressao | abrir gaveta → ${cups.fila} (${chegou.length} bytes)`)).toBeTruthy()
  })
})

describe('a device port', () => {
  let porta: PortaDeTeste
  beforeAll(() => {
    porta = new PortaDeTeste()
  })
  afterAll(() => porta.fechar())

  it('receives the job unchanged', async () => {
    await ajustar({ impressoraEscPos: porta.caminho })
    const antes = new Date()
    expect(await impressao.imprimir(cupom)).toEqual({ ok: true })
    const esperados = trabalhosPossiveis(cupom, antes, new Date(), null)
    const chegou = await porta.ler(esperados[0].length)
    expect(esperados.some((e) => e.equals(chegou))).toBe(true)
  })

  it('two jobs sent at once to one port arrive one after the other, never interleaved', async () => {
    await ajustar({ impressoraEscPos: porta.caminho, impressoraCortarPapel: false, impressoraPular: 0 })
    // Each job is several 256-byte pieces, paced by the host; alone they would interleave.
    const a: DocumentoImpressao = { titulo: 'a', blocos: Array.from({ length: 20 }, () => bloco.texto('A'.repeat(40))) }
    const b: DocumentoImpressao = { titulo: 'b', blocos: Array.from({ length: 20 }, () => bloco.texto('B'.repeat(40))) }
    const [ra, rb] = await Promise.all([impressao.imprimir(a), impressao.imprimir(b)])
    expect(ra).toEqual({ ok: true })
    expect(rb).toEqual({ ok: true })
    const texto = (await porta.ler(2 * 20 * 41 + 100)).toString('latin1').replace(/[^AB]/g, '')
    expect(texto).toMatch(/^A+B+$/)
  })
})

describe('impressao.disponiveis', () => {
  it('answers the spooler queues and the ports of the machine', async () => {
    const lista = await impressao.disponiveis()
    expect(lista.filas).toEqual([cups.fila])
    expect(Array.isArray(lista.portas)).toBe(true)
  })

  it('a failing listing counts as empty and is logged; the other still arrives', async () => {
    const canal = (globalThis as unknown as Record<string, { invoke(n: string, a?: unknown): Promise<unknown> }>).__lumeno
    const real = canal.invoke
    // The host cannot be made to fail list_ports on this machine; its answer is replaced
    // by the failure the host would send, the queue listing still goes to the host.
    canal.invoke = (nome, args) => (nome === 'list_ports' ? Promise.reject('lpstat: sem porta') : real(nome, args))
    try {
      expect(await impressao.disponiveis()).toEqual({ filas: [cups.fila], portas: [] })
    } finally {
      canal.invoke = real
    }
    expect(await ateLogar('impressao.disponiveis | lpstat: sem porta')).toBeTruthy()
  })
})

describe('imprimeDireto', () => {
  const comAjustes = (dav: boolean, devolucao: boolean) => ({ ...config.getSettings(), imprimirDavDireto: dav, imprimirDevolucaoDireto: devolucao })
  it.each([
    ['dav', true, false, true],
    ['dav', false, true, false],
    ['devolucao', false, true, true],
    ['devolucao', true, false, false],
    ['condicional', true, true, false],
    ['pagamento', false, false, true],
    ['fechamento', false, false, true],
    ['movimento', false, false, true],
  ] as const)('%s with DAV %s and return %s → %s', (tipo, dav, devolucao, esperado) => {
    expect(imprimeDireto(tipo, comAjustes(dav, devolucao))).toBe(esperado)
  })
})
