// The consignment calls against the simulator's book of consignments: finding and
// sending pieces with every answer the back office gives (several variations, already
// held, no stock, overdue, over the customer's limit), taking pieces back, opening one
// under the customer's rules, notes, the list, cancelling, the fiscal document and the
// customer rules, and that the customer history sees what these calls changed.
import { beforeAll, describe, expect, it } from 'vitest'
import { erpAuth } from '../../seguranca/erpAuth'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { obterBanco } from '../../dados/sql'
import { prepararLoja } from '../../testes/lojaDeTeste'
import { usarSimulador } from '../../testes/simuladorDeTeste'
import { condicionalService, devolverPorCondicional, limiteCondicionalService, opcoesDeAbertura, ordenarSeries, type ItemADevolver } from './condicionalService'
import { concluida, rotuloConclusao } from './tipos'

usarHostDeTeste()
const sim = usarSimulador()

beforeAll(async () => {
  await prepararLoja()
  await erpAuth.autenticarInstalacao('demo@zelvor.dev', 'demo1234')
})

const nova = (campos: Partial<Parameters<typeof condicionalService.criar>[0]> = {}) =>
  condicionalService.criar({ cliente_id: 2, vendedor_id: 101, empresa_id: 1, estoque_id: 1, tabela_preco_id: 1, canal_venda_id: 1, tipo_operacao: 1, ...campos })

const erroDe = (p: Promise<unknown>) => p.then(() => null, (e: Error) => e.message)

describe('finding a piece to send', () => {
  it.each<[string, number, number, number | null, { grades?: number[]; produto?: Record<string, unknown> }]>([
    ['a product with two variations and none named', 720, 1, null, { grades: [51, 52] }],
    ['a variation the customer holds in another open consignment', 720, 1, 51, { produto: { id: 1, grade_id: 51, valor_venda: '39.90', jaEnviado: true } }],
    ['a variation the customer does not hold', 720, 1, 52, { produto: { id: 1, grade_id: 52, jaEnviado: false } }],
    ['a product without variations', 720, 4, null, { produto: { id: 4, grade_id: null, valor_venda: '25.00', jaEnviado: true } }],
  ])('%s', async (_caso, id, produto, grade, esperado) => {
    const r = await condicionalService.localizarItem(id, produto, grade)
    if (esperado.grades) expect(r.kind === 'ambiguo' && r.itens.map((i) => i.grade_id)).toEqual(esperado.grades)
    else expect(r.kind === 'ok' && r.produto).toMatchObject(esperado.produto!)
  })

  it('the stock offered is what the storage holds minus what pending consignments have out', async () => {
    // grade 51: 4 in the storage, 2 with consignment 310 and 1 with 311
    const r = await condicionalService.localizarItem(720, 1, 51)
    expect(r.kind === 'ok' && Number(r.produto.saldo)).toBe(1)
  })

  it.each([
    ['an unknown product', 720, 999, 'Produto não encontrado.'],
    ['a concluded consignment', 702, 1, 'Condicional 702 já está faturado.'],
    ['an unknown consignment', 99999, 1, 'Condicional não encontrada.'],
  ])('%s fails with the server text', async (_caso, id, produto, texto) => {
    expect(await erroDe(condicionalService.localizarItem(id, produto))).toBe(texto)
  })
})

