import { describe, expect, it } from 'vitest'
import {
  estadoDoCaixa,
  eventosGaveta,
  impedimentoDaAbertura,
  impedimentoDoMovimento,
  operadorDoCaixa,
  operaCaixa,
  podeVender,
  saldoDeAbertura,
  seloDoCaixa,
  type EstadoCaixa,
} from './estadoCaixa'

describe('what each state allows', () => {
  it.each<[EstadoCaixa, boolean, boolean, string, string | null]>([
    ['nao-opera', false, true, 'terminalLivre', 'naoOpera'],
    ['fechado', true, false, 'caixaFechado', null],
    ['aberto', true, true, 'caixaLivre', 'jaAberto'],
  ])('%s', (estado, mostraAcoes, vende, selo, abertura) => {
    expect(operaCaixa(estado)).toBe(mostraAcoes)
    expect(podeVender(estado)).toBe(vende)
    expect(seloDoCaixa(estado)).toBe(selo)
    expect(impedimentoDaAbertura(estado)).toBe(abertura)
  })

  it.each([
    [false, false, 'nao-opera'],
    [false, true, 'nao-opera'],
    [true, false, 'fechado'],
    [true, true, 'aberto'],
  ])('opera %s, linha aberta %s → %s', (opera, tem, esperado) => expect(estadoDoCaixa(opera, tem)).toBe(esperado))

  it.each<[EstadoCaixa, number | null, string | null]>([
    ['fechado', 10, 'semCaixaAberto'],
    ['nao-opera', 10, 'semCaixaAberto'],
    ['aberto', null, 'naoSincronizado'],
    ['aberto', 10, null],
  ])('movements on %s with server id %s: %s', (estado, id, esperado) => expect(impedimentoDoMovimento(estado, id)).toBe(esperado))

  it('the operator shown, from the open register alone: trimmed name, a dash when empty, the avatar as an address', () => {
    const base = { hibridoId: 1, pdvUuid: 'u', id: null, dataAbertura: null, operadorId: 7, operadorAvatar: '{"url":"https://a/x.png"}' }
    expect(operadorDoCaixa(null)).toBeNull()
    expect(operadorDoCaixa({ ...base, operadorNome: '  Ana ' })).toEqual({ id: 7, nome: 'Ana', avatarUrl: 'https://a/x.png' })
    expect(operadorDoCaixa({ ...base, operadorNome: '   ', operadorAvatar: 'sem-endereco' })).toEqual({ id: 7, nome: '—', avatarUrl: null })
  })
})

describe('opening balance', () => {
  it.each([
    ['typed 0', '0', null, { ok: true, saldo: '0', origem: 'informado' }],
    ['typed with blanks', ' 35.00 ', null, { ok: true, saldo: '35.00', origem: 'informado' }],
    ['inherited wins, trimmed', '99', '  120.50 ', { ok: true, saldo: '120.50', origem: 'herdado' }],
    ['blank inherited falls back to typed', '10', '   ', { ok: true, saldo: '10', origem: 'informado' }],
    ['minus after trimming', '  -5', null, { ok: false, erro: 'negativo' }],
    ['blank', '   ', null, { ok: false, erro: 'obrigatorio' }],
    ['nothing', null, null, { ok: false, erro: 'obrigatorio' }],
  ])('%s', (_n, digitado, herdado, esperado) => expect(saldoDeAbertura(digitado, herdado)).toEqual(esperado))
})

describe('drawer events', () => {
  it('money in and the opening open the drawer; a withdrawal and the closing do not', () => {
    expect(Object.entries(eventosGaveta).filter(([, abre]) => abre).map(([e]) => e).sort()).toEqual(
      ['aberturaCaixa', 'quitacao', 'recebimento', 'suprimento', 'venda'],
    )
  })
})
