#!/usr/bin/env node
// A shop large enough to be real: a deterministic catalogue of generated products (200,000
// by default) with valid EAN-13 barcodes, company rows, costs, retail prices (some with a
// wholesale table price), stock, and item campaigns, beside the seeded shop's own rows.
// The same count and seed always give the same rows.
//
//   node tools/simulador/catalogo.mjs [--produtos N] [--semente S] --saida PASTA
// writes PASTA/ddl.json and PASTA/dados/<tabela>.json (the seeded shop plus the catalogue),
// a seed folder for `iniciarSimulador({pastaSemente})` or LUMENO_SIMULADOR_SEMENTE.
// `iniciarSimulador({catalogo: N})` adds the same rows in memory.
import { copyFileSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { geradorComSemente } from './controles.mjs'

export const PRIMEIRO_ID = 100000
const NOMES = ['Arroz', 'Feijão', 'Café', 'Açúcar', 'Sabonete', 'Caderno', 'Camiseta', 'Meia', 'Biscoito', 'Suco', 'Detergente', 'Caneta', 'Toalha', 'Óleo', 'Macarrão', 'Leite']
const QUALIDADES = ['tradicional', 'integral', 'premium', 'leve', 'extra', 'família', 'mini', 'clássico']
const MEDIDAS = ['100 g', '250 g', '500 g', '1 kg', '1 L', '2 L', 'UN', 'P', 'M', 'G']
const NCMS = ['61091000', '04069090', '73239300']

/** EAN-13 of a 12-digit body: the body and its check digit. */
export function ean13(corpo12) {
  const d = String(corpo12).padStart(12, '0').slice(-12)
  let soma = 0
  for (let i = 0; i < 12; i++) soma += Number(d[i]) * (i % 2 === 0 ? 1 : 3)
  return d + String((10 - (soma % 10)) % 10)
}

const centavos = (c) => (c / 100).toFixed(2)

/** The catalogue's rows by table. */
export function gerarCatalogo({ produtos = 200000, semente = 20261216, empresaId = 1, armazenamentoId = 1 } = {}) {
  const sorte = geradorComSemente(semente)
  const inteiro = (n) => Math.floor(sorte() * n)
  const linhas = {
    produtos: [],
    produtos_preco_custo: [],
    produtos_empresa: [],
    produtos_preco_venda: [],
    produtos_estoque: [],
    promocao: [],
    promocao_itens: [],
    promocao_empresas: [],
    promocao_tabelas: [],
  }
  const campanhas = Math.max(1, Math.floor(produtos / 2000))
  for (let k = 0; k < campanhas; k++) {
    const id = PRIMEIRO_ID + k
    linhas.promocao.push({
      id,
      descricao: `Campanha ${k + 1}`,
      ativo: true,
      valor: null,
      aliquota: String(5 + (k % 4) * 5),
      datainicio: '2025-01-01 00:00:00',
      datafim: null,
      fimindeterminado: true,
      cash_back: false,
      cash_back_aliquota: null,
      dados: null,
    })
    linhas.promocao_empresas.push({ id, promocao_id: id, empresa_id: empresaId, ativo: true })
    linhas.promocao_tabelas.push({ id, promocao_id: id, tabela_id: 1, ativo: true })
  }
  for (let i = 0; i < produtos; i++) {
    const id = PRIMEIRO_ID + i
    const peso = i % 10 === 9
    linhas.produtos.push({
      id,
      descricao: `${NOMES[inteiro(NOMES.length)]} ${QUALIDADES[inteiro(QUALIDADES.length)]} ${MEDIDAS[inteiro(MEDIDAS.length)]}`,
      referencia: `GER-${id}`,
      gtin: ean13('789' + String(id).padStart(9, '0')),
      ativo: 1,
      permitido_venda: 1,
      unidade_id: peso ? 2 : 1,
      marca_id: 1 + (i % 2),
      ncm_id: NCMS[i % NCMS.length],
      origemmercadoria: 0,
      cest: null,
      tipo_produto: 'P',
      clube_desconto: i % 5 === 0 ? 1 : 0,
      cashback_ativo: i % 7 === 0 ? 1 : 0,
      ignorar_campanhas: false,
      requisitar_referencia: false,
    })
    const custo = 100 + inteiro(20000)
    const preco = Math.round(custo * (1.3 + sorte() * 0.7))
    linhas.produtos_preco_custo.push({ id, custo_markup: centavos(custo) + '00' })
    linhas.produtos_empresa.push({ id, produto_id: id, empresa_id: empresaId, preco_custo_id: id })
    linhas.produtos_preco_venda.push({
      id: id * 2,
      produto_empresa_id: id,
      tabela_id: 1,
      valor: centavos(preco),
      valor_promocional: i % 11 === 0 ? centavos(Math.round(preco * 0.9)) : null,
      permitir_desconto: true,
      acima_de: i % 13 === 0 ? '3' : null,
      valor_acima: i % 13 === 0 ? centavos(Math.round(preco * 0.95)) : null,
      clube: i % 5 === 0 ? centavos(Math.round(preco * 0.97)) : null,
      cashback: i % 7 === 0 ? '2' : null,
    })
    if (i % 4 === 0)
      linhas.produtos_preco_venda.push({
        id: id * 2 + 1,
        produto_empresa_id: id,
        tabela_id: 2,
        valor: centavos(Math.round(preco * 0.85)),
        valor_promocional: null,
        permitir_desconto: true,
        acima_de: null,
        valor_acima: null,
        clube: null,
        cashback: null,
      })
    const saldo = peso ? (inteiro(50000) / 1000).toFixed(3) : String(inteiro(200))
    linhas.produtos_estoque.push({
      id,
      produto_empresa_id: id,
      produto_armazenamento_id: armazenamentoId,
      saldo_gerencial: saldo,
      saldo_contabil: saldo,
    })
    if (i % 20 === 0)
      linhas.promocao_itens.push({ id, promocao_id: PRIMEIRO_ID + (i % campanhas), produto_id: id, grade_id: null, ativo: true })
  }
  return linhas
}

/** Adds the catalogue's rows to the simulator's data (after the seeded shop's own). */
export function juntarCatalogo(dados, opcoes) {
  for (const [tabela, novas] of Object.entries(gerarCatalogo(opcoes))) {
    const atuais = (dados.linhas[tabela] ??= [])
    for (const l of novas) atuais.push(l)
  }
}

function argumento(nome, padrao) {
  const i = process.argv.indexOf('--' + nome)
  return i > 0 && process.argv[i + 1] !== undefined ? process.argv[i + 1] : padrao
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) {
  const saida = argumento('saida', null)
  if (!saida) {
    console.error('uso: catalogo.mjs [--produtos N] [--semente S] --saida PASTA')
    process.exit(2)
  }
  const semente = join(fileURLToPath(new URL('.', import.meta.url)), 'semente')
  mkdirSync(join(saida, 'dados'), { recursive: true })
  copyFileSync(join(semente, 'ddl.json'), join(saida, 'ddl.json'))
  const gerado = gerarCatalogo({ produtos: Number(argumento('produtos', 200000)), semente: Number(argumento('semente', 20261216)) })
  for (const nome of readdirSync(join(semente, 'dados')).filter((n) => n.endsWith('.json'))) {
    const tabela = nome.slice(0, -5)
    const proprias = JSON.parse(readFileSync(join(semente, 'dados', nome), 'utf8'))
    writeFileSync(join(saida, 'dados', nome), JSON.stringify([...proprias, ...(gerado[tabela] ?? [])]))
  }
  console.log(`catálogo de ${gerado.produtos.length} produtos em ${saida}`)
}
