// Authorisation rules over the seeded levels, operators and stock, through the test host.
import { beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { carregarSemente } from '../../testes/sementeDaVenda'
import { executarEmTransacao, obterBanco } from '../../dados/sql'
import { localAuth } from '../localAuth'
import { sessao } from '../sessao'
import { liberacaoHelper, lerLimiteDesconto, type PermissoesNivel } from './liberacaoHelper'
import {
  detalheLiberacao,
  liberacaoVenda,
  percentualDesconto,
  podeLiberar,
  type PedidoLiberacao,
  type RegistroLiberacao,
  type ProdutoDoSaldo,
  type VendaDoSaldo,
} from './liberacaoVenda'

usarHostDeTeste()
beforeAll(() => carregarSemente())

async function entrarComo(email: string, senha: string) {
  const u = await localAuth.autenticar(email, senha)
  sessao.definir({ email, senha, usuarioId: u.usuarioId, empresaId: u.empresaId, nome: u.nome, nivelId: u.nivelId, nivelNome: u.nivelNome, idioma: u.idioma, avatarUrl: u.avatarUrl })
}

async function parametros(exigir: boolean, semEstoque: boolean) {
  await (await obterBanco()).execute('UPDATE parametros_venda SET exigir_liberacao_senha = $1, venda_sem_estoque = $2', [exigir ? 1 : 0, semEstoque ? 1 : 0])
}

const pedidos: Record<string, PedidoLiberacao> = {
  desconto: { tipo: 'desconto', tabelaId: 1, percentual: '10.00', referente: 'item 1 Camiseta básica' },
  vendaSemSaldo: { tipo: 'vendaSemSaldo', produto: '1 Camiseta básica', saldo: '4', quantidade: '5' },
  limiteCredito: { tipo: 'limiteCredito', valor: 'R$ 500,00', disponivel: 'R$ 120,00' },
  inadimplencia: { tipo: 'inadimplencia' },
  removerItem: { tipo: 'removerItem', item: 'Queijo minas' },
  inutilizarVenda: { tipo: 'inutilizarVenda' },
  crediarioBloqueado: {
    tipo: 'crediarioBloqueado', cliente: 'Maria', situacao: 'bloqueado', limite: '1.000,00', utilizado: '', disponivel: '0,00', vencido: '350,00', titulosVencidos: 2, diasVencido: 40,
  },
}

describe('permissions of a level', () => {
  it.each<[string, number | null, Partial<PermissoesNivel>]>([
    ['no level', null, { nivelId: 0, raiz: false, acoes: [], limiteDesconto: [] }],
    ['root without a level row', 1, { nivelId: 1, raiz: true, vendaSemSaldo: false, acoes: [] }],
    ['cashier: one discount limit, the unreadable entry dropped', 2, { vendaSemSaldo: false, limiteExcedido: false, vendaInadimplente: false, limiteDesconto: [{ tabela_id: 1, autonomia: 10 }], acoes: [] }],
    ['supervisor: everything, only the releasable actions kept', 3, {
      vendaSemSaldo: true, limiteExcedido: true, vendaInadimplente: true,
      limiteDesconto: [{ tabela_id: 1, autonomia: 50 }, { tabela_id: 2, autonomia: 30 }],
      acoes: ['delete /sales/pdv/order/{p}/item/{p}', 'delete /sales/pdv'],
    }],
    ['actions denied (0) or null are not granted', 4, { acoes: [], vendaSemSaldo: false }],
    ['a level that is not there', 99, { nivelId: 99, raiz: false, acoes: [] }],
  ])('%s', async (_n, nivel, esperado) => {
    expect(await liberacaoHelper.permissoes(nivel)).toMatchObject(esperado)
  })

  it.each([
    ['{"limiteDesconto":[{"tabela_id":"2","autonomia":"7.5"}]}', [{ tabela_id: 2, autonomia: 7.5 }]],
    ['{"limiteDesconto":[{"tabela_id":1}]}', []],
    ['{"limiteDesconto":{}}', []],
    ['{quebrado', []],
    [null, []],
  ])('discount limits of %j', (dados, esperado) => {
    expect(lerLimiteDesconto(dados)).toEqual(esperado)
  })
})

describe('what a level releases by itself', () => {
  const perm = (p: Partial<PermissoesNivel>): PermissoesNivel => ({ nivelId: 5, raiz: false, vendaSemSaldo: false, limiteExcedido: false, vendaInadimplente: false, limiteDesconto: [], acoes: [], ...p })
  const desconto = (tabelaId: number, percentual: string): PedidoLiberacao => ({ tipo: 'desconto', tabelaId, percentual, referente: 'x' })
  it.each<[string, PermissoesNivel, PedidoLiberacao, boolean]>([
    ['root releases anything', perm({ raiz: true }), pedidos.removerItem, true],
    ['discount on a table without an entry', perm({ limiteDesconto: [{ tabela_id: 1, autonomia: 10 }] }), desconto(2, '90.00'), true],
    ['discount at the limit', perm({ limiteDesconto: [{ tabela_id: 1, autonomia: 10 }] }), desconto(1, '10.00'), true],
    ['discount a cent above the limit', perm({ limiteDesconto: [{ tabela_id: 1, autonomia: 10 }] }), desconto(1, '10.01'), false],
    ['stock', perm({ vendaSemSaldo: true }), pedidos.vendaSemSaldo, true],
    ['stock denied', perm({}), pedidos.vendaSemSaldo, false],
    ['credit above the limit', perm({ limiteExcedido: true }), pedidos.limiteCredito, true],
    ['default', perm({ vendaInadimplente: true }), pedidos.inadimplencia, true],
    ['blocked credit by the default permission', perm({ vendaInadimplente: true }), pedidos.crediarioBloqueado, true],
    ['blocked credit denied', perm({ limiteExcedido: true }), pedidos.crediarioBloqueado, false],
    ['item removal by its action', perm({ acoes: ['delete /sales/pdv/order/{p}/item/{p}'] }), pedidos.removerItem, true],
    ['voiding needs its own action', perm({ acoes: ['delete /sales/pdv/order/{p}/item/{p}'] }), pedidos.inutilizarVenda, false],
  ])('%s', (_n, p, pedido, esperado) => {
    expect(podeLiberar(p, pedido)).toBe(esperado)
  })
})

describe('record texts', () => {
  it.each<[PedidoLiberacao, string]>([
    [pedidos.desconto, 'Desconto de 10,00% — item 1 Camiseta básica'],
    [pedidos.vendaSemSaldo, 'Venda sem saldo — 1 Camiseta básica (saldo 4, venda 5)'],
    [pedidos.limiteCredito, 'Crediário acima do limite — R$ 500,00 (disponível R$ 120,00)'],
    [pedidos.inadimplencia, 'Crediário com cliente inadimplente'],
    [{ tipo: 'inadimplencia', motivo: 'títulos vencidos' }, 'Crediário com cliente inadimplente — títulos vencidos'],
    [pedidos.removerItem, 'Remoção de item — Queijo minas'],
    [pedidos.inutilizarVenda, 'Inutilização da venda'],
    [pedidos.crediarioBloqueado, 'Crediário com o cliente bloqueado — Maria (bloqueado; limite 1.000,00, disponível 0,00, vencido 350,00 em 2 título(s), há 40 dias)'],
    [{ ...pedidos.crediarioBloqueado, vencido: '' } as PedidoLiberacao, 'Crediário com o cliente bloqueado — Maria (bloqueado; limite 1.000,00, disponível 0,00)'],
  ])('%j', (pedido, texto) => {
    expect(detalheLiberacao(pedido)).toBe(texto)
  })
})

describe('automatic release and the supervisor', () => {
  beforeEach(() => parametros(false, true))

  it('without a session nothing is automatic and nobody may authorise', async () => {
    sessao.limpar()
    expect(await liberacaoVenda.avaliar(pedidos.desconto)).toBeNull()
    await expect(liberacaoVenda.autorizar(pedidos.desconto, { modo: 'senha', login: 'supervisor@zelvor.dev', senha: 'super1234' })).rejects.toThrow('Sem operador logado.')
  })

  it('the cashier: discounts within the autonomy are automatic, nothing else', async () => {
    await entrarComo('demo@zelvor.dev', 'demo1234')
    const r = await liberacaoVenda.avaliar(pedidos.desconto)
    expect(r).toMatchObject({ tipo: 'desconto', flag: 'desconto', requerenteId: 1, autorizadorId: 1, autorizador: 'Demo', meio: 'automatica', detalhe: 'Desconto de 10,00% — item 1 Camiseta básica' })
    expect(Object.keys(r!)).toEqual(['tipo', 'flag', 'requerenteId', 'autorizadorId', 'autorizador', 'meio', 'em', 'detalhe'])
    expect(r!.em).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/)
    expect(await liberacaoVenda.avaliar({ ...pedidos.desconto, percentual: '10.01' } as PedidoLiberacao)).toBeNull()
    expect(await liberacaoVenda.avaliar({ ...pedidos.desconto, tabelaId: 2 } as PedidoLiberacao)).not.toBeNull()
    for (const tipo of ['vendaSemSaldo', 'limiteCredito', 'inadimplencia', 'removerItem', 'inutilizarVenda', 'crediarioBloqueado'])
      expect([tipo, await liberacaoVenda.avaliar(pedidos[tipo])]).toEqual([tipo, null])
  })

  it('root releases every kind, and the two acknowledgement kinds say so; requiring the password stops even root', async () => {
    await entrarComo('raiz@zelvor.dev', 'raiz1234')
    for (const [tipo, pedido] of Object.entries(pedidos)) {
      expect([tipo, (await liberacaoVenda.avaliar(pedido))?.meio]).toEqual([tipo, 'automatica'])
      expect([tipo, liberacaoVenda.pedeCiencia(pedido)]).toEqual([tipo, tipo === 'vendaSemSaldo' || tipo === 'crediarioBloqueado'])
    }
    await parametros(true, true)
    expect(await liberacaoVenda.avaliar(pedidos.desconto)).toBeNull()
  })

  it('an acknowledgement names who released it', async () => {
    await entrarComo('raiz@zelvor.dev', 'raiz1234')
    const r = liberacaoVenda.comCiencia((await liberacaoVenda.avaliar(pedidos.vendaSemSaldo))!)
    expect(r).toMatchObject({ meio: 'ciencia', autorizador: 'Raiz', detalhe: 'Venda sem saldo — 1 Camiseta básica (saldo 4, venda 5) — liberado por Raiz, ciente do bloqueio' })
  })

  it.each<[string, Parameters<typeof liberacaoVenda.autorizar>[1], PedidoLiberacao, string | Partial<RegistroLiberacao>]>([
    ['supervisor by password', { modo: 'senha', login: ' Supervisor@zelvor.dev', senha: 'super1234' }, pedidos.vendaSemSaldo, { requerenteId: 1, autorizadorId: 7, autorizador: 'Sônia', meio: 'senha', flag: 'produto_sem_saldo' }],
    ['supervisor by card', { modo: 'cartao', cartao: ' SUP-0007 ' }, pedidos.inutilizarVenda, { autorizadorId: 7, meio: 'cartao', flag: 'venda_inutilizada' }],
    ['a level without the permission', { modo: 'senha', login: 'gerente@zelvor.dev', senha: 'gerente123' }, pedidos.removerItem, 'Gil não tem permissão para liberar isto.'],
    ['the discount limit of the supervisor', { modo: 'senha', login: 'supervisor@zelvor.dev', senha: 'super1234' }, { tipo: 'desconto', tabelaId: 2, percentual: '30.01', referente: 'x' }, 'Sônia não tem permissão para liberar isto.'],
    ['a wrong password', { modo: 'senha', login: 'supervisor@zelvor.dev', senha: 'errada' }, pedidos.desconto, 'Senha inválida.'],
    ['an inactive supervisor', { modo: 'senha', login: 'inativo@zelvor.dev', senha: 'inativo123' }, pedidos.desconto, 'Usuário inativo.'],
    ['no card', { modo: 'cartao', cartao: '  ' }, pedidos.desconto, 'Passe o cartão.'],
  ])('%s', async (_n, credenciais, pedido, esperado) => {
    await entrarComo('demo@zelvor.dev', 'demo1234')
    const r = liberacaoVenda.autorizar(pedido, credenciais)
    if (typeof esperado === 'string') await expect(r).rejects.toThrow(esperado)
    else expect(await r).toMatchObject(esperado)
  })

  it('requiring the password does not stop a supervisor whose level allows it', async () => {
    await parametros(true, true)
    await entrarComo('demo@zelvor.dev', 'demo1234')
    expect((await liberacaoVenda.autorizar(pedidos.limiteCredito, { modo: 'cartao', cartao: 'SUP-0007' })).meio).toBe('cartao')
  })
})

