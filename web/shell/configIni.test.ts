import { describe, expect, it } from 'vitest'
import { configDoIni, configPadrao, escreverIni, lerIni, type Configuracao } from './configIni'

const hoje = new Date(2026, 4, 20, 15, 0, 0)
const doTexto = (texto: string) => configDoIni(lerIni(texto), hoje)

describe('lerIni', () => {
  it('lê chaves de um arquivo feito à mão', () => {
    const texto = [
      '\uFEFF; comentário',
      '# outro comentário',
      '[secao]',
      '  TEF = Sim  \r',
      '\tIMPRESSORA_A4 = \\\\servidor\\fila=a4 \r',
      'sem sinal de igual',
      '= valor sem chave',
      'tef=false',
      'IMPRESSORA_MODELO=epson',
      'IMPRESSORA_MODELO=bematech',
      'VAZIA=',
      '',
    ].join('\n')
    expect([...lerIni(texto)]).toEqual([
      ['TEF', 'Sim'],
      ['IMPRESSORA_A4', '\\\\servidor\\fila=a4'],
      ['tef', 'false'],
      ['IMPRESSORA_MODELO', 'bematech'],
      ['VAZIA', ''],
    ])
  })

  it('uma marca de ordem de bytes antes da primeira chave não entra na chave', () => {
    expect([...lerIni('\uFEFFTEF=1\r\nDAV_SEGUNDA_VIA=1\r\n')]).toEqual([
      ['TEF', '1'],
      ['DAV_SEGUNDA_VIA', '1'],
    ])
  })
})

