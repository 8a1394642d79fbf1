import { beforeAll, describe, expect, it } from 'vitest'
import { usarHostDeTeste } from '../testes/hostDeTeste'
import { cambioHelper } from './cambio'
import { empresaHelper, empresaStore, enderecoEmUmaLinha } from './empresa'
import { garantirUuidCaixa, garantirUuidVenda, preencherPdvUuid } from './identidade'
import { limitesDeCasas, MOEDA_PADRAO, moedaStore, parametrosHelper } from './moeda'
import { pdvHelper, pdvStore } from './pdv'
import { esquecerBancoAberto, executarEmTransacao, obterBanco } from './sql'

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/

describe('registros sem as tabelas ainda', () => {
  usarHostDeTeste()
  beforeAll(() => esquecerBancoAberto())
  it('respondem vazio e o PDV não se salva', async () => {
    expect(await pdvHelper.obter()).toBeNull()
    expect(await pdvHelper.existe()).toBe(false)
    expect(await pdvHelper.temEstrutura()).toBe(false)
    expect(await empresaHelper.obter()).toBeNull()
    expect(await empresaHelper.fusoHorario()).toBeNull()
    expect(await empresaHelper.todas()).toEqual([])
    expect(await parametrosHelper.moeda()).toBeNull()
    expect(await cambioHelper.obter()).toBeNull()
    await moedaStore.carregar()
    expect(moedaStore.atual()).toEqual(MOEDA_PADRAO)
    expect(await preencherPdvUuid()).toEqual({})
    await expect(pdvStore.inserir({ id: 1, token: 't' })).rejects.toThrow(
      'Estrutura não sincronizada — não foi possível salvar o PDV. Verifique a conexão e tente novamente.',
    )
  })
})

describe('a leitura do PDV que falha por outro motivo', () => {
  usarHostDeTeste()
  beforeAll(() => esquecerBancoAberto())
  it.each([
    ['uma visão sobre tabela que falta', 'CREATE VIEW pdv AS SELECT * FROM outra', /no such table: (main\.)?outra/],
    ['um valor que estoura', 'CREATE VIEW pdv AS SELECT abs(-9223372036854775807 - 1) AS status', /overflow/],
  ])('%s falha em vez de responder sem terminal', async (_nome, sql, erro) => {
    const db = await obterBanco()
    await db.execute('DROP VIEW IF EXISTS pdv')
    await db.execute(sql)
    await expect(pdvHelper.obter()).rejects.toThrow(erro)
    await expect(pdvStore.verificarLiberacao()).rejects.toThrow(erro)
    await db.execute('DROP VIEW pdv')
    expect(await pdvHelper.obter()).toBeNull()
  })
})

