// The page's entry: what must hold before the first screen, in this order.
import { RouterProvider } from '@tanstack/react-router'
import { StrictMode } from 'react'
import { createRoot } from 'react-dom/client'
import './estilos.css'
import { config } from './config'
import { carregarTraducoes } from './i18n'
import { registrarErrosGlobais } from './errosGlobais'
import { criarRoteador } from './rotas'
import { telas } from './rotas/telas'
import { auth } from '../seguranca/useAuth'
import { instalarPoliticaDeTeclas } from './teclas'
import '../venda/vales/noInicio'

// Every start lands on the login screen: its script is fetched while the translations
// and the settings load, not after the router has matched the route.
void Promise.resolve(telas.login.preload?.()).catch(() => {})

// Only the operator's language (and the pt-BR fallback) is fetched; the render waits for it.
const traducoes = carregarTraducoes()

registrarErrosGlobais()

// The window opens the packaged page by its file name; the application starts at "/".
if (location.pathname === '/index.html') history.replaceState(null, '', '/' + location.search + location.hash)

const router = criarRoteador()

const raiz = document.getElementById('root')
if (!raiz) throw new Error('Elemento #root não encontrado no index.html')

instalarPoliticaDeTeclas()

// Every start begins at the login screen.
auth.esquecerMarca()

void Promise.allSettled([traducoes, config.load()]).then(() => {
  createRoot(raiz).render(
    <StrictMode>
      <RouterProvider router={router} />
    </StrictMode>,
  )
})
