import { describe, expect, it } from 'vitest'
import { modulosAPrecarregar } from './precargaDoLogin'

const pedaco = (fileName: string, imports: string[], extra: { facadeModuleId?: string; isEntry?: boolean } = {}) => ({ type: 'chunk', fileName, imports, ...extra })

// entry → comum; the sign-in screen → comum, icone → aninhado; the texts are their own chunk
const pacote = Object.fromEntries(
  [
    pedaco('assets/index.js', ['assets/comum.js'], { isEntry: true, facadeModuleId: '/w/shell/main.tsx' }),
    pedaco('assets/comum.js', []),
    pedaco('assets/TelaLogin.js', ['assets/comum.js', 'assets/icone.js'], { facadeModuleId: '/w/seguranca/TelaLogin.tsx' }),
    pedaco('assets/icone.js', ['assets/aninhado.js']),
    pedaco('assets/aninhado.js', []),
    pedaco('assets/pt-BR.js', [], { facadeModuleId: '\0virtual:textos/pt-BR' }),
    pedaco('assets/TelaInicio.js', ['assets/comum.js'], { facadeModuleId: '/w/shell/quadro/TelaInicio.tsx' }),
    { type: 'asset', fileName: 'assets/x.svg' },
  ].map((p) => [p.fileName, p]),
)

describe('the modules index.html preloads', () => {
  it.each<[string, string[], string[]]>([
    ['the sign-in screen with what it imports, however deep, less what the entry has', ['seguranca/TelaLogin.tsx'], ['assets/TelaLogin.js', 'assets/icone.js', 'assets/aninhado.js']],
    ['a virtual module by its id', ['virtual:textos/pt-BR'], ['assets/pt-BR.js']],
    ['nothing for a source no chunk comes from', ['seguranca/Outra.tsx'], []],
  ])('%s', (_, fontes, esperado) => {
    expect(modulosAPrecarregar(pacote, fontes).sort()).toEqual([...esperado].sort())
  })
})
