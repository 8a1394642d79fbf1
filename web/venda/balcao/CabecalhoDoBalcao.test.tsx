// @vitest-environment jsdom
// The counter header's credit pill: the block reason in the operator's words, and the
// local credit file standing in while the back office has not answered.
import { cleanup, render, screen } from '@testing-library/react'
import { afterEach, describe, expect, it, vi } from 'vitest'
import type { Crediario } from '../../cadastros/pessoas/crediario'
import { iniciarTraducoes } from '../../shell/i18n'
import { TooltipProvider } from '../../shell/ui'
import type { CabecalhoDaVenda } from '../abas'
import type { SituacaoDoCrediario } from '../fechamento/situacaoCrediario'
import type { AbaVenda } from '../modeloVenda'
import type { TotaisDaVenda } from '../regrasCarrinho'
import { CabecalhoDoBalcao } from './CabecalhoDoBalcao'

iniciarTraducoes()
afterEach(cleanup)

const venda = { numero: 1, hibridoId: 7, modelo: 3, cabecalho: { cliente_id: 5 }, itens: [] } as unknown as AbaVenda
const totais: TotaisDaVenda = { total: '0', totalDesconto: '0', totalBruto: '0', totalItens: '0', diversidade: 0, totalFrete: '0', totalIcmsSt: '0' }

function cabecalho(situacaoCredito: SituacaoDoCrediario | null, crediario: Crediario | null): CabecalhoDaVenda {
  return {
    vendedores: [],
    tabelas: [],
    canais: [],
    trocaTabela: false,
    vendedorRef: { current: null },
    cliente: { atual: { id: 5, nome: 'ANA PAULA OLIVEIRA', fantasia: null, cpf_cnpj: '39053344705' }, trocando: null, pedirTroca: vi.fn(), fecharTroca: vi.fn(), trocar: vi.fn() },
    endereco: { opcoes: [], trocarFaturamento: vi.fn(), trocarEntrega: vi.fn() },
    crediario,
    situacaoCredito,
    cashback: null,
    cpf: { ref: { current: null }, paraguai: false, visivel: false, edicao: null, digitar: vi.fn(), ligar: vi.fn(), comecar: vi.fn(), concluir: vi.fn(), editar: vi.fn() },
  } as unknown as CabecalhoDaVenda
}

const doServidor: SituacaoDoCrediario = {
  permitido: false,
  motivo: 'naoLiberado',
  status: 'bloqueado',
  limiteDisponivel: 0,
  limiteBruto: 500,
  vencido: 120,
  utilizado: 500,
  titulosVencidos: 2,
  diasVencido: 12,
  motivoBloqueio: 'titulo_vencido',
  fonte: 'servidor',
}
const ficha: Crediario = { status: 'liberado', limiteBruto: '800', limiteDisponivel: '650', motivoBloqueio: null, diaVencimento: 10, formaPagamentos: [], nParcelas: null }

describe('the counter header’s credit', () => {
  it.each([
    ['the server’s blocked situation names the reason', doServidor, null, 'Crediário: Bloqueado · título vencido'],
    ['the local file until the server answers', null, ficha, 'Crediário: Liberado'],
    ['the server’s situation over the local file', doServidor, ficha, 'Crediário: Bloqueado · título vencido'],
    ['a reason the file keeps as text stays as it is', null, { ...ficha, status: 'bloqueado', motivoBloqueio: 'cheque devolvido' }, 'Crediário: Bloqueado · cheque devolvido'],
  ])('%s', (_n, situacao, local, pilula) => {
    render(
      <TooltipProvider>
        <CabecalhoDoBalcao venda={venda} cabecalho={cabecalho(situacao, local)} totais={totais} cpfNaNota={false} aoDevolverFoco={() => {}} />
      </TooltipProvider>,
    )
    expect(screen.getByTestId('credito-cliente').firstElementChild?.textContent).toBe(pilula)
  })

  it('shows no pill while neither the server nor a local file knows the customer’s credit', () => {
    render(
      <TooltipProvider>
        <CabecalhoDoBalcao venda={venda} cabecalho={cabecalho(null, null)} totais={totais} cpfNaNota={false} aoDevolverFoco={() => {}} />
      </TooltipProvider>,
    )
    expect(screen.queryByTestId('credito-cliente')).toBeNull()
  })
})
