// @vitest-environment jsdom
// The A4 reprint of the list screens: while the document is built the caller can show it
// is busy, and a sale whose document cannot be built says why instead of nothing.
import { act, cleanup, render } from '@testing-library/react'
import { createRef, forwardRef, useImperativeHandle } from 'react'
import { afterEach, beforeAll, describe, expect, it } from 'vitest'
import { iniciarTraducoes } from '../../shell/i18n'
import { Toaster } from '../../shell/ui/Toaster'
import type { VendaCupom } from '../cupons/venda'
import { vendaCompleta } from '../testes/vendaDeTeste'
import { useReimpressaoDavA4, type ReimpressaoDavA4 } from './useDavA4'

beforeAll(() => iniciarTraducoes())
afterEach(cleanup)

const vistos: boolean[] = []
const Tela = forwardRef<ReimpressaoDavA4>(function Tela(_p, ref) {
  const r = useReimpressaoDavA4()
  vistos.push(r.gerando)
  useImperativeHandle(ref, () => r, [r])
  return (
    <>
      {r.dialogo}
      <Toaster />
    </>
  )
})

async function ate(condicao: () => boolean): Promise<void> {
  for (let i = 0; i < 400 && !condicao(); i++) await act(() => new Promise((ok) => setTimeout(ok, 25)))
  expect(condicao()).toBe(true)
}

describe('useReimpressaoDavA4', () => {
  it('a sale whose A4 document cannot be built: busy while it builds, then the failure is shown and nothing opens', async () => {
    vistos.length = 0
    const ref = createRef<ReimpressaoDavA4>()
    render(<Tela ref={ref} />)
    const venda = { ...vendaCompleta(), itens: [null] } as unknown as VendaCupom
    let promessa: Promise<void> = Promise.resolve()
    act(() => {
      promessa = ref.current!.imprimir(venda, 'a4')
    })
    await act(() => promessa)
    expect(vistos).toContain(true)
    expect(ref.current!.gerando).toBe(false)
    await ate(() => document.querySelector('[data-sonner-toast][data-type="error"]') !== null)
    expect(document.querySelector('[data-visualizador-pdf]')).toBeNull()
  })
})
