// Runs the terminal's fault figures (terminal.falhas.ts) with the web application's own
// build tool, so its modules load exactly as in the tests; bare imports resolve from web/.
import { dirname, join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { defineConfig } from '../../web/node_modules/vitest/dist/config.js'

const raiz = join(dirname(fileURLToPath(import.meta.url)), '../..')
export default defineConfig({
  root: raiz,
  resolve: { alias: { vitest: join(raiz, 'web/node_modules/vitest') } },
  test: {
    include: ['bench/falhas/*.falhas.ts'],
    environment: 'node',
    testTimeout: 0,
    hookTimeout: 60000,
  },
})
