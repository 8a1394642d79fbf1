// @vitest-environment jsdom
// Which floating layers take the keys: a tooltip opens by itself as its trigger takes the
// focus, so it must never count as a layer above the screen or the dialog that holds it.
import { cleanup, render } from '@testing-library/react'
import { afterEach, describe, expect, it } from 'vitest'
import { Dialog, DialogContent, DialogTitle } from './Dialog'
import { overlayAberto, overlayAcimaDe } from './foco'
import { Popover, PopoverContent, PopoverTrigger, Tooltip, TooltipContent, TooltipProvider, TooltipTrigger } from './primitivos'

afterEach(cleanup)

const dica = (
  <Tooltip open>
    <TooltipTrigger>Padrão</TooltipTrigger>
    <TooltipContent>usa o valor da empresa</TooltipContent>
  </Tooltip>
)
const popover = (
  <Popover open>
    <PopoverTrigger>abrir</PopoverTrigger>
    <PopoverContent>lista</PopoverContent>
  </Popover>
)

function Tela({ camada, noDialogo }: { camada: 'nenhuma' | 'dica' | 'popover'; noDialogo: boolean }) {
  const flutuante = camada === 'dica' ? dica : camada === 'popover' ? popover : null
  return (
    <TooltipProvider>
      <div data-testid="grade">grade</div>
      {noDialogo ? (
        <Dialog open>
          <DialogContent aria-describedby={undefined}>
            <DialogTitle>Lista</DialogTitle>
            <div data-testid="grade-do-dialogo">grade</div>
            {flutuante}
          </DialogContent>
        </Dialog>
      ) : (
        flutuante
      )}
    </TooltipProvider>
  )
}

describe('layers that take the keys', () => {
  it.each([
    ['nothing open', 'nenhuma', false, false, false],
    ['a tooltip on the screen', 'dica', false, false, false],
    ['a popover on the screen', 'popover', false, true, true],
    ['a tooltip inside a dialog', 'dica', true, true, false],
    ['a popover inside a dialog', 'popover', true, true, true],
  ] as const)('%s', (_nome, camada, noDialogo, algumaAberta, acimaDaGradeDoDialogo) => {
    const { getByTestId, queryByTestId } = render(<Tela camada={camada} noDialogo={noDialogo} />)
    if (camada === 'dica') expect(document.querySelector('[role="tooltip"]')).not.toBeNull()
    expect(overlayAberto()).toBe(algumaAberta)
    // the screen's own grid lies under the dialog whenever one is open
    expect(overlayAcimaDe(getByTestId('grade'))).toBe(algumaAberta)
    const doDialogo = queryByTestId('grade-do-dialogo')
    if (doDialogo) expect(overlayAcimaDe(doDialogo)).toBe(acimaDaGradeDoDialogo)
  })
})
