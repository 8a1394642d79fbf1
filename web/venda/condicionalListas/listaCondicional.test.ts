// The consignment list's request body, how the conclusion range follows the statuses,
// the pinned totals with the overdue badge, and which rows get a fiscal document.
import { describe, expect, it } from 'vitest'
import { corpoDaListaCondicional, nomeCurto, nomeDoCliente, podeGerarDocumento, prazoDaLinha, presetDaConclusao, resumoDaLista } from './listaCondicional'
import { filtrosIniciaisCondicional } from './listaCondicional'

const dia = (d: Date) => d.toISOString().slice(0, 10)
const base = { valores: filtrosIniciaisCondicional, porVez: '75', empresas: [], empresasDoGrupo: [1, 2], emissao: null, conclusao: null, dia }

describe('the request body', () => {
  it.each([
    ['the starting filters ask for the pending ones of both kinds in every store of the group', {}, { length: 75, status: ['pendente'], tipo_operacao: [1, 2], empresas: [1, 2] }],
    ['no status and no kind chosen read as the defaults; an unreadable count as 75', { valores: { status: '', tipo_operacao: '' }, porVez: 'x' }, { length: 75, status: ['pendente'], tipo_operacao: [1, 2], empresas: [1, 2] }],
    [
      'every filter',
      {
        valores: { id: ' 12 ', nome_cliente: ' maria ', status: 'faturado,devolvido', tipo_operacao: '2', nome_vendedor: ' ana ', referencia: ' R1 ', n_produto: ' camisa ', canais: '3,1' },
        porVez: '99999',
        empresas: [2],
        emissao: { dataInicio: new Date('2026-12-01T12:00:00Z'), dataFinal: new Date('2026-12-10T12:00:00Z') },
        conclusao: { dataInicio: new Date('2026-12-05T12:00:00Z'), dataFinal: null },
      },
      {
        length: 99999,
        status: ['faturado', 'devolvido'],
        tipo_operacao: [2],
        empresas: [2],
        id: 12,
        nome_cliente: 'maria',
        nome_vendedor: 'ana',
        referencia: 'R1',
        n_produto: 'camisa',
        emissao_inicial: '2026-12-01',
        emissao_final: '2026-12-10',
        conclusao_inicial: '2026-12-05',
        canais: [3, 1],
      },
    ],
    ['blank texts are left out', { valores: { ...filtrosIniciaisCondicional, nome_cliente: '   ', id: 'abc' } }, { length: 75, status: ['pendente'], tipo_operacao: [1, 2], empresas: [1, 2] }],
  ])('%s', (_n, mudanca, esperado) => {
    expect(corpoDaListaCondicional({ ...base, ...mudanca } as Parameters<typeof corpoDaListaCondicional>[0])).toEqual(esperado)
  })
})

describe('the conclusion range follows the statuses', () => {
  it.each([
    ['only "Faturado" chosen sets the current month', 'pendente', 'faturado', 'none', 'este_mes'],
    ['back to only "Pendente" clears it', 'faturado', 'pendente', 'este_mes', 'none'],
    ['a second concluded status keeps what the operator chose', 'faturado', 'faturado,devolvido', 'mes_anterior', 'mes_anterior'],
    ['adding a pending status to a concluded one keeps it', 'cancelado', 'cancelado,pendente', 'este_mes', 'este_mes'],
    ['no concluded status before or after changes nothing', '', 'pendente', 'none', 'none'],
  ] as const)('%s', (_n, antes, depois, atual, esperado) => {
    expect(presetDaConclusao(antes, depois, atual)).toBe(esperado)
  })
})

describe('rows', () => {
  const linha = (id: number, status: string, pendente: string, extra: Record<string, unknown> = {}) => ({ id, status, total_pendente: pendente, total_vendido: '10.00', total_condicional: '100.00', ...extra })
  it('the pinned totals, and the overdue ones counted with their pending sum', () => {
    const r = resumoDaLista([linha(1, 'pendente', '40.50', { em_atraso: true }), linha(2, 'pendente', '9.50', { em_atraso: 'true' }), linha(3, 'faturado', '0', { em_atraso: true, total_vendido: null })])
    expect(r).toEqual({ registros: 3, vendido: '20.00', pendente: '50.00', condicional: '300.00', atrasadas: 2, pendenteAtrasado: '40.50' })
  })

  it('a list without an overdue consignment has no badge to show', () => {
    expect(resumoDaLista([linha(1, 'pendente', '5'), linha(2, 'pendente', '5', { em_atraso: false })]).atrasadas).toBe(0)
  })

  it.each([
    ['a pending consignment without a document', { status: 'pendente' }, true],
    ['a pending consignment whose document was generated', { status: 'pendente', remessa_modelo: 'NF-e' }, false],
    ['an invoiced consignment', { status: 'faturado' }, false],
  ])('the fiscal document for %s: %s', (_n, extra, esperado) => {
    expect(podeGerarDocumento({ id: 1, ...extra } as never)).toBe(esperado)
  })
  it('no row, no document', () => expect(podeGerarDocumento(null)).toBe(false))

  it.each([
    ['MARIA DA SILVA SANTOS', 'MARIA SANTOS'],
    ['ANA PAULA', 'ANA PAULA'],
    ['  JOSÉ  ', 'JOSÉ'],
    [null, ''],
  ])('the seller %s reads as %s', (nome, esperado) => expect(nomeCurto(nome)).toBe(esperado))

  it('names the customer by a six-digit code and the deadline as dd/mm/yyyy', () => {
    expect(nomeDoCliente({ cliente_id: 42, cli_nome: 'LUCIA' })).toBe('#000042 — LUCIA')
    expect(prazoDaLinha({ data_limite_conclusao: '2026-12-20T00:00:00' })).toBe('20/12/2026')
    expect(prazoDaLinha({ data_limite_conclusao: null })).toBeNull()
  })
})
