// @vitest-environment jsdom
// A dialog held while closed: the screen around it renders without it, and it takes the
// screen's current props as it opens and as it closes; the close button's hidden label
// follows the interface language.
import { act, cleanup, render, screen } from '@testing-library/react'
import i18next from 'i18next'
import { useState } from 'react'
import { afterEach, describe, expect, it } from 'vitest'
import { iniciarTraducoes } from '../i18n'
import { Dialog, DialogContent, DialogTitle, SoQuandoAberto } from './Dialog'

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
