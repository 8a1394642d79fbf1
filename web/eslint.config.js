// The lint every change passes: TypeScript's parser over the application, the tests and the
// test pages, with the rules of hooks and no untyped \`any\`. A dependency left out of a
// hook's list on purpose says why on that line. The back-office client is called with a
// path of the endpoint catalogue (dados/catalogoApi.ts), never one written in place. A key
// listener on the window is added in a layout effect, in the commit that shows its screen: a
// passive effect runs a task later, and a key pressed in between (input goes first) is lost.
import reactHooks from 'eslint-plugin-react-hooks'
import tseslint from 'typescript-eslint'

export default tseslint.config(
  { ignores: ['dist/**', 'node_modules/**', 'testes/camadas/exemplo/**'] },
  {
    files: ['**/*.{ts,tsx}'],
    languageOptions: { parser: tseslint.parser },
    plugins: { '@typescript-eslint': tseslint.plugin, 'react-hooks': reactHooks },
    rules: {
      '@typescript-eslint/no-explicit-any': 'error',
      'react-hooks/rules-of-hooks': 'error',
      'react-hooks/exhaustive-deps': 'error',
    },
  },
  {
    files: ['**/*.{ts,tsx}'],
    ignores: ['**/*.test.{ts,tsx}', 'e2e/**', 'testes/**'],
    rules: {
      'no-restricted-syntax': [
        'error',
        {
          selector: "CallExpression[callee.object.name='clienteErp'] > :matches(Literal, TemplateLiteral).arguments:first-child",
          message: 'O caminho do back-office vem de catalogoApi (dados/catalogoApi.ts).',
        },
        {
          selector:
            "CallExpression[callee.name='useEffect'] CallExpression[callee.object.name='window'][callee.property.name='addEventListener'][arguments.0.value=/^key/]",
          message: 'Teclas na janela se ouvem em useLayoutEffect: num useEffect, a tecla pressionada logo que a tela aparece se perde.',
        },
      ],
    },
  },
)
