import { describe, expect, it } from 'vitest'
import { normalizarCrediario } from './crediario'
import { codigoPaisDaPessoa, codigoPaisPorTipo, faixaDoScore, paisEhParaguai, regrasDocumento, regrasDoPais } from './pais'
import {
  aplicarConsultaDocumento,
  chavesEmail,
  chavesEndereco,
  chavesResponsavel,
  chavesTelefone,
  dadosBrasil,
  ehEstabelecimentoValido,
  ehIsento,
  faltaNoMotivo,
  indicesDuplicados,
  mesclarPorChave,
  motivoSuficiente,
  naoContribuinteForcado,
  normalizarEstabelecimento,
  primeiroDuplicado,
  temTelefoneAtivo,
  textoInscricao,
  verificarNome,
} from './regrasPessoa'

const PAISES = [
  { id: 1058, codigo_pais: '1058', pais: 'BRASIL' },
  { id: 5860, codigo_pais: '5860', pais: 'PARAGUAI' },
  { id: 9946, codigo_pais: '9946', pais: 'A DESIGNAR' },
]

describe('regras do país', () => {
  it.each<[string | null, boolean]>([
    ['Paraguái', true],
    ['  py ', true],
    ['PRY', true],
    ['paraguay', true],
    ['PARAGUAIO', false],
    ['Brasil', false],
    [null, false],
  ])('paisEhParaguai(%j) = %s', (texto, esperado) => expect(paisEhParaguai(texto)).toBe(esperado))

  it('regras da empresa paraguaia e da brasileira', () => {
    expect(regrasDoPais('Paraguay')).toMatchObject({ ehParaguai: true, temCep: false, temTimbrado: true, divisaoLabelKey: 'regiao.departamento', ddi: '595' })
    expect(regrasDoPais('')).toMatchObject({ ehParaguai: false, temCep: true, temTributacaoBrasil: true, divisaoLabelKey: 'regiao.uf', ddi: '55' })
  })

  it.each<[string, string, string]>([
    ['e', 'BRASIL', '9946'],
    ['f', 'PARAGUAY', '5860'],
    ['j', '', '1058'],
  ])('codigoPaisPorTipo(%s, %s) = %s', (tipo, pais, esperado) => expect(codigoPaisPorTipo(tipo, pais)).toBe(esperado))

  it.each<[string, Record<string, unknown>, string]>([
    ['pais_id da lista', { pais_id: 5860, enderecos: [{ pais: 'BRASIL' }] }, '5860'],
    ['pais_id fora da lista cai no endereço', { pais_id: 77, enderecos: [{ pais: 'Paraguay' }] }, '5860'],
    ['o principal decide', { enderecos: [{ pais: 'PARAGUAY' }, { pais: 'BRASIL', principal: true }] }, '1058'],
    ['sem principal, o primeiro', { enderecos: [{ pais: 'py' }, { pais: 'BRASIL' }] }, '5860'],
    ['sem endereço', {}, '1058'],
  ])('codigoPaisDaPessoa: %s', (_, pessoa, esperado) => expect(codigoPaisDaPessoa(pessoa, PAISES)).toBe(esperado))

  it('regrasDocumento: física com endereço no Paraguai numa empresa brasileira; jurídica de país a designar', () => {
    expect(regrasDocumento({ enderecos: [{ pais: 'PARAGUAY', principal: true }] }, 'f', 'BRASIL', PAISES)).toMatchObject({
      codigoPais: '5860',
      documentoLabel: 'CI',
      temSegundoDocumento: false,
      segundoDocumentoLabel: null,
      temMascaraDocumento: false,
      nomeLabel: 'Nome',
      temFantasia: false,
      documentoEstrangeiro: true,
      paisIndefinido: false,
    })
    expect(regrasDocumento({ pais_id: 9946 }, 'j', 'BRASIL', PAISES)).toMatchObject({ documentoLabel: 'Documento', paisIndefinido: true, nomeLabel: 'Razão Social', temFantasia: true })
    expect(regrasDocumento({}, 'J', '', PAISES)).toMatchObject({ documentoLabel: 'CNPJ', segundoDocumentoLabel: 'IE', temTributacaoBrasil: true, documentoEstrangeiro: false })
    expect(regrasDocumento({ pais_id: 5860 }, 'j', 'Paraguay', PAISES)).toMatchObject({ documentoLabel: 'RUC', documentoEstrangeiro: false })
  })

  it.each<[number | null, string | null]>([
    [500, '401 - 500'],
    [501, '501 - 700'],
    [1000, '901 - 1000'],
    [0, '0 - 100'],
    [null, null],
  ])('faixa do score %s', (score, esperado) => expect(faixaDoScore(score)?.score ?? null).toBe(esperado))
})

