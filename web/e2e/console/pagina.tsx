// The SQL console over the real command table: the cases bridge the page's host
// channel to a test host (`window.__hostInvocar`); the page makes a small table and
// opens the console as the root's host does.
import { StrictMode, useState } from 'react'
import { createRoot } from 'react-dom/client'
import './estilos.css'
import { obterBanco } from '../../dados/sql'
import { iniciarTraducoes } from '../../shell/i18n'
import { Button, TooltipProvider } from '../../shell/ui'
import { SqlConsolePanel } from '../../shell/console/SqlConsolePanel'

declare global {
  interface Window {
    __pronto: boolean
    __fechou: number
    __hostInvocar?: (cmd: string, args: unknown) => Promise<{ ok: boolean; valor: unknown }>
  }
}
window.__pronto = false
window.__fechou = 0

if (window.__hostInvocar) {
  const invocar = window.__hostInvocar
  ;(window as unknown as { __lumeno: unknown }).__lumeno = {
    async invoke(nome: string, args?: unknown) {
      const r = await invocar(nome, args ?? {})
      if (!r.ok) throw r.valor
      return r.valor
    },
  }
}

async function semear(): Promise<void> {
  const db = await obterBanco()
  await db.execute('CREATE TABLE produto(id INTEGER PRIMARY KEY, descricao TEXT, preco REAL, foto BLOB, extra TEXT)')
  await db.execute(
    `INSERT INTO produto(descricao, preco, foto, extra) VALUES
      ('Camiseta básica', 49.9, X'0001FF', '{"cor":"azul","tam":["P","M"]}'),
      ('Calça jeans', 129.9, NULL, NULL),
      ('Meia', 9.5, NULL, 'texto')`,
  )
}

function Pagina() {
  const [aberto, setAberto] = useState(true)
  return (
    <TooltipProvider>
      <main className="p-4">
        <Button data-testid="abrir-console" onClick={() => setAberto(true)}>
          Console
        </Button>
      </main>
      {aberto ? (
        <SqlConsolePanel
          onClose={() => {
            window.__fechou++
            setAberto(false)
          }}
        />
      ) : null}
    </TooltipProvider>
  )
}

iniciarTraducoes()
void semear().then(() => {
  createRoot(document.getElementById('root')!).render(
    <StrictMode>
      <Pagina />
    </StrictMode>,
  )
  window.__pronto = true
})
