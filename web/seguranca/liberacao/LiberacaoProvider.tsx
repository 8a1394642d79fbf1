// The one place that answers the sale's authorisation requests: automatic when the
// operator's level allows it, an acknowledgement for the two kinds that always need one,
// otherwise the supervisor dialog. One request is open at a time; another asked
// meanwhile is refused at once.
import { createContext, useCallback, useContext, useMemo, useRef, useState, type ReactNode } from 'react'
import { textoDoErro } from '../../dados/sql'
import { useTraducao } from '../../shell/i18n'
import { logger } from '../../shell/logger'
import { Badge, ConfirmDialog } from '../../shell/ui'
import { juntarClasses } from '../../shell/ui/juntarClasses'
import { liberacaoVenda, type PedidoLiberacao, type RegistroLiberacao } from './liberacaoVenda'
import { ModalLiberacao } from './ModalLiberacao'

export interface Liberacao {
  pedir(pedido: PedidoLiberacao): Promise<RegistroLiberacao | null>
}

const Contexto = createContext<Liberacao | null>(null)

export function useLiberacao(): Liberacao {
  const c = useContext(Contexto)
  if (!c) throw new Error('useLiberacao fora do LiberacaoProvider.')
  return c
}

function Linha({ rotulo, valor, destaque, detalhe }: { rotulo: string; valor: string; destaque?: boolean; detalhe?: string }) {
  return (
    <div className="flex items-baseline justify-between gap-4 border-b py-1.5 text-sm last:border-b-0">
      <span className="text-muted-foreground">{rotulo}</span>
      <span className={juntarClasses('text-right font-medium tabular-nums', destaque && 'text-destructive')}>
        {valor}
        {detalhe ? <span className="block text-xs font-normal">{detalhe}</span> : null}
      </span>
    </div>
  )
}

/** The body of the acknowledgement: what is blocked, in figures, and the question. */
export function PainelCiencia({ pedido }: { pedido: PedidoLiberacao }) {
  const { t } = useTraducao()
  if (pedido.tipo === 'vendaSemSaldo') {
    return (
      <div className="grid gap-3" data-testid="painel-ciencia">
        <div className="flex flex-wrap items-center gap-2">
          <span className="break-words font-semibold">{pedido.produto}</span>
          <Badge variant="destructive">{t('liberacao.ciencia.estoqueInsuficiente')}</Badge>
        </div>
        <div>
          <Linha rotulo={t('liberacao.ciencia.emEstoque')} valor={pedido.saldo} />
          <Linha rotulo={t('liberacao.ciencia.naVenda')} valor={pedido.quantidade} destaque />
        </div>
        <p className="text-sm">{t('liberacao.ciencia.perguntaSaldo')}</p>
      </div>
    )
  }
  if (pedido.tipo === 'crediarioBloqueado') {
    return (
      <div className="grid gap-3" data-testid="painel-ciencia">
        <div className="flex flex-wrap items-center gap-2">
          <span className="break-words font-semibold">{pedido.cliente}</span>
          <Badge variant="destructive">{pedido.situacao}</Badge>
        </div>
        <div>
          <Linha rotulo={t('liberacao.ciencia.limite')} valor={pedido.limite} />
          {pedido.utilizado ? <Linha rotulo={t('liberacao.ciencia.utilizado')} valor={pedido.utilizado} /> : null}
          <Linha rotulo={t('liberacao.ciencia.disponivel')} valor={pedido.disponivel} />
          {pedido.vencido ? (
            <Linha
              rotulo={t('liberacao.ciencia.vencido')}
              valor={pedido.vencido}
              destaque
              detalhe={t('liberacao.ciencia.titulosVencidos', { count: pedido.titulosVencidos, dias: pedido.diasVencido })}
            />
          ) : null}
        </div>
        <p className="text-sm">{t('liberacao.ciencia.perguntaCrediario')}</p>
      </div>
    )
  }
  return null
}

interface Aberto {
  responder(r: RegistroLiberacao | null): void
}

export function LiberacaoProvider({ children }: { children: ReactNode }) {
  const { t } = useTraducao()
  const aberto = useRef<Aberto | null>(null)
  const [supervisor, setSupervisor] = useState<PedidoLiberacao | null>(null)
  const [ciencia, setCiencia] = useState<{ pedido: PedidoLiberacao; automatico: RegistroLiberacao } | null>(null)

  const responder = useCallback((r: RegistroLiberacao | null) => {
    const a = aberto.current
    aberto.current = null
    setSupervisor(null)
    setCiencia(null)
    a?.responder(r)
  }, [])

  const pedir = useCallback(async (pedido: PedidoLiberacao): Promise<RegistroLiberacao | null> => {
    let automatico: RegistroLiberacao | null = null
    try {
      automatico = await liberacaoVenda.avaliar(pedido)
    } catch (e) {
      void logger.general('liberacao.avaliar', textoDoErro(e))
      automatico = null
    }
    if (automatico && !liberacaoVenda.pedeCiencia(pedido)) return automatico
    if (aberto.current) return null
    return new Promise<RegistroLiberacao | null>((resolver) => {
      aberto.current = { responder: resolver }
      if (automatico) setCiencia({ pedido, automatico })
      else setSupervisor(pedido)
    })
  }, [])

  const valor = useMemo(() => ({ pedir }), [pedir])
  const tipoCiencia = ciencia?.pedido.tipo

  return (
    <Contexto.Provider value={valor}>
      {children}
      <ModalLiberacao pedido={supervisor} aoResponder={responder} />
      <ConfirmDialog
        aberta={ciencia !== null}
        perigoso
        titulo={tipoCiencia ? t(`liberacao.ciencia.${tipoCiencia}.titulo`) : ''}
        rotuloSim={t('liberacao.ciencia.sim')}
        aoResponder={(sim) => {
          const c = ciencia
          responder(sim && c ? liberacaoVenda.comCiencia(c.automatico) : null)
        }}
      >
        {ciencia ? <PainelCiencia pedido={ciencia.pedido} /> : null}
      </ConfirmDialog>
    </Contexto.Provider>
  )
}