describe('regras do cadastro', () => {
  it.each<[string, Record<string, unknown>, Record<string, unknown>]>([
    ['jurídica com rg_ie entre espaços', { tipo_pessoa: 'j', rg_ie: ' 123 ' }, { insc_estadual: '123', identidade: null, produtor_rural: false }],
    ['física', { tipo_pessoa: 'F', rg_ie: ' 123 ' }, { insc_estadual: null, identidade: '123' }],
    ['inscrição existente fica', { tipo_pessoa: 'j', rg_ie: '9', dados: { brasil: { insc_estadual: '777', outra: 1 } } }, { insc_estadual: '777', outra: 1 }],
    ['produtor rural "s"', { tipo_pessoa: 'f', produtor_rural: 's' }, { produtor_rural: true }],
    ['produtor rural true', { produtor_rural: true }, { produtor_rural: true }],
    ['rg_ie em branco', { tipo_pessoa: 'j', rg_ie: '  ' }, { insc_estadual: null }],
  ])('dadosBrasil: %s', (_, pessoa, esperado) => expect(dadosBrasil(pessoa)).toMatchObject(esperado))

  it.each<[string, boolean]>([
    ['ISENTO', true],
    ['Isenta', true],
    ['123456', false],
  ])('ehIsento(%s)', (t, e) => expect(ehIsento(t)).toBe(e))

  it.each<[string, boolean, string, boolean]>([
    ['f', false, '123', true],
    ['j', false, '  ', true],
    ['j', true, '123', true],
    ['j', false, '123', false],
  ])('naoContribuinteForcado(%s, estrangeiro %s, %j) = %s', (tipo, estrangeiro, ie, e) => expect(naoContribuinteForcado(tipo, estrangeiro, ie)).toBe(e))

  it.each<[string, string, string | null]>([
    ['ab', 'f', 'curto'],
    [' MARIA ', 'f', 'semSobrenome'],
    ['MARIA', 'j', null],
    ['A B', 'f', null],
    ['  ', 'j', 'curto'],
  ])('verificarNome(%j, %s)', (nome, tipo, e) => expect(verificarNome(nome, tipo)).toBe(e))

  it('temTelefoneAtivo: só o telefone inativo tem dígitos', () => {
    expect(temTelefoneAtivo([{ fone: '11999990000', ativo: false }, { fone: '()' }])).toBe(false)
    expect(temTelefoneAtivo([{ fone: '(11) 9' }])).toBe(true)
    expect(temTelefoneAtivo([])).toBe(false)
  })

  it.each<[string, string, boolean]>([
    ['1 MATRIZ', '001-MATRIZ', true],
    ['12 - LOJA', '012-LOJA', true],
    ['MATRIZ', 'MATRIZ', false],
    ['1234-X', '123-4-X', true],
    ['   ', '', false],
    ['001-MATRIZ', '001-MATRIZ', true],
  ])('normalizarEstabelecimento(%j) = %j', (texto, e, valido) => {
    expect(normalizarEstabelecimento(texto)).toBe(e)
    expect(ehEstabelecimentoValido(normalizarEstabelecimento(texto))).toBe(valido)
  })

  it('chaves de duplicata', () => {
    expect(chavesTelefone({ fone: '11 99999-0000', codigo_pais: '55' })).toEqual(chavesTelefone({ fone: '(11) 99999-0000', codigo_pais: '+55' }))
    expect(chavesTelefone({ fone: '11 99999-0000', codigo_pais: '55' })).not.toEqual(chavesTelefone({ fone: '11 99999-0000', codigo_pais: '595' }))
    expect(chavesTelefone({ fone: '11999990000' })).toEqual(['fone:55:11999990000'])
    expect(chavesTelefone({ fone: '--' })).toEqual([])
    expect(chavesEmail({ email: ' A@B.com ' })).toEqual(['email:a@b.com'])
    expect(chavesEmail({ email: ' ' })).toEqual([])
    expect(chavesEndereco({ cep: '01310-100', numero: ' 10A ', endereco: 'Av. Paulista', cidade: 'SP' }, true)).toEqual(['end:01310100:10a', 'end:av. paulista:10a:sp'])
    expect(chavesEndereco({ cep: '01310-100', numero: '10', endereco: '' }, false)).toEqual([])
    expect(chavesResponsavel({ cpf: '529.982.247-25', nome: 'X' })).toEqual(['resp:52998224725'])
    expect(chavesResponsavel({ cpf: '', nome: ' Ana ' })).toEqual(['resp:ana'])
    expect(chavesResponsavel({})).toEqual([])
  })

  it('mesclarPorChave: endereço achado sobre o existente, id mantido; telefone sem dígitos não entra', () => {
    const atuais = [{ id: 4, cep: '01310100', numero: '10', endereco: 'AV PAULISTA', complemento: 'AP 1', cidade: 'SP' }]
    const achados = [{ cep: '01310-100', numero: '10', endereco: 'AVENIDA PAULISTA', complemento: '', bairro: 'BELA VISTA', cidade: null }]
    expect(mesclarPorChave<Record<string, unknown>>(atuais, achados, (e) => chavesEndereco(e, true))).toEqual([
      { id: 4, cep: '01310-100', numero: '10', endereco: 'AVENIDA PAULISTA', complemento: 'AP 1', cidade: 'SP', bairro: 'BELA VISTA' },
    ])
    const fones = mesclarPorChave<Record<string, unknown>>([{ id: 1, fone: '1199' }], [{ fone: 'x' }, { fone: '1188' }, { fone: '11 99', id: 8 }], chavesTelefone)
    expect(fones).toEqual([{ id: 1, fone: '11 99' }, { fone: '1188' }])
  })

  it('indicesDuplicados e primeiroDuplicado', () => {
    const emails = [{ email: 'A@x.com' }, { email: 'b@x.com' }, { email: ' a@X.com ' }, { email: '' }, { email: '' }]
    expect(indicesDuplicados(emails, chavesEmail)).toEqual([0, 2])
    expect(primeiroDuplicado(emails, chavesEmail)).toBe(emails[2])
    expect(primeiroDuplicado([{ email: 'a' }, { email: 'b' }], chavesEmail)).toBeUndefined()
  })

  it('aplicarConsultaDocumento e textoInscricao', () => {
    const agora = new Date('2026-12-16T03:00:00Z')
    const antes = { inscricao: { uf: 'SP', tipo: 'Normal' }, ruc: { ruc: 'velho' }, outra: 1 }
    expect(aplicarConsultaDocumento(antes, { insc_estadual_uf: 'SC' }, agora)).toEqual({ inscricao: { uf: 'SC', tipo: null }, ruc: { ruc: 'velho' }, outra: 1 })
    expect(aplicarConsultaDocumento(antes, {}, agora)).toEqual({ ruc: { ruc: 'velho' }, outra: 1 })
    expect(aplicarConsultaDocumento({}, { ruc: '800-1', estado: 'ACTIVO', ativo: 'true', faturador_eletronico: true }, agora)).toEqual({
      ruc: { ruc: '800-1', estado: 'ACTIVO', estado_descricao: null, ativo: false, faturador_eletronico: true, consultado_em: '2026-12-16T03:00:00.000Z' },
    })
    expect(antes.inscricao.uf).toBe('SP')
    expect(textoInscricao({ inscricao: { uf: 'SC', tipo: 'Normal' } })).toBe('SC · Normal')
    expect(textoInscricao({ inscricao: { uf: null, tipo: 'Normal' } })).toBe('Normal')
    expect(textoInscricao({})).toBeNull()
  })

  it.each<[string, boolean, ReturnType<typeof faltaNoMotivo>]>([
    ['um dois tresquatr', true, null],
    ['abcd efgh ijklm', true, null],
    ['abcd efgh ijkl', false, { vazio: false, caracteres: 1, palavras: 0 }],
    ['abcdefghijklmnopqrst', false, { vazio: false, caracteres: 0, palavras: 2 }],
    ['   ', false, { vazio: true, caracteres: 15, palavras: 3 }],
    ['  a   b  ', false, { vazio: false, caracteres: 10, palavras: 1 }],
  ])('motivo %j', (texto, suficiente, falta) => {
    expect(motivoSuficiente(texto)).toBe(suficiente)
    expect(faltaNoMotivo(texto)).toEqual(falta)
  })
})

