// Cash movements against the simulator as the back office (list, detail, creation and
// the server's receipt), the form's checks before anything is sent, and the receipt
// the terminal prints.
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { limparTabelas, ajustarPdv, prepararLoja } from '../../../testes/lojaDeTeste'
import { usarHostDeTeste } from '../../../testes/hostDeTeste'
import { usarSimulador } from '../../../testes/simuladorDeTeste'
import { formatadoresDaMoeda } from '../../../impressao/servico/formatadores'
import { sessao } from '../../../seguranca/sessao'
import { caixaAbertoNosDois, entrarComoOperador } from '../testes/caixaDeTeste'
import { cupomMovimento } from './cupomMovimento'
import { corpoDoMovimento, movimentoCaixaService, type MovimentoCaixa } from './movimentoCaixaService'

usarHostDeTeste()
const sim = usarSimulador()

beforeAll(async () => {
  await prepararLoja()
  await ajustarPdv({ active_checkout: true })
})
beforeEach(entrarComoOperador)
afterEach(async () => {
  sessao.limpar()
  await limparTabelas('financeiro_caixa', 'sincronizacao')
})

describe('the form’s checks', () => {
  it.each([
    ['no person', null, 10, 'troco', { ok: false, erro: 'semPessoa' }],
    ['a value of 0', 4, 0, 'troco', { ok: false, erro: 'valorInvalido' }],
    ['no value', 4, null, 'troco', { ok: false, erro: 'valorInvalido' }],
    ['a negative value', 4, -3, 'troco', { ok: false, erro: 'valorInvalido' }],
    ['a reason of blanks', 4, 10, '   ', { ok: false, erro: 'semObservacao' }],
    ['a reason with blanks around', 4, 10, '  cofre  ', { ok: true, corpo: { pessoa_id: 4, valor: 10, obs: 'cofre' } }],
  ])('%s', (_n, pessoa, valor, obs, esperado) => {
    expect(corpoDoMovimento(pessoa, valor, obs)).toEqual(esperado)
  })
})

describe('on the back office', () => {
  it('a sangria and a suprimento are listed apart, each with its detail and receipt', async () => {
    const { id } = await caixaAbertoNosDois(sim)
    const sangria = await movimentoCaixaService.registrar('sangria', id, { pessoa_id: 4, valor: 150, obs: 'cofre' })
    expect(sangria).toMatchObject({ caixa_id: id, valor: 150, ativo: true, pessoa_id: 4, n_pessoa: 'DISTRIBUIDORA SOL NASCENTE S.A.', n_operador: 'Demo', obs: 'cofre' })
    const { registro, cupomUrl } = await movimentoCaixaService.registrarComCupom('suprimento', id, { pessoa_id: 1, valor: 20.5, obs: 'troco' })
    expect(cupomUrl).toMatch(/^blob:/)
    expect((await movimentoCaixaService.listarDoCaixa('sangria', id)).map((m) => m.id)).toEqual([sangria.id])
    expect((await movimentoCaixaService.listarDoCaixa('suprimento', id)).map((m) => m.id)).toEqual([registro.id])
    expect(await movimentoCaixaService.obter('sangria', id, sangria.id)).toMatchObject({ id: sangria.id, n_usuario: 'Demo' })
    await movimentoCaixaService.pdf('sangria', id, sangria.id, 'a4')
    const pedidos = sim.diario.lista().filter((e) => e.metodo === 'GET' && /\/(sangria|supply)\/\d+$/.test(e.caminho) && e.cabecalhos['kind-report'])
    expect(pedidos.map((e) => [e.caminho.replace(String(id), 'C').replace(/\d+$/, 'N'), e.cabecalhos['kind-report']])).toEqual([
      ['/finance/cashier/checkout/C/supply/N', 'cupom'],
      ['/finance/cashier/checkout/C/sangria/N', 'pdf'],
    ])
  })

  it.each([
    ['a closed register', async (id: number) => void (sim.dados.caixas.obter(id)!.status = 'F'), { pessoa_id: 4, valor: 10, obs: 'x' }, 'Caixa fechado — não há como lançar movimentos.'],
    ['an unknown person', async () => {}, { pessoa_id: 999, valor: 10, obs: 'x' }, 'Pessoa relacionada não encontrada.'],
    ['the server down', async () => void sim.controles.injetar({ caminho: /sangria$/, derrubar: true }), { pessoa_id: 4, valor: 10, obs: 'x' }, /./],
  ])('refused with %s: the server’s text, nothing recorded', async (_n, preparar, corpo, texto) => {
    const { id } = await caixaAbertoNosDois(sim)
    await preparar(id)
    await expect(movimentoCaixaService.registrar('sangria', id, corpo)).rejects.toThrow(texto)
    expect(sim.dados.financeiroCaixa.listar(id, 'sangria')).toEqual([])
  })

  it('a movement recorded whose receipt fails is answered as recorded, with the receipt failure apart', async () => {
    const { id } = await caixaAbertoNosDois(sim)
    sim.controles.injetar({ metodo: 'GET', caminho: /\/supply\/\d+$/, status: 500, corpo: { error: true, msg: 'Falha simulada no servidor.' } })
    const salvo = await movimentoCaixaService.registrarComCupom('suprimento', id, { pessoa_id: 1, valor: 20, obs: 'troco' })
    expect(salvo).toMatchObject({ registro: { caixa_id: id, valor: 20 }, cupomUrl: null })
    expect(String(salvo.falhaDoCupom)).toContain('Falha simulada no servidor.')
    expect(sim.dados.financeiroCaixa.listar(id, 'suprimento').map((m) => m.id)).toEqual([salvo.registro.id])
  })

  it('a movement cancelled at the back office is listed as inactive', async () => {
    const { id } = await caixaAbertoNosDois(sim)
    const m = await movimentoCaixaService.registrar('sangria', id, { pessoa_id: 4, valor: 10, obs: 'x' })
    sim.dados.financeiroCaixa.alterarMovimento(id, 'sangria', m.id, { ativo: false })
    expect((await movimentoCaixaService.listarDoCaixa('sangria', id))[0].ativo).toBe(false)
  })
})

