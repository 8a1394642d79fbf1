// @vitest-environment jsdom
// The last-item panel: the picture of the latest scan, described for a screen reader by
// the item itself, and the two placeholders (a scanned item without a picture, nothing
// scanned yet).
import { cleanup, render, screen } from '@testing-library/react'
import { afterEach, describe, expect, it } from 'vitest'
import { iniciarTraducoes } from '../../shell/i18n'
import type { LinhaVenda } from '../modeloVenda'
import type { TotaisDaVenda } from '../regrasCarrinho'
import { PainelUltimoItem, type DestaqueDaBipagem } from './PainelUltimoItem'

iniciarTraducoes()
afterEach(cleanup)

const totais: TotaisDaVenda = { total: '0', totalDesconto: '0', totalBruto: '0', totalItens: '0', diversidade: 0, totalFrete: '0', totalIcmsSt: '0' }
const item = { produto_id: 7, descricao: 'Camiseta básica', grade: null, dados: {}, quantidade: '1', valor_final: '39.9', total: '39.9' } as unknown as LinhaVenda
const PNG = 'data:image/png;base64,iVBORw0KGgo='

describe('the last-item panel', () => {
  it.each<[string, DestaqueDaBipagem | null, string | null, string | null]>([
    ['a scanned item with a picture', { item, imagem: PNG }, 'Camiseta básica', null],
    ['a scanned item without one', { item, imagem: null }, null, 'Produto sem imagem'],
    ['nothing scanned yet', null, null, 'Nenhum item bipado'],
  ])('%s', (_n, destaque, alternativo, aviso) => {
    render(<PainelUltimoItem destaque={destaque} bipou={destaque !== null} caixa={null} totais={totais} />)
    const painel = screen.getByTestId('painel-ultimo-item')
    const imagem = painel.querySelector('img')
    expect(imagem?.getAttribute('alt') ?? null).toBe(alternativo)
    if (imagem) expect(imagem.getAttribute('src')).toBe(PNG)
    for (const texto of ['Produto sem imagem', 'Nenhum item bipado']) expect(screen.queryByText(texto) !== null).toBe(texto === aviso)
  })
})
