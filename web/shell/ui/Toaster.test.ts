// A success answers the failures before it: their toasts go, the others stay.
import { toast as sonner } from 'sonner'
import { afterEach, describe, expect, it } from 'vitest'
import { toast } from './Toaster'

// sonner hands a dismissal to the next frame; node has no frames.
globalThis.requestAnimationFrame ??= (f: FrameRequestCallback) => (f(0), 0)

const vivos = () => sonner.getToasts().filter((t) => !('dismiss' in t && t.dismiss)).map((t) => ('title' in t ? t.title : null))

describe('toast', () => {
  afterEach(() => sonner.dismiss())

  it('a success dismisses the error toasts still showing, not the warnings', () => {
    toast.error('Falha ao abrir o caixa.')
    toast.warning('Sem impressora.')
    expect(vivos()).toEqual(['Falha ao abrir o caixa.', 'Sem impressora.'])
    toast.success('Caixa aberto.')
    expect(vivos()).toEqual(['Sem impressora.', 'Caixa aberto.'])
  })
})