describe('registros com dados', () => {
  usarHostDeTeste()
  beforeAll(async () => {
    esquecerBancoAberto()
    const db = await obterBanco()
    for (const sql of [
      'CREATE TABLE pdv (id INTEGER, token TEXT, status TEXT, first_sinc INTEGER, apelido TEXT)',
      'CREATE TABLE empresa (id INTEGER, cnpj TEXT, nomeresumido TEXT, fantasia TEXT, empresa TEXT, endereco TEXT, numero TEXT, cidade TEXT, uf TEXT, telefone TEXT, grupo TEXT, schema_info_id INTEGER, pais TEXT, time_zone_id INTEGER, moeda_padrao_id INTEGER, logo_arquivo_id INTEGER)',
      'CREATE TABLE time_zone (id INTEGER, descricao TEXT, utc TEXT)',
      'CREATE TABLE moeda (id INTEGER, descricao TEXT, simbolo TEXT, transacoes TEXT)',
      'CREATE TABLE parametros_venda (casadecimal_unitario INTEGER, casadecimal_totalizador INTEGER, casadecimal_quantidade INTEGER)',
      'CREATE TABLE vendas (id INTEGER, hibrido_id INTEGER, pdv_uuid TEXT)',
      'CREATE TABLE venda_itens (id INTEGER, hibrido_venda_id INTEGER, pdv_uuid TEXT)',
      'CREATE TABLE financeiro_caixa (id INTEGER, hibrido_id INTEGER, pdv_uuid TEXT)',
    ])
      await db.execute(sql)
  })

  it('o PDV é a linha mais nova e inserir deixa uma só', async () => {
    const db = await obterBanco()
    await db.execute("INSERT INTO pdv (id, token, status, apelido) VALUES (5, 'a', '  A ', NULL), (NULL, '', '', ' '), (7, ' ', 'P', 'Caixa 2')")
    expect(await pdvHelper.obter()).toMatchObject({ id: 7, status: 'P' })
    expect(await pdvHelper.existe()).toBe(true)
    await pdvStore.inserir({ id: 7, token: 'novo', status: 'A', nao_e_coluna: 'x' })
    expect(await db.select('SELECT id, token FROM pdv')).toEqual([
      { id: 7, token: ' ' },
      { id: 7, token: 'novo' },
    ])
    await pdvStore.inserir({ token: 'sem id', status: '' })
    expect(await db.select('SELECT id, token, status FROM pdv')).toEqual([{ id: null, token: 'sem id', status: '' }])
    expect(await pdvStore.verificarLiberacao()).toEqual({ status: null, nomeUnidade: null })
    expect(await pdvStore.precisaPrimeiroSync()).toBe(true)
    await pdvStore.marcarFirstSinc(false)
    expect(await pdvStore.precisaPrimeiroSync()).toBe(false)
    expect(await pdvStore.nomeExibicao()).toBe('—')
    let avisos = 0
    const remover = pdvStore.subscribe(() => avisos++)
    await pdvStore.carregar()
    expect(pdvStore.atual()).toMatchObject({ token: 'sem id', status: null })
    pdvStore.limpar()
    expect(pdvStore.atual()).toBeNull()
    remover()
    expect(avisos).toBe(2)
  })

  it('empresa, endereço de uma linha, fuso e liberação', async () => {
    expect(enderecoEmUmaLinha({ endereco: ' Rua A ', numero: '10', cidade: ' ', uf: 'SP' })).toBe('Rua A, 10/SP')
    const db = await obterBanco()
    await db.execute(
      "INSERT INTO empresa (id, cnpj, nomeresumido, fantasia, empresa, endereco, numero, uf, telefone, time_zone_id, moeda_padrao_id, logo_arquivo_id) VALUES (3, ' 123 ', NULL, ' Loja ', '  ', 'Rua B', '5', 'MG', '', 1, 1, 0)",
    )
    await db.execute("INSERT INTO time_zone VALUES (1, ' America/Sao_Paulo ', '-03:00')")
    expect(await empresaHelper.obter()).toEqual({
      id: 3,
      cnpj: '123',
      unidade: 'Loja',
      nome: null,
      endereco: 'Rua B, 5/MG',
      telefone: null,
      grupo: '',
      schemaInfoId: null,
      pais: '',
    })
    expect(await empresaHelper.fusoHorario()).toEqual({ nome: 'America/Sao_Paulo', deslocamento: '-03:00' })
    expect(await empresaHelper.logoArquivoId(3)).toBeNull()
    expect(await empresaHelper.todas()).toEqual([{ id: 3, descricao: 'Loja' }])
    await empresaStore.carregar()
    expect(empresaStore.idDaEmpresa()).toBe(3)
    expect(empresaStore.fuso()?.nome).toBe('America/Sao_Paulo')
    await db.execute("UPDATE pdv SET status = 'A'")
    expect(await pdvStore.verificarLiberacao()).toEqual({ status: 'A', nomeUnidade: 'Loja' })
    // the status is read trimmed
    await db.execute("UPDATE pdv SET status = '  A '")
    expect(await pdvHelper.obter()).toMatchObject({ status: 'A' })
    expect(await pdvStore.verificarLiberacao()).toEqual({ status: 'A', nomeUnidade: 'Loja' })
  })

  it('moeda com casas do parâmetro e câmbio ordenado, sem moedas desconhecidas', async () => {
    const db = await obterBanco()
    await db.execute("INSERT INTO parametros_venda VALUES (3, NULL, 4)")
    await db.execute(
      'INSERT INTO moeda VALUES (1, $1, $2, $3), (2, $4, $5, NULL), (3, $6, $7, NULL)',
      ['Real', ' R$ ', JSON.stringify([{ moeda_id: 2, operacao: 'C', cambio: 'x' }, { moeda_id: 3, operacao: 'V', cambio: 5.1 }, { moeda_id: 99, cambio: 1 }]), 'Guarani', '₲', 'Dólar', 'US$'],
    )
    await moedaStore.carregar()
    expect(moedaStore.atual()).toEqual({ moedaId: 1, simbolo: 'R$', casasUnitario: 3, casasTotalizador: 2, casasQuantidade: 4 })
    expect(limitesDeCasas({ ...MOEDA_PADRAO, casasUnitario: 9 }).unitario).toEqual({ minimo: 7, maximo: 7 })
    expect(limitesDeCasas({ ...MOEDA_PADRAO, casasUnitario: 3 }).unitario).toEqual({ minimo: 3, maximo: 7 })
    expect(await cambioHelper.obter()).toEqual({
      moeda_base_id: 1,
      n_moeda_base: 'Real',
      transacoes: [
        { moeda_id: 3, operacao: 'V', cambio: 5.1, descricao: 'Dólar', simbolo: 'US$' },
        { moeda_id: 2, operacao: 'C', cambio: 0, descricao: 'Guarani', simbolo: '₲' },
      ],
    })
    await db.execute("UPDATE moeda SET transacoes = $1 WHERE id = 1", [JSON.stringify([{ moeda_id: 99, cambio: 1 }])])
    expect((await cambioHelper.obter())?.transacoes).toEqual([])
    await db.execute("UPDATE moeda SET transacoes = 'não é json' WHERE id = 1")
    expect(await cambioHelper.obter()).toBeNull()
  })

  it('identidades: só linhas sem pdv_uuid e sem id do servidor, cada uma com o seu', async () => {
    const db = await obterBanco()
    await db.execute("INSERT INTO vendas VALUES (NULL, 1, NULL), (NULL, 2, ''), (50, 3, ''), (NULL, 4, 'existente')")
    await db.execute('INSERT INTO venda_itens VALUES (NULL, 1, NULL), (NULL, 1, NULL)')
    expect(await preencherPdvUuid()).toEqual({ vendas: 2, venda_itens: 2 })
    expect(await preencherPdvUuid()).toEqual({})
    const v = await db.select<{ hibrido_id: number; pdv_uuid: string }>('SELECT hibrido_id, pdv_uuid FROM vendas ORDER BY hibrido_id')
    expect(v[0].pdv_uuid).toMatch(UUID)
    expect(v[1].pdv_uuid).toMatch(UUID)
    expect(v[0].pdv_uuid).not.toBe(v[1].pdv_uuid)
    expect(v[2].pdv_uuid).toBe('')
    expect(v[3].pdv_uuid).toBe('existente')

    await db.execute("INSERT INTO vendas VALUES (NULL, 9, NULL)")
    await db.execute("INSERT INTO venda_itens VALUES (NULL, 9, '')")
    await db.execute("INSERT INTO financeiro_caixa VALUES (NULL, 4, NULL)")
    const uuidCaixa = await executarEmTransacao(async (tx) => {
      await garantirUuidVenda(tx, 9)
      return garantirUuidCaixa(tx, 4)
    })
    expect(uuidCaixa).toMatch(UUID)
    expect((await db.select<{ pdv_uuid: string }>('SELECT pdv_uuid FROM venda_itens WHERE hibrido_venda_id = 9'))[0].pdv_uuid).toMatch(UUID)
    expect(await executarEmTransacao((tx) => garantirUuidCaixa(tx, 404))).toBeNull()
  })
})
