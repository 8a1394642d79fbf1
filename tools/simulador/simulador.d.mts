// Types of the simulator's test-facing API, for the web tests that start it.
export interface EntradaDiario {
  metodo: string
  caminho: string
  cabecalhos: Record<string, string | string[] | undefined>
  corpo: string
  status: number | 'derrubada' | null
  autenticacao: { tipo: string; ok: boolean; motivo?: string } | null
  injecao?: Injecao
}
export interface Injecao {
  metodo?: string
  caminho?: string | RegExp
  atrasoMs?: number
  status?: number
  corpo?: unknown
  texto?: string
  tipo?: string
  derrubar?: boolean
  /** Lets this many matching requests through before this one applies. */
  depoisDe?: number
  /** The route does its work, then the connection drops before the answer. */
  derrubarDepois?: boolean
  /** The batch served carries a failing statement in its middle. */
  quebrarLote?: boolean
  /** Half the answer's body is sent, then the connection drops. */
  cortarCorpo?: boolean
}
export interface EntradaImagemSimulada {
  produto_id: unknown
  filename?: unknown
  file?: unknown
  sequencia?: unknown
  img_ativa?: unknown
  arquivo_id?: unknown
}
/** Probabilities of random faults on every matching request, drawn from `semente`. */
export interface FalhasAleatorias {
  metodo?: string
  caminho?: string | RegExp
  semente?: number
  derrubarDepois?: number
  derrubar?: number
  erro500?: number
  erro4xx?: number
  travar?: number
  atrasoMs?: number
  naoJson?: number
}
export interface DocumentoRecebido {
  token: string
  pdv_id: number
  tipo: 'venda' | 'financeiro_caixa' | 'login'
  identidade: string
  usuario_id: number
  documento: Record<string, unknown>
}
export type ModoDeAtualizacao = 'nenhuma' | 'disponivel' | 'falhaNoDownload' | 'falhaNaVerificacao'
/** The back office's cash registers per terminal (caixas.mjs). */
export interface CaixasDoServidor {
  receber(documento: Record<string, unknown>, usuarioId?: number | null): { caixa: Record<string, unknown>; novo: boolean }
  disponibilidade(pdvId: number): {
    caixaAberto: boolean
    caixa_atual: { id: number; n_operador: string | null } | null
    ultimo_caixa: { saldo_fechamento: unknown } | null
    nuncaOperou: boolean
  }
  linhasDoPdv(pdvId: number): Record<string, unknown>[]
  obter(id: number): Record<string, unknown> | null
  definir(pdvId: number, caixa: Record<string, unknown>): Record<string, unknown>
  marcarNuncaOperou(pdvId: number, valor: boolean): void
  limpar(): void
}
/** Movements, drafts, closings and summaries of the registers (financeiroCaixa.mjs). */
export interface FinanceiroCaixaDoServidor {
  estado(caixaId: number): { sangria: Record<string, unknown>[]; suprimento: Record<string, unknown>[]; rascunho: Record<string, unknown> | null }
  resumo(caixa: Record<string, unknown>): Record<string, unknown>
  listar(caixaId: number, tipo: 'sangria' | 'suprimento'): Record<string, unknown>[]
  alterarMovimento(caixaId: number, tipo: 'sangria' | 'suprimento', id: number, campos: Record<string, unknown>): Record<string, unknown> | null
  limpar(): void
}
/** The back office's sales and the returns recorded against them (vendasServidor.mjs). */
export interface VendasDoServidor {
  todas(): Record<string, unknown>[]
  obter(id: number): Record<string, unknown> | null
  devolvido(vendaItemId: number): number
  devolucoes(): Record<string, unknown>[]
  limpar(): void
}
/** Pending cash sales, customers' open titles and their settlements (recebiveis.mjs). */
export interface RecebiveisDoServidor {
  reiniciar(): void
  pendentes(): (Record<string, unknown> & { operacao_id: number; liquidada: boolean })[]
  titulos(): (Record<string, unknown> & { financeiro_id: number; cliente_id: number; valor: string; aberto: boolean })[]
  baixas(): (Record<string, unknown> & { id: number; itens: Record<string, unknown>[]; liquidacoes: Record<string, unknown>[]; estornada: boolean })[]
  liquidacoes(): (Record<string, unknown> & { id: number; vendas: number[]; itens: Record<string, unknown>[] })[]
  baixaPaga(id: number): Record<string, unknown> | null
  /** The NFC-e of this pending sale is rejected with `texto` (null: issued). */
  rejeitarNfce(operacaoId: number, texto: string | null): void
}
/** The consignments with their pieces, notes and the customers' own rules (condicionais.mjs). */
export interface CondicionaisDoServidor {
  reiniciar(): void
  todos(): (Record<string, unknown> & { id: number; pessoa_id: number; status: string; pecas: Record<string, unknown>[]; notas: Record<string, unknown>[] })[]
  achar(id: number | string): (Record<string, unknown> & { id: number; status: string; pecas: Record<string, unknown>[] }) | null
  /** The record as the detail answers it. */
  detalhe(registro: unknown, host?: string): Record<string, unknown> & { itens: Record<string, unknown>[] }
  hoje(): string
  /** A customer's own rules as held (changes apply to later requests); null without any. */
  fichaDe(pessoaId: number): Record<string, unknown> | null
}
export interface Simulador {
  url: string
  porta: number
  diario: {
    lista(): EntradaDiario[]
    de(caminho: string, metodo?: string): EntradaDiario[]
    documentos(): DocumentoRecebido[]
    repetidos(): DocumentoRecebido[]
    limpar(): void
  }
  terminais: { tokens(): string[]; reiniciar(): void }
  controles: {
    injetar(i: Injecao): void
    falhasAleatorias(r: FalhasAleatorias): FalhasAleatorias & { contagem: Record<string, number> }
    validadeDoToken(segundos: number, exp?: number | null): void
    limpar(): void
  }
  /** The update host's switch and its published package. */
  atualizacao: {
    estado: { modo: ModoDeAtualizacao; versao: string | null; plataforma: string }
    publicar(p: { versao: string; pacote: Uint8Array; notas?: string; assinatura?: string; pausaMs?: number; umaVez?: boolean }): void
    modo(m: ModoDeAtualizacao): void
    limpar(): void
  }
  dados: {
    tabelas: unknown[]
    linhas: Record<string, Record<string, unknown>[]>
    contas: Record<string, unknown[]>
    /** The product pictures the image batches are computed from. */
    imagens: EntradaImagemSimulada[]
    caixas: CaixasDoServidor
    financeiroCaixa: FinanceiroCaixaDoServidor
    /** Each operator's agenda (by the token's subject, the e-mail): working week, appointments, blocks. */
    agenda: {
      de(usuario: string): { expediente: Record<string, unknown>[]; compromissos: Record<string, unknown>[]; bloqueios: Record<string, unknown>[] }
      reiniciar(): void
    }
    /** The book of sales (vendasServidor.mjs): seeded and uploaded sales and their returns; made on first use. */
    vendasServidor?: VendasDoServidor
    recebiveis: RecebiveisDoServidor
    condicionais: CondicionaisDoServidor
  }
  /** The real-time socket's test side: handshakes seen, events, a forced drop, refusals. */
  controleTempoReal: {
    conexoes(): { token: string | null; aceita: boolean; em: number }[]
    conectados(): number
    emitir(evento: string, carga?: unknown): void
    derrubar(): void
    recusarPor(ms: number): void
    limpar(): void
  }
  /** The operators' notices: `criar` adds the newest one and emits `notificacao_nova` {id}. */
  notificacoes: {
    lista(): Record<string, unknown>[]
    criar(campos?: Record<string, unknown>): Record<string, unknown> & { id: number }
    reiniciar(): void
  }
  /** Every terminal record saved through PUT /general/pdv/{id}, in order. */
  configuracoesPdv(): { id: number; corpo: Record<string, unknown> }[]
  /** The operators' profiles by user id (the token's subject); `codigos` the WhatsApp codes sent. */
  perfis: {
    de(usuarioId: number): Record<string, unknown>
    codigos: { usuarioId: number; numero: string; codigo_pais: string; codigo: string }[]
    reiniciar(): void
  }
  /** Adds or replaces a product picture; announced with pdv_sync {imagem: true}. */
  alterarImagem(entrada: EntradaImagemSimulada): void
  removerImagem(produtoId: unknown, filename: unknown): void
  /** Writes a seeded row (merged by its key); the next batches carry it, and pdv_sync {dados: true} announces it. */
  alterar(tabela: string, linha: Record<string, unknown>): void
  /** Removes the seeded rows whose members equal `filtro`'s. */
  remover(tabela: string, filtro: Record<string, unknown>): void
  parar(): Promise<void>
}
export function iniciarSimulador(opcoes?: {
  porta?: number
  host?: string
  segredoJwt?: Buffer | string
  agoraMs?: () => number
  pastaSemente?: string
  arquivoDeChaves?: string
  /** Generated products added to the seeded shop. */
  catalogo?: number
  /** How many of the generated products get a picture. */
  imagensDoCatalogo?: number
}): Promise<Simulador>
