import { useEffect, useState } from 'react'
import { dentroDoApp, invocar } from './host'

// First page of the program: proves the command channel by asking the host for the
// database address. Replaced by the login screen.
export function PaginaInicial() {
  const [estado, setEstado] = useState<string>('…')
  useEffect(() => {
    if (!dentroDoApp()) {
      setEstado('fora do aplicativo')
      return
    }
    invocar<string>('database_url')
      .then((url) => setEstado('canal ok: ' + url))
      .catch((e) => setEstado('canal respondeu: ' + String(e)))
  }, [])
  return (
    <main className="flex h-screen flex-col items-center justify-center gap-4 bg-white text-slate-900">
      <h1 className="text-3xl font-bold" data-testid="titulo">Zelvor Orbe</h1>
      <p data-testid="estado-canal">{estado}</p>
    </main>
  )
}