describe('configDoIni', () => {
  it('sem nenhuma chave dá os padrões', () => {
    expect(doTexto('')).toEqual(configPadrao())
  })

  it.each<[string, string, Partial<Configuracao>]>([
    ['Sim com CRLF e BOM', '\uFEFFTEF = Sim\r\n', { tef: true }],
    ['verdadeiro não é verdadeiro', 'TEF=verdadeiro', { tef: false }],
    ['vazio dá o padrão falso', 'TEF=', { tef: false }],
    ['vazio dá o padrão verdadeiro', 'IMPRIMIR_DAV_DIRETO=', { imprimirDavDireto: true }],
    ['false desliga o padrão verdadeiro', 'IMPRIMIR_DAV_DIRETO=false', { imprimirDavDireto: false }],
    ['0 desliga', 'IMPRESSORA_CORTAR_PAPEL=0', { impressoraCortarPapel: false }],
    ['YES em maiúsculas', 'DAV_SEGUNDA_VIA=YES', { davSegundaVia: true }],
    ['1 liga', 'USUARIO_LOGADO_VENDEDOR=1', { usuarioComoVendedor: true }],
    ['true liga', 'NAO_ENVIAR_ENDERECO_CUPOM=True', { naoEnviarEnderecoCupom: true }],
    ['chaves diferenciam maiúsculas', 'tef=true', { tef: false }],
    ['a última linha vence', 'TEF=true\nTEF=nao', { tef: false }],
    ['colunas 0', 'IMPRESSORA_COLUNAS=0', { impressoraColunas: 48 }],
    ['colunas abc', 'IMPRESSORA_COLUNAS=abc', { impressoraColunas: 48 }],
    ['colunas -5', 'IMPRESSORA_COLUNAS=-5', { impressoraColunas: 48 }],
    ['colunas vazia', 'IMPRESSORA_COLUNAS=', { impressoraColunas: 48 }],
    ['colunas 42.9', 'IMPRESSORA_COLUNAS=42.9', { impressoraColunas: 42 }],
    ['colunas infinitas', 'IMPRESSORA_COLUNAS=Infinity', { impressoraColunas: 48 }],
    ['pular 0', 'IMPRESSORA_PULAR=0', { impressoraPular: 0 }],
    ['pular -1', 'IMPRESSORA_PULAR=-1', { impressoraPular: 3 }],
    ['pular vazio é 0', 'IMPRESSORA_PULAR=', { impressoraPular: 0 }],
    ['pular 5.7', 'IMPRESSORA_PULAR=5.7', { impressoraPular: 5 }],
    ['formato A4 em maiúsculas', 'DAV_ULTIMO_FORMATO=A4', { davFormato: 'cupom' }],
    ['formato a4', 'DAV_ULTIMO_FORMATO=a4', { davFormato: 'a4' }],
    ['ação Visualizar', 'DAV_ULTIMA_ACAO=Visualizar', { davAcao: 'imprimir' }],
    ['ação visualizar', 'DAV_ULTIMA_ACAO=visualizar', { davAcao: 'visualizar' }],
    ['modelo vazio dá o padrão', 'IMPRESSORA_MODELO=', { impressoraModelo: 'epson' }],
    ['página de código', 'IMPRESSORA_PAGINA_CODIGO=pc860', { impressoraPaginaCodigo: 'pc860' }],
    ['impressora com =', 'IMPRESSORA_ESC_POS=\\\\caixa\\termica=1', { impressoraEscPos: '\\\\caixa\\termica=1' }],
  ])('%s', (_nome, texto, esperado) => {
    expect(doTexto(texto)).toEqual({ ...configPadrao(), ...esperado })
  })

  it.each<[string, string, Configuracao['logins']]>([
    [
      'o par antigo e o número 1 do mesmo e-mail dão uma entrada, a antiga, datada de hoje',
      'LOGIN_EMAIL=Ana@Loja.com\nLOGIN_SENHA=YWJj\nLOGIN_1_EMAIL=ana@loja.com\nLOGIN_1_SENHA=enc:v1:x\nLOGIN_1_ATUALIZADO=2026-01-01',
      [{ email: 'ana@loja.com', senha: 'YWJj', atualizado: '2026-05-20' }],
    ],
    [
      'o número 9 não é lido',
      'LOGIN_8_EMAIL=h@x\nLOGIN_8_SENHA=s8\nLOGIN_8_ATUALIZADO=2026-05-01\nLOGIN_9_EMAIL=i@x\nLOGIN_9_SENHA=s9',
      [{ email: 'h@x', senha: 's8', atualizado: '2026-05-01' }],
    ],
    [
      'sem senha ou sem e-mail a entrada é pulada; sem data vale hoje; o menor número vence',
      [
        'LOGIN_1_EMAIL=a@x',
        'LOGIN_1_SENHA=',
        'LOGIN_2_SENHA=s2',
        'LOGIN_3_EMAIL=C@X',
        'LOGIN_3_SENHA=s3',
        'LOGIN_4_EMAIL=c@x',
        'LOGIN_4_SENHA=s4',
        'LOGIN_4_ATUALIZADO=2026-02-02',
      ].join('\n'),
      [{ email: 'c@x', senha: 's3', atualizado: '2026-05-20' }],
    ],
    ['par antigo pela metade não conta', 'LOGIN_EMAIL=a@x\nLOGIN_SENHA=', []],
  ])('%s', (_nome, texto, logins) => {
    expect(doTexto(texto).logins).toEqual(logins)
  })
})

const layoutPadrao = `; Configuração do PDV Zelvor — lido em runtime, ao lado do executável.

; Operação
TEF=false
MANTER_HISTORICO_ITENS=false
REQUISITAR_DELIVERY=false
USUARIO_LOGADO_VENDEDOR=false
NAO_ENVIAR_ENDERECO_CUPOM=false

; Imprimir direto ao concluir (desligado = pergunta antes)
IMPRIMIR_DAV_DIRETO=true
IMPRIMIR_DEVOLUCAO_DIRETO=true

; DAV com as opções (IMPRIMIR_DAV_DIRETO=false): a impressora A4 e a última escolha
IMPRESSORA_A4=
DAV_ULTIMO_FORMATO=cupom
DAV_ULTIMA_ACAO=imprimir
DAV_SEGUNDA_VIA=false

; Impressora ESC-POS
IMPRESSORA_ESC_POS=
IMPRESSORA_MODELO=epson
IMPRESSORA_PAGINA_CODIGO=pc850
IMPRESSORA_COLUNAS=48
IMPRESSORA_PULAR=3
IMPRESSORA_CORTAR_PAPEL=true

; Lembrar-me do login — UM POR OPERADOR (o caixa é compartilhado).
; A senha vai CIFRADA. Apagar as 3 linhas de um número = esquecer aquele operador.
`

