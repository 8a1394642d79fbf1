// The sale's refusals (quantities, prices, lines, credit vouchers) come in the interface
// language at the moment they are raised, so a language switch after start-up reaches them too.
import { afterAll, describe, expect, it } from 'vitest'
import { trocarIdioma, type Idioma } from '../shell/i18n'
import { recusaDoValeBuscado } from './fechamento/painel/PainelVale'
import { mensagensDeItem } from './itens/itemService'
import { mensagensDePreco } from './motorPromocoes'
import { mensagens, rotulosDeOrigem, validarQuantidadeDaLinha } from './regrasCarrinho'
import { ValeNaoEncontrado } from './vales/regrasVale'

afterAll(() => trocarIdioma('pt-BR'))

describe('sale texts by language', () => {
  it.each<[Idioma, string[]]>([
    [
      'pt-BR',
      [
        'UN não aceita fração — informe uma quantidade inteira.',
        'Esta unidade não aceita fração — informe uma quantidade inteira.',
        'Este produto já está lançado na linha 2 (Azul · M) — altere a quantidade nela.',
        'O kit passaria a venda de 950 itens, o máximo permitido — feche-a e abra outra.',
        'Informe um valor maior que zero.',
        'Atacado',
        'Item 3 não está na venda.',
        'Vale-crédito não encontrado.',
        'Vale-crédito não encontrado.',
        'Este vale é de outro cliente e não pode ser usado nesta venda.',
        'Este vale já foi utilizado.',
      ],
    ],
    [
      'es',
      [
        'UN no acepta fracciones — informe una cantidad entera.',
        'Esta unidad no acepta fracciones — informe una cantidad entera.',
        'Este producto ya está en la línea 2 (Azul · M) — cambie la cantidad en ella.',
        'El kit llevaría la venta a más de 950 ítems, el máximo permitido — ciérrela y abra otra.',
        'Informe un valor mayor que cero.',
        'Mayorista',
        'El ítem 3 no está en la venta.',
        'Vale de crédito no encontrado.',
        'Vale de crédito no encontrado.',
        'Este vale es de otro cliente y no puede usarse en esta venta.',
        'Este vale ya fue utilizado.',
      ],
    ],
    [
      'en',
      [
        'UN takes no fractions — enter a whole quantity.',
        'This unit takes no fractions — enter a whole quantity.',
        'This product is already on line 2 (Azul · M) — change the quantity there.',
        'The kit would take the sale past 950 items, the most allowed — close it and open another.',
        'Enter a value above zero.',
        'Wholesale',
        'Item 3 is not on the sale.',
        'Credit voucher not found.',
        'Credit voucher not found.',
        'This voucher belongs to another customer and cannot be used on this sale.',
        'This voucher has already been used.',
      ],
    ],
  ])('%s', async (idioma, esperados) => {
    await trocarIdioma(idioma)
    expect([
      validarQuantidadeDaLinha('1.5', { fracionavel: false, unidade: 'UN' }),
      mensagens.fracao('  '),
      mensagensDeItem.duplicadoNoBalcao(2, 'Azul · M'),
      mensagensDeItem.kitPassaDoLimite,
      mensagensDePreco.valor,
      rotulosDeOrigem.atacarejo,
      mensagens.itemForaDaVenda(3),
      new ValeNaoEncontrado().message,
      recusaDoValeBuscado(null, 2, []),
      recusaDoValeBuscado({ id: 5, status: 'P', pessoa_id: 9 }, 2, []),
      recusaDoValeBuscado({ id: 5, status: 'U', pessoa_id: 9 }, 9, []),
    ]).toEqual(esperados)
  })
})
