// The layer rules reject what they exist for: a planted cycle, the kit importing a screen,
// a service holding a screen's component, a screen importing the route table and a module
// reached inside another subsystem's sub-slice. What the layers allow passes.
import { createRequire } from 'node:module'
import { fileURLToPath } from 'node:url'
import { cruise, type ICruiseResult, type IForbiddenRuleType } from 'dependency-cruiser'
import { expect, it } from 'vitest'

const { forbidden } = createRequire(import.meta.url)('../../.dependency-cruiser.cjs') as { forbidden: IForbiddenRuleType[] }
const exemplo = fileURLToPath(new URL('./exemplo', import.meta.url))

it('names the rule each planted violation breaks, and only those', async () => {
  const r = await cruise(['.'], { baseDir: exemplo, validate: true, ruleSet: { forbidden }, tsPreCompilationDeps: true, outputType: 'json' })
  const { summary } = (typeof r.output === 'string' ? JSON.parse(r.output) : r.output) as ICruiseResult
  const achadas = summary.violations.map((v) => `${v.rule.name}: ${v.from} → ${v.to}`).sort()
  expect(achadas).toEqual(
    [
      // a cycle is reported once, at the module the cruise meets first
      'sem-ciclos: venda/carrinho/descontos.ts → venda/carrinho/precos.ts',
      // an import can break two rules: the kit reaching up is also inside venda/caixa's slice
      'kit-abaixo-de-tudo: shell/ui/Botao.tsx → venda/caixa/TelaCaixa.tsx',
      'entre-subsistemas-pelo-index: shell/ui/Botao.tsx → venda/caixa/TelaCaixa.tsx',
      'servico-sem-tela: venda/caixa/caixaService.ts → venda/caixa/TelaCaixa.tsx',
      'so-a-entrada-importa-as-rotas: cadastros/pessoas/TelaPessoa.tsx → shell/rotas/telas.tsx',
      'entre-subsistemas-pelo-index: cadastros/pessoas/TelaPessoa.tsx → shell/rotas/telas.tsx',
      'entre-subsistemas-pelo-index: cadastros/pessoas/TelaPessoa.tsx → venda/vales/valesService.ts',
    ].sort(),
  )
  expect(summary.error).toBe(achadas.length)
})
