// Back-office lists served by the generic list engine over the seeded records. The
// product list is the seeded catalogue (semente/dados/produtos.json) as the back office
// lists it.
import { readFileSync } from 'node:fs'
import { registrarLista } from '../listaGenerica.mjs'

const produtosSemeados = () => JSON.parse(readFileSync(new URL('../semente/dados/produtos.json', import.meta.url), 'utf8'))

export function registrar(roteador, contexto) {
  registrarLista(
    roteador,
    {
      lista: '/inventory/product/list/',
      registro: /^\/inventory\/product\/(\d+)$/,
      auditoria: /^\/inventory\/product\/(\d+)\/log$/,
      linhas: produtosSemeados,
      filtros: { descricao: 'descricao', referencia: 'referencia', gtin: 'gtin', codigo_barras: 'codigo_barras' },
      ordenar: (a, b) => Number(a.id) - Number(b.id),
    },
    contexto,
  )
}
