// @vitest-environment jsdom
// F6 is heard as soon as the screen or dialog that takes it is on the page. A key that arrives
// once the form is committed but before React has run its passive effects (an operator or a
// scanner right as the form appears, with the machine busy) must not be lost.
import { cleanup, render } from '@testing-library/react'
import { useLayoutEffect, useRef } from 'react'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { useTeclaConcluir } from './useTeclaConcluir'

function Formulario({ aoConcluir, comEscopo }: { aoConcluir: () => void; comEscopo: boolean }) {
  const raiz = useRef<HTMLDivElement>(null)
  useTeclaConcluir(aoConcluir, comEscopo ? { escopo: raiz } : {})
  return <div ref={raiz}>formulário</div>
}

// The parent's layout effect runs after the child is in the document and before any passive
// effect: the moment a key can reach a form that has just shown.
function TeclaAoAparecer({ aoConcluir, comEscopo }: { aoConcluir: () => void; comEscopo: boolean }) {
  useLayoutEffect(() => {
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'F6', bubbles: true, cancelable: true }))
  }, [])
  return <Formulario aoConcluir={aoConcluir} comEscopo={comEscopo} />
}

afterEach(cleanup)

describe('F6 pressed as the form appears', () => {
  it.each([
    ['a screen', false],
    ['a dialog with its own scope', true],
  ])('is heard by %s', (_, comEscopo) => {
    const aoConcluir = vi.fn()
    render(<TeclaAoAparecer aoConcluir={aoConcluir} comEscopo={comEscopo} />)
    expect(aoConcluir).toHaveBeenCalledTimes(1)
  })
})
