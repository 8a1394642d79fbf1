// conf.ini as text: the lenient reader (hand-edited files never fail, bad values fall
// back to the defaults) and the fixed-layout writer. Pure: no host, no state.

export interface LoginLembrado {
  email: string
  senha: string
  atualizado: string
}

export interface Configuracao {
  tef: boolean
  manterHistoricoItens: boolean
  requisitarDelivery: boolean
  usuarioComoVendedor: boolean
  naoEnviarEnderecoCupom: boolean
  imprimirDavDireto: boolean
  imprimirDevolucaoDireto: boolean
  impressoraA4: string
  davFormato: 'cupom' | 'a4'
  davAcao: 'imprimir' | 'visualizar'
  davSegundaVia: boolean
  impressoraEscPos: string
  impressoraModelo: string
  impressoraPaginaCodigo: string
  impressoraColunas: number
  impressoraPular: number
  impressoraCortarPapel: boolean
  logins: LoginLembrado[]
}

/** Numbered remembered-login keys read from the file: LOGIN_1_… to LOGIN_8_…. */
export const maximoLoginsNoArquivo = 8

export function configPadrao(): Configuracao {
  return {
    tef: false,
    manterHistoricoItens: false,
    requisitarDelivery: false,
    usuarioComoVendedor: false,
    naoEnviarEnderecoCupom: false,
    imprimirDavDireto: true,
    imprimirDevolucaoDireto: true,
    impressoraA4: '',
    davFormato: 'cupom',
    davAcao: 'imprimir',
    davSegundaVia: false,
    impressoraEscPos: '',
    impressoraModelo: 'epson',
    impressoraPaginaCodigo: 'pc850',
    impressoraColunas: 48,
    impressoraPular: 3,
    impressoraCortarPapel: true,
    logins: [],
  }
}

export function copiarConfiguracao(c: Configuracao): Configuracao {
  return { ...c, logins: (c.logins ?? []).map((l) => ({ ...l })) }
}

/**
 * Key/value pairs of the text. Lines are trimmed (a byte-order mark counts as a blank);
 * empty lines, comments (";", "#") and section lines ("[") are skipped, and so are lines
 * without "=" or with an empty key. The value is everything after the first "=". Keys
 * are case-sensitive; a later line wins.
 */
export function lerIni(texto: string): Map<string, string> {
  const chaves = new Map<string, string>()
  for (const bruta of texto.split('\n')) {
    const linha = bruta.trim()
    if (linha === '' || linha.startsWith(';') || linha.startsWith('#') || linha.startsWith('[')) continue
    const igual = linha.indexOf('=')
    if (igual < 0) continue
    const chave = linha.slice(0, igual).trim()
    if (chave === '') continue
    chaves.set(chave, linha.slice(igual + 1).trim())
  }
  return chaves
}

function dataLocal(d: Date): string {
  const dois = (n: number) => String(n).padStart(2, '0')
  return `${String(d.getFullYear()).padStart(4, '0')}-${dois(d.getMonth() + 1)}-${dois(d.getDate())}`
}

function booleano(valor: string | undefined, padrao: boolean): boolean {
  if (valor === undefined || valor.trim() === '') return padrao
  return ['true', '1', 'sim', 'yes'].includes(valor.toLowerCase())
}

function textoOuPadrao(valor: string | undefined, padrao: string): string {
  return valor === undefined || valor === '' ? padrao : valor
}

function inteiro(valor: string | undefined, padrao: number, aceita: (n: number) => boolean): number {
  if (valor === undefined) return padrao
  const n = Number(valor)
  return Number.isFinite(n) && aceita(n) ? Math.trunc(n) : padrao
}

