// The SQL console over the real command table: the cases bridge the page's host
// channel to a test host (`window.__hostInvocar`); the page makes a small table and
// opens the console as the root's host does.
import { useState } from 'react'
import './estilos.css'
import { obterBanco } from '../../dados/sql'
import { iniciarTraducoes } from '../../shell/i18n'
import { Button, TooltipProvider } from '../../shell/ui'
import { SqlConsolePanel } from '../../shell/console/SqlConsolePanel'
import { ligarHostDoCaso, mostrarDepoisDe } from '../semeadura'
import { montar } from '../cena'

declare global {
  interface Window {
    __pronto: boolean
    __fechou: number
  }
}
window.__pronto = false
window.__fechou = 0

ligarHostDoCaso()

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
mostrarDepoisDe(semear, () => montar(<Pagina />))
