import { defineConfig } from 'vitest/config'
import react from '@vitejs/plugin-react'

export default defineConfig({
  plugins: [react()],
  test: {
    include: ['**/*.test.ts', '**/*.test.tsx'],
    exclude: ['node_modules/**', 'dist/**', 'e2e/**'],
    environment: 'node',
    // Many files drive the real host, CUPS and the simulator at once; a slow machine must not
    // fail them, a hang still does.
    testTimeout: 60000,
    hookTimeout: 120000,
  },
})
