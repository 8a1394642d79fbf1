// The sale header over the real host and the seeded shop, held in a tab the way the sale
// screens hold it: a sale with consignment pieces keeps its seller and channel with a
// warning, a new price table warns about the lines already in (one or many), a customer's
// sale without a billing address takes the principal one, and the CPF switch writes the
// customer's document, or the empty answer with the field focused when there is none.
import { act, renderHook } from '@testing-library/react'
import { useCallback, useState } from 'react'
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi, type MockInstance } from 'vitest'
import { esquecerBancoAberto, obterBanco, type Linha } from '../../dados/sql'
import { sessao } from '../../seguranca/sessao'
import { iniciarTraducoes } from '../../shell/i18n'
import { toast } from '../../shell/ui'
import { ateComAct, usarDom } from '../../testes/domDeTeste'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { ajustarPdv, limparTabelas, prepararLoja } from '../../testes/lojaDeTeste'
import { checkoutService } from '../busca/checkoutService'
import { vendaService } from '../ciclo'
import { itemService } from '../itens/itemService'
import type { AbaVenda } from '../modeloVenda'
import { criarAba } from '../regrasCarrinho'
import { useCabecalhoDaVenda } from './useCabecalhoDaVenda'

const OPERADOR = { email: 'demo@zelvor.dev', senha: 'demo1234', usuarioId: 1, empresaId: 1, nome: 'Demo', nivelId: 1, nivelNome: null, idioma: 'pt-BR', avatarUrl: null }
const sql = async (q: string, p: unknown[] = []) => (await obterBanco()).execute(q, p)
const ler = async (q: string, p: unknown[] = []) => (await obterBanco()).select<Linha>(q, p)
const cabecalho = async (h: number) => (await ler('SELECT * FROM vendas WHERE hibrido_id = $1', [h]))[0]

async function produto(codigo: string) {
  const r = await checkoutService.buscar(codigo)
  if (r.tipo !== 'um') throw new Error(codigo + ': ' + r.tipo)
  return r.produto
}

/** A sale of the given customer (none: the anonymous one), as its tab. */
async function novaAba(cliente: { id: number; cpf_cnpj?: string | null } | null = null): Promise<AbaVenda> {
  return criarAba(1, await vendaService.iniciar({ cliente, vendedorId: null, cpfNota: null }))
}

async function comLinhas(aba: AbaVenda, n: number): Promise<AbaVenda> {
  for (let i = 0; i < n; i++) aba = await itemService.registrar(aba, await produto('2'))
  return aba
}

/** The header over one tab that follows every merged change, as the tabs hook does. */
function montar(inicial: AbaVenda) {
  return renderHook(() => {
    const [aba, setAba] = useState(inicial)
    const atualizar = useCallback((numero: number, f: (a: AbaVenda) => AbaVenda) => setAba((a) => (a.numero === numero ? f(a) : a)), [])
    return { aba, cab: useCabecalhoDaVenda(aba, atualizar, true) }
  })
}

let avisos: MockInstance
const vistos = () => avisos.mock.calls.map((c) => c[0])

