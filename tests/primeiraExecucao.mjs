// The README's "First run" section read as a newcomer reads it: the wizard's answers, the
// operators, the barcodes and the home keys. The tests that check those values against the
// simulator and the flow that walks them take them from here, never from the seed.
import { readFileSync } from 'node:fs'

const README = new URL('../README.md', import.meta.url)

/** The rows of every table in the text, each a list of cell texts, headers and rules left out. */
function tabelas(texto) {
  const todas = []
  let atual = null
  for (const linha of texto.split('\n')) {
    if (!linha.startsWith('|')) {
      atual = null
      continue
    }
    const celulas = linha.slice(1, linha.lastIndexOf('|')).split('|').map((c) => c.trim())
    if (celulas.every((c) => /^-+$/.test(c))) continue
    if (!atual) {
      atual = { cabecalho: celulas, linhas: [] }
      todas.push(atual)
    } else atual.linhas.push(celulas)
  }
  return todas
}

const emCrase = (texto) => [...texto.matchAll(/`([^`]+)`/g)].map((m) => m[1])
const entreAspas = (texto) => [...texto.matchAll(/"([^"]+)"/g)].map((m) => m[1])

export function lerPrimeiraExecucao(texto = readFileSync(README, 'utf8')) {
  const m = /^## First run\n([\s\S]*?)(?=^## )/m.exec(texto)
  if (!m) throw new Error('README sem a seção "First run"')
  const secao = m[1]
  const [assistente, operadores, codigos] = tabelas(secao)
  if (!assistente || !operadores || !codigos) throw new Error('a seção "First run" perdeu uma das suas três tabelas')
  const passo = (titulo) => {
    const l = assistente.linhas.find(([p]) => entreAspas(p).includes(titulo))
    if (!l) throw new Error(`a tabela do assistente não tem o passo "${titulo}"`)
    return emCrase(l[1])
  }
  const titulos = assistente.linhas.flatMap(([p]) => entreAspas(p))
  const [usuario, senha] = passo(titulos[0])
  const [contaDeDuasEmpresas, empresa] = passo(titulos[1])
  const [nomeDoTerminal] = passo(titulos[2])
  const teclas = /Home screen keys:([\s\S]*?)\./.exec(secao)?.[1] ?? ''
  const [saldo, cliente, codigo] = emCrase(/A first sale:([\s\S]*?)(?:\n\n|$)/.exec(secao)?.[1] ?? '')
  return {
    titulos,
    conta: { usuario, senha },
    contaDeDuasEmpresas,
    empresa,
    nomeDoTerminal,
    operadores: operadores.linhas.map(([email, senha, quem]) => ({ email: emCrase(email)[0], senha: emCrase(senha)[0], quem, cartao: emCrase(quem)[0] ?? null })),
    codigos: codigos.linhas.map(([codigo, produto]) => ({ codigo: emCrase(codigo)[0], produto })),
    primeiraVenda: { saldo, cliente, codigo },
    teclasDoInicio: [...teclas.replace(/\s+/g, ' ').matchAll(/(F\d+) ([^,]+)/g)].map((x) => ({ tecla: x[1], rotulo: x[2].trim() })),
  }
}