/** The settings record from the file's keys; `hoje` dates the logins that carry no date. */
export function configDoIni(chaves: Map<string, string>, hoje: Date = new Date()): Configuracao {
  const p = configPadrao()
  const v = (k: string) => chaves.get(k)
  const logins: LoginLembrado[] = []
  const emailAntigo = (v('LOGIN_EMAIL') ?? '').toLowerCase()
  const senhaAntiga = v('LOGIN_SENHA') ?? ''
  if (emailAntigo !== '' && senhaAntiga !== '') {
    logins.push({ email: emailAntigo, senha: senhaAntiga, atualizado: dataLocal(hoje) })
  }
  for (let n = 1; n <= maximoLoginsNoArquivo; n++) {
    const email = (v(`LOGIN_${n}_EMAIL`) ?? '').toLowerCase()
    const senha = v(`LOGIN_${n}_SENHA`) ?? ''
    if (email === '' || senha === '' || logins.some((l) => l.email === email)) continue
    logins.push({ email, senha, atualizado: textoOuPadrao(v(`LOGIN_${n}_ATUALIZADO`), dataLocal(hoje)) })
  }
  return {
    tef: booleano(v('TEF'), p.tef),
    manterHistoricoItens: booleano(v('MANTER_HISTORICO_ITENS'), p.manterHistoricoItens),
    requisitarDelivery: booleano(v('REQUISITAR_DELIVERY'), p.requisitarDelivery),
    usuarioComoVendedor: booleano(v('USUARIO_LOGADO_VENDEDOR'), p.usuarioComoVendedor),
    naoEnviarEnderecoCupom: booleano(v('NAO_ENVIAR_ENDERECO_CUPOM'), p.naoEnviarEnderecoCupom),
    imprimirDavDireto: booleano(v('IMPRIMIR_DAV_DIRETO'), p.imprimirDavDireto),
    imprimirDevolucaoDireto: booleano(v('IMPRIMIR_DEVOLUCAO_DIRETO'), p.imprimirDevolucaoDireto),
    impressoraA4: v('IMPRESSORA_A4') ?? '',
    davFormato: v('DAV_ULTIMO_FORMATO') === 'a4' ? 'a4' : 'cupom',
    davAcao: v('DAV_ULTIMA_ACAO') === 'visualizar' ? 'visualizar' : 'imprimir',
    davSegundaVia: booleano(v('DAV_SEGUNDA_VIA'), p.davSegundaVia),
    impressoraEscPos: v('IMPRESSORA_ESC_POS') ?? '',
    impressoraModelo: textoOuPadrao(v('IMPRESSORA_MODELO'), p.impressoraModelo),
    impressoraPaginaCodigo: textoOuPadrao(v('IMPRESSORA_PAGINA_CODIGO'), p.impressoraPaginaCodigo),
    impressoraColunas: inteiro(v('IMPRESSORA_COLUNAS'), p.impressoraColunas, (n) => n > 0),
    impressoraPular: inteiro(v('IMPRESSORA_PULAR'), p.impressoraPular, (n) => n >= 0),
    impressoraCortarPapel: booleano(v('IMPRESSORA_CORTAR_PAPEL'), p.impressoraCortarPapel),
    logins,
  }
}

// A line break inside a value would start a line of its own, which the reader takes as
// another key: a printer name could then switch settings or plant a login.
function valor(v: unknown): string {
  return String(v).replace(/\r\n|[\r\n]/g, ' ')
}

const bool = (b: boolean) => (b ? 'true' : 'false')

/** The whole file for the record, always in the same layout; it ends with a line feed. */
export function escreverIni(c: Configuracao): string {
  const linhas = [
    '; Configuração do PDV Zelvor — lido em runtime, ao lado do executável.',
    '',
    '; Operação',
    `TEF=${bool(c.tef)}`,
    `MANTER_HISTORICO_ITENS=${bool(c.manterHistoricoItens)}`,
    `REQUISITAR_DELIVERY=${bool(c.requisitarDelivery)}`,
    `USUARIO_LOGADO_VENDEDOR=${bool(c.usuarioComoVendedor)}`,
    `NAO_ENVIAR_ENDERECO_CUPOM=${bool(c.naoEnviarEnderecoCupom)}`,
    '',
    '; Imprimir direto ao concluir (desligado = pergunta antes)',
    `IMPRIMIR_DAV_DIRETO=${bool(c.imprimirDavDireto)}`,
    `IMPRIMIR_DEVOLUCAO_DIRETO=${bool(c.imprimirDevolucaoDireto)}`,
    '',
    '; DAV com as opções (IMPRIMIR_DAV_DIRETO=false): a impressora A4 e a última escolha',
    `IMPRESSORA_A4=${valor(c.impressoraA4)}`,
    `DAV_ULTIMO_FORMATO=${valor(c.davFormato)}`,
    `DAV_ULTIMA_ACAO=${valor(c.davAcao)}`,
    `DAV_SEGUNDA_VIA=${bool(c.davSegundaVia)}`,
    '',
    '; Impressora ESC-POS',
    `IMPRESSORA_ESC_POS=${valor(c.impressoraEscPos)}`,
    `IMPRESSORA_MODELO=${valor(c.impressoraModelo)}`,
    `IMPRESSORA_PAGINA_CODIGO=${valor(c.impressoraPaginaCodigo)}`,
    `IMPRESSORA_COLUNAS=${valor(c.impressoraColunas)}`,
    `IMPRESSORA_PULAR=${valor(c.impressoraPular)}`,
    `IMPRESSORA_CORTAR_PAPEL=${bool(c.impressoraCortarPapel)}`,
    '',
    '; Lembrar-me do login — UM POR OPERADOR (o caixa é compartilhado).',
    '; A senha vai CIFRADA. Apagar as 3 linhas de um número = esquecer aquele operador.',
  ]
  ;(c.logins ?? []).forEach((l, i) => {
    const n = i + 1
    linhas.push(`LOGIN_${n}_EMAIL=${valor(l.email)}`, `LOGIN_${n}_SENHA=${valor(l.senha)}`, `LOGIN_${n}_ATUALIZADO=${valor(l.atualizado)}`)
  })
  linhas.push('')
  return linhas.join('\n')
}
