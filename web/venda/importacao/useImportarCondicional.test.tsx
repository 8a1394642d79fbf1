// The import's steps over the real tabs, host and simulator: whose pieces it asks for
// (the anonymous customer always chooses), what the customer's open sale already holds,
// and the refusals that keep the pieces dialog open with nothing written.
import { act, renderHook } from '@testing-library/react'
import type { ReactNode } from 'react'
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { esquecerBancoAberto, obterBanco, type Linha } from '../../dados/sql'
import { erpAuth } from '../../seguranca/erpAuth'
import { LiberacaoProvider } from '../../seguranca/liberacao'
import { sessao } from '../../seguranca/sessao'
import { iniciarTraducoes } from '../../shell/i18n'
import { ateComAct, usarDom, usarEventosDoDom } from '../../testes/domDeTeste'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { ajustarPdv, limparTabelas, prepararLoja } from '../../testes/lojaDeTeste'
import { usarSimulador } from '../../testes/simuladorDeTeste'
import { useAbasDeVenda } from '../abas/useAbasDeVenda'
import { vendaService } from '../ciclo'
import { condicionalService } from '../condicional/condicionalService'
import { itemService } from '../itens/itemService'
import { criarAba } from '../regrasCarrinho'
import { pecaDeCondicional } from './importacaoCondicional'
import { useImportarCondicional } from './useImportarCondicional'

const OPERADOR = { email: 'demo@zelvor.dev', senha: 'demo1234', usuarioId: 1, empresaId: 1, nome: 'Demo', nivelId: 1, nivelNome: null, idioma: 'pt-BR', avatarUrl: null }
const ler = async (q: string, p: unknown[] = []) => (await obterBanco()).select<Linha>(q, p)
const embrulho = ({ children }: { children: ReactNode }) => <LiberacaoProvider>{children}</LiberacaoProvider>
const JOAO = { id: 2, nome: 'JOAO PEREIRA LIMA' }

describe('useImportarCondicional', () => {
  usarDom()
  usarHostDeTeste()
  usarSimulador()
  usarEventosDoDom()
  beforeAll(async () => {
    iniciarTraducoes()
    esquecerBancoAberto()
    await prepararLoja()
    await erpAuth.autenticarInstalacao(OPERADOR.email, OPERADOR.senha)
  })
  beforeEach(async () => {
    sessao.definir(OPERADOR)
    await ajustarPdv({ active_checkout: false, layout: 'pdv', solicitar_cadastro: false, requisitar_vendedor: false, requisitar_cpf_nota: false })
  })
  afterEach(() => limparTabelas('vendas', 'venda_itens'))

  const montar = (liberada = true) =>
    renderHook(
      ({ liberada: l }) => {
        const abas = useAbasDeVenda(true, l)
        return { abas, importacao: useImportarCondicional({ abas, vendaLiberada: l }) }
      },
      { wrapper: embrulho, initialProps: { liberada } },
    )

  it.each([
    ['no customer on the sale', null],
    ['the anonymous customer', { id: 1, nome: 'Consumidor' }],
  ])('%s opens the customer choice', async (_n, cliente) => {
    const { result, unmount } = montar()
    await act(() => new Promise<void>((ok) => setTimeout(ok, 100)))
    act(() => result.current.importacao.abrir(cliente))
    expect([result.current.importacao.escolhendoCliente, result.current.importacao.confirmandoCliente]).toEqual([true, null])
    unmount()
  })

  it('asks about the sale’s customer; "Outro cliente" opens the choice, "Deste cliente" the pieces with what the open sale holds', async () => {
    const aberta = await vendaService.iniciar({ cliente: { id: 2 }, vendedorId: 101, cpfNota: null })
    const [peca] = (await condicionalService.pendentesDoCliente(2)).filter((p) => p.id === 7011)
    await itemService.registrarDaCondicional(criarAba(1, aberta), pecaDeCondicional(peca, 2, 101), '1')
    const { result, unmount } = montar()
    await ateComAct(() => result.current.abas.vendas[0]?.itens.length === 1)
    act(() => result.current.importacao.abrir(JOAO))
    expect(result.current.importacao.confirmandoCliente).toEqual(JOAO)
    act(() => result.current.importacao.responderCliente(false))
    expect([result.current.importacao.escolhendoCliente, result.current.importacao.aberto]).toEqual([true, false])
    act(() => result.current.importacao.abrir(JOAO))
    act(() => result.current.importacao.responderCliente(true))
    expect([result.current.importacao.aberto, result.current.importacao.cliente, result.current.importacao.reservadas]).toEqual([true, JOAO, { 7011: 1 }])
    unmount()
  })

  it.each([
    ['a quantity over what is pending', true, 3, 'Kit café da manhã: só há 2 pendente(s) na condicional.'],
    ['a new sale while selling is not allowed', false, 1, 'Abra o caixa antes de iniciar uma venda.'],
  ])('%s is refused, keeps the pieces dialog open and writes nothing', async (_n, liberada, quantidade, mensagem) => {
    const { result, unmount } = montar(liberada)
    // the stored open sales are read once on mounting: none here
    await act(() => new Promise<void>((ok) => setTimeout(ok, 100)))
    act(() => result.current.importacao.escolherCliente(JOAO))
    const [peca] = (await condicionalService.pendentesDoCliente(2)).filter((p) => p.id === 7011)
    let erro: unknown = null
    await act(async () => {
      await result.current.importacao.confirmar([{ item: peca, quantidade }]).catch((e: unknown) => (erro = e))
    })
    expect((erro as Error | null)?.message).toBe(mensagem)
    expect([result.current.importacao.aberto, result.current.abas.vendas.length]).toEqual([true, 0])
    expect(await ler('SELECT hibrido_id FROM vendas')).toEqual([])
    unmount()
  })
})
