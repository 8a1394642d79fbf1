// The terminal's record on the simulator's back office: read without its token, the
// company's lists, and a save checked there and carried by the next access batch.
import { beforeAll, describe, expect, it } from 'vitest'
import { erpAuth } from '../../seguranca/erpAuth'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { usarSimulador } from '../../testes/simuladorDeTeste'
import { configuracaoPdvService } from './configuracaoPdvService'
import { comPadroesDeCarga, escolherTabelas, registroParaSalvar, type RegistroPdv } from './regras'

describe('configuracaoPdvService no back-office', () => {
  usarHostDeTeste()
  const sim = usarSimulador()
  beforeAll(async () => {
    await erpAuth.autenticarInstalacao('demo@zelvor.dev', 'demo1234')
  })
  const pdv = () => sim.dados.linhas.pdv[0] as Record<string, unknown>

  async function carregado(): Promise<RegistroPdv> {
    const r = await configuracaoPdvService.obter(1)
    // the seeded terminal's wholesale rule has no threshold
    return comPadroesDeCarga({ ...r, acima_de: 10 }, await configuracaoPdvService.listas(1))
  }

  it('obter traz a unidade, tabelas e documentos, nunca o token; listas com os cabeçalhos da empresa', async () => {
    const r = await configuracaoPdvService.obter(1)
    expect(r).toMatchObject({ id: 1, apelido: 'Caixa 01', n_unidade: 'Zelvor Centro', tabelas: [{ tabela_id: 2, permissao: true }] })
    expect(r).not.toHaveProperty('token')
    expect((r.documentos ?? []).map((d) => d.modelo_documento_id)).toEqual([3, 2])
    const l = await configuracaoPdvService.listas(1)
    expect(Object.keys(l)).toEqual(['tabela_preco', 'canal_venda', 'produto_armazenamento', 'conta_corrente', 'modelo_documento'])
    expect(l.canal_venda.length).toBeGreaterThan(0)
    const pedido = sim.diario.de('/general/short-list').at(-1)!
    expect([pedido.cabecalhos['serie-empresa'], pedido.cabecalhos['armazenamento-empresa']]).toEqual(['1', '1'])
    await expect(configuracaoPdvService.obter(99)).rejects.toThrow('PDV não encontrado.')
  })

  it('salvar grava no servidor o que o registro preparado leva', async () => {
    const r = await carregado()
    const editado = escolherTabelas({ ...r, apelido: 'CAIXA CENTRAL', tabela_preco_id: 2, layout: 'pdv', modelo_pre_venda: 'restaurante' }, [1, 2])
    await configuracaoPdvService.salvar(1, registroParaSalvar({ ...editado, tabela_preco_id: 2 }))
    expect(pdv()).toMatchObject({ apelido: 'CAIXA CENTRAL', modelo_pre_venda: 'restaurante', permitir_vendas: false, active_checkout: false })
    expect(sim.configuracoesPdv().at(-1)!.corpo).toMatchObject({ tabelas: [{ tabela_id: 2, permissao: true }, { tabela_id: 1, permissao: true }] })
    const relido = await configuracaoPdvService.obter(1)
    expect(relido.tabelas).toEqual([{ tabela_id: 2, permissao: true }, { tabela_id: 1, permissao: true }])
  })

  it.each<[string, (r: RegistroPdv) => RegistroPdv, string]>([
    ['sem apelido', (r) => ({ ...r, apelido: ' ' }), 'Informe o apelido do PDV.'],
    ['sem canal', (r) => ({ ...r, canal_venda_id: null }), 'Campos obrigatórios: Canal de Venda'],
    ['padrão fora das permitidas', (r) => ({ ...r, tabela_preco_id: 99 }), 'A tabela de preço padrão precisa estar entre as permitidas.'],
    ['atacarejo sem tabela', (r) => ({ ...r, tipo_acima_de: 'Q', acima_de: 5, tabela_acima_de: null }), 'Informe a quantidade/valor e a tabela de preço para a condição selecionada.'],
    ['origem de estoque num PDV ativo', (r) => ({ ...r, produtos_armazenamento_id: 2 }), 'A origem do estoque só muda enquanto o PDV está pendente.'],
  ])('o servidor recusa: %s', async (_n, muda, msg) => {
    const r = await carregado()
    await expect(configuracaoPdvService.salvar(1, registroParaSalvar(muda({ ...r, tabela_preco_id: 2, conta_corrente_id: 1 })))).rejects.toThrow(msg)
  })
})