const registroCompleto: Configuracao = {
  tef: true,
  manterHistoricoItens: true,
  requisitarDelivery: true,
  usuarioComoVendedor: true,
  naoEnviarEnderecoCupom: true,
  imprimirDavDireto: false,
  imprimirDevolucaoDireto: false,
  impressoraA4: 'HP LaserJet',
  davFormato: 'a4',
  davAcao: 'visualizar',
  davSegundaVia: true,
  impressoraEscPos: 'COM3',
  impressoraModelo: 'bematech',
  impressoraPaginaCodigo: 'pc860',
  impressoraColunas: 42,
  impressoraPular: 0,
  impressoraCortarPapel: false,
  logins: [
    { email: 'ana@loja.com', senha: 'enc:v1:QUJD', atualizado: '2026-05-20' },
    { email: 'bia@loja.com', senha: 'enc:v1:REVG', atualizado: '2026-04-01' },
  ],
}

describe('escreverIni', () => {
  it('os padrões no layout fixo, byte a byte, terminando em quebra de linha', () => {
    expect(escreverIni(configPadrao())).toBe(layoutPadrao)
  })

  it('um registro completo no layout fixo, logins numerados na ordem da lista', () => {
    const esperado = layoutPadrao
      .replace(/=false$/gm, '=TROCA')
      .replace(/=true$/gm, '=false')
      .replace(/=TROCA$/gm, '=true')
      .replace('IMPRESSORA_A4=\n', 'IMPRESSORA_A4=HP LaserJet\n')
      .replace('=cupom', '=a4')
      .replace('=imprimir', '=visualizar')
      .replace('IMPRESSORA_ESC_POS=\n', 'IMPRESSORA_ESC_POS=COM3\n')
      .replace('=epson', '=bematech')
      .replace('=pc850', '=pc860')
      .replace('=48', '=42')
      .replace('PULAR=3', 'PULAR=0') +
      'LOGIN_1_EMAIL=ana@loja.com\nLOGIN_1_SENHA=enc:v1:QUJD\nLOGIN_1_ATUALIZADO=2026-05-20\n' +
      'LOGIN_2_EMAIL=bia@loja.com\nLOGIN_2_SENHA=enc:v1:REVG\nLOGIN_2_ATUALIZADO=2026-04-01\n'
    const texto = escreverIni(registroCompleto)
    expect(texto).toBe(esperado)
    expect(texto).not.toContain('\r')
    expect(doTexto(texto)).toEqual(registroCompleto)
  })

  it('uma quebra de linha dentro de um valor vira um espaço e não cria chaves', () => {
    const c: Configuracao = {
      ...configPadrao(),
      impressoraA4: 'HP\nTEF=true',
      impressoraModelo: 'epson\r\nIMPRIMIR_DAV_DIRETO=false\rX=1',
      logins: [{ email: 'a@x\nLOGIN_2_EMAIL=intruso@x', senha: 's\nLOGIN_2_SENHA=s', atualizado: '2026-05-20' }],
    }
    const texto = escreverIni(c)
    expect(texto).toContain('IMPRESSORA_A4=HP TEF=true\n')
    expect(texto).toContain('IMPRESSORA_MODELO=epson IMPRIMIR_DAV_DIRETO=false X=1\n')
    const lido = doTexto(texto)
    expect(lido.tef).toBe(false)
    expect(lido.imprimirDavDireto).toBe(true)
    expect(lido.logins).toEqual([
      { email: 'a@x login_2_email=intruso@x', senha: 's LOGIN_2_SENHA=s', atualizado: '2026-05-20' },
    ])
    expect(texto.split('\n')).toHaveLength(escreverIni({ ...configPadrao(), logins: c.logins }).split('\n').length)
  })
})
