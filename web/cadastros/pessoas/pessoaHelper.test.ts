import { afterEach, describe, expect, it, vi } from 'vitest'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { carregarSemente } from '../../testes/sementeDaVenda'
import { obterBanco } from '../../dados/sql'
import { esquecerIndicesDeBusca } from './indiceBusca'
import { pessoaHelper, type FiltrosPessoas } from './pessoaHelper'
import { pessoasService, vendedoresDaEmpresa } from './pessoasService'

const ids = async (filtros: FiltrosPessoas) => (await pessoaHelper.listar(filtros)).map((p) => p.id)

describe('leitores locais de pessoas', () => {
  usarHostDeTeste()
  afterEach(() => vi.restoreAllMocks())

  it('sem as tabelas (ou sem a coluna) cada leitor responde vazio', async () => {
    const db = await obterBanco()
    expect(await pessoaHelper.listar({ termo: 'maria' })).toEqual([])
    expect(await pessoaHelper.nomeDe(1)).toBeNull()
    expect(await pessoaHelper.participacao(1)).toEqual({ clube: false, cashback: false })
    expect(await pessoaHelper.cashbackAtivoNaEmpresa()).toBe(false)
    expect(await pessoaHelper.enderecos(1)).toEqual([])
    expect(await pessoaHelper.crediario(1)).toBeNull()
    expect(await pessoaHelper.segmentos()).toEqual([])
    expect(await pessoaHelper.carteiras()).toEqual([])
    expect(await pessoaHelper.ddis()).toEqual([])
    // tables of an older definition, without the columns read here
    await db.execute('CREATE TABLE pessoas (id INTEGER PRIMARY KEY, nome TEXT)')
    await db.execute('CREATE TABLE parametros_venda (id INTEGER PRIMARY KEY)')
    await db.execute("INSERT INTO pessoas VALUES (1, '  ANA  ')")
    await db.execute('INSERT INTO parametros_venda VALUES (1)')
    expect(await pessoaHelper.nomeDe(1)).toBe('ANA')
    expect(await pessoaHelper.participacao(1)).toEqual({ clube: false, cashback: false })
    expect(await pessoaHelper.cashbackAtivoNaEmpresa()).toBe(false)
    expect(await pessoaHelper.listar({})).toEqual([])
    await db.execute('DROP TABLE pessoas')
    await db.execute('DROP TABLE parametros_venda')
    esquecerIndicesDeBusca()
  })

  it('carrega a semente', async () => {
    await carregarSemente()
  })

  it.each<[string, FiltrosPessoas, number[]]>([
    ['uma letra não filtra', { termo: 'z', relacoes: ['fornecedor'] }, [3, 4, 7, 12]],
    ['dois dígitos não filtram', { termo: '12', relacoes: ['fornecedor'] }, [3, 4, 7, 12]],
    ['duas letras buscam nome e fantasia', { termo: 'es' }, [7, 10, 12]],
    ['palavras viram %a%b%', { termo: 'maria  santos' }, [13]],
    ['fantasia', { termo: 'mercado alv' }, [3]],
    ['dígitos com parênteses e espaço buscam documento e telefone', { termo: '(11) 98' }, [13]],
    ['documento por parte dos dígitos', { termo: '800.123' }, [7]],
    ['LIKE só dobra ASCII: josé não acha JOSÉ', { termo: 'josé' }, []],
    ['o trecho sem acento acha', { termo: 'jos' }, [10]],
    ['por id, ativo ou não', { id: 8, ativo: false }, [8]],
    ['inativos', { ativo: false }, [8]],
    ['relações: colaborador não conta', { relacoes: ['colaborador'], nome: 'ana' }, [5]],
    ['fornecedor', { relacoes: ['fornecedor'], ativo: true }, [3, 4, 7, 12]],
    ['cliente ou fornecedor', { relacoes: ['cliente', 'fornecedor'], termo: 'nunes' }, [12]],
    ['mês de aniversário', { mes_aniversario: 3 }, [5, 3, 10, 13]],
    ['telefone sem dígitos: quem tem algum telefone', { fone: 'abc', termo: 'ra' }, [5, 11, 3, 4, 7, 2]],
    ['documento sem dígitos: quem tem documento', { cpf_cnpj: 'x', nome: 'lucia' }, []],
    ['telefone por dígitos', { fone: '(21) 99876' }, [2]],
    ['cidade em qualquer endereço', { cidade: 'campi' }, [11]],
    ['bairro e endereço', { bairro: 'bela', endereco: 'paulista' }, [13]],
    ['segmento em qualquer posição do array', { segmentos: [2] }, [3, 2, 13]],
    ['classificação', { classificacoes: [2, 9] }, [3]],
    ['limite mínimo 1', { termo: 'silva', limite: 0 }, [13]],
    ['limite em ordem de nome', { relacoes: ['fornecedor'], limite: 2 }, [3, 4]],
  ])('listar: %s', async (_, filtros, esperado) => {
    expect(await ids(filtros)).toEqual(esperado)
  })

  it('listar: a linha lida, sem telefone/e-mail/endereço, e nomes de segmentos', async () => {
    const [maria] = await pessoaHelper.listar({ id: 13 })
    expect(maria).toMatchObject({
      nome: 'MARIA DA SILVA SANTOS',
      cliente: true,
      fornecedor: false,
      colaborador: false,
      ativo: true,
      tipo_pessoa: 'f',
      nascimento_fundacao: '1985-03-14',
      score_condicional: 720,
      n_segmentos: 'VAREJO, ATACADO',
      n_classificacoes: 'CARTEIRA OURO',
      fone: '11987654321',
      email: 'maria.santos@exemplo.com.br',
      emails: [{ email: 'maria.santos@exemplo.com.br' }],
      cidade: 'SÃO PAULO',
      bairro: 'VILA OLÍMPIA',
      endereco: 'RUA GOMES DE CARVALHO',
      status_cliente: null,
      rfm_segmentacao: null,
      classificacao_cliente: null,
    })
    const [lucia] = await pessoaHelper.listar({ id: 9 })
    expect(lucia).toMatchObject({ fone: null, email: null, emails: [], cidade: null, bairro: null, endereco: null, n_segmentos: null, cpf_cnpj: null })
    const [joao] = await pessoaHelper.listar({ id: 2 })
    expect(joao.n_segmentos).toBe('ATACADO')
    const [roberto] = await pessoaHelper.listar({ id: 12 })
    expect(roberto).toMatchObject({ colaborador: null, cliente: false, fornecedor: true })
  })

  it('listar: um array de segmentos que não é JSON lê como nenhum', async () => {
    const db = await obterBanco()
    await db.execute("UPDATE pessoas SET segmentos = '[1,' WHERE id = 4")
    expect((await pessoaHelper.listar({ id: 4 }))[0].n_segmentos).toBeNull()
    expect(await ids({ segmentos: [1] })).toEqual([13])
    await db.execute("UPDATE pessoas SET segmentos = '[]' WHERE id = 4")
  })

  it('nomeDe, participação, cashback da empresa', async () => {
    expect(await pessoaHelper.nomeDe(13)).toBe('MARIA DA SILVA SANTOS')
    expect(await pessoaHelper.nomeDe(404)).toBeNull()
    expect(await pessoaHelper.participacao(13)).toEqual({ clube: true, cashback: true })
    expect(await pessoaHelper.participacao(2)).toEqual({ clube: true, cashback: false })
    expect(await pessoaHelper.participacao(404)).toEqual({ clube: false, cashback: false })
    expect(await pessoaHelper.participaDoClube(2)).toBe(true)
    expect(await pessoasService.participacao(11)).toEqual({ clube: false, cashback: true })
    expect(await pessoaHelper.cashbackAtivoNaEmpresa()).toBe(true)
  })

  it('endereços: sem CEP em branco nem inativos, o principal primeiro', async () => {
    const lista = await pessoasService.enderecos(11)
    expect(lista.map((e) => [e.id, e.principal])).toEqual([
      [12, true],
      [11, false],
    ])
    expect(lista[0]).toEqual({
      id: 12,
      cep: '13025320',
      endereco: 'RUA CORONEL QUIRINO',
      numero: '700',
      complemento: null,
      bairro: 'CAMBUÍ',
      cidade: 'CAMPINAS',
      uf: 'SP',
      principal: true,
    })
    // Paraguayan addresses have no CEP
    expect(await pessoasService.enderecos(6)).toEqual([])
  })

  it('crediário: a linha ativa mais nova, normalizada', async () => {
    expect(await pessoaHelper.crediario(11)).toMatchObject({ status: 'ativo', limite_bruto: '2500.00' })
    expect(await pessoasService.crediario(11)).toEqual({
      status: 'ativo',
      limiteBruto: '2500.00',
      limiteDisponivel: '2100.50',
      motivoBloqueio: null,
      diaVencimento: 20,
      formaPagamentos: [2, 6],
      nParcelas: null,
    })
    expect(await pessoasService.crediario(2)).toMatchObject({ status: 'bloqueado', motivoBloqueio: 'atraso', formaPagamentos: [1, 2, 3, 6, 18], nParcelas: null })
    expect(await pessoasService.crediario(5)).toBeNull()
    expect(await pessoasService.crediario(9)).toMatchObject({ motivoBloqueio: null, formaPagamentos: [1, 2, 3, 6, 18], diaVencimento: null })
    expect(await pessoasService.crediario(404)).toBeNull()
  })

  it('segmentos, carteiras e DDIs', async () => {
    expect(await pessoaHelper.segmentos()).toEqual([
      { id: 2, descricao: 'ATACADO' },
      { id: 4, descricao: 'MODA PRAIA' },
      { id: 1, descricao: 'VAREJO' },
    ])
    expect((await pessoasService.listasDeFiltro()).carteiras.map((c) => c.descricao)).toEqual(['CARTEIRA OURO', 'CARTEIRA PRATA'])
    const ddis = await pessoaHelper.ddis()
    expect(ddis.map((d) => d.pais)).toEqual(['Argentina', 'Brasil', 'Estados Unidos', 'Paraguai', 'Uruguai'])
    expect(ddis.find((d) => d.pais === 'Estados Unidos')).toEqual({ id: 5, codigo: '1', pais: 'Estados Unidos', iso2: 'us' })
  })

  it('serviço listar: mínimo para buscar, padrões e o resumo', async () => {
    const espiao = vi.spyOn(pessoaHelper, 'listar')
    expect(await pessoasService.listar({ nome: 'M', documento: '12', termo: '', minimoParaBuscar: true })).toEqual([])
    expect(espiao).not.toHaveBeenCalled()
    await pessoasService.listar({ nome: 'M', documento: '1-2', termo: ' ' })
    expect(espiao).toHaveBeenLastCalledWith({ nome: 'M', cpf_cnpj: '12', fantasia: undefined, ativo: true, relacoes: undefined, limite: 10 })
    const r = await pessoasService.listar({ termo: ' jo ', tipoPessoa: 'cliente', minimoParaBuscar: true })
    expect(espiao).toHaveBeenLastCalledWith(expect.objectContaining({ termo: 'jo', relacoes: ['cliente'], limite: 10, ativo: true }))
    expect(r.map((p) => p.id)).toEqual([2, 10])
    expect(r[0]).toEqual({
      id: 2,
      nome: 'JOAO PEREIRA LIMA',
      fantasia: null,
      cpf_cnpj: '11144477735',
      fone: '21998761234',
      emails: [],
      status_cliente: null,
    })
    expect(await pessoasService.resumoLocal(8)).toEqual({ id: 8, nome: 'PEDRO HENRIQUE COSTA', fantasia: null, cpf_cnpj: '98765432100' })
    expect(await pessoasService.resumoLocal(404)).toBeNull()
  })

  it('crud.listar: textos não vazios, números acima de 0, ativo salvo false', async () => {
    const espiao = vi.spyOn(pessoaHelper, 'listar')
    await pessoasService.crud.listar({ id: 0, mes_aniversario: 3, nome: '  ', cidade: ' campinas', tipo_pessoa: 'cliente', segmentos: [1] })
    expect(espiao).toHaveBeenLastCalledWith({
      id: undefined,
      mes_aniversario: 3,
      ativo: true,
      relacoes: undefined,
      segmentos: [1],
      classificacoes: undefined,
      nome: undefined,
      fantasia: undefined,
      cpf_cnpj: undefined,
      fone: undefined,
      endereco: undefined,
      bairro: undefined,
      cidade: ' campinas',
    })
    expect((await pessoasService.crud.listar({ ativo: false })).map((p) => p.id)).toEqual([8])
  })

  it('vendedores da empresa do terminal; nenhum sem empresa', async () => {
    expect(await vendedoresDaEmpresa()).toEqual([
      { id: 102, nome: 'ÂNGELA MOURA' },
      { id: 101, nome: 'DEMO VENDEDOR' },
    ])
    const db = await obterBanco()
    const [{ empresa_id }] = await db.select<{ empresa_id: number }>('SELECT empresa_id FROM pdv')
    await db.execute('UPDATE pdv SET empresa_id = NULL')
    expect(await vendedoresDaEmpresa()).toEqual([])
    await db.execute('UPDATE pdv SET empresa_id = $1', [empresa_id])
  })

  it('fora do programa: listar e nomeDe respondem vazio, os outros passam a falha', async () => {
    const canal = (globalThis as Record<string, unknown>).__lumeno
    delete (globalThis as Record<string, unknown>).__lumeno
    try {
      expect(await pessoaHelper.listar({})).toEqual([])
      expect(await pessoaHelper.nomeDe(1)).toBeNull()
      expect(await pessoaHelper.segmentos()).toEqual([])
      await expect(pessoaHelper.participacao(1)).rejects.toThrow(/desktop/)
      await expect(pessoaHelper.crediario(1)).rejects.toThrow(/desktop/)
      await expect(pessoaHelper.enderecos(1)).rejects.toThrow(/desktop/)
      await expect(pessoaHelper.cashbackAtivoNaEmpresa()).rejects.toThrow(/desktop/)
    } finally {
      ;(globalThis as Record<string, unknown>).__lumeno = canal
    }
  })
})