describe('records kept in the sale', () => {
  const dadosDa = async (id: number) => (await (await obterBanco()).select<{ dados: string | null }>('SELECT dados FROM vendas WHERE hibrido_id = $1', [id]))[0]?.dados
  const novaVenda = async (id: number, dados: string | null) =>
    (await obterBanco()).execute("INSERT INTO vendas (hibrido_id, pdv_uuid, status, dados) VALUES ($1, $2, 'andamento', $3)", [id, 'uuid-' + id, dados])
  const registro = (meio: RegistroLiberacao['meio'], detalhe = 'x'): RegistroLiberacao => ({ tipo: 'desconto', flag: 'desconto', requerenteId: 1, autorizadorId: 7, autorizador: 'Sônia', meio, em: '2026-01-02T03:04:05.000Z', detalhe })

  it('appends after the earlier records, keeps the other members and never stores automatic ones', async () => {
    await novaVenda(501, JSON.stringify({ rascunho: { a: 1 }, liberacoes: [{ tipo: 'antiga' }] }))
    await liberacaoVenda.registrarNaVenda(501, registro('automatica'))
    await liberacaoVenda.registrarNaVenda(501, registro('senha', 'primeira'))
    await liberacaoVenda.registrarNaVenda(501, registro('cartao', 'segunda'))
    const dados = JSON.parse((await dadosDa(501))!)
    expect(dados.rascunho).toEqual({ a: 1 })
    expect(dados.liberacoes.map((l: { tipo: string; detalhe?: string }) => l.detalhe ?? l.tipo)).toEqual(['antiga', 'primeira', 'segunda'])
    expect(dados.liberacoes[1]).toEqual(registro('senha', 'primeira'))
  })

  it.each([
    ['unreadable', '{quebrado'],
    ['empty', null],
    ['an array', '[1,2]'],
    ['liberacoes that is not a list', '{"liberacoes":"x","b":2}'],
  ])('repairs %s data', async (_n, dados) => {
    const id = 600 + Math.floor(Math.random() * 1000)
    await novaVenda(id, dados)
    await liberacaoVenda.registrarNaVenda(id, registro('ciencia', 'c'))
    const lido = JSON.parse((await dadosDa(id))!)
    expect(lido.liberacoes).toEqual([registro('ciencia', 'c')])
  })

  it('inside the sale’s transaction: undone with it', async () => {
    await novaVenda(502, '{}')
    await expect(
      executarEmTransacao(async (tx) => {
        await liberacaoVenda.registrarNaVenda(502, registro('senha'), tx)
        throw new Error('fechamento falhou')
      }),
    ).rejects.toThrow('fechamento falhou')
    expect(await dadosDa(502)).toBe('{}')
    await executarEmTransacao((tx) => liberacaoVenda.registrarNaVenda(502, registro('senha'), tx))
    expect(JSON.parse((await dadosDa(502))!).liberacoes).toHaveLength(1)
  })

  it('a sale that is not there is a failure, so the caller warns', async () => {
    await expect(liberacaoVenda.registrarNaVenda(9999, registro('senha'))).rejects.toThrow('Venda não encontrada')
  })
})

