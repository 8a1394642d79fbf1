// The development secrets the terminal is built with by default, read from the one file
// both sides share, so the simulator never carries a copy of its own.
import { readFileSync } from 'node:fs'
import { fileURLToPath } from 'node:url'

export const ARQUIVO_DE_DESENVOLVIMENTO = fileURLToPath(new URL('../desenvolvimento.json', import.meta.url))

export function lerChavesDeDesenvolvimento(arquivo = ARQUIVO_DE_DESENVOLVIMENTO) {
  const j = JSON.parse(readFileSync(arquivo, 'utf8'))
  if (!/^([0-9a-f]{2})+$/i.test(String(j.chave_assinatura_hex ?? '')))
    throw new Error(`${arquivo}: chave_assinatura_hex ausente ou inválida`)
  if (typeof j.token_canal !== 'string' || !j.token_canal) throw new Error(`${arquivo}: token_canal ausente`)
  return { chaveAssinatura: Buffer.from(j.chave_assinatura_hex, 'hex'), tokenCanal: j.token_canal }
}