describe('useCabecalhoDaVenda', () => {
  usarDom()
  usarHostDeTeste()
  beforeAll(async () => {
    iniciarTraducoes()
    esquecerBancoAberto()
    await prepararLoja()
    await sql('UPDATE parametros_venda SET venda_sem_estoque = 1')
  })
  beforeEach(async () => {
    sessao.definir(OPERADOR)
    avisos = vi.spyOn(toast, 'warning')
    await ajustarPdv({ active_checkout: false, layout: 'pdv', update_table_sell: true, modelo_documento_default: 3 })
  })
  afterEach(async () => {
    vi.restoreAllMocks()
    sessao.limpar()
    await limparTabelas('vendas', 'venda_itens')
  })

  describe('a sale holding consignment pieces', () => {
    const peca = { condicional_id: 70, condicional_item_id: 701, produto_id: 2, descricao: 'Queijo minas', quantidade: '3', valor_unitario: '60.00', valor_final: '50.00', desconto_unitario: '5', grade_1: ' ', grade_2: null }
    const vendedor = 'O vendedor não pode ser alterado numa venda com peças de condicional.'
    const canal = 'O canal de venda não pode ser alterado numa venda com peças de condicional.'

    it.each<[string, (c: ReturnType<typeof useCabecalhoDaVenda>, aba: AbaVenda) => unknown, string]>([
      ['trocarVendedor', (c, aba) => c.trocarVendedor(aba, 102), vendedor],
      ['abrirVendedor', (c, aba) => c.abrirVendedor(aba), vendedor],
      ['trocarCanal', (c, aba) => c.trocarCanal(aba, 2), canal],
    ])('%s warns and changes nothing', async (_n, agir, aviso) => {
      const aba = await itemService.registrarDaCondicional(await novaAba(), peca, '1')
      const antes = await cabecalho(aba.hibridoId)
      const { result, unmount } = montar(aba)
      const lista = document.createElement('button')
      const aberta = vi.fn()
      lista.addEventListener('click', aberta)
      document.body.append(lista)
      result.current.cab.vendedorRef.current = lista
      await act(async () => expect(await agir(result.current.cab, result.current.aba)).not.toBe(true))
      expect(vistos()).toEqual([aviso])
      expect(aberta).not.toHaveBeenCalled()
      expect(await cabecalho(aba.hibridoId)).toMatchObject({ vendedor_id: antes.vendedor_id, canal_venda_id: antes.canal_venda_id })
      lista.remove()
      unmount()
    })

    it('without pieces the seller and channel are written and merged, and the seller list opens', async () => {
      const { result, unmount } = montar(await comLinhas(await novaAba(), 1))
      const lista = document.createElement('button')
      const aberta = vi.fn()
      lista.addEventListener('click', aberta)
      document.body.append(lista)
      result.current.cab.vendedorRef.current = lista
      act(() => result.current.cab.abrirVendedor(result.current.aba))
      expect([aberta.mock.calls.length, document.activeElement === lista]).toEqual([1, true])
      await act(async () => expect(await result.current.cab.trocarVendedor(result.current.aba, 102)).toBe(true))
      await act(async () => expect(await result.current.cab.trocarCanal(result.current.aba, 2)).toBe(true))
      expect(result.current.aba.cabecalho).toMatchObject({ vendedor_id: 102, canal_venda_id: 2 })
      expect(await cabecalho(result.current.aba.hibridoId)).toMatchObject({ vendedor_id: 102, canal_venda_id: 2 })
      expect(vistos()).toEqual([])
      lista.remove()
      unmount()
    })
  })

  it.each([
    [0, []],
    [1, ['A tabela nova vale para os próximos itens. O item já lançado mantém o preço da tabela anterior.']],
    [3, ['A tabela nova vale para os próximos itens. Os 3 itens já lançados mantêm o preço da tabela anterior.']],
  ])('a new price table on a sale with %i lines warns %j and keeps their prices', async (n, esperado) => {
    const aba = await comLinhas(await novaAba(), n)
    expect(aba.itens).toHaveLength(n)
    const precos = (await ler('SELECT valor_final FROM venda_itens ORDER BY sequencia')).map((l) => l.valor_final)
    const { result, unmount } = montar(aba)
    await act(async () => expect(await result.current.cab.trocarTabela(result.current.aba, 2)).toBe(true))
    expect(vistos()).toEqual(esperado)
    expect(result.current.aba.cabecalho).toMatchObject({ tabela_preco_id: 2 })
    expect((await ler('SELECT valor_final FROM venda_itens ORDER BY sequencia')).map((l) => l.valor_final)).toEqual(precos)
    unmount()
  })

  describe('billing address', () => {
    beforeEach(async () => {
      // customer 5 has no address in the shop: the first is not the principal one
      await sql("INSERT INTO pessoas_endereco (id, pessoa_id, cep, endereco, principal, ativo) VALUES (950, 5, '01001000', 'Rua A', 0, 1), (951, 5, '01002000', 'Rua B', 1, 1)")
    })
    afterEach(() => sql('DELETE FROM pessoas_endereco WHERE id IN (950, 951)'))

    it("a customer's sale without one takes the principal address, stored and in the tab", async () => {
      const aba = await novaAba({ id: 5 })
      await sql('UPDATE vendas SET cliente_endereco_id = NULL WHERE hibrido_id = $1', [aba.hibridoId])
      const { result, unmount } = montar({ ...aba, cabecalho: { ...aba.cabecalho, cliente_endereco_id: null } })
      await ateComAct(() => result.current.aba.cabecalho.cliente_endereco_id === 951)
      expect((await cabecalho(aba.hibridoId)).cliente_endereco_id).toBe(951)
      expect(result.current.cab.endereco.opcoes.map((e) => e.id)).toEqual([951, 950])
      unmount()
    })

    it('a sale that has one keeps it', async () => {
      const aba = await novaAba({ id: 5 })
      await act(async () => void (await vendaService.alterarEnderecos(aba.hibridoId, { cliente_endereco_id: 950 })))
      // the write would start in the effect that follows the addresses' arrival
      const escritas = vi.spyOn(vendaService, 'alterarEnderecos')
      const { result, unmount } = montar({ ...aba, cabecalho: { ...aba.cabecalho, cliente_endereco_id: 950 } })
      await ateComAct(() => result.current.cab.endereco.opcoes.length === 2)
      expect(escritas).not.toHaveBeenCalled()
      expect([result.current.aba.cabecalho.cliente_endereco_id, (await cabecalho(aba.hibridoId)).cliente_endereco_id]).toEqual([950, 950])
      unmount()
    })
  })

  describe('CPF on the note', () => {
    it.each([
      ['a customer without a document', 9],
      ['a customer whose document is no CPF nor CNPJ', 6],
      ['the anonymous customer', null],
    ])('switched on for %s: the empty answer is written (the sale becomes an NFC-e without a document) and the field takes the focus', async (_n, cliente) => {
      const aba = await novaAba(cliente === null ? null : { id: cliente })
      const { result, unmount } = montar(aba)
      if (cliente !== null) await ateComAct(() => result.current.cab.cliente.atual?.id === cliente)
      const campo = document.createElement('input')
      document.body.append(campo)
      result.current.cab.cpf.ref.current = campo
      expect(result.current.cab.cpf.visivel).toBe(false)
      await act(() => result.current.cab.cpf.ligar(result.current.aba, true))
      expect(result.current.aba.cabecalho).toMatchObject({ cpf: null, modelo_conversao_id: 2 })
      expect(await cabecalho(aba.hibridoId)).toMatchObject({ cpf: null, modelo_conversao_id: 2, serie_conversao_id: 2 })
      expect([result.current.cab.cpf.visivel, document.activeElement === campo]).toEqual([true, true])
      campo.remove()
      unmount()
    })

    it("switched on for a customer with a CPF writes it; switched off takes it away", async () => {
      const aba = await novaAba({ id: 2 })
      const { result, unmount } = montar(aba)
      await ateComAct(() => result.current.cab.cliente.atual?.id === 2)
      await act(() => result.current.cab.cpf.ligar(result.current.aba, true))
      expect(result.current.aba.cabecalho.cpf).toBe('11144477735')
      expect([result.current.cab.cpf.edicao, result.current.cab.cpf.visivel]).toEqual([null, true])
      expect((await cabecalho(aba.hibridoId)).cpf).toBe('11144477735')
      await act(() => result.current.cab.cpf.ligar(result.current.aba, false))
      expect([result.current.aba.cabecalho.cpf ?? null, result.current.cab.cpf.visivel]).toEqual([null, false])
      expect((await cabecalho(aba.hibridoId)).cpf).toBeNull()
      unmount()
    })
  })
})
