// Outside a page there is no application origin to fetch the font assets from: the test
// answers their addresses (/@fs/<file> as Vite names them) from the files themselves.
import { readFile } from 'node:fs/promises'
import { vi } from 'vitest'

export function servirFontesDoDisco(): { pedidos: string[]; falhar(sim: boolean): void } {
  const pedidos: string[] = []
  let falha = false
  vi.stubGlobal('fetch', async (url: string) => {
    pedidos.push(String(url))
    if (falha) return new Response('', { status: 503 })
    return new Response(await readFile(String(url).replace(/^\/@fs/, '')))
  })
  return { pedidos, falhar: (sim) => (falha = sim) }
}
