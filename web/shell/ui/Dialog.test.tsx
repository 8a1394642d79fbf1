// @vitest-environment jsdom
// A dialog held while closed: the screen around it renders without it, and it takes the
// screen's current props as it opens and as it closes; the close button's hidden label
// follows the interface language; an Esc pressed as a dialog opens over another closes the
// new one.
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react'
import i18next from 'i18next'
import { useState } from 'react'
import { flushSync } from 'react-dom'
import { afterEach, describe, expect, it } from 'vitest'
import { iniciarTraducoes } from '../i18n'
import { AlertDialog, AlertDialogContent, AlertDialogTitle, Dialog, DialogContent, DialogTitle, SoQuandoAberto } from './Dialog'

let desenhos: [boolean, number][] = []
function Filho({ aberto, valor }: { aberto: boolean; valor: number }) {
  desenhos.push([aberto, valor])
  return null
}

let mudar: (m: { aberto?: boolean; valor?: number }) => void
function Tela() {
  const [estado, setEstado] = useState({ aberto: false, valor: 0 })
  mudar = (m) => setEstado((e) => ({ ...e, ...m }))
  return (
    <SoQuandoAberto aberto={estado.aberto}>
      <Filho aberto={estado.aberto} valor={estado.valor} />
    </SoQuandoAberto>
  )
}

afterEach(() => {
  cleanup()
  desenhos = []
})

describe('SoQuandoAberto', () => {
  it.each([
    ['closed, the screen renders again: nothing', [{ valor: 1 }, { valor: 2 }], []],
    ['opening: the current props', [{ valor: 1 }, { aberto: true }], [[true, 1]]],
    ['open: every change', [{ aberto: true }, { valor: 5 }], [[true, 0], [true, 5]]],
    ['closing: the current props, then nothing', [{ aberto: true }, { aberto: false, valor: 7 }, { valor: 8 }], [[true, 0], [false, 7]]],
  ] as const)('%s', (_nome, passos, esperado) => {
    render(<Tela />)
    expect(desenhos).toEqual([[false, 0]])
    desenhos = []
    for (const p of passos) act(() => mudar(p))
    expect(desenhos).toEqual(esperado)
  })
})

describe('DialogContent', () => {
  it.each([
    ['pt-BR', 'Fechar'],
    ['es', 'Cerrar'],
    ['en', 'Close'],
  ])('%s: the close button reads as "%s" for screen readers', async (idioma, rotulo) => {
    iniciarTraducoes()
    await i18next.changeLanguage(idioma)
    render(
      <Dialog open>
        <DialogContent aria-describedby={undefined}>
          <DialogTitle>Título</DialogTitle>
        </DialogContent>
      </Dialog>,
    )
    expect(screen.getByRole('button', { name: rotulo })).toBeTruthy()
  })
})

describe('stacked dialogs', () => {
  // The dialog beneath hears of the new one only a task after it is on screen (and focused);
  // an Esc pressed in between, as a quick operator or a scanner's suffix does, closed the one
  // beneath and the new one with it.
  const cima = {
    dialogo: (aoMudar: (v: boolean) => void) => (
      <Dialog open onOpenChange={aoMudar}>
        <DialogContent aria-describedby={undefined} data-testid="b">
          <DialogTitle>B</DialogTitle>
          <input data-testid="campo-b" />
        </DialogContent>
      </Dialog>
    ),
    alerta: (aoMudar: (v: boolean) => void) => (
      <AlertDialog open onOpenChange={aoMudar}>
        <AlertDialogContent aria-describedby={undefined} data-testid="b">
          <AlertDialogTitle>B</AlertDialogTitle>
          <button data-testid="campo-b">ok</button>
        </AlertDialogContent>
      </AlertDialog>
    ),
  }
  it.each(Object.keys(cima) as (keyof typeof cima)[])('an Esc pressed as a %s opens over a dialog closes only the new one', async (tipo) => {
    const eventos: string[] = []
    let abrirB = () => {}
    function Pilha() {
      const [a, setA] = useState(true)
      const [b, setB] = useState(false)
      abrirB = () => setB(true)
      const mudar = (nome: string, f: (v: boolean) => void) => (v: boolean) => {
        f(v)
        eventos.push(`${nome}:${v}`)
      }
      return (
        <Dialog open={a} onOpenChange={mudar('a', setA)}>
          <DialogContent aria-describedby={undefined} data-testid="a">
            <DialogTitle>A</DialogTitle>
            {b ? cima[tipo](mudar('b', setB)) : null}
          </DialogContent>
        </Dialog>
      )
    }
    render(<Pilha />)
    await waitFor(() => expect(screen.getByTestId('a').contains(document.activeElement)).toBe(true))
    flushSync(() => abrirB())
    expect(screen.getByTestId('b')).toBeTruthy()
    fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Escape', code: 'Escape' })
    await waitFor(() => expect(eventos).toEqual(['b:false']))
    expect(screen.queryByTestId('b')).toBeNull()
    expect(screen.getByTestId('a')).toBeTruthy()
  })
})
