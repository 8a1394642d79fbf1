// The closing of the open register: the draft kept on the server while the operator
// counts, the close (the server compares and answers a summary), the local update after
// it, the offline close when the server cannot be reached, the summary, the note after
// the close and the server's receipt.
import { baixarPdf } from '../../../dados/baixarPdf'
import { catalogoApi } from '../../../dados/catalogoApi'
import { clienteErp } from '../../../dados/clienteErp'
import { pdvHelper } from '../../../dados/pdv'
import { dadosOuErro } from '../../../dados/respostaApi'
import { sincronizacao } from '../../../dados/sincronizacao'
import { colunasDaTabela, executarEmTransacao, obterBanco, sqlUpdate, textoDoErro, type ExecutorSql } from '../../../dados/sql'
import type { ResumoFechamento } from '../../../impressao/cupons'
import { sessao } from '../../../seguranca/sessao'
import { logger } from '../../../shell/logger'
import { caixaHelper } from '../caixaHelper'
import { avisarMudancaCaixa } from '../mudancaCaixa'
import { sincronizarDados } from '../sincronizarDados'
import { registroFechamento, type FechamentoInformado, type RascunhoFechamento, type RegistroFechamento } from './contagem'

export type ResultadoFechamento = { ok: true; resumo: ResumoFechamento | null } | { ok: false; semConexao: boolean; msg: string }

const F = catalogoApi.FINANCE
const TENTATIVAS = 2

const numeroOuNulo = (v: unknown): number | null => {
  if (v === null || v === undefined || v === '') return null
  const n = Number(v)
  return Number.isFinite(n) ? n : null
}

const estaFechado = (r: ResumoFechamento | null): boolean => String(r?.caixa?.status ?? '').trim() === 'F'

export const fechamentoService = {
  async rascunho(caixaId: number): Promise<Partial<RascunhoFechamento>> {
    const d = dadosOuErro(await clienteErp.get<Partial<RascunhoFechamento> | null>(F.CASHIER_PRE_CLOSING(caixaId)))
    return d && typeof d === 'object' ? d : {}
  },

  async salvarRascunho(caixaId: number, rascunho: RascunhoFechamento): Promise<void> {
    dadosOuErro(await clienteErp.put(F.CASHIER_PRE_CLOSING(caixaId), rascunho))
  },

  /**
   * Up to two tries; only an unanswered try (status 0) is tried again. An unanswered try
   * may still have closed the register on the server, so the summary is read before
   * going on: a register the server already closed counts as closed here too.
   */
  async fecharEResumir(caixaId: number, valores: FechamentoInformado): Promise<ResultadoFechamento> {
    let msg = ''
    let status = 0
    let semResposta = false
    for (let i = 0; i < TENTATIVAS; i++) {
      const r = await clienteErp.put<{ resumo?: ResumoFechamento | null } | null>(F.CASHIER_CLOSE(caixaId), valores)
      if (!r.error) {
        await fechamentoService.fecharLocalConfirmado(valores)
        return { ok: true, resumo: r.data?.resumo ?? (await fechamentoService.resumoOuNulo(caixaId)) }
      }
      msg = r.msg
      status = r.statusCode
      if (status === 0) semResposta = true
      if (semResposta) {
        const resumo = await fechamentoService.resumoOuNulo(caixaId)
        if (estaFechado(resumo)) {
          await fechamentoService.fecharLocalConfirmado(valores)
          return { ok: true, resumo }
        }
      }
      if (status !== 0) break
    }
    void logger.general('fechamentoService.fecharEResumir', `caixa ${caixaId}: ${msg} (HTTP ${status})`)
    return { ok: false, semConexao: status === 0, msg }
  },

  /** After the server closed it: the local row closed too; a failure waits for the next download. */
  async fecharLocalConfirmado(valores: FechamentoInformado): Promise<void> {
    try {
      const pdvId = numeroOuNulo((await pdvHelper.obter())?.id)
      const aberto = pdvId === null ? null : await caixaHelper.aberto(pdvId)
      const registro = registroFechamento(aberto, valores, new Date())
      if (registro) await fechamentoService.marcarFechadoLocal(await obterBanco(), registro)
    } catch (erro) {
      void logger.general('fechamentoService.fecharLocalConfirmado', textoDoErro(erro))
    }
    avisarMudancaCaixa()
  },

  async marcarFechadoLocal(handle: ExecutorSql, registro: RegistroFechamento): Promise<void> {
    const update = sqlUpdate('financeiro_caixa', { ...registro }, await colunasDaTabela('financeiro_caixa'), {
      chave: 'hibrido_id',
      ignorar: ['pdv_uuid', 'id'],
    })
    if (!update) throw new Error('Estrutura de `financeiro_caixa` não sincronizada.')
    await handle.execute(update.sql, update.params)
  },

  /** The close without the server: its document and the local update commit together, then it is sent. */
  async fecharOffline(valores: FechamentoInformado): Promise<void> {
    const pdvId = numeroOuNulo((await pdvHelper.obter())?.id)
    if (pdvId === null) throw new Error('Terminal sem registro.')
    const aberto = await caixaHelper.aberto(pdvId)
    if (!aberto) throw new Error('Não há caixa aberto neste terminal.')
    const registro = registroFechamento(aberto, valores, new Date())
    if (!registro) throw new Error('O caixa local está sem identidade — não é possível fechar.')
    const usuarioId = sessao.obter()?.usuarioId ?? null
    await executarEmTransacao(async (tx) => {
      await sincronizacao.enfileirar('financeiro_caixa', registro.hibrido_id, registro, tx, usuarioId)
      await fechamentoService.marcarFechadoLocal(tx, registro)
    })
    avisarMudancaCaixa()
    sincronizacao.despachar()
  },

  async resumo(caixaId: number): Promise<ResumoFechamento> {
    return dadosOuErro(await clienteErp.get<ResumoFechamento>(F.CASHIER_SUMMARY(caixaId)))
  },

  async resumoOuNulo(caixaId: number): Promise<ResumoFechamento | null> {
    try {
      return await fechamentoService.resumo(caixaId)
    } catch (erro) {
      void logger.general('fechamentoService.resumoOuNulo', textoDoErro(erro))
      return null
    }
  },

  async observacao(caixaId: number, texto: string): Promise<void> {
    dadosOuErro(await clienteErp.put(F.CASHIER_NOTE(caixaId), { obs: texto }))
  },

  cupomResumo(caixaId: number, formato = 'cupom'): Promise<string> {
    return baixarPdf(F.CASHIER_SUMMARY(caixaId), { 'kind-report': formato })
  },

  /** The company's own currency, which the counted cash is sent in; null when not known. */
  async moedaBaseId(): Promise<number | null> {
    try {
      const [l] = await (await obterBanco()).select<{ m: unknown }>('SELECT moeda_padrao_id AS m FROM empresa LIMIT 1')
      return numeroOuNulo(l?.m)
    } catch (erro) {
      void logger.general('fechamentoService.moedaBaseId', textoDoErro(erro))
      return null
    }
  },

  /** The server's closed copy replaces the local row with the next data download. */
  baixarFechamento(): Promise<void> {
    return sincronizarDados()
  },
}
