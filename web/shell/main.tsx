import { StrictMode } from 'react'
import { createRoot } from 'react-dom/client'
import './estilos.css'
import { PaginaInicial } from './PaginaInicial'

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <PaginaInicial />
  </StrictMode>,
)
