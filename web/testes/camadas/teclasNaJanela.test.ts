// The lint refuses a window key listener added in a passive effect (a key pressed as the
// screen appears would be lost) and lets the same listener through in a layout effect.
import { fileURLToPath } from 'node:url'
import { ESLint } from 'eslint'
import { expect, it } from 'vitest'

const web = fileURLToPath(new URL('../..', import.meta.url))
const tela = (efeito: string, alvo: string) => `
import { ${efeito} } from 'react'
export function Tela({ aoTeclar }: { aoTeclar: (e: KeyboardEvent) => void }) {
  ${efeito}(() => {
    ${alvo}.addEventListener('keydown', aoTeclar)
    return () => ${alvo}.removeEventListener('keydown', aoTeclar)
  }, [aoTeclar])
  return null
}
`

it.each([
  ['useEffect', 'window', 1],
  ['useLayoutEffect', 'window', 0],
  // a listener on the screen's own element is not the window's
  ['useEffect', 'document.body', 0],
])('%s with a key listener on %s: %i refusal(s)', async (efeito, alvo, recusas) => {
  const [r] = await new ESLint({ cwd: web }).lintText(tela(efeito, alvo), { filePath: `${web}/shell/quadro/TelaDoTeste.tsx` })
  const achadas = r.messages.filter((m) => m.ruleId === 'no-restricted-syntax')
  expect(achadas).toHaveLength(recusas)
  if (recusas) expect(achadas[0].message).toContain('useLayoutEffect')
}, 30000)
