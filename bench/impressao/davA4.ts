// Building the A4 sale document: a 200-line sale against a 10-line one, time and PDF
// size, so the cost per line shows apart from the fixed cost (fonts embedded whole).
// Each is measured twice in the same run: as the application builds its documents (the
// font files parsed, laid out and compressed once, for every document after the first),
// and, as the reference, with fresh copies of the font files for every document, which
// is the whole fixed cost each time (how every document was built before).
//
// Run: bench/impressao/executar   (RODADAS=n for fewer rounds)

import { execFileSync } from 'node:child_process'
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { gerarDavA4 } from '../../web/impressao/a4/davA4'
import { formatadoresDaMoeda } from '../../web/impressao/servico/formatadores'
import { lojaDeTeste, vendaCompleta } from '../../web/impressao/testes/vendaDeTeste'

const pasta = '/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF'
const fontes = { regular: readFileSync(`${pasta}/Roboto-Regular.ttf`), negrito: readFileSync(`${pasta}/Roboto-Bold.ttf`) }
const formato = formatadoresDaMoeda({ simbolo: 'R$', decimais: 2, decimaisUnitario: 2 })
// LUMENO_BENCH_CURTO=1 (bench/executar-curto): few rounds.
const RODADAS = Number(process.env.RODADAS ?? (process.env.LUMENO_BENCH_CURTO === '1' ? 3 : 15))

function venda(linhas: number) {
  const itens = Array.from({ length: linhas }, (_, i) => ({
    produto_id: 10000 + i,
    descricao: `PRODUTO DE TESTE NUMERO ${i + 1} COM UMA DESCRICAO LONGA QUE QUEBRA EM DUAS LINHAS NA TABELA`,
    quantidade: String(1 + (i % 3)),
    valor_unitario: '19.90',
    valor_final: i % 4 === 0 ? '17.91' : '19.90',
    vl_produtos: '19.90',
  }))
  return { ...vendaCompleta(), itens }
}

function contarPaginas(pdf: Uint8Array): number {
  const pasta = mkdtempSync(join(tmpdir(), 'bench-a4-'))
  try {
    writeFileSync(join(pasta, 'd.pdf'), pdf)
    return Number(/Pages:\s+(\d+)/.exec(execFileSync('pdfinfo', [join(pasta, 'd.pdf')]).toString())?.[1] ?? 0)
  } finally {
    rmSync(pasta, { recursive: true, force: true })
  }
}

const copias = () => ({ regular: Uint8Array.from(fontes.regular), negrito: Uint8Array.from(fontes.negrito) })

async function medir(linhas: number, frias: boolean) {
  const dados = { venda: venda(linhas), loja: lojaDeTeste, formato, carimbo: { em: new Date(), por: 'BENCH', terminal: '1' } }
  await gerarDavA4(dados, frias ? copias() : fontes, { segundaVia: true }) // warm-up
  const tempos: number[] = []
  let tamanho = 0
  let paginas = 0
  for (let i = 0; i < RODADAS; i++) {
    const usadas = frias ? copias() : fontes
    const t0 = performance.now()
    const r = await gerarDavA4(dados, usadas, { segundaVia: true })
    tempos.push(performance.now() - t0)
    tamanho = r.pdf.length
    if (i === 0) paginas = contarPaginas(r.pdf)
  }
  tempos.sort((a, b) => a - b)
  return { linhas, mediana: tempos[Math.floor(RODADAS / 2)], tamanho, paginas }
}

async function principal() {
  const fixo: Record<string, number> = {}
  const medianas: number[][] = []
  for (const frias of [true, false]) {
    const nome = frias ? 'fontes novas a cada documento (referência)' : 'fontes guardadas entre documentos'
    const pequeno = await medir(10, frias)
    const grande = await medir(200, frias)
    console.log(nome + ':')
    for (const m of [pequeno, grande]) {
      console.log(`  ${String(m.linhas).padStart(3)} linhas: ${m.mediana.toFixed(1)} ms (mediana de ${RODADAS}), ${(m.tamanho / 1024).toFixed(1)} KiB, ${m.paginas} páginas`)
    }
    medianas.push([pequeno.mediana, grande.mediana])
    const porLinha = (grande.mediana - pequeno.mediana) / 190
    fixo[nome] = pequeno.mediana - 10 * porLinha
    console.log(`  razão de tempo 200/10: ${(grande.mediana / pequeno.mediana).toFixed(2)}; de tamanho: ${(grande.tamanho / pequeno.tamanho).toFixed(2)}`)
    console.log(`  por linha: ${porLinha.toFixed(2)} ms, ${((grande.tamanho - pequeno.tamanho) / 190).toFixed(0)} bytes; custo fixo: ${fixo[nome].toFixed(1)} ms`)
  }
  const [referencia, nosso] = Object.values(fixo)
  console.log(`guardado / referência: 10 linhas ${(medianas[1][0] / medianas[0][0]).toFixed(2)}, 200 linhas ${(medianas[1][1] / medianas[0][1]).toFixed(2)}`)
  console.log(`custo fixo guardado / referência: ${(nosso / referencia).toFixed(2)}`)
}

void principal()
