// A named pipe standing for a printer's device port in web tests.
import { execFileSync } from 'node:child_process'
import { mkdtempSync, openSync, rmSync, constants as fsc } from 'node:fs'
import { Socket } from 'node:net'
import { tmpdir } from 'node:os'
import { join } from 'node:path'

// A named pipe standing for a device port: held open for reading and writing, so each
// job's writer can open it and the reader never sees an end between jobs.
export class PortaDeTeste {
  readonly caminho: string
  private readonly pasta: string
  private readonly socket: Socket
  private recebido = Buffer.alloc(0)

  constructor() {
    this.pasta = mkdtempSync(join(tmpdir(), 'lumeno-porta-'))
    this.caminho = join(this.pasta, 'ttyUSB9')
    execFileSync('mkfifo', [this.caminho])
    const fd = openSync(this.caminho, fsc.O_RDWR | fsc.O_NONBLOCK)
    this.socket = new Socket({ fd, readable: true, writable: false })
    this.socket.on('data', (d: Buffer) => {
      this.recebido = Buffer.concat([this.recebido, d])
    })
  }

  async ler(n: number): Promise<Buffer> {
    for (let i = 0; i < 400 && this.recebido.length < n; i++) await new Promise((ok) => setTimeout(ok, 25))
    const parte = this.recebido.subarray(0, n)
    this.recebido = this.recebido.subarray(n)
    return Buffer.from(parte)
  }

  fechar(): void {
    this.socket.destroy()
    rmSync(this.pasta, { recursive: true, force: true })
  }
}
