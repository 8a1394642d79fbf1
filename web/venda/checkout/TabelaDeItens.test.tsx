// @vitest-environment jsdom
// The checkout's lines table: a row kept from an earlier render (its line unchanged) still
// acts on the screen's current handlers, and a changed line is drawn anew.
import { cleanup, fireEvent, render, screen } from '@testing-library/react'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { iniciarTraducoes } from '../../shell/i18n'
import type { LinhaVenda } from '../modeloVenda'
import { TabelaDeItens } from './TabelaDeItens'

iniciarTraducoes()
afterEach(cleanup)
// jsdom lays nothing out
Element.prototype.scrollIntoView = () => {}

const linha = (sequencia: number, descricao: string): LinhaVenda => ({
  hibridoId: sequencia,
  pdvUuid: 'u' + sequencia,
  sequencia,
  produto_id: sequencia,
  grade_id: null,
  descricao,
  quantidade: '1',
  valor_unitario: '2.00',
  valor_final: '2.00',
  sub_desconto: '0',
  promocional: false,
  dados: {},
  total: '2.00',
})

describe('the lines table', () => {
  it('a row kept from an earlier render removes through the current handler', () => {
    const itens = [linha(1, 'Café'), linha(2, 'Pão')]
    const antes = vi.fn()
    const agora = vi.fn()
    const nada = () => {}
    const { rerender } = render(<TabelaDeItens itens={itens} destacada={null} aoRemover={antes} aoRemoverAjuste={nada} aoAlterarReferencia={nada} />)
    // a scan adds a line: the first two are the same objects, the handler a new one
    rerender(<TabelaDeItens itens={[...itens, linha(3, 'Leite')]} destacada={3} aoRemover={agora} aoRemoverAjuste={nada} aoAlterarReferencia={nada} />)
    fireEvent.click(screen.getAllByRole('button', { name: 'Remover item' })[0])
    expect([antes.mock.calls, agora.mock.calls]).toEqual([[], [[1]]])
  })

  it('a changed line and the moved highlight are drawn anew', () => {
    const itens = [linha(1, 'Café'), linha(2, 'Pão')]
    const nada = () => {}
    const { rerender } = render(<TabelaDeItens itens={itens} destacada={2} aoRemover={nada} aoRemoverAjuste={nada} aoAlterarReferencia={nada} />)
    rerender(<TabelaDeItens itens={[itens[0], { ...itens[1], quantidade: '3', total: '6.00' }]} destacada={1} aoRemover={nada} aoRemoverAjuste={nada} aoAlterarReferencia={nada} />)
    const linhas = screen.getAllByTestId('linha-item')
    expect(linhas.map((l) => l.className.includes('bg-primary/10'))).toEqual([true, false])
    expect(linhas[1].textContent).toContain('6,00')
  })

  it('in a long sale the highlight leaves an earlier body of rows, a changed line there is drawn anew, and the new last row is scrolled to', () => {
    const itens = Array.from({ length: 40 }, (_, i) => linha(i + 1, 'Item ' + (i + 1)))
    const nada = () => {}
    const rolados: (string | undefined)[] = []
    Element.prototype.scrollIntoView = function (this: HTMLElement) {
      rolados.push(this.dataset.sequencia)
    }
    const { rerender } = render(<TabelaDeItens itens={itens} destacada={5} aoRemover={nada} aoRemoverAjuste={nada} aoAlterarReferencia={nada} />)
    const mais = [...itens, linha(41, 'Item 41')]
    rerender(<TabelaDeItens itens={mais} destacada={41} aoRemover={nada} aoRemoverAjuste={nada} aoAlterarReferencia={nada} />)
    const destacadas = () => screen.getAllByTestId('linha-item').filter((l) => l.className.includes('bg-primary/10')).map((l) => l.dataset.sequencia)
    expect(destacadas()).toEqual(['41'])
    rerender(<TabelaDeItens itens={mais.map((l) => (l.sequencia === 3 ? { ...l, total: '9.00' } : l))} destacada={null} aoRemover={nada} aoRemoverAjuste={nada} aoAlterarReferencia={nada} />)
    expect(destacadas()).toEqual([])
    expect(screen.getAllByTestId('linha-item')[2].textContent).toContain('9,00')
    expect(screen.getAllByTestId('linha-item')).toHaveLength(41)
    expect(rolados).toEqual(['5', '41'])
    Element.prototype.scrollIntoView = () => {}
  })

  it('screen readers count every row of a long sale: the header is row 1, each line its place after it, in every group of rows', () => {
    const nada = () => {}
    const itens = Array.from({ length: 70 }, (_, i) => linha(i + 1, 'Item ' + (i + 1)))
    render(<TabelaDeItens itens={itens} destacada={null} aoRemover={nada} aoRemoverAjuste={nada} aoAlterarReferencia={nada} />)
    expect(screen.getByRole('table').getAttribute('aria-rowcount')).toBe('71')
    expect(screen.getAllByRole('columnheader').map((c) => c.textContent)).toEqual(['#', 'Item', 'Qtd', 'Unitário', 'Total', ''])
    const linhas = screen.getAllByRole('row')
    expect(linhas.map((l) => Number(l.getAttribute('aria-rowindex')))).toEqual(Array.from({ length: 71 }, (_, i) => i + 1))
    expect(linhas.slice(1).map((l) => l.querySelector('[role=cell]')?.textContent)).toEqual(itens.map((l) => String(l.sequencia)))
  })
})