describe('normalizarCrediario', () => {
  it.each<[string, Parameters<typeof normalizarCrediario>[0], ReturnType<typeof normalizarCrediario>]>([
    ['sem linha', null, null],
    ['status em branco', { status: '  ', limite_bruto: 1, limite_disponivel: 1, dia_vencimento: 1, dados: null }, null],
    ['sem crediário', { status: 'sem_crediario', limite_bruto: 1, limite_disponivel: 1, dia_vencimento: 1, dados: null }, null],
    [
      'bloqueado por atraso, formas vazias, 0 parcelas',
      { status: 'bloqueado', limite_bruto: null, limite_disponivel: '0', dia_vencimento: null, dados: '{"bloqueio":{"motivo":"atraso"},"formaPagamentos":[],"nParcelas":0}' },
      { status: 'bloqueado', limiteBruto: '0', limiteDisponivel: '0', motivoBloqueio: 'atraso', diaVencimento: null, formaPagamentos: [1, 2, 3, 6, 18], nParcelas: null },
    ],
    [
      'dados ilegíveis',
      { status: 'bloqueado', limite_bruto: '10', limite_disponivel: '5', dia_vencimento: '7', dados: '{"bloqueio":' },
      { status: 'bloqueado', limiteBruto: '10', limiteDisponivel: '5', motivoBloqueio: null, diaVencimento: 7, formaPagamentos: [1, 2, 3, 6, 18], nParcelas: null },
    ],
    [
      'motivo só quando bloqueado; formas inteiras; parcelas',
      { status: 'ativo', limite_bruto: 100, limite_disponivel: 50, dia_vencimento: 10, dados: { bloqueio: { motivo: 'x' }, formaPagamentos: [3, '4', 2.5, null, ''], nParcelas: 3 } },
      { status: 'ativo', limiteBruto: '100', limiteDisponivel: '50', motivoBloqueio: null, diaVencimento: 10, formaPagamentos: [3, 4], nParcelas: 3 },
    ],
    [
      'formas que não são lista',
      { status: 'ativo', limite_bruto: '1', limite_disponivel: '1', dia_vencimento: null, dados: { formaPagamentos: '1,2', nParcelas: 1.5 } },
      { status: 'ativo', limiteBruto: '1', limiteDisponivel: '1', motivoBloqueio: null, diaVencimento: null, formaPagamentos: [1, 2, 3, 6, 18], nParcelas: null },
    ],
  ])('%s', (_, linha, esperado) => expect(normalizarCrediario(linha)).toEqual(esperado))
})
