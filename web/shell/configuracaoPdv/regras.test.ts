// The terminal record's rules: load defaults, the choices that pull other fields, the
// switch groups, the checks before saving and the record as it is sent.
import { describe, expect, it } from 'vitest'
import {
  atacarejoIncompleto, comPadroesDeCarga, escolherLayout, escolherModeloPreVenda, escolherTabelas, flagsPreVenda, gruposDeFlags,
  modeloPadraoEfetivo, mudarFlag, obrigatoriosFaltando, registroParaSalvar, type ListasDoPdv, type RegistroPdv,
} from './regras'

const listas = (parcial: Partial<ListasDoPdv> = {}): ListasDoPdv => ({
  tabela_preco: [], canal_venda: [], produto_armazenamento: [], conta_corrente: [], modelo_documento: [], ...parcial,
})
const todasLigadas = Object.fromEntries(flagsPreVenda.map((f) => [f, true]))

describe('regras do cadastro do PDV', () => {
  it.each<[string, RegistroPdv, Partial<ListasDoPdv>, Record<string, unknown>]>([
    [
      'registro vazio ganha os padrões',
      { documentos: [{ modelo_documento_id: 3, ativo: false }, { modelo_documento_id: 2, ativo: false }] },
      { conta_corrente: [{ id: 1 }, { id: 2 }], produto_armazenamento: [{ id: 7 }, { id: 8, ativo: false }] },
      {
        layout: 'pdv', canal_venda_id: 1, conta_corrente_id: 1, produtos_armazenamento_id: 7, modelo_documento_default: 3, active_checkout: true,
        fecha_facil: true, coid_saida_id: 1, documentos: [{ modelo_documento_id: 3, ativo: true }, { modelo_documento_id: 2, ativo: false }],
      },
    ],
    [
      'sem a conta 1 e com dois armazéns nada é escolhido',
      { layout: 'balcao', conta_corrente_id: null, produtos_armazenamento_id: null, active_checkout: null },
      { conta_corrente: [{ id: 2 }], produto_armazenamento: [{ id: 7 }, { id: 8 }] },
      { layout: 'balcao', conta_corrente_id: null, produtos_armazenamento_id: null, active_checkout: null },
    ],
    [
      'valores presentes ficam',
      { layout: 'pdv', canal_venda_id: 2, conta_corrente_id: 3, active_checkout: false, fecha_facil: false, coid_saida_id: 5, modelo_documento_default: 2 },
      { conta_corrente: [{ id: 1 }] },
      { canal_venda_id: 2, conta_corrente_id: 3, active_checkout: false, fecha_facil: false, coid_saida_id: 5, modelo_documento_default: 2 },
    ],
  ])('carga: %s', (_n, r, l, esperado) => expect(comPadroesDeCarga(r, listas(l))).toMatchObject(esperado))

  it('layout e modelo de pré-venda', () => {
    expect(escolherLayout({ layout: 'balcao', modelo_pre_venda: null }, 'pdv').modelo_pre_venda).toBe('nenhum')
    expect(escolherLayout({ layout: 'pdv', modelo_pre_venda: 'restaurante' }, 'pdv').modelo_pre_venda).toBe('restaurante')
    expect(escolherLayout({ layout: 'pdv', modelo_pre_venda: 'padrao' }, 'balcao').modelo_pre_venda).toBeNull()
    const r = escolherModeloPreVenda({ layout: 'pdv', ...todasLigadas, exibir_saldo: true }, 'padrao')
    for (const f of flagsPreVenda) expect(r[f]).toBe(false)
    expect(r.exibir_saldo).toBe(true)
    expect(escolherModeloPreVenda({ ...todasLigadas }, 'nenhum').print_carne).toBe(true)
  })

  it('grupos: expedição à parte; pré-venda e balcão escondem as doze', () => {
    const pdv = gruposDeFlags({ layout: 'pdv', modelo_pre_venda: 'nenhum' })
    expect(pdv.expedicao).toEqual(['gerar_controle_entrega', 'requisitar_tipo_entrega', 'enviar_separacao'])
    expect(pdv.comportamento).toHaveLength(15)
    expect(pdv.comportamento.slice(0, 3)).toEqual(['permitir_busca_produtos', 'exibir_saldo', 'requisitar_vendedor'])
    for (const r of [{ layout: 'pdv', modelo_pre_venda: 'restaurante' }, { layout: 'balcao' }]) {
      const g = gruposDeFlags(r)
      expect(g.expedicao).toEqual([])
      expect(g.comportamento).toEqual(['permitir_busca_produtos', 'exibir_saldo', 'requisitar_vendedor', 'requisitar_cpf_nota', 'update_table_sell', 'conferencia_pre_venda', 'bloquear_historico_empresa_consolidada'])
    }
  })

  it('desligar o controle de entrega desliga o tipo e a separação', () => {
    const r = mudarFlag({ gerar_controle_entrega: true, requisitar_tipo_entrega: true, enviar_separacao: true }, 'gerar_controle_entrega', false)
    expect(r).toEqual({ gerar_controle_entrega: false, requisitar_tipo_entrega: false, enviar_separacao: false })
    expect(mudarFlag({ requisitar_tipo_entrega: true }, 'exibir_saldo', true).requisitar_tipo_entrega).toBe(true)
  })

  it.each<[string, RegistroPdv, number[], Record<string, unknown>]>([
    ['uma tabela só vira a padrão', { tabelas: [], tabela_preco_id: null }, [4], { tabelas: [{ tabela_id: 4, permissao: true }], tabela_preco_id: 4 }],
    [
      'tirar a padrão a limpa; as outras ficam recusadas',
      { tabelas: [{ tabela_id: 1, permissao: true }, { tabela_id: 2, permissao: true }, { tabela_id: 3, permissao: true }], tabela_preco_id: 1 },
      [2, 3],
      { tabelas: [{ tabela_id: 1, permissao: false }, { tabela_id: 2, permissao: true }, { tabela_id: 3, permissao: true }], tabela_preco_id: null },
    ],
    [
      'a padrão que continua permitida fica',
      { tabelas: [{ tabela_id: 1, permissao: true }], tabela_preco_id: 1 },
      [1, 5],
      { tabelas: [{ tabela_id: 1, permissao: true }, { tabela_id: 5, permissao: true }], tabela_preco_id: 1 },
    ],
  ])('tabelas: %s', (_n, r, ids, esperado) => expect(escolherTabelas(r, ids)).toEqual(esperado))

  it('obrigatórios e atacarejo incompleto', () => {
    expect(obrigatoriosFaltando({ tabela_preco_id: 0, produtos_armazenamento_id: null, canal_venda_id: '1', conta_corrente_id: '' })).toEqual([
      'tabela_preco_id', 'produtos_armazenamento_id', 'conta_corrente_id',
    ])
    expect(obrigatoriosFaltando({ tabela_preco_id: 1, produtos_armazenamento_id: 2, canal_venda_id: 3, conta_corrente_id: 4 })).toEqual([])
    expect(
      [
        { tipo_acima_de: null },
        { tipo_acima_de: 'Q', acima_de: 10, tabela_acima_de: 2 },
        { tipo_acima_de: 'Q', acima_de: 0, tabela_acima_de: 2 },
        { tipo_acima_de: 'P', acima_de: '150.00', tabela_acima_de: null },
      ].map(atacarejoIncompleto),
    ).toEqual([false, false, true, true])
  })

  it.each<[string, RegistroPdv, Record<string, unknown>]>([
    [
      'balcão manda modelo nulo e guarda as flags de pré-venda',
      { layout: 'balcao', modelo_pre_venda: 'padrao', ...todasLigadas, permitir_vendas: false },
      { modelo_pre_venda: null, permitir_vendas: true, print_carne: true, active_checkout: true, gerar_controle_entrega: true, enviar_separacao: true },
    ],
    [
      'restaurante desliga as doze, permitir_vendas junto',
      { layout: 'pdv', modelo_pre_venda: ' restaurante ', ...todasLigadas },
      { modelo_pre_venda: 'restaurante', ...Object.fromEntries(flagsPreVenda.map((f) => [f, false])) },
    ],
    [
      'sem controle de entrega, tipo e separação vão falsos; modelo vazio é nenhum',
      { layout: 'pdv', modelo_pre_venda: '', gerar_controle_entrega: false, requisitar_tipo_entrega: true, enviar_separacao: true },
      { modelo_pre_venda: 'nenhum', requisitar_tipo_entrega: false, enviar_separacao: false, permitir_vendas: true },
    ],
    [
      'condição estranha de atacarejo vira nenhuma',
      { tipo_acima_de: 'X', acima_de: 5, tabela_acima_de: 2 },
      { tipo_acima_de: null, acima_de: 0, tabela_acima_de: null },
    ],
    [
      'tabelas sem id ou sem permissão booleana saem; documentos levam só id e ativo',
      {
        tabelas: [{ tabela_id: 0, permissao: true }, { tabela_id: 2, permissao: 'sim' as never }, { tabela_id: 3, permissao: false }],
        documentos: [{ modelo_documento_id: 3, ativo: false, n_modelo: 'DAV' }, { modelo_documento_id: 2, ativo: true, serie: '1' }, { modelo_documento_id: 0 as never, ativo: true }],
        modelo_documento_default: 2,
      },
      { tabelas: [{ tabela_id: 3, permissao: false }], documentos: [{ modelo_documento_id: 3, ativo: true }, { modelo_documento_id: 2, ativo: true }], modelo_documento_default: 2 },
    ],
  ])('para salvar: %s', (_n, r, esperado) => expect(registroParaSalvar(r)).toMatchObject(esperado))

  it.each<[string, RegistroPdv, number]>([
    ['padrão inativo vira o DAV', { modelo_documento_default: 2, documentos: [{ modelo_documento_id: 2, ativo: false }] }, 3],
    ['padrão fora da lista vira o DAV', { modelo_documento_default: 9, documentos: [{ modelo_documento_id: 2, ativo: true }] }, 3],
    ['padrão ativo fica', { modelo_documento_default: 2, documentos: [{ modelo_documento_id: 2, ativo: true }] }, 2],
    ['o DAV vale mesmo marcado inativo', { modelo_documento_default: 3, documentos: [{ modelo_documento_id: 3, ativo: false }] }, 3],
  ])('modelo padrão: %s', (_n, r, m) => expect(modeloPadraoEfetivo(r)).toBe(m))
})