describe('sending a piece', () => {
  it('several variations answer the candidates and the quantity asked', async () => {
    const r = await condicionalService.registrarItem(720, { produtoId: 1, quantidade: 3 })
    expect(r).toMatchObject({ kind: 'ambiguo', quantidade: '3' })
    expect(r.kind === 'ambiguo' && r.itens.map((i) => i.grade_id)).toEqual([51, 52])
  })

  it('a piece the customer already holds asks first; sending again adds it to the line', async () => {
    const r = await condicionalService.registrarItem(720, { produtoId: 1, gradeId: 51 })
    expect(r.kind).toBe('jaEnviado')
    expect(r.kind === 'jaEnviado' && r.msg).toMatch(/já está com este cliente/)
    expect(sim.dados.condicionais.achar(720)!.pecas).toHaveLength(2)
    const de_novo = await condicionalService.registrarItem(720, { produtoId: 1, gradeId: 51, reenviar: true })
    expect(de_novo.kind === 'ok' && de_novo.condicional.itens!.map((i) => [i.produto_id, i.grade_id, i.quantidade])).toEqual([
      [2, null, '1'],
      [4, null, '1'],
      [1, 51, '1'],
    ])
    expect(sim.diario.de('/sales/conditional/v2/720/item', 'POST').at(-1)!.cabecalhos).toMatchObject({ reenviar: 'true', 'grade-id': '51' })
  })

  it('no stock is refused inside a successful answer; with the permission it goes', async () => {
    // grade 52: none in the storage and one out with 312
    const { id } = await nova({ cliente_id: 6 })
    const r = await condicionalService.registrarItem(id, { produtoId: 1, gradeId: 52, quantidade: 1 })
    expect(r).toEqual({ kind: 'semEstoque', msg: 'Quantidade insuficiente em estoque: Camiseta básica.' })
    expect(sim.dados.condicionais.achar(id)!.pecas).toHaveLength(0)
    const ok = await condicionalService.registrarItem(id, { produtoId: 1, gradeId: 52, quantidade: 2, permissaoVendaSemEstoque: true })
    expect(ok.kind === 'ok' && ok.condicional.itens!.map((i) => [i.produto_id, i.grade_id, i.quantidade])).toEqual([[1, 52, '2']])
    expect(ok.kind === 'ok' && ok.condicional.total_pendente).toBe('79.80')
  })

  it('sends the typed price and quantity and the headers the back office reads', async () => {
    const { id } = await nova({ cliente_id: 6 })
    const r = await condicionalService.registrarItem(id, { produtoId: 4, quantidade: 2, precoVenda: '19.90', permissaoVendaSemEstoque: true })
    expect(r.kind === 'ok' && r.condicional.itens).toEqual([expect.objectContaining({ produto_id: 4, quantidade: '2', valor_unitario: '19.90', valor_final: '19.90' })])
    const [pedido] = sim.diario.de(`/sales/conditional/v2/${id}/item`, 'POST')
    expect(pedido.cabecalhos).toMatchObject({ 'produto-id': '4', 'permissao-venda-sem-estoque': 'true' })
    expect(pedido.cabecalhos['grade-id']).toBeUndefined()
    expect(pedido.cabecalhos.reenviar).toBeUndefined()
  })

  it.each([
    ['an overdue consignment', 721, { produtoId: 4, permissaoVendaSemEstoque: true }, /Prazo de devolução da condicional 721 venceu/],
    ['a concluded one', 703, { produtoId: 4 }, /já está devolvido/],
    ['a quantity of 0', 720, { produtoId: 4, quantidade: 0, permissaoVendaSemEstoque: true }, /Quantidade inválida/],
  ])('%s is refused with the server text', async (_caso, id, envio, texto) => {
    expect(await erroDe(condicionalService.registrarItem(id, envio))).toMatch(texto)
  })

  it('over the customer limit is refused and nothing is added', async () => {
    // customer 13 may hold up to 1000.00; 310, 720 and 721 already hold 236.52
    const { id } = await nova({ cliente_id: 13 })
    const envio = { produtoId: 4, permissaoVendaSemEstoque: true, reenviar: true }
    const texto = await erroDe(condicionalService.registrarItem(id, { ...envio, quantidade: 31 }))
    expect(texto).toMatch(/Limite de condicional do cliente excedido/)
    expect((await condicionalService.getDetail(id)).itens).toEqual([])
    const cabe = await condicionalService.registrarItem(id, { ...envio, quantidade: 30 })
    expect(cabe.kind).toBe('ok')
  })
})

