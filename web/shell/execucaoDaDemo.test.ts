// The demo's two entry points as a newcomer meets them: the simulator's --help names its
// settings and starts nothing, and scripts/run with the port taken stops at once with one
// line saying which port, who holds it and how to choose another.
import { spawnSync } from 'node:child_process'
import { createServer, type Server } from 'node:net'
import { fileURLToPath } from 'node:url'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'

const raiz = fileURLToPath(new URL('../..', import.meta.url))

describe('demo entry points', () => {
  let ocupante: Server
  let porta = 0
  beforeAll(async () => {
    ocupante = createServer()
    await new Promise<void>((ok) => ocupante.listen(0, '127.0.0.1', ok))
    porta = (ocupante.address() as { port: number }).port
  })
  afterAll(() => new Promise<void>((ok) => ocupante.close(() => ok())))

  it('servidor.mjs --help prints its options and variables and exits 0', () => {
    const r = spawnSync(process.execPath, ['tools/simulador/servidor.mjs', '--help'], { cwd: raiz, encoding: 'utf8', timeout: 20000 })
    expect(r.status).toBe(0)
    for (const v of ['--help', 'LUMENO_SIMULADOR_PORTA', 'LUMENO_SIMULADOR_SEMENTE', 'LUMENO_SIMULADOR_CATALOGO', 'LUMENO_SIMULADOR_IMAGENS', 'VITE_LUMENO_API'])
      expect(r.stdout).toContain(v)
    expect(r.stdout).not.toMatch(/simulador em http/)
  })

  it.each([
    ['servidor.mjs', [process.execPath, 'tools/simulador/servidor.mjs'], 2],
    ['scripts/run', ['bash', 'scripts/run'], 1],
  ])('%s with the port taken exits non-zero with the one-line reason', (_n, [cmd, ...args], codigo) => {
    const r = spawnSync(cmd as string, args as string[], { cwd: raiz, encoding: 'utf8', timeout: 60000, env: { ...process.env, LUMENO_SIMULADOR_PORTA: String(porta) } })
    expect(r.status).toBe(codigo)
    const linhas = r.stderr.trim().split('\n')
    expect(linhas).toHaveLength(1)
    expect(linhas[0]).toContain(`porta ${porta}`)
    expect(linhas[0]).toContain('LUMENO_SIMULADOR_PORTA')
    expect(r.stdout).toBe('')
  })
})
