#!/usr/bin/env node
// Starts the simulator for development and the demo run (see AJUDA). A port already taken
// ends it with one line saying so and exit status 2, which scripts/run reports.
import { iniciarSimulador } from './simulador.mjs'

const PORTA_PADRAO = 8917

const AJUDA = `Uso: node servidor.mjs [--help]

Inicia o simulador do back office em 127.0.0.1 com a loja semeada e escreve
"simulador em <endereço>" quando já atende.

Variáveis de ambiente:
  LUMENO_SIMULADOR_PORTA     porta (padrão ${PORTA_PADRAO}, o endereço que o programa usa sem outra
                             configuração; 0 escolhe uma livre). Outra porta pede o programa
                             compilado com VITE_LUMENO_API=http://127.0.0.1:<porta>.
  LUMENO_SIMULADOR_SEMENTE   pasta da semente (padrão: semente/ ao lado deste arquivo)
  LUMENO_SIMULADOR_CATALOGO  N produtos gerados somados à loja semeada
  LUMENO_SIMULADOR_IMAGENS   os primeiros M desses produtos com uma imagem cada

Opções:
  --help, -h                 mostra esta ajuda e sai
`

const args = process.argv.slice(2)
if (args.includes('--help') || args.includes('-h')) {
  process.stdout.write(AJUDA)
  process.exit(0)
}
if (args.length) {
  process.stderr.write(`opção desconhecida: ${args[0]} (veja --help)\n`)
  process.exit(64)
}

const textoDaPorta = process.env.LUMENO_SIMULADOR_PORTA ?? String(PORTA_PADRAO)
const porta = Number(textoDaPorta)
if (!/^\d+$/.test(textoDaPorta.trim()) || porta > 65535) {
  process.stderr.write(`LUMENO_SIMULADOR_PORTA inválida: ${textoDaPorta} (um número de 0 a 65535)\n`)
  process.exit(64)
}

let sim
try {
  sim = await iniciarSimulador({
    porta,
    pastaSemente: process.env.LUMENO_SIMULADOR_SEMENTE || undefined,
    catalogo: Number(process.env.LUMENO_SIMULADOR_CATALOGO ?? 0) || undefined,
    imagensDoCatalogo: Number(process.env.LUMENO_SIMULADOR_IMAGENS ?? 0) || undefined,
  })
} catch (e) {
  if (e?.code !== 'EADDRINUSE') throw e
  process.stderr.write(`a porta ${porta} de 127.0.0.1 já está em uso; escolha outra com LUMENO_SIMULADOR_PORTA\n`)
  process.exit(2)
}
console.log(`simulador em ${sim.url}`)
for (const sinal of ['SIGINT', 'SIGTERM'])
  process.on(sinal, () => {
    sim.parar().finally(() => process.exit(0))
  })