describe('taking pieces back', () => {
  it('a partial return keeps the consignment open; the rest with concluir ends it', async () => {
    const r = await condicionalService.devolverItem(701, [{ id: 7011, produto_id: 4, grade_id: null, quantidade: 1 }])
    expect(r.status).toBe('pendente')
    expect(r.itens!.find((i) => i.id === 7011)).toMatchObject({ quantidade: '1', devolvido: '1' })
    expect(r.devolvido!.map((i) => i.id)).toEqual([7011])
    const fim = await condicionalService.devolverItem(
      701,
      [
        { id: 7011, produto_id: 4, grade_id: null, quantidade: 1 },
        { id: 7012, produto_id: 2, grade_id: null, quantidade: 2 },
      ],
      true,
    )
    expect(fim).toMatchObject({ status: 'devolvido', total_pendente: '0.00', total_devolvido: '240.00', aproveitamento: '0' })
    expect(concluida(fim.status)).toBe(true)
  })

  it('without concluir nothing ends even when nothing is left pending', async () => {
    const r = await condicionalService.devolverItem(720, [
      { id: 7201, produto_id: 2, grade_id: null, quantidade: 1 },
      { id: 7202, produto_id: 4, grade_id: null, quantidade: 1 },
    ])
    expect(r.status).toBe('pendente')
  })

  it.each([
    ['more than pending', [{ id: 7011, produto_id: 4, grade_id: null, quantidade: 3 }], /maior que a pendente/],
    ['a piece of another consignment', [{ id: 7201, produto_id: 2, grade_id: null, quantidade: 1 }], /não pertence à condicional 701/],
  ])('%s is refused and nothing changes', async (_caso, itens, texto) => {
    expect(await erroDe(condicionalService.devolverItem(701, itens))).toMatch(texto)
    expect((await condicionalService.getDetail(701)).total_devolvido).toBe('0.00')
  })

  it("a customer's pending pieces come from every open consignment, with the unit discount as text", async () => {
    const pecas = await condicionalService.pendentesDoCliente(13)
    expect(pecas.map((p) => [p.condicional_id, p.id, p.quantidade, p.desconto_unitario])).toEqual([
      [310, 3101, '2', '0.00'],
      [720, 7201, '1', '0.00'],
      [720, 7202, '1', '0.00'],
      [721, 7211, '2', '3.99'],
    ])
    expect(pecas[0]).toMatchObject({ produto_id: 1, grade_1: 'Azul', grade_2: 'M', gtin: '7891234567895', gtin_grade: '7891234500014' })
    expect(pecas[3]).toMatchObject({ valor_unitario: '39.90', valor_final: '35.91', sub_desconto: '7.98', grade_id: null })
    expect('vl_desconto' in pecas[0]).toBe(false)
    expect(await condicionalService.pendentesDoCliente(6)).toEqual([])
  })
})

describe('returning marked pieces consignment by consignment', () => {
  const grupos = (...g: [number, ItemADevolver[]][]) => new Map(g)

  it('a failure midway names the consignments already returned; sending the rest again finishes', async () => {
    const vistos: number[] = []
    const primeiro = await devolverPorCondicional(
      grupos(
        [720, [{ id: 7201, produto_id: 2, grade_id: null, quantidade: 1 }, { id: 7202, produto_id: 4, grade_id: null, quantidade: 1 }]],
        [721, [{ id: 7211, produto_id: 2, grade_id: null, quantidade: 5 }]],
      ),
      (id, registro) => vistos.push(id) && expect(registro.id).toBe(id),
    )
    expect(primeiro.devolvidas).toEqual([720])
    expect(primeiro.falha?.condicionalId).toBe(721)
    expect(String((primeiro.falha?.erro as Error).message)).toMatch(/maior que a pendente/)
    expect(vistos).toEqual([720])
    expect((await condicionalService.getDetail(720)).status).toBe('devolvido')

    const segundo = await devolverPorCondicional(grupos([721, [{ id: 7211, produto_id: 2, grade_id: null, quantidade: 2 }]]))
    expect(segundo).toEqual({ devolvidas: [721], falha: null })
    expect(sim.diario.de('/sales/conditional/v2/720/give-back', 'POST')).toHaveLength(1)
  })

  it('the customer history sees the consignments as the return left them', async () => {
    await devolverPorCondicional(grupos([720, [{ id: 7201, produto_id: 2, grade_id: null, quantidade: 1 }, { id: 7202, produto_id: 4, grade_id: null, quantidade: 1 }]]))
    const linhas = await condicionalService.list({ pessoaId: 13 })
    expect(linhas.map((l) => [l.id, l.status, l.total_devolvido])).toEqual([
      [720, 'devolvido', '84.90'],
      [721, 'pendente', '0.00'],
      [310, 'pendente', '0.00'],
    ])
  })
})

