import { describe, expect, it } from 'vitest'
import { validarPassoInstalacao } from './AssistenteInstalacao'
import { documentosDoPdv, escolhaPadrao, escolhasPadraoPdv, novoPdvPadrao, rotuloEmpresa, type ListasPdv, type RegistroNovoPdv } from './escolhas'

const contas = [
  { id: 7, descricao: 'CAIXA (Zelvor Bairro)' },
  { id: 4, descricao: 'Caixa  (zelvor centro)' },
  { id: 9, descricao: 'CAIXA (Zelvor Centro)' },
  { id: 2, descricao: 'BANCO' },
  { id: 5, descricao: 'CAIXA' },
  { id: 3, descricao: 'CAIXA (Zelvor Centro)', ativo: false },
]

describe('escolhaPadrao', () => {
  it.each([
    ['o nome preferido na unidade do token, sem acentos nem caixa', contas, 'CAIXA', 'Zélvor  Centro', 4],
    ['sem unidade, o menor id entre os de nome preferido', contas, 'CAIXA', '', 4],
    ['unidade sem o nome preferido: o menor id da unidade', [{ id: 8, descricao: 'COFRE (LOJA 2)' }, { id: 6, descricao: 'GAVETA (LOJA 2)' }, { id: 1, descricao: 'CAIXA' }], 'CAIXA', 'loja 2', 6],
    ['nada achado com várias ativas: nenhum', [{ id: 1, descricao: 'A' }, { id: 2, descricao: 'B' }], 'LOJA FISICA', '', null],
    ['nada achado com uma só ativa: ela', [{ id: 1, descricao: 'A', ativo: false }, { id: 2, descricao: 'B' }], 'LOJA FISICA', '', 2],
    ['sem nome preferido e uma só ativa', [{ id: 5, descricao: 'ÚNICO' }], undefined, '', 5],
    ['inativas não contam', [{ id: 1, descricao: 'LOJA FISICA', ativo: false }, { id: 2, descricao: 'X' }, { id: 3, descricao: 'Y' }], 'LOJA FISICA', '', null],
    ['lista vazia', [], 'CAIXA', '', null],
  ] as const)('%s', (_nome, linhas, preferido, unidade, esperado) => {
    expect(escolhaPadrao([...linhas], preferido, unidade)).toBe(esperado)
  })
})

describe('documentosDoPdv', () => {
  const modelos = [
    { id: 2, descricao: 'NFC-e', abreviacao: 'NFCE', op_fiscal: true, uso_pdv: true, pais_id: 1 },
    { id: 5, descricao: 'Factura', abreviacao: 'FAC', op_fiscal: true, uso_pdv: true, pais_id: 2 },
    { id: 6, descricao: 'Pedido', abreviacao: null, uso_pdv: true, pais_id: null },
    { id: 8, descricao: 'Interno', uso_pdv: false },
  ]
  it('sem o modelo 3, o DAV entra primeiro e ativo; só os do país e de uso no PDV', () => {
    expect(documentosDoPdv(modelos, 1)).toEqual([
      { modelo_documento_id: 3, n_modelo: 'DAV', n_modelo_abreviacao: 'DAV', op_fiscal: false, serie_id: null, serie: null, ativo: true },
      { modelo_documento_id: 2, n_modelo: 'NFC-e', n_modelo_abreviacao: 'NFCE', op_fiscal: true, serie_id: null, serie: null, ativo: false },
      { modelo_documento_id: 6, n_modelo: 'Pedido', n_modelo_abreviacao: '', op_fiscal: false, serie_id: null, serie: null, ativo: false },
    ])
  })
  it('país desconhecido deixa de fora os modelos com país; o 3 da lista é o ativo', () => {
    const r = documentosDoPdv([...modelos, { id: 3, descricao: 'DAV próprio', abreviacao: 'D', uso_pdv: true }], null)
    expect(r.map((d) => [d.modelo_documento_id, d.ativo])).toEqual([
      [6, false],
      [3, true],
    ])
  })
})

