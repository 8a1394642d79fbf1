// The tabs over the real host and the seeded shop: stored open sales come back as tabs
// in key order, new sales get the next number, Ctrl+Tab's move wraps, the model choice
// can be dismissed, and voiding needs a proper reason and queues the sale.
import { act, renderHook } from '@testing-library/react'
import type { ReactNode } from 'react'
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { esquecerBancoAberto, obterBanco, type Linha } from '../../dados/sql'
import { LiberacaoProvider } from '../../seguranca/liberacao'
import { sessao } from '../../seguranca/sessao'
import { iniciarTraducoes } from '../../shell/i18n'
import { ateComAct, usarDom, usarEventosDoDom } from '../../testes/domDeTeste'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { ajustarPdv, limparTabelas, prepararLoja } from '../../testes/lojaDeTeste'
import { vendaService } from '../ciclo'
import { modeloOrcamento } from '../modeloVenda'
import { useAbasDeVenda } from './useAbasDeVenda'

const OPERADOR = { email: 'demo@zelvor.dev', senha: 'demo1234', usuarioId: 1, empresaId: 1, nome: 'Demo', nivelId: 1, nivelNome: null, idioma: 'pt-BR', avatarUrl: null }
const sql = async (q: string, p: unknown[] = []) => (await obterBanco()).execute(q, p)
const ler = async (q: string, p: unknown[] = []) => (await obterBanco()).select<Linha>(q, p)
const embrulho = ({ children }: { children: ReactNode }) => <LiberacaoProvider>{children}</LiberacaoProvider>

describe('useAbasDeVenda', () => {
  usarDom()
  usarHostDeTeste()
  usarEventosDoDom()
  beforeAll(async () => {
    iniciarTraducoes()
    esquecerBancoAberto()
    await prepararLoja()
  })
  beforeEach(async () => {
    sessao.definir(OPERADOR)
    await ajustarPdv({ active_checkout: false, layout: 'pdv', solicitar_cadastro: false, requisitar_vendedor: false, requisitar_cpf_nota: false })
  })
  afterEach(async () => {
    sessao.limpar()
    await limparTabelas('vendas', 'venda_itens', 'financeiro_caixa', 'sincronizacao')
    await sql('UPDATE serie_fiscal SET documento = 0, ativo = 1, pdv_id = 1')
  })

  it('rebuilds stored open sales as tabs in key order, then numbers new ones after them', async () => {
    const a = await vendaService.iniciar({ cliente: null, vendedorId: null, cpfNota: null })
    const b = await vendaService.iniciar({ cliente: null, vendedorId: null, cpfNota: null })
    const { result, unmount } = renderHook(() => useAbasDeVenda(true, true), { wrapper: embrulho })
    await ateComAct(() => result.current.vendas.length === 2)
    expect(result.current.vendas.map((v) => [v.numero, v.hibridoId])).toEqual([
      [1, a.hibridoId],
      [2, b.hibridoId],
    ])
    expect(result.current.ativa).toBe(1)
    await act(async () => void (await result.current.novaAba()))
    expect(result.current.vendas.map((v) => v.numero)).toEqual([1, 2, 3])
    expect(result.current.ativa).toBe(3)
    const vistas: number[] = []
    for (let i = 0; i < 3; i++) {
      act(() => result.current.irParaProxima())
      vistas.push(result.current.ativa)
    }
    expect(vistas).toEqual([1, 2, 3])
    unmount()
  })

  it('with one tab the next-tab move stays; without selling allowed nothing opens', async () => {
    const { result, unmount } = renderHook(({ liberada }) => useAbasDeVenda(true, liberada), { wrapper: embrulho, initialProps: { liberada: false } })
    await act(async () => expect(await result.current.novaAba()).toBeNull())
    expect(await ler('SELECT hibrido_id FROM vendas')).toEqual([])
    unmount()
    const outro = renderHook(() => useAbasDeVenda(true, true), { wrapper: embrulho })
    await act(async () => void (await outro.result.current.novaAba()))
    const so = outro.result.current.ativa
    act(() => outro.result.current.irParaProxima())
    expect(outro.result.current.ativa).toBe(so)
    outro.unmount()
  })

  it('on the counter with a quote series the model is asked; dismissing it opens nothing', async () => {
    await ajustarPdv({ layout: 'balcao' })
    const { result, unmount } = renderHook(() => useAbasDeVenda(true, true), { wrapper: embrulho })
    let aberta: Promise<unknown> = Promise.resolve()
    act(() => void (aberta = result.current.novaAba()))
    await ateComAct(() => result.current.escolhaDeModelo.modelos !== null)
    expect(result.current.escolhaDeModelo.modelos).toContain(modeloOrcamento)
    act(() => result.current.escolhaDeModelo.escolher(null))
    await act(async () => void (await aberta))
    expect(result.current.vendas).toEqual([])
    act(() => void (aberta = result.current.novaAba()))
    await ateComAct(() => result.current.escolhaDeModelo.modelos !== null)
    act(() => result.current.escolhaDeModelo.escolher(modeloOrcamento))
    await act(async () => void (await aberta))
    expect(result.current.vendas.map((v) => v.modelo)).toEqual([modeloOrcamento])
    unmount()
  })

  it('voiding refuses a short reason and keeps the tab; a proper reason removes it and queues the sale', async () => {
    const { result, unmount } = renderHook(() => useAbasDeVenda(true, true), { wrapper: embrulho })
    await act(async () => void (await result.current.novaAba()))
    const aba = result.current.venda!
    act(() => result.current.fechar.pedir(aba.numero))
    expect(result.current.fechar.numero).toBe(aba.numero)
    await act(async () => expect(await result.current.fechar.confirmar(aba.numero, 'motivo curto')).toBe(false))
    expect(result.current.vendas).toHaveLength(1)
    await act(async () => expect(await result.current.fechar.confirmar(aba.numero, 'cliente desistiu da compra no caixa')).toBe(true))
    expect(result.current.vendas).toEqual([])
    expect(result.current.fechar.numero).toBeNull()
    expect((await ler('SELECT tipo, referencia FROM sincronizacao')).map((l) => [l.tipo, Number(l.referencia)])).toEqual([['venda', aba.hibridoId]])
    unmount()
  })
})