describe('opening a consignment', () => {
  const hojeMais = (dias: number) => {
    const d = new Date(`${sim.dados.condicionais.hoje()}T12:00:00`)
    d.setDate(d.getDate() + dias)
    return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`
  }

  it.each([
    ['a customer without rules: the store deadline of a consignment', 2, 1, 7],
    ['a customer without rules: the store deadline of a reservation', 2, 2, 3],
    ['a customer with a deadline of their own', 13, 1, 10],
  ])('%s', async (_caso, cliente, tipo, dias) => {
    const { id } = await nova({ cliente_id: cliente, tipo_operacao: tipo })
    const r = await condicionalService.getDetail(id)
    expect(r).toMatchObject({ id, status: 'pendente', tipo_operacao: tipo, cliente_id: cliente, n_vendedor: 'DEMO VENDEDOR', n_empresa: 'Zelvor Centro', data_limite_conclusao: hojeMais(dias), itens: [] })
    expect(sim.diario.de('/sales/conditional', 'POST')[0].cabecalhos.versao).toBe('v2')
  })

  it.each([
    ['a customer blocked for consignments', { cliente_id: 8 }, 'PEDRO HENRIQUE COSTA não tem permissão para condicional.'],
    ['a customer blocked for reservations', { cliente_id: 3, tipo_operacao: 2 }, 'COMERCIAL ALVORADA LTDA não tem permissão para reserva.'],
    ['no seller', { vendedor_id: 0 }, 'Informe o vendedor.'],
    ['an unknown customer', { cliente_id: 9999 }, 'Cliente não encontrado.'],
  ])('%s is refused', async (_caso, campos, texto) => {
    expect(await erroDe(nova(campos))).toBe(texto)
  })
})

describe('notes, audit, report and list', () => {
  it('notes come newest first; only the newest can be corrected; removing drops it', async () => {
    const a = await condicionalService.criarNota(720, 'Primeira')
    const b = await condicionalService.criarNota(720, 'Segunda\ncom quebra')
    expect((await condicionalService.notas(720)).map((n) => n.mensagem)).toEqual(['Segunda\ncom quebra', 'Primeira', 'Cliente vai provar em casa.\nLigar na sexta.'])
    expect(b).toMatchObject({ usuario: 'demo@zelvor.dev', usuario_id: 1 })
    expect(await erroDe(condicionalService.editarNota(720, a.id, 'x'))).toBe('Só a última nota pode ser corrigida.')
    expect((await condicionalService.editarNota(720, b.id, 'Corrigida')).mensagem).toBe('Corrigida')
    await condicionalService.removerNota(720, b.id)
    expect((await condicionalService.notas(720)).map((n) => n.id)).toEqual([a.id, 1])
    expect(await erroDe(condicionalService.criarNota(720, '   '))).toBe('Informe a mensagem.')
  })

  it('the audit trail lists each change newest first', async () => {
    await condicionalService.devolverItem(720, [{ id: 7201, produto_id: 2, grade_id: null, quantidade: 1 }])
    const trilha = await condicionalService.historico(720)
    expect(trilha.map((e) => e.acao)).toEqual(['Devolveu itens', 'Inseriu'])
    expect(await erroDe(condicionalService.historico(99999))).toBe('Condicional não encontrada.')
  })

  it("the report form carries the customer's contact block and the issuing company", async () => {
    const r = await condicionalService.getDetailReport(720)
    expect(r.cliente).toMatchObject({ nome: 'MARIA DA SILVA SANTOS' })
    expect(r.empresa).toMatchObject({ nomeresumido: 'Zelvor Centro', cnpj: '12345678000195' })
    const [pedido] = sim.diario.de('/sales/conditional/720/pdf', 'GET')
    expect(pedido.cabecalhos).toMatchObject({ 'kind-report': 'json', modelo: 'padrao' })
  })

  it('the list filters by status, type, customer and product; inactivating cancels with the reason', async () => {
    const lista = condicionalService.crud()
    const ids = async (corpo: Record<string, unknown>) => ((await lista.listar(corpo)) as { id: number }[]).map((l) => l.id).sort()
    expect(await ids({ status: ['pendente'], tipo_operacao: [1, 2] })).toEqual([310, 311, 313, 701, 720, 721])
    expect(await ids({ status: ['pendente'], empresas: [2] })).toEqual([313])
    expect(await ids({ status: ['pendente'], tipo_operacao: [2] })).toEqual([721])
    expect(await ids({ status: ['pendente', 'devolvido'], nome_cliente: 'joao' })).toEqual([701, 703])
    expect(await ids({ status: ['pendente'], n_produto: 'queijo' })).toEqual([701, 720, 721])
    await lista.inativar(721, 'Cliente desistiu da reserva')
    expect(await ids({ status: ['cancelado'] })).toEqual([704, 721])
    expect((await lista.auditoria!(721))[0]).toMatchObject({ acao: 'Cancelou', motivo: 'Cliente desistiu da reserva' })
    await expect(lista.inativar(721, 'de novo, por engano')).rejects.toThrow('Condicional 721 já está cancelado.')
  })

  it('a list row carries overdue days and the deadline', async () => {
    const [linha] = (await condicionalService.crud().listar({ id: 721 })) as Record<string, unknown>[]
    expect(linha).toMatchObject({ id: 721, em_atraso: true, dias_em_atraso: 3, cli_nome: 'MARIA DA SILVA SANTOS', vend_nome: 'ÂNGELA MOURA', total_pendente: '71.82', aproveitamento: null })
  })

  it('PDFs of a consignment, of the list and of what a customer holds', async () => {
    for (const url of [await condicionalService.pdf(720, 'cupom'), await condicionalService.pdfDaListagem({ status: ['pendente'] }), await condicionalService.pdfPendencias(1, { incluirFaturados: true, incluirDevolvidos: false })])
      expect(url).toMatch(/^blob:/)
    expect(sim.diario.de('/sales/conditional/client/1/pendencias/pdf', 'GET')[0].cabecalhos).toMatchObject({ 'incluir-faturados': 'true' })
    expect(sim.diario.de('/sales/conditional/client/1/pendencias/pdf', 'GET')[0].cabecalhos['incluir-devolvidos']).toBeUndefined()
    await expect(condicionalService.pdf(99999)).rejects.toThrow()
  })
})

describe('the outgoing fiscal document', () => {
  it('series of the company first, the operations by description; generating it once', async () => {
    expect((await condicionalService.seriesFiscais(2)).map((s) => s.id)).toEqual([13, 11, 12])
    expect((await condicionalService.seriesFiscais(1)).map((s) => s.id)).toEqual([11, 12, 13])
    const cois = await condicionalService.coisDisponiveis()
    expect(cois.filter((c) => c.operacao === 'consignado_saida').map((c) => c.id)).toEqual([21, 23, 22])
    const { id } = await condicionalService.gerarDocFiscal(720, { serie_id: 12, coi_id: 21 })
    expect(id).toBeGreaterThan(0)
    const [linha] = (await condicionalService.crud().listar({ id: 720 })) as Record<string, unknown>[]
    expect(linha).toMatchObject({ remessa_modelo: 'NFC-e', remessa_venda_id: id, remessa_total: '84.90' })
    expect(await erroDe(condicionalService.gerarDocFiscal(720, { serie_id: 12, coi_id: 21 }))).toMatch(/já tem documento fiscal/)
    expect(await erroDe(condicionalService.gerarDocFiscal(701, { serie_id: 12, coi_id: 1 }))).toBe('Selecione a COI.')
  })

  it('orders series in pt-BR order within each group', () => {
    const s = (id: number, empresa_id: number, descricao: string) => ({ id, empresa_id, descricao })
    expect(ordenarSeries([s(1, 2, 'Zeta'), s(2, 1, 'émile'), s(3, 1, 'Ana'), s(4, 2, 'Álvaro')], 1).map((x) => x.id)).toEqual([3, 2, 4, 1])
  })
})

describe('customer rules', () => {
  it('lists the customers with rules, filtered by permission and score', async () => {
    const todos = await limiteCondicionalService.listar({ limite: 200, pagina: 1 })
    expect(todos.itens.map((l) => l.pessoa_id)).toEqual([3, 8, 13])
    expect(todos.total).toBe(3)
    expect((await limiteCondicionalService.listar({ permite_reserva: false })).itens.map((l) => l.pessoa_id)).toEqual([3, 8])
    expect((await limiteCondicionalService.listar({ nome: 'pedro' })).itens[0]).toMatchObject({ status: 'bloqueado', permite_condicional: false })
  })

  it('a profile reads as set; a new one is recorded with its reason and changes the rules in force', async () => {
    expect(await limiteCondicionalService.obter(2)).toMatchObject({ permite_condicional: true, permite_reserva: true, existe: false })
    expect(await limiteCondicionalService.obter(3)).toMatchObject({ permite_reserva: false, limite_condicional_valor: '500.00', prazo_condicional_dias: 5, existe: true })
    await expect(limiteCondicionalService.definir(2, { permite_condicional: false, motivo: 'curto' })).rejects.toThrow(/motivo/)
    await limiteCondicionalService.definir(2, { permite_condicional: false, motivo: 'Devolveu peças sujas mais de uma vez' })
    expect(await erroDe(nova())).toBe('JOAO PEREIRA LIMA não tem permissão para condicional.')
    await limiteCondicionalService.definir(3, { prazo_condicional_dias: null, motivo: 'Volta ao prazo padrão da loja' })
    expect((await limiteCondicionalService.obter(3)).prazo_condicional_dias).toBeNull()
  })
})

describe('codes and local lists', () => {
  it.each([
    ['a variation barcode', '7891234500014', { tipo: 'um', produtoId: 1, gradeId: 51 }],
    ['a product without variations by id', '4', { tipo: 'um', produtoId: 4, gradeId: null }],
    ['nothing', 'zzz', { tipo: 'nenhum' }],
  ])('%s', async (_caso, codigo, esperado) => {
    expect(await condicionalService.resolverCodigo(codigo)).toEqual(esperado)
  })

  it('a product with variations by its id offers them', async () => {
    const r = await condicionalService.resolverCodigo('1')
    expect(r.tipo === 'varios' && r.itens.map((i) => [i.produto_id, i.grade_id])).toEqual([
      [1, 51],
      [1, 52],
    ])
  })

  it('channels and tables: active ones by description; a missing table is an empty list', async () => {
    expect(await opcoesDeAbertura()).toEqual({
      canal_venda: [
        { id: 1, descricao: 'Loja física' },
        { id: 2, descricao: 'WhatsApp' },
      ],
      tabela_preco: [
        { id: 2, descricao: 'Atacado' },
        { id: 1, descricao: 'Varejo' },
      ],
    })
    const db = await obterBanco()
    await db.execute('ALTER TABLE canais_vendas RENAME TO canais_vendas_fora')
    try {
      expect((await opcoesDeAbertura()).canal_venda).toEqual([])
    } finally {
      await db.execute('ALTER TABLE canais_vendas_fora RENAME TO canais_vendas')
    }
  })

  it.each([
    ['faturado', 'faturamento'],
    ['Devolvido', 'devolucao'],
    ['cancelado', 'cancelamento'],
    ['pendente', 'conclusao'],
    [['pendente', 'faturado'], 'faturamento'],
    [['faturado', 'devolvido'], 'conclusao'],
  ] as const)('conclusion label of %j', (status, rotulo) => {
    expect(rotuloConclusao(status)).toBe(rotulo)
  })
})
