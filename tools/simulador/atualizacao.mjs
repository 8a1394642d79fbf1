// The update host as the terminal's updater sees it: a manifest for the running
// platform and the package it names, signed when published with the development key
// (tools/desenvolvimento.json names the minisign secret key file). Four switches:
//   'nenhuma'            no newer version (204)
//   'disponivel'         the manifest of the published package
//   'falhaNoDownload'    the manifest, but the package answers 500
//   'falhaNaVerificacao' the manifest answers 500
import { execFileSync } from 'node:child_process'
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { dirname, join } from 'node:path'
import { ARQUIVO_DE_DESENVOLVIMENTO } from './chaves.mjs'

export const MODOS_DE_ATUALIZACAO = ['nenhuma', 'disponivel', 'falhaNoDownload', 'falhaNaVerificacao']

/** The manifest key of this machine's build, as the terminal's updater names it. */
export function plataformaAtual() {
  const arq = { x64: 'x86_64', arm64: 'aarch64', ia32: 'i686', arm: 'armv7' }[process.arch] ?? process.arch
  return `${process.platform === 'win32' ? 'windows' : process.platform}-${arq}`
}

/** Signs `dados` with minisign and the development key; answers the signature file's text. */
export function assinarComChaveDeDesenvolvimento(dados, comentario = 'pacote do simulador') {
  const j = JSON.parse(readFileSync(ARQUIVO_DE_DESENVOLVIMENTO, 'utf8'))
  const chave = join(dirname(ARQUIVO_DE_DESENVOLVIMENTO), String(j.chave_secreta_atualizacao_arquivo))
  const pasta = mkdtempSync(join(tmpdir(), 'simulador-assinatura-'))
  try {
    const arquivo = join(pasta, 'pacote')
    writeFileSync(arquivo, dados)
    execFileSync('minisign', ['-S', '-q', '-s', chave, '-m', arquivo, '-x', arquivo + '.minisig', '-t', comentario], {
      stdio: ['ignore', 'ignore', 'pipe'],
    })
    return readFileSync(arquivo + '.minisig', 'utf8')
  } finally {
    rmSync(pasta, { recursive: true, force: true })
  }
}

export function criarAtualizacao() {
  // `pausaMs`: the package goes out in 16 pieces with this pause between them, so a
  // download takes long enough to be watched.
  // `umaVez`: once the package has gone out whole, the manifest says "no update", as it
  // would to the version just installed.
  const estado = { modo: 'nenhuma', versao: null, notas: '', pacote: null, assinatura: null, plataforma: plataformaAtual(), pausaMs: 0, umaVez: false, servidos: 0 }
  return {
    estado,
    /** Publishes a package (a Buffer) as version `versao`, signed now, and switches to 'disponivel'. */
    publicar({ versao, pacote, notas = '', assinatura, pausaMs = 0, umaVez = false }) {
      estado.pausaMs = pausaMs
      estado.umaVez = umaVez
      estado.servidos = 0
      estado.versao = String(versao)
      estado.pacote = Buffer.from(pacote)
      estado.notas = notas
      estado.assinatura = assinatura ?? assinarComChaveDeDesenvolvimento(estado.pacote)
      estado.modo = 'disponivel'
    },
    modo(modo) {
      if (!MODOS_DE_ATUALIZACAO.includes(modo)) throw new Error('modo de atualização desconhecido: ' + modo)
      estado.modo = modo
    },
    limpar() {
      Object.assign(estado, { modo: 'nenhuma', versao: null, notas: '', pacote: null, assinatura: null, pausaMs: 0, umaVez: false, servidos: 0 })
    },
  }
}
