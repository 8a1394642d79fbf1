// An A4 document printed through the printer service and the real host: on Linux the
// PDF goes to the named CUPS queue, and a raw queue hands it on unchanged.
import { execFileSync } from 'node:child_process'
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { describe, expect, it, vi } from 'vitest'
import { dataDoLog } from '../../shell/logger'
import { usarCupsDeTeste } from '../../testes/cupsDeTeste'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { formatadoresDaMoeda } from '../servico/formatadores'
import { impressao } from '../servico/impressao'
import { lojaDeTeste, vendaCompleta } from '../testes/vendaDeTeste'
import { gerarDavA4 } from './davA4'
import { fontesRoboto } from './fontes'
import { servirFontesDoDisco } from '../testes/fontesDeTeste'

// Whole documents built, saved and rendered: slow on a loaded machine.
vi.setConfig({ testTimeout: 120_000 })

const cups = usarCupsDeTeste()
const host = usarHostDeTeste()
servirFontesDoDisco()

describe('an A4 document through the CUPS test queue', () => {
  it('arrives as a valid PDF of the expected page count', async () => {
    const itens = Array.from({ length: 70 }, (_, i) => ({ produto_id: i + 1, descricao: `ITEM ${i + 1}`, quantidade: '1', valor_unitario: '2', vl_produtos: '2' }))
    const { pdf, modo } = await gerarDavA4(
      { venda: { ...vendaCompleta(), itens }, loja: lojaDeTeste, formato: formatadoresDaMoeda({ simbolo: 'R$', decimais: 2, decimaisUnitario: 2 }) },
      await fontesRoboto(),
      { segundaVia: true },
    )
    expect(modo).toBe('umaPorFolha')
    expect(await impressao.imprimirPdf(pdf, `  ${cups.fila} `)).toEqual({ ok: true })
    const chegou = await cups.proximoTrabalho(30000)
    expect(chegou.subarray(0, 5).toString('latin1')).toBe('%PDF-')
    const pasta = mkdtempSync(join(tmpdir(), 'lumeno-a4-cups-'))
    try {
      writeFileSync(join(pasta, 'chegou.pdf'), chegou)
      const info = execFileSync('pdfinfo', [join(pasta, 'chegou.pdf')]).toString()
      // two copies of two pages each
      expect(info).toMatch(/Pages:\s+4\n/)
      expect(execFileSync('pdftotext', [join(pasta, 'chegou.pdf'), '-']).toString()).toContain('2ª VIA — LOJA')
    } finally {
      rmSync(pasta, { recursive: true, force: true })
    }
  })

  it('a queue that does not exist answers the spooler text', async () => {
    const r = await impressao.imprimirPdf([37, 80, 68, 70], 'fila_que_nao_existe')
    expect(r.ok).toBe(false)
    if (r.ok) return
    expect(r.motivo).toBe('falha')
    const linha = `impressao.imprimirPdf | fila_que_nao_existe: ${r.msg}`
    let log = ''
    for (let i = 0; i < 100 && !log.includes(linha); i++) {
      await new Promise((ok) => setTimeout(ok, 50))
      try {
        log = readFileSync(join(host.base, 'logs', dataDoLog(new Date()), 'geral.log'), 'utf8')
      } catch {
        // not written yet
      }
    }
    expect(log).toContain(linha)
  })
})
