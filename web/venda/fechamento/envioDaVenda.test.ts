// A closed sale on its way to the back office: the simulator takes it only when its
// totals add up, and change given as a voucher becomes a voucher the shop can spend.
import { beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { sincronizacao } from '../../dados/sincronizacao'
import { esquecerBancoAberto, executarEmTransacao, obterBanco, type Linha } from '../../dados/sql'
import { erpAuth } from '../../seguranca/erpAuth'
import { sessao } from '../../seguranca/sessao'
import { ate } from '../../testes/espera'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { ajustarPdv, limparTabelas, prepararLoja } from '../../testes/lojaDeTeste'
import { usarSimulador } from '../../testes/simuladorDeTeste'
import { divergenciaDaVenda } from '../../../tools/simulador/conferirVenda.mjs'
import { checkoutService } from '../busca/checkoutService'
import { vendaService } from '../ciclo'
import { itemService } from '../itens/itemService'
import { criarAba } from '../regrasCarrinho'
import { valeCreditoService } from '../vales/valesService'
import { fechamentoVendaService } from './fechamentoVendaService'
import type { Pagamento } from './pagamentos'

usarHostDeTeste()
const sim = usarSimulador()
const sql = async (q: string, p: unknown[] = []) => (await obterBanco()).execute(q, p)
const ler = async (q: string, p: unknown[] = []) => (await obterBanco()).select<Linha>(q, p)
const dinheiro = (valor: string): Pagamento => ({ tipo: 'dinheiro', valor, moedaId: null, valorEfetivo: null, complemento: null })
const operador = { email: 'demo@zelvor.dev', senha: 'demo1234', usuarioId: 1, empresaId: 1, nome: 'Demo', nivelId: 1, nivelNome: null, idioma: 'pt-BR', avatarUrl: null }

beforeAll(async () => {
  esquecerBancoAberto()
  await prepararLoja()
  await erpAuth.autenticarInstalacao(operador.email, operador.senha)
  await sql(`INSERT INTO produtos (id, descricao, gtin, ativo, permitido_venda, unidade_id, tipo_produto, ncm_id) VALUES (200, 'Sabonete', '2000000000001', 1, 1, 1, 'P', '34011190')`)
  await sql('INSERT INTO produtos_empresa (id, produto_id, empresa_id) VALUES (200, 200, 1)')
  await sql("INSERT INTO produtos_preco_venda (id, produto_empresa_id, tabela_id, valor, permitir_desconto) VALUES (200, 200, 1, '10.00', 1)")
})
beforeEach(async () => {
  await limparTabelas('vendas', 'venda_itens', 'sincronizacao', 'financeiro_caixa')
  sessao.definir(operador)
  await ajustarPdv({ active_checkout: false, layout: 'pdv' })
  await sql("INSERT INTO financeiro_caixa (hibrido_id, pdv_uuid, pdv_id, status, operador_id, data_abertura) VALUES (1, NULL, 1, 'A', 1, '2026-01-01T10:00:00.000Z')")
})

async function vendaDeDoisItens(clienteId: number | null = null) {
  const r = await checkoutService.buscar('2000000000001')
  if (r.tipo !== 'um') throw new Error(r.tipo)
  let v = await itemService.registrar(criarAba(1, await vendaService.iniciar({ cliente: null, vendedorId: null, cpfNota: null })), r.produto)
  v = await itemService.registrar(v, r.produto)
  if (clienteId) {
    await sql('UPDATE vendas SET cliente_id = $1 WHERE hibrido_id = $2', [clienteId, v.hibridoId])
    v = { ...v, cabecalho: { ...v.cabecalho, cliente_id: clienteId } }
  }
  return v
}
const recebidos = () => sim.diario.documentos().map((d) => d.documento as Record<string, unknown>)
const erros = async () => (await ler("SELECT ultimo_erro FROM sincronizacao WHERE status = 'erro'")).map((l) => String(l.ultimo_erro))

describe('the upload of a saved sale', () => {
  it('a sale whose footer discount is spread over its lines is taken', async () => {
    const v = await vendaDeDoisItens()
    await fechamentoVendaService.fechar(v, { pagamentos: [dinheiro('50')], ajustes: { desconto: '0.03', acrescimo: '0.05', frete: '1.00' } })
    await ate(async () => recebidos().length === 1 || (await erros()).length > 0)
    expect(await erros()).toEqual([])
    expect(recebidos()[0]).toMatchObject({ status: 'salva', total_nota: '21.02' })
  })

  it('change given as a voucher becomes a voucher of the customer on the back office', async () => {
    const v = await vendaDeDoisItens(9)
    const r = await fechamentoVendaService.fechar(v, { pagamentos: [dinheiro('30')], ajustes: { desconto: '0', acrescimo: '0', frete: '0' }, trocoContraVale: true })
    const codigo = String(r.contraVale?.codigooff)
    expect(r.cupom).toMatchObject({ n_cliente: 'LUCIA FERREIRA', cliente: { nome: 'LUCIA FERREIRA' } })
    await ate(async () => recebidos().length === 1 || (await erros()).length > 0)
    expect(await erros()).toEqual([])
    const vale = await valeCreditoService.porCodigo(codigo)
    expect(vale).toMatchObject({ codigooff: codigo, valor: '10.00', status: 'P', pessoa_id: 9, origem: 'venda' })
  })

  it('a saved sale whose totals do not add up is refused and stays in the outbox', async () => {
    const v = await vendaDeDoisItens()
    await fechamentoVendaService.fechar(v, { pagamentos: [dinheiro('20')], ajustes: { desconto: '0', acrescimo: '0', frete: '0' } })
    await ate(async () => recebidos().length === 1)
    const aceito = recebidos()[0]
    await executarEmTransacao((tx) => sincronizacao.enfileirar('venda', 99, { ...aceito, pdv_uuid: 'adulterada', total_nota: '19.99' }, tx))
    await sincronizacao.enviarPendentes()
    await ate(async () => (await erros()).length === 1)
    expect((await erros())[0]).toContain('Totais da venda não conferem')
    expect(recebidos()).toHaveLength(1)
  })
})

describe('what the back office checks', () => {
  const base = {
    status: 'salva', modelo_documento_id: 1, total_produtos: '20.00', total_desconto: '1.00', total_frete: '2.00', total_outras_despesas: '0.50', total_nota: '21.50', total_entrada: '11.50',
    itens: [{ vl_produtos: '9.50', sub_outros: '0.25', sub_frete: '1.00' }, { vl_produtos: '9.50', sub_outros: '0.25', sub_frete: '1.00' }],
    financeiro: [{ valor: '11.50', status: 'P' }, { valor: '5.00', status: 'A' }, { valor: '5.00', status: 'A' }],
    desdobramento: [{ valor: '5.00' }, { valor: '5.00' }],
    pagamento: [{ valor: '20.00' }, { valor: '-8.50' }],
    caixaBalcao: null,
  }
  it.each<[string, Record<string, unknown>, RegExp | null]>([
    ['a sale that adds up', {}, null],
    ['no lines', { itens: [] }, /sem itens/],
    ['lines off the note by a cent', { total_nota: '21.49' }, /^itens somam 21\.50/],
    ['a header off its own parts', { total_produtos: '20.01' }, /^produtos - desconto/],
    ['titles short of the note', { financeiro: [{ valor: '11.50', status: 'P' }, { valor: '5.00', status: 'A' }] }, /^títulos 16\.50/],
    ['the amount to receive covers the gap', { financeiro: [{ valor: '11.50', status: 'P' }], desdobramento: [], caixaBalcao: { valor: '10.00' } }, null],
    ['payments short of the entry', { pagamento: [{ valor: '11.00' }] }, /^pagamentos 11\.00/],
    ['change as a voucher is paid in', { pagamento: [{ valor: '20.00' }], valeCredito: { valor: '8.50' } }, null],
    ['instalments off the credit titles', { desdobramento: [{ valor: '10.01' }] }, /^parcelas 10\.01/],
    ['a quote carries no money', { modelo_documento_id: 4, financeiro: [], pagamento: [], desdobramento: [] }, null],
  ])('%s', (_n, mudanca, esperado) => {
    const r = divergenciaDaVenda({ ...base, ...mudanca })
    if (esperado === null) expect(r).toBeNull()
    else expect(r).toMatch(esperado)
  })
})
