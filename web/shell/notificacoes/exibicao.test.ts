// How a notice reads on screen: product colours, day bands, the time line, the company
// line, the generic data block and the notices from another company or product.
import { describe, expect, it } from 'vitest'
import { bandasPorDia, blocoGenerico, corDoProduto, horaDoAviso, linhaEmpresa, linhaEstrangeira, podeAbrir, rotuloDoCampo, valorFormatado } from './exibicao'
import type { Notificacao } from './notificacaoService'

const SP = 'America/Sao_Paulo'
const agora = new Date('2026-12-16T15:00:00Z') // 12:00 in São Paulo
const palavras = { sim: 'Sim', nao: 'Não' }

describe('exibição de notificações', () => {
  it.each([
    ['GRP1', 'sky'],
    ['grp007', 'indigo'],
    ['GRP20', 'zinc'],
    ['GRP0', null],
    ['GRP21', null],
    ['GRPX', null],
    ['Zelvor', null],
    [null, null],
  ])('cor do produto %s', (g, cor) => expect(corDoProduto(g)).toBe(cor))

  it.each([
    ['valor_total', 'Valor total'],
    ['limiteNovo', 'Limite novo'],
    ['clienteId', 'Cliente'],
    ['id_da-venda', 'Da venda'],
    ['cpf2Titular', 'Cpf2 titular'],
    ['id', ''],
  ])('rótulo de %s', (k, r) => expect(rotuloDoCampo(k)).toBe(r))

  it.each<[unknown, string]>([
    [null, '—'],
    ['', '—'],
    [true, 'Sim'],
    [false, 'Não'],
    ['52998224725', '529.982.247-25'],
    ['12345678000195', '12.345.678/0001-95'],
    ['123456789012', '123456789012'],
    ['2026-12-20', '20/12/2026'],
    ['2026-12-20T14:30:00', '20/12/2026 14:30'],
    ['2026-12-20 texto', '2026-12-20 texto'],
    [42, '42'],
  ])('valor %o', (v, t) => expect(valorFormatado(v, palavras)).toBe(t))

  it('bloco genérico: listas, objetos e vazio', () => {
    expect(blocoGenerico({}, palavras)).toEqual([])
    expect(
      blocoGenerico({ convidados: [{ id: 1, nome: 'ANA', setor: '—' }, { id: 2, nome: 'BRUNO', ativo: true }], vazios: [], local: { sala: 2, andarId: null }, pronto: false }, palavras),
    ).toEqual([
      { rotulo: 'Convidados', linhas: ['ANA', 'BRUNO · Sim'] },
      { rotulo: 'Vazios', linhas: ['—'] },
      { rotulo: 'Local', linhas: ['Sala: 2', 'Andar: —'] },
      { rotulo: 'Pronto', linhas: ['Não'] },
    ])
  })

  it('faixas por dia: hoje, ontem, dias atrás e a data só depois de uma semana', () => {
    const itens = [
      '2026-12-16T14:00:00Z',
      '2026-12-16T03:30:00Z', // still the 16th in São Paulo
      '2026-12-16T02:30:00Z', // 23:30 of the 15th in São Paulo
      '2026-12-13T12:00:00Z',
      '2026-12-08T12:00:00Z',
    ].map((d, i) => ({ id: i, datacriacao: d }) as Notificacao)
    const bandas = bandasPorDia(itens, agora, SP)
    expect(bandas.map((b) => [b.data, b.relativo, b.itens.length])).toEqual([
      ['16/12/2026', { chave: 'hoje' }, 2],
      ['15/12/2026', { chave: 'ontem' }, 1],
      ['13/12/2026', { chave: 'diasAtras', dias: 3 }, 1],
      ['08/12/2026', null, 1],
    ])
  })

  it('hora: distância em palavras na semana, data e hora depois', () => {
    expect(horaDoAviso('2026-12-16T14:40:00Z', agora, SP)).toBe('há 20 minutos')
    expect(horaDoAviso('2026-12-15T15:00:00Z', agora, SP)).toBe('há 1 dia')
    expect(horaDoAviso('2026-12-08T13:05:00Z', agora, SP)).toBe('08/12/2026 10:05')
    expect(horaDoAviso(null, agora, SP)).toBe('')
  })

  it.each([
    [{ nomeresumido: 'Centro', nome: 'Zelvor Ltda', cnpj: '12345678000195' }, { nome: 'Centro', detalhe: 'Zelvor Ltda', cnpj: '12.345.678/0001-95' }],
    [{ nomeresumido: 'Igual', nome: 'Igual', cnpj: '80099999-1' }, { nome: 'Igual', detalhe: null, cnpj: '80099999-1' }],
    [{ nome: 'Só nome' }, { nome: 'Só nome', detalhe: null, cnpj: null }],
    [null, { nome: '—', detalhe: null, cnpj: null }],
  ])('linha da empresa %o', (e, l) => expect(linhaEmpresa(e)).toEqual(l))

  it('aviso de outra empresa ou de outro produto no lugar do botão', () => {
    const empresa = { grupo: 'GRP1', schemaInfoId: 1 }
    const daqui = { id: 1, grupo: 'GRP1', schema_info_id: 1 } as Notificacao
    const outraBase = { id: 2, grupo: 'GRP1', schema_info_id: 9, empresa: { nomeresumido: 'Loja Norte' } } as Notificacao
    const outraSemNome = { id: 3, grupo: 'GRP1', schema_info_id: 9, empresa: {} } as Notificacao
    const outroProduto = { id: 4, grupo: 'GRP2', n_grupo: 'Zelvor Contábil', schema_info_id: 1 } as Notificacao
    expect([daqui, outraBase, outraSemNome, outroProduto].map((n) => podeAbrir(n, empresa))).toEqual([true, false, false, false])
    expect(podeAbrir(daqui, { grupo: '', schemaInfoId: 1 })).toBe(false)
    expect(linhaEstrangeira(outraBase, empresa)).toEqual({ chave: 'notificacoes.outraEmpresaNome', valores: { empresa: 'Loja Norte' } })
    expect(linhaEstrangeira(outraSemNome, empresa)).toEqual({ chave: 'notificacoes.outraEmpresa' })
    expect(linhaEstrangeira(outroProduto, empresa)).toEqual({ chave: 'notificacoes.outroProduto', valores: { produto: 'Zelvor Contábil' } })
  })
})
