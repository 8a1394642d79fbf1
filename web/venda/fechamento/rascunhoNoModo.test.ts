// A closing draft read back in another mode than the one it was made in keeps only the
// entries that mode offers, and says what it dropped.
import { describe, expect, it } from 'vitest'
import { rascunhoNoModo, type RascunhoFechamento } from './fechamentoVendaService'
import type { ModoDeFechamento, Pagamento } from './pagamentos'

const dinheiro: Pagamento = { tipo: 'dinheiro', valor: '10', moedaId: null, valorEfetivo: null, complemento: null }
const vale: Pagamento = { tipo: 'vale', valor: '5', valeId: 42, codigo: '000042' }
const combinadoPix: Pagamento = { tipo: 'intencao', valor: '7', forma: 'pix', parcelas: 1 }
const combinadoCrediario: Pagamento = { tipo: 'intencao', valor: '8', forma: 'crediario', parcelas: 3 }
const crediario = {
  tipo: 'crediario', valor: '20', prazoId: 5, condicao: '2x', parcelas: [], meioPagamentoId: 1, boletoConfiguracaoId: null, entradaMinima: null, tetoDesconto: null,
} as Pagamento
const todos = [dinheiro, vale, combinadoPix, combinadoCrediario, crediario]
const rascunho: RascunhoFechamento = { pagamentos: todos, ajustes: { desconto: '1', acrescimo: '0', frete: '0' }, receberNaEntrega: true, observacao: 'x' }

describe('rascunhoNoModo', () => {
  it.each<[ModoDeFechamento, Pagamento[], boolean]>([
    ['recebimento', [dinheiro, vale, crediario], false],
    ['intencao', [combinadoPix, crediario], true],
    ['orcamento', [combinadoPix, combinadoCrediario], true],
  ])('%s', (modo, ficam, semEntrega) => {
    const r = rascunhoNoModo(rascunho, modo)
    expect(r.rascunho.pagamentos).toEqual(ficam)
    expect(r.descartados).toEqual(todos.filter((p) => !ficam.includes(p)))
    expect(r.semReceberNaEntrega).toBe(semEntrega)
    expect(r.rascunho.receberNaEntrega).toBe(!semEntrega)
    expect(r.rascunho).toMatchObject({ ajustes: rascunho.ajustes, observacao: 'x' })
  })

  it('a draft that fits its mode comes back as it was', () => {
    const r = rascunhoNoModo({ pagamentos: [dinheiro], ajustes: rascunho.ajustes }, 'recebimento')
    expect(r).toEqual({ rascunho: { pagamentos: [dinheiro], ajustes: rascunho.ajustes }, descartados: [], semReceberNaEntrega: false })
  })
})
