// @vitest-environment jsdom
// The print-after-conclude flow in a rendered screen, printing through the real host to
// a real CUPS queue: which questions come, how many copies arrive, and the caller's
// continuation called exactly once.
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react'
import { readFileSync } from 'node:fs'
import { join } from 'node:path'
import { useImperativeHandle, forwardRef, createRef } from 'react'
import { afterEach, beforeAll, describe, expect, it } from 'vitest'
import { config, type Configuracao } from '../../shell/config'
import { iniciarTraducoes } from '../../shell/i18n'
import { dataDoLog } from '../../shell/logger'
import { usarCupsDeTeste } from '../../testes/cupsDeTeste'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { bloco, type DocumentoImpressao } from '../documento'
import { etapaImpressao, useImpressaoAoConcluir, type EtapaImpressao, type OpcoesAoConcluir } from './useImpressaoAoConcluir'

const cups = usarCupsDeTeste()
const host = usarHostDeTeste()

beforeAll(() => {
  iniciarTraducoes()
})
afterEach(cleanup)

async function ajustar(parcial: Partial<Configuracao>): Promise<void> {
  await config.save({ ...config.getSettings(), ...parcial })
}

describe('etapaImpressao', () => {
  it.each<[string, boolean, number, boolean, boolean | null, EtapaImpressao]>([
    ['no printer', false, 0, true, null, 'fim'],
    ['first copy, direct', true, 0, true, null, 'imprimir'],
    ['first copy, ask', true, 0, false, null, 'perguntarImprimir'],
    ['first copy, answered yes', true, 0, false, true, 'imprimir'],
    ['first copy, answered no', true, 0, false, false, 'fim'],
    ['second copy, not asked yet', true, 1, true, null, 'perguntarSegundaVia'],
    ['second copy, yes', true, 1, false, true, 'imprimir'],
    ['second copy, no', true, 1, true, false, 'fim'],
    ['two copies printed', true, 2, true, null, 'fim'],
    ['two copies printed, a stray yes', true, 2, true, true, 'fim'],
  ])('%s', (_caso, temImpressora, vias, direto, resposta, etapa) => {
    expect(etapaImpressao({ vias, direto, resposta }, temImpressora)).toBe(etapa)
  })
})

interface Controle {
  aoConcluir(documento: DocumentoImpressao, opcoes: OpcoesAoConcluir): void
}

const Tela = forwardRef<Controle>(function Tela(_props, ref) {
  const { aoConcluir, dialogo, temImpressora } = useImpressaoAoConcluir()
  useImperativeHandle(ref, () => ({ aoConcluir }), [aoConcluir])
  return (
    <main>
      <span data-testid="tem">{String(temImpressora)}</span>
      {dialogo}
    </main>
  )
})

const documento: DocumentoImpressao = { titulo: 'condicional 77', blocos: [bloco.titulo('CONDICIONAL')] }

async function pergunta(): Promise<string | null> {
  for (let i = 0; i < 200; i++) {
    const d = screen.queryByRole('alertdialog')
    if (d) return d.querySelector('h2')?.textContent ?? ''
    await act(() => new Promise((ok) => setTimeout(ok, 25)))
  }
  return null
}

async function responder(sim: boolean): Promise<void> {
  const d = screen.getByRole('alertdialog')
  fireEvent.keyDown(d, { key: sim ? 's' : 'n' })
  for (let i = 0; i < 100 && screen.queryByRole('alertdialog'); i++) await act(() => new Promise((ok) => setTimeout(ok, 10)))
}

async function esperarFim(fim: { n: number }): Promise<void> {
  for (let i = 0; i < 400 && fim.n === 0; i++) await act(() => new Promise((ok) => setTimeout(ok, 25)))
}

describe('useImpressaoAoConcluir', () => {
  interface Caso {
    nome: string
    impressora: () => string
    direto: boolean
    /** Each question expected, in order, with the answer given. */
    dialogo: [string, boolean][]
    trabalhos: number
  }
  const casos: Caso[] = [
    { nome: 'direct: one copy, then no to the second', impressora: () => cups.fila, direto: true, dialogo: [['Imprimir a segunda via?', false]], trabalhos: 1 },
    { nome: 'direct: yes to the second copy, and no third question', impressora: () => cups.fila, direto: true, dialogo: [['Imprimir a segunda via?', true]], trabalhos: 2 },
    { nome: 'ask first: no prints nothing', impressora: () => cups.fila, direto: false, dialogo: [['Imprimir a condicional?', false]], trabalhos: 0 },
    {
      nome: 'ask first: yes, then the second-copy question',
      impressora: () => cups.fila,
      direto: false,
      dialogo: [['Imprimir a condicional?', true], ['Imprimir a segunda via?', false]],
      trabalhos: 1,
    },
    {
      nome: 'a failed first copy still asks for the second',
      impressora: () => 'fila_que_nao_existe',
      direto: true,
      dialogo: [['Imprimir a segunda via?', true]],
      trabalhos: 0,
    },
  ]

  it.each(casos)('$nome', async ({ impressora, direto, dialogo, trabalhos }) => {
    await ajustar({ impressoraEscPos: impressora(), impressoraPular: 0 })
    const ref = createRef<Controle>()
    render(<Tela ref={ref} />)
    const fim = { n: 0 }
    act(() => ref.current!.aoConcluir(documento, { rotulo: 'a condicional', direto, aoTerminar: () => fim.n++ }))
    for (const [texto, resposta] of dialogo) {
      expect(await pergunta()).toBe(texto)
      await responder(resposta)
    }
    await esperarFim(fim)
    expect(fim.n).toBe(1)
    expect(screen.queryByRole('alertdialog')).toBeNull()
    for (let i = 0; i < trabalhos; i++) expect((await cups.proximoTrabalho()).toString('latin1')).toContain('CONDICIONAL')
    await new Promise((ok) => setTimeout(ok, 300))
    expect(cups.pendentes()).toBe(0)
    // nothing more happens after the end
    await act(() => new Promise((ok) => setTimeout(ok, 200)))
    expect(fim.n).toBe(1)
  })

  it('without a printer: nothing prints, a log line says so, and the continuation runs at once', async () => {
    await ajustar({ impressoraEscPos: '  ' })
    const ref = createRef<Controle>()
    render(<Tela ref={ref} />)
    expect(screen.getByTestId('tem').textContent).toBe('false')
    let fim = 0
    act(() => ref.current!.aoConcluir(documento, { rotulo: 'a condicional', direto: true, aoTerminar: () => fim++ }))
    expect(fim).toBe(1)
    expect(screen.queryByRole('alertdialog')).toBeNull()
    const linha = 'impressao.concluir | condicional 77: não impresso — sem impressora no conf.ini'
    let log = ''
    for (let i = 0; i < 100 && !log.includes(linha); i++) {
      await new Promise((ok) => setTimeout(ok, 50))
      log = readFileSync(join(host.base, 'logs', dataDoLog(new Date()), 'geral.log'), 'utf8')
    }
    expect(log).toContain(linha)
  })

  it('follows the settings: a printer saved while the screen is open counts at once', async () => {
    await ajustar({ impressoraEscPos: '' })
    render(<Tela />)
    expect(screen.getByTestId('tem').textContent).toBe('false')
    await act(() => ajustar({ impressoraEscPos: cups.fila }))
    expect(screen.getByTestId('tem').textContent).toBe('true')
  })
})
