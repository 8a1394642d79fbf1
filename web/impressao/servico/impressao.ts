// The web application's one door to the printers: receipts to the thermal printer of
// conf.ini, the cash drawer, PDFs to a system printer and the lists to choose from.
// Every print answers a ResultadoImpressao and never throws. The settings are read at
// every job, so a change saved on the settings screen applies to the next one.

import { config } from '../../shell/config'
import { dentroDoApp, invocar } from '../../shell/host'
import { logger } from '../../shell/logger'
import { textoDoErro } from '../../dados/sql'
import { sessao } from '../../seguranca/sessao'
import { bloco, type DocumentoImpressao } from '../documento'
import { montarTrabalhoEscPos, type ConfigImpressora, type OpcoesImpressao } from '../escpos'
import { comCarimbo } from '../pecasCupom'

export type ResultadoImpressao =
  | { ok: true }
  | { ok: false; motivo: 'semImpressora' | 'falha'; msg: string }

export interface ListaImpressoras {
  filas: string[]
  portas: string[]
}

export const msgSemImpressora = 'Nenhuma impressora configurada.'
export const msgSemImpressoraA4 = 'Escolha a impressora A4.'
export const msgForaDoApp = 'Impressão só dentro do app.'

/** The thermal printer settings of conf.ini as they are right now. */
export function configImpressora(): ConfigImpressora {
  const s = config.getSettings()
  return {
    impressora: (s.impressoraEscPos ?? '').trim(),
    modelo: s.impressoraModelo,
    colunas: s.impressoraColunas,
    paginaCodigo: s.impressoraPaginaCodigo,
    pular: s.impressoraPular,
    cortarPapel: s.impressoraCortarPapel,
  }
}

/** Whose name goes on the print stamp: the signed-in operator, if any. */
export function nomeDoOperador(): string | null {
  return sessao.obter()?.nome ?? null
}

// Jobs to one printer run one after another: a device port takes a job in paced
// pieces, and two jobs sent at once would interleave their pieces on the paper.
const filas = new Map<string, Promise<unknown>>()

function naFila<T>(impressora: string, trabalho: () => Promise<T>): Promise<T> {
  const chave = impressora.toLowerCase()
  const anterior = filas.get(chave) ?? Promise.resolve()
  const vez = anterior.then(trabalho, trabalho)
  const fim = vez.catch(() => {})
  filas.set(chave, fim)
  void fim.then(() => {
    if (filas.get(chave) === fim) filas.delete(chave)
  })
  return vez
}

function bytesDoCanal(bytes: Uint8Array | readonly number[]): number[] {
  return Array.from(bytes)
}

async function imprimir(documento: DocumentoImpressao, opcoes: OpcoesImpressao = {}): Promise<ResultadoImpressao> {
  const cfg = configImpressora()
  if (cfg.impressora === '') return { ok: false, motivo: 'semImpressora', msg: msgSemImpressora }
  if (!dentroDoApp()) return { ok: false, motivo: 'falha', msg: msgForaDoApp }
  return naFila(cfg.impressora, async () => {
    try {
      const carimbado = comCarimbo(documento, { em: new Date(), por: nomeDoOperador() })
      const trabalho = montarTrabalhoEscPos(carimbado, cfg, opcoes)
      await invocar('imprimir_bytes', { impressora: cfg.impressora, bytes: bytesDoCanal(trabalho) })
      void logger.general('impressao', `${documento.titulo} → ${cfg.impressora} (${trabalho.length} bytes)`)
      return { ok: true } as const
    } catch (e) {
      const msg = textoDoErro(e)
      void logger.general('impressao', `${documento.titulo} FALHOU — ${msg}`)
      return { ok: false, motivo: 'falha', msg } as const
    }
  })
}

async function imprimirPdf(bytes: Uint8Array | readonly number[], impressora: string): Promise<ResultadoImpressao> {
  const nome = (impressora ?? '').trim()
  if (nome === '') return { ok: false, motivo: 'semImpressora', msg: msgSemImpressoraA4 }
  if (!dentroDoApp()) return { ok: false, motivo: 'falha', msg: msgForaDoApp }
  return naFila(nome, async () => {
    try {
      await invocar('imprimir_pdf', { impressora: nome, bytes: bytesDoCanal(bytes) })
      return { ok: true } as const
    } catch (e) {
      const msg = textoDoErro(e)
      void logger.general('impressao.imprimirPdf', `${nome}: ${msg}`)
      return { ok: false, motivo: 'falha', msg } as const
    }
  })
}

function comoLista(valor: unknown): string[] {
  return Array.isArray(valor) ? valor.map((v) => String(v)) : []
}

async function disponiveis(): Promise<ListaImpressoras> {
  if (!dentroDoApp()) return { filas: [], portas: [] }
  const lista = async (comando: string) => {
    try {
      return comoLista(await invocar(comando))
    } catch (e) {
      void logger.general('impressao.disponiveis', textoDoErro(e))
      return []
    }
  }
  try {
    const [filasDoSistema, portas] = await Promise.all([lista('list_printers'), lista('list_ports')])
    return { filas: filasDoSistema, portas }
  } catch (e) {
    void logger.general('impressao.disponiveis', textoDoErro(e))
    return { filas: [], portas: [] }
  }
}

export const impressao = {
  imprimir,
  /** The drawer pulse alone: no stamp and no cut, the job's start and feeds all the same. */
  abrirGaveta: (): Promise<ResultadoImpressao> =>
    imprimir({ titulo: 'abrir gaveta', blocos: [bloco.gaveta()] }, { cortar: false }),
  imprimirPdf,
  disponiveis,
}

export type TipoImpressao = 'dav' | 'devolucao' | 'condicional' | 'fechamento' | 'movimento' | 'pagamento' | (string & {})

/** Whether a finished operation of this kind prints at once (true) or asks first. */
export function imprimeDireto(tipo: TipoImpressao, configuracao = config.getSettings()): boolean {
  return config.imprimeDireto(tipo, configuracao)
}
