import { defineConfig } from 'vite'
import react from '@vitejs/plugin-react'
import tailwindcss from '@tailwindcss/vite'
import { divisaoPorIdioma } from './shell/i18n/divisaoPorIdioma'
import { precargaDoLogin } from './shell/precargaDoLogin'

// The production build is compressed into the program's asset table by the C++ build.
export default defineConfig({
  plugins: [divisaoPorIdioma(), react(), tailwindcss(), precargaDoLogin(['seguranca/TelaLogin.tsx', 'virtual:textos/pt-BR'])],
  base: '/',
  build: {
    outDir: 'dist',
    assetsDir: 'assets',
    sourcemap: false,
    chunkSizeWarningLimit: 4096,
  },
})