describe('escolhasPadraoPdv', () => {
  const listas: ListasPdv = {
    tabela_preco: [{ id: 1, descricao: 'VAREJO' }, { id: 2, descricao: 'ATACADO' }],
    canal_venda: [{ id: 3, descricao: 'ONLINE' }, { id: 4, descricao: 'Loja Física' }],
    produto_armazenamento: [{ id: 1, descricao: 'DEPÓSITO' }, { id: 2, descricao: 'LOJA', ativo: false }],
    conta_corrente: contas,
    modelo_documento: [],
  }
  it('preenche canal, conta, armazém e tabela pelos padrões e pelo token', () => {
    const r = escolhasPadraoPdv(novoPdvPadrao(1), listas, { armazenamentoId: 2, tabelaPrecoId: 2, unidade: 'Zelvor Centro' })
    expect([r.canal_venda_id, r.conta_corrente_id, r.produtos_armazenamento_id, r.tabela_preco_id, r.tabelas]).toEqual([
      4,
      4,
      1, // the token's warehouse is inactive: the only active one
      2,
      [{ tabela_id: 2, permissao: true }],
    ])
  })
  it('o que já foi escolhido fica', () => {
    const base = { ...novoPdvPadrao(1), canal_venda_id: 3, tabela_preco_id: 1, tabelas: [{ tabela_id: 1, permissao: true }] }
    const r = escolhasPadraoPdv(base, listas, { armazenamentoId: null, tabelaPrecoId: 2, unidade: '' })
    expect([r.canal_venda_id, r.tabela_preco_id, r.tabelas]).toEqual([3, 1, [{ tabela_id: 1, permissao: true }]])
  })
})

describe('rotuloEmpresa e o registro novo', () => {
  it.each([
    [{ empresa: ' Zelvor Ltda ', nomeresumido: 'centro', empresa_id: 1 }, 'ZELVOR LTDA — CENTRO'],
    [{ razao: 'Zelvor', nomeresumido: 'zelvor', empresa_id: 1 }, 'ZELVOR'],
    [{ nomeresumido: 'Bairro', empresa_id: 2 }, 'BAIRRO'],
    [{ empresa_id: 9 }, '#9'],
  ])('%j → %s', (e, rotulo) => {
    expect(rotuloEmpresa(e)).toBe(rotulo)
  })
  it('o registro de partida é o que o servidor espera de um terminal novo', () => {
    const r = novoPdvPadrao(7)
    expect([r.empresa_id, r.origem, r.layout, r.modelo_pre_venda, r.coid_saida_id, r.modelo_documento_default, r.first_sinc, r.operar_caixa, r.tabela_preco_id, r.apelido]).toEqual([
      7, 'D', 'pdv', 'nenhum', 1, 3, true, false, null, '',
    ])
  })
})

describe('the operation step', () => {
  const vazio = { usuario: 'u', senha: 's', empresaId: 1, nome: 'CAIXA 07' }
  const permitida = (permissao: boolean) => [{ tabela_id: 1, permissao }] as RegistroNovoPdv['tabelas']
  // Each row fills what the row before refused, so the next check in line is the one that speaks.
  it.each<[Partial<RegistroNovoPdv>, string | null]>([
    [{}, 'instalacao.erroArmazem'],
    [{ produtos_armazenamento_id: 1 }, 'instalacao.erroTabelas'],
    [{ produtos_armazenamento_id: 1, tabelas: permitida(false) }, 'instalacao.erroTabelas'],
    [{ produtos_armazenamento_id: 1, tabelas: permitida(true) }, 'instalacao.erroTabela'],
    [{ produtos_armazenamento_id: 1, tabelas: permitida(true), tabela_preco_id: 1 }, 'instalacao.erroCanal'],
    [{ produtos_armazenamento_id: 1, tabelas: permitida(true), tabela_preco_id: 1, canal_venda_id: 2 }, 'instalacao.erroConta'],
    [{ produtos_armazenamento_id: 1, tabelas: permitida(true), tabela_preco_id: 1, canal_venda_id: 2, conta_corrente_id: 0 }, 'instalacao.erroConta'],
    [{ produtos_armazenamento_id: 1, tabelas: permitida(true), tabela_preco_id: 1, canal_venda_id: 2, conta_corrente_id: 3 }, null],
  ])('%j → %s', (registro, erro) => {
    expect(validarPassoInstalacao('operacao', { ...vazio, registro: registro as RegistroNovoPdv })).toBe(erro)
  })
  it('a record not yet prepared is refused at the first check', () => {
    expect(validarPassoInstalacao('operacao', { ...vazio, registro: null })).toBe('instalacao.erroArmazem')
  })
})