describe('the receipt', () => {
  const registro: MovimentoCaixa = {
    id: 712,
    caixa_id: 5001,
    valor: '150.5',
    ativo: true,
    pessoa_id: 4,
    n_pessoa: 'DISTRIBUIDORA SOL NASCENTE S.A.',
    n_operador: 'Maria da Silva Santos',
    obs: 'para o cofre\nsegunda linha',
  }
  const loja = { nome: 'ZELVOR', fantasia: null, documento: null, endereco: null, telefone: null }
  const formato = formatadoresDaMoeda({ simbolo: 'R$', decimais: 2, decimaisUnitario: 2 })
  const doc = (r: Partial<MovimentoCaixa>, tipo: 'sangria' | 'suprimento' = 'sangria', sessao: string | null = 'Operador Sessao') =>
    cupomMovimento({ tipo, registro: { ...registro, ...r }, em: new Date(2026, 11, 16, 9, 5), operadorDaSessao: sessao, loja, formato, colunas: 48 })
  const pares = (d: ReturnType<typeof doc>) => d.blocos.flatMap((b) => (b.tipo === 'par' ? [[b.rotulo, b.valor, b.destaque] as const] : []))
  const textos = (d: ReturnType<typeof doc>) => d.blocos.flatMap((b) => (b.tipo === 'texto' ? [b.texto] : []))

  it('title, rows, value and two signature lines in order', () => {
    const d = doc({})
    expect(d.titulo).toBe('sangria 712')
    expect(pares(d)).toEqual([
      ['DOCUMENTO', 'Nº 712', false],
      ['DATA / HORA', '16/12/2026 09:05', false],
      ['CAIXA', '#5001', false],
      ['OPERADOR', 'Maria Santos', false],
      ['RESPONSÁVEL', '4-DISTRIBUIDORA S.A.', true],
      ['VALOR', 'R$ 150,50', true],
    ])
    const t = textos(d)
    expect(t).toContain('SANGRIA DE CAIXA')
    expect(t).toContain('DOCUMENTO SEM VALOR FISCAL')
    expect(t.slice(t.indexOf('OBSERVAÇÃO'), t.indexOf('OBSERVAÇÃO') + 3)).toEqual(['OBSERVAÇÃO', 'para o cofre', 'segunda linha'])
    expect(t.indexOf('RESPONSÁVEL')).toBeLessThan(t.indexOf('OPERADOR DO CAIXA'))
  })

  it.each([
    ['the detail’s n_usuario first', { n_usuario: 'Joao Lima', n_operador: 'Outro Nome' }, 'Joao Lima'],
    ['the list’s n_operador next', { n_usuario: null }, 'Maria Santos'],
    ['the session’s operator last', { n_usuario: null, n_operador: '  ' }, 'Operador Sessao'],
  ])('operator: %s', (_n, r, nome) => {
    expect(pares(doc(r)).find((p) => p[0] === 'OPERADOR')?.[1]).toBe(nome)
  })

  it('no operator, no person and no reason drop their rows; a suprimento has its title', () => {
    const d = doc({ n_operador: null, n_pessoa: null, obs: '' }, 'suprimento', null)
    expect(pares(d).map((p) => p[0])).toEqual(['DOCUMENTO', 'DATA / HORA', 'CAIXA', 'VALOR'])
    expect(textos(d)).toContain('SUPRIMENTO DE CAIXA')
    expect(textos(d)).not.toContain('OBSERVAÇÃO')
  })
})
