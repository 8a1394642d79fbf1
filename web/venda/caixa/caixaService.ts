// The cash-register service: the situation of this terminal, the opening plan agreed
// with the back office, and the opening itself. The opening row and its outbox document
// are written in one native transaction, so a register is never open locally without
// the document that tells the server about it.
import { catalogoApi } from '../../dados/catalogoApi'
import { clienteErp } from '../../dados/clienteErp'
import { pdvHelper } from '../../dados/pdv'
import { sincronizacao } from '../../dados/sincronizacao'
import { colunasDaTabela, executarEmTransacao, sqlInsert, textoDoErro } from '../../dados/sql'
import { sessao } from '../../seguranca/sessao'
import { logger } from '../../shell/logger'
import { lerBooleano, novoUuid } from '../../shell/textos'
import { caixaHelper } from './caixaHelper'
import { estadoDoCaixa, saldoDeAbertura, type CaixaAberto, type PlanoAbertura, type SituacaoCaixa } from './estadoCaixa'
import { avisarMudancaCaixa } from './mudancaCaixa'

/** What the back office answers about this terminal's register. */
export interface DisponibilidadeCaixa {
  caixaAberto?: unknown
  caixa_atual?: { id?: number | null; n_operador?: string | null } | null
  ultimo_caixa?: { saldo_fechamento?: unknown } | null
  nuncaOperou?: unknown
}

const numeroOuNulo = (v: unknown): number | null => {
  if (v === null || v === undefined || v === '') return null
  const n = Number(v)
  return Number.isFinite(n) ? n : null
}

/** The plan from the server's answer; null when the answer is not usable. */
export function planoDaResposta(d: DisponibilidadeCaixa | null | undefined): PlanoAbertura | null {
  if (!d || typeof d.caixaAberto !== 'boolean') return null
  if (d.caixaAberto && d.caixa_atual)
    return { tipo: 'ja-aberto-no-servidor', caixaId: numeroOuNulo(d.caixa_atual.id), operador: d.caixa_atual.n_operador ?? null }
  const saldo = d.ultimo_caixa?.saldo_fechamento
  if (d.nuncaOperou !== true && saldo !== null && saldo !== undefined && String(saldo).trim() !== '')
    return { tipo: 'herdar', saldo: String(saldo), origem: 'servidor' }
  return { tipo: 'pedir-saldo', origem: 'servidor' }
}

const TEXTOS_SALDO = {
  negativo: 'O saldo de abertura não pode ser negativo.',
  obrigatorio: 'Informe o saldo de abertura.',
} as const

export const caixaService = {
  async situacao(): Promise<SituacaoCaixa> {
    const pdv = await pdvHelper.obter()
    const pdvId = numeroOuNulo(pdv?.id)
    if (!pdv || pdvId === null) return { estado: 'nao-opera', aberto: null }
    if (!lerBooleano(pdv.active_checkout, false)) return { estado: 'nao-opera', aberto: null }
    const aberto = await caixaHelper.aberto(pdvId)
    return { estado: estadoDoCaixa(true, aberto !== null), aberto }
  },

  async planoParaAbrir(): Promise<PlanoAbertura> {
    const pdv = await pdvHelper.obter()
    const pdvId = numeroOuNulo(pdv?.id)
    if (pdvId === null) return { tipo: 'pedir-saldo', origem: 'local' }
    const contexto = 'caixaService.planoParaAbrir'
    try {
      const r = await clienteErp.get<DisponibilidadeCaixa>(catalogoApi.FINANCE.CASHIER_PDV_AVAILABLE(pdvId))
      const plano = r.error ? null : planoDaResposta(r.data)
      if (plano) return plano
      void logger.general(contexto, 'servidor sem situação: ' + (r.msg || String(r.statusCode)))
    } catch (erro) {
      void logger.general(contexto, 'offline — ' + textoDoErro(erro))
    }
    return { tipo: 'pedir-saldo', origem: 'local' }
  },

  async abrir(digitado: string | null, herdado: string | null = null): Promise<CaixaAberto> {
    const pdv = await pdvHelper.obter()
    const pdvId = numeroOuNulo(pdv?.id)
    const empresaId = numeroOuNulo(pdv?.empresa_id)
    if (pdvId === null || empresaId === null) throw new Error('Terminal sem registro — não há caixa para abrir.')
    const operador = sessao.obter()
    if (!operador) throw new Error('Sem operador logado — não há quem abra o caixa.')
    if (await caixaHelper.aberto(pdvId)) throw new Error('Já existe um caixa aberto neste terminal.')
    const saldo = saldoDeAbertura(digitado, herdado)
    if (!saldo.ok) throw new Error(TEXTOS_SALDO[saldo.erro])

    const registro = {
      pdv_uuid: novoUuid(),
      empresa_id: empresaId,
      pdv_id: pdvId,
      operador_id: operador.usuarioId,
      data_abertura: new Date().toISOString(),
      saldo_abertura: saldo.saldo,
      conferido: false,
      status: 'A',
      inf_caixa: '',
      inf_conferencia: '',
    }
    const insert = sqlInsert('financeiro_caixa', registro, await colunasDaTabela('financeiro_caixa'))
    if (!insert) throw new Error('Estrutura de `financeiro_caixa` não sincronizada.')

    const aberto = await executarEmTransacao(async (tx) => {
      // Checked again under the transaction's lock: two openings cannot both pass.
      if (await caixaHelper.aberto(pdvId, tx)) throw new Error('Já existe um caixa aberto neste terminal.')
      const r = await tx.execute(insert.sql, insert.params)
      const hibridoId = numeroOuNulo(r.lastInsertId)
      if (hibridoId === null) throw new Error('O caixa não ficou aberto — verifique o banco local.')
      const lido = await caixaHelper.aberto(pdvId, tx)
      if (!lido || lido.hibridoId !== hibridoId) throw new Error('O caixa não ficou aberto — verifique o banco local.')
      const documento = { ...registro, hibrido_id: hibridoId, origem_saldo: saldo.origem }
      await sincronizacao.enfileirar('financeiro_caixa', hibridoId, documento, tx, operador.usuarioId)
      return lido
    })
    sincronizacao.despachar()
    avisarMudancaCaixa()
    return aberto
  },
}
