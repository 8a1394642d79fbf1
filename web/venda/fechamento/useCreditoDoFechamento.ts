// The supervisor side of paying on credit in one closing: whether the cheque or
// crediário panel may open for this customer, and, when the operator finishes, the
// authorisations the amount on credit needs (a crediário not released, a limit
// exceeded). A blocked crediário authorised once stays authorised for the rest of the
// closing, so the operator is not asked twice.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react'
import { pessoaHelper } from '../../cadastros/pessoas/pessoaHelper'
import { type PedidoLiberacao, type RegistroLiberacao, useLiberacao } from '../../seguranca/liberacao'
import { somarDecimais, type ValorDecimal } from '../../shell/decimais'
import { useTraducao } from '../../shell/i18n'
import { formatarNumero } from '../../shell/numeros'
import { moedaDoFormato } from '../../shell/useCurrency'
import { comparar, dois } from './centavos'
import { situacaoCrediario, textoDoMotivo, type SituacaoDoCrediario } from './situacaoCrediario'

export type PainelACredito = 'cheque' | 'crediario'

export interface AberturaDoPainel {
  ok: boolean
  autorizacao: RegistroLiberacao | null
}

export interface DependenciasDoCredito {
  pedir(pedido: PedidoLiberacao): Promise<RegistroLiberacao | null>
  /** Shows a message the operator must acknowledge; the check waits for it. */
  mostrar(mensagem: string): void | Promise<void>
  t(chave: string, opcoes?: Record<string, unknown>): string
  /** Called whenever `liberado` changes. */
  aoMudar?(liberado: boolean): void
}

export interface CreditoDoFechamento {
  readonly liberado: boolean
  reiniciar(): void
  podeAbrir(painel: PainelACredito | string): Promise<AberturaDoPainel>
  conferirAPrazo(valorCrediario: ValorDecimal | null, valoresCheque: readonly ValorDecimal[]): Promise<RegistroLiberacao[] | null>
}

/** The credit checks of one closing for one customer, outside React (the hook below holds one). */
export function creditoDoFechamento(clienteId: number | null | undefined, deps: DependenciasDoCredito): CreditoDoFechamento {
  let liberado = false
  const marcar = (v: boolean) => {
    if (liberado === v) return
    liberado = v
    deps.aoMudar?.(v)
  }
  const moeda = () => moedaDoFormato()

  async function pedidoDoBloqueio(s: SituacaoDoCrediario): Promise<PedidoLiberacao> {
    const id = clienteId ?? 0
    const nome = (await pessoaHelper.nomeDe(id)) ?? `#${id}`
    const status = deps.t(`crediario.status.${s.status}`, { defaultValue: s.status }).toLowerCase()
    const motivo = s.motivoBloqueio ? ` (${textoDoMotivo(s.motivoBloqueio, deps.t)})` : ''
    const m = moeda()
    return {
      tipo: 'crediarioBloqueado',
      cliente: nome,
      situacao: status + motivo,
      limite: m.formatCurrency(s.limiteBruto ?? 0),
      utilizado: s.utilizado === null ? '' : m.formatCurrency(s.utilizado),
      disponivel: m.formatCurrency(s.limiteDisponivel ?? 0),
      vencido: (s.vencido ?? 0) > 0 ? m.formatCurrency(s.vencido) : '',
      titulosVencidos: s.titulosVencidos ?? 0,
      diasVencido: s.diasVencido ?? 0,
    }
  }

  /** ok false: the closing stops (the message was shown). */
  async function autorizar(s: SituacaoDoCrediario | null): Promise<AberturaDoPainel> {
    if (!s || s.permitido || liberado) return { ok: true, autorizacao: null }
    if (s.motivo === 'semCrediario') {
      await deps.mostrar(deps.t('crediario.semCrediario'))
      return { ok: false, autorizacao: null }
    }
    const r = await deps.pedir(await pedidoDoBloqueio(s))
    if (!r) {
      await deps.mostrar(deps.t('crediario.naoLiberado'))
      return { ok: false, autorizacao: null }
    }
    marcar(true)
    return { ok: true, autorizacao: r }
  }

  async function chequeRecusado(): Promise<boolean> {
    const recusa = await situacaoCrediario.recusaDoCheque(clienteId)
    if (!recusa) return false
    await deps.mostrar(deps.t(`crediario.cheque.${recusa}`))
    return true
  }

  return {
    get liberado() {
      return liberado
    },
    reiniciar: () => marcar(false),

    async podeAbrir(painel) {
      if (!clienteId) return { ok: true, autorizacao: null }
      if (painel === 'cheque' && (await chequeRecusado())) return { ok: false, autorizacao: null }
      if (painel !== 'cheque' && painel !== 'crediario') return { ok: true, autorizacao: null }
      return autorizar(situacaoCrediario.daMemoria(clienteId))
    },

    async conferirAPrazo(valorCrediario, valoresCheque) {
      const temCrediario = valorCrediario !== null && valorCrediario !== undefined && valorCrediario !== ''
      if (!temCrediario && valoresCheque.length === 0) return []
      if (valoresCheque.length && (await chequeRecusado())) return null
      const aPrazo = dois(somarDecimais([valorCrediario ?? '0', ...valoresCheque]))
      const s = await situacaoCrediario.situacao(clienteId)
      const bloqueio = await autorizar(s)
      if (!bloqueio.ok) return null
      const registros: RegistroLiberacao[] = bloqueio.autorizacao ? [bloqueio.autorizacao] : []
      const disponivel = dois(s.limiteDisponivel ?? 0)
      if (comparar(aPrazo, disponivel) > 0) {
        const r = await deps.pedir({ tipo: 'limiteCredito', valor: formatarNumero(aPrazo, 2), disponivel: formatarNumero(disponivel, 2) })
        if (!r) {
          await deps.mostrar(deps.t('liberacao.naoLiberado'))
          return null
        }
        registros.push(r)
      }
      return registros
    },
  }
}

/**
 * The credit checks of the closing panel: `mostrar` shows a blocking message. A new
 * customer starts without authorisation.
 */
export function useCreditoDoFechamento(clienteId: number | null | undefined, mostrar: (mensagem: string) => void | Promise<void>) {
  const { pedir } = useLiberacao()
  const { t } = useTraducao()
  const [liberado, setLiberado] = useState(false)
  const deps = useRef({ pedir, mostrar, t })
  deps.current = { pedir, mostrar, t }
  const credito = useMemo(
    () =>
      creditoDoFechamento(clienteId, {
        pedir: (p) => deps.current.pedir(p),
        mostrar: (m) => deps.current.mostrar(m),
        t: (c, o) => String(deps.current.t(c, o as never)),
        aoMudar: setLiberado,
      }),
    [clienteId],
  )
  useEffect(() => setLiberado(credito.liberado), [credito])
  const reiniciar = useCallback(() => credito.reiniciar(), [credito])
  return {
    liberado,
    reiniciar,
    podeAbrir: credito.podeAbrir,
    conferirAPrazo: credito.conferirAPrazo,
  }
}
