// @vitest-environment jsdom
// The checkout's bottom band: a part kept from an earlier render (what it shows unchanged)
// still acts on the sale and the header of the latest render, and a change of what it
// shows is drawn.
import { cleanup, fireEvent, render, screen } from '@testing-library/react'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { iniciarTraducoes } from '../../shell/i18n'
import type { CabecalhoDaVenda } from '../abas'
import type { AbaVenda } from '../modeloVenda'
import { LinhaDoCliente } from './RodapeDaVenda'

iniciarTraducoes()
afterEach(cleanup)

const venda = (linhas: number): AbaVenda =>
  ({ numero: 1, hibridoId: 7, cabecalho: { cpf: null, vendedor_id: 3, canal_venda_id: 1, tabela_preco_id: 1 }, itens: Array.from({ length: linhas }, (_, i) => ({ sequencia: i + 1 })) }) as unknown as AbaVenda

// A header as its hook gives it: a new object, with new handlers, on every render.
function cabecalho(cpf: Partial<CabecalhoDaVenda['cpf']> = {}): CabecalhoDaVenda {
  return {
    vendedores: [],
    tabelas: [],
    canais: [],
    trocaTabela: false,
    vendedorRef: { current: null },
    cliente: { atual: null, trocando: null, pedirTroca: vi.fn(), fecharTroca: vi.fn(), trocar: vi.fn() },
    cashback: null,
    cpf: { ref: referenciaDoCpf, paraguai: false, visivel: false, edicao: null, digitar: vi.fn(), ligar: vi.fn(), comecar: vi.fn(), concluir: vi.fn(async () => {}), editar: vi.fn(), ...cpf },
  } as unknown as CabecalhoDaVenda
}
const referenciaDoCpf = { current: null }

describe('the bottom band', () => {
  const casos: [string, (c: CabecalhoDaVenda) => unknown[][], () => void][] = [
    ['the customer button asks for a customer', (c) => vi.mocked(c.cliente.pedirTroca).mock.calls, () => fireEvent.click(screen.getByTestId('botao-informar-cliente'))],
    ['the CPF switch turns the field on', (c) => vi.mocked(c.cpf.ligar).mock.calls, () => fireEvent.click(screen.getByTestId('cpf-switch'))],
  ]
  it.each(casos)('kept from the last scan, %s for the sale as it is now', (_, chamadas, agir) => {
    const antes = cabecalho()
    const agora = cabecalho()
    const { rerender } = render(<LinhaDoCliente venda={venda(1)} cabecalho={antes} operaCaixa />)
    // a scan adds a line: the sale is a new object, the header a new one with new handlers
    const atual = venda(2)
    rerender(<LinhaDoCliente venda={atual} cabecalho={agora} operaCaixa />)
    agir()
    expect(chamadas(antes)).toEqual([])
    expect(chamadas(agora).map((c) => c[0])).toEqual([atual])
  })

  it('the CPF being typed is drawn, and Enter finishes it for the current sale', () => {
    const primeiro = cabecalho({ visivel: true, edicao: '' })
    const { rerender } = render(<LinhaDoCliente venda={venda(1)} cabecalho={primeiro} operaCaixa />)
    const digitando = cabecalho({ visivel: true, edicao: '12345678909' })
    const atual = venda(3)
    rerender(<LinhaDoCliente venda={atual} cabecalho={digitando} operaCaixa />)
    const campo = screen.getByTestId('cpf-campo') as HTMLInputElement
    expect(campo.value).toBe('123.456.789-09')
    fireEvent.keyDown(campo, { key: 'Enter' })
    expect(vi.mocked(primeiro.cpf.concluir).mock.calls).toEqual([])
    expect(vi.mocked(digitando.cpf.concluir).mock.calls).toEqual([[atual]])
  })
})