describe('stock requests', () => {
  const venda = (itens: VendaDoSaldo['itens'] = []): VendaDoSaldo => ({ cabecalho: { armazenamento_id: 1, empresa_id: 1, tabela_preco_id: 1 }, itens })
  const camisetaP = { produto_id: 1, grade_id: 51, descricao: 'Camiseta básica' }
  const camisetaG = { produto_id: 1, grade_id: 52, descricao: 'Camiseta básica' }
  const queijo = { produto_id: 2, grade_id: null, descricao: 'Queijo minas' }
  const caneca = { produto_id: 3, grade_id: null, descricao: 'Caneca esmaltada' }
  const kit = { produto_id: 4, grade_id: null, descricao: 'Kit café da manhã', tipo_produto: ' k ' }
  const linha = (produto: { produto_id: number; grade_id: number | null }, quantidade: string, sequencia: number) => ({ ...produto, quantidade, sequencia })

  it('a shop that sells without stock asks nothing', async () => {
    await parametros(false, true)
    expect(await liberacaoVenda.pedidosDeSaldo(venda(), camisetaG, 99)).toEqual([])
    expect(await liberacaoVenda.pedidoDeSaldo(venda(), camisetaG, 99)).toBeNull()
  })

  it.each<[string, VendaDoSaldo, ProdutoDoSaldo, string, number | null, { saldo: string; quantidade: string } | null]>([
    ['stock covers the quantity', venda(), camisetaP, '4', null, null],
    ['one unit beyond the stock', venda(), camisetaP, '5', null, { saldo: '4', quantidade: '5' }],
    ['the sale’s other lines of the variant count', venda([linha(camisetaP, '3', 1), linha(camisetaG, '9', 2)]), camisetaP, '2', null, { saldo: '4', quantidade: '5' }],
    ['the line being changed does not count twice', venda([linha(camisetaP, '3', 1)]), camisetaP, '4', 1, null],
    ['a zero stock asks even for nothing more', venda(), camisetaG, '0', null, { saldo: '0', quantidade: '0' }],
    ['decimals in the Brazilian form', venda(), queijo, '12.5', null, { saldo: '12,35', quantidade: '12,5' }],
    ['no stock figure asks nothing', venda(), caneca, '1000', null, null],
  ])('%s', async (_n, v, produto, quantidade, sequencia, esperado) => {
    await parametros(false, false)
    const p = await liberacaoVenda.pedidoDeSaldo(v, produto, quantidade, sequencia)
    if (esperado === null) expect(p).toBeNull()
    else expect(p).toEqual({ tipo: 'vendaSemSaldo', produto: produto.produto_id + ' ' + produto.descricao, ...esperado })
  })

  it.each<[string, Partial<ProdutoDoSaldo>, boolean, { saldo: string; quantidade: string } | null]>([
    // the stored rule says to ask, the stored stock says 4
    ['the stock the lookup read stands for the stored one', { saldoNoArmazem: { armazemId: 1, saldo: '2' }, vendaSemEstoqueDaBusca: false }, false, { saldo: '2', quantidade: '3' }],
    ['a lookup that found no stock row asks nothing', { saldoNoArmazem: { armazemId: 1, saldo: null }, vendaSemEstoqueDaBusca: false }, false, null],
    ['a stock read in another storage is not the sale’s', { saldoNoArmazem: { armazemId: 7, saldo: '0' }, vendaSemEstoqueDaBusca: false }, false, null],
    ['the rule the lookup read stands for the stored one', { saldoNoArmazem: { armazemId: 1, saldo: '0' }, vendaSemEstoqueDaBusca: true }, false, null],
    ['without the lookup’s rule the stored one holds', { saldoNoArmazem: { armazemId: 1, saldo: '0' } }, true, null],
  ])('a looked-up product: %s, and the host is asked only for what the lookup did not read', async (_n, lido, semEstoque, esperado) => {
    await parametros(false, semEstoque)
    const canal = (globalThis as Record<string, unknown>).__lumeno as { invoke(n: string, a?: unknown): Promise<unknown> }
    const perguntas: string[] = []
    ;(globalThis as Record<string, unknown>).__lumeno = {
      invoke(nome: string, args?: unknown) {
        perguntas.push(nome)
        return canal.invoke(nome, args)
      },
    }
    try {
      const r = await liberacaoVenda.pedidosDeSaldo(venda(), { ...camisetaP, ...lido }, '3')
      expect(r).toEqual(esperado ? [{ tipo: 'vendaSemSaldo', produto: '1 Camiseta básica', ...esperado }] : [])
      const leuARegra = lido.vendaSemEstoqueDaBusca === undefined
      const leuOSaldo = !semEstoque && lido.vendaSemEstoqueDaBusca !== true && lido.saldoNoArmazem?.armazemId !== 1
      expect(perguntas).toHaveLength((leuARegra ? 1 : 0) + (leuOSaldo ? 1 : 0))
    } finally {
      ;(globalThis as Record<string, unknown>).__lumeno = canal
    }
  })

  it('a kit asks for each component short of stock, the component quantity times the kits', async () => {
    await parametros(false, false)
    expect(await liberacaoVenda.pedidosDeSaldo(venda(), kit, 3)).toEqual([])
    expect(await liberacaoVenda.pedidosDeSaldo(venda(), kit, 30)).toEqual([
      { tipo: 'vendaSemSaldo', produto: '2 Queijo minas', saldo: '12,35', quantidade: '15' },
      { tipo: 'vendaSemSaldo', produto: '1 Camiseta básica', saldo: '4', quantidade: '30' },
    ])
    // a fraction of a kit counts as one kit
    expect(await liberacaoVenda.pedidosDeSaldo(venda([linha(camisetaP, '4', 1)]), kit, 2.5)).toEqual([
      { tipo: 'vendaSemSaldo', produto: '1 Camiseta básica', saldo: '4', quantidade: '5' },
    ])
  })
})

describe('discount percentage', () => {
  it.each([
    ['100', '90', '10.00'],
    ['3', '2', '33.33'],
    ['10.00', '9.99', '0.10'],
    ['0', '0', '0'],
    ['10', '10', '0'],
    ['10', '12', '0'],
    ['7', '0', '100.00'],
  ])('%s → %s', (base, novo, esperado) => {
    expect(percentualDesconto(base, novo)).toBe(esperado)
  })
})
