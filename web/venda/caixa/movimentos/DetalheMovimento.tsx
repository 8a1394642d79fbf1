// One movement as the back office holds it, with its two conferences: the register's
// side (the cash left or entered the drawer) and the other side (who took or brought it).
import { Loader2 } from 'lucide-react'
import { useEffect, useState } from 'react'
import { textoDoErro } from '../../../dados/sql'
import { EscolhaFormatoImpressao } from '../../../impressao/servico'
import { formatarDataHora } from '../../../shell/datas'
import { useTraducao } from '../../../shell/i18n'
import { Badge, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../../shell/ui'
import { useCurrency } from '../../../shell/useCurrency'
import { movimentoCaixaService, type MovimentoCaixa, type TipoMovimento } from './movimentoCaixaService'
import { sufixo, useImprimirMovimento } from './useImprimirMovimento'

export interface PropsDetalheMovimento {
  aberto: boolean
  tipo: TipoMovimento
  caixaId: number
  id: number | null
  fechar: () => void
  aoPdf: (url: string, titulo: string) => void
}

function Linha({ rotulo, children }: { rotulo: string; children: React.ReactNode }) {
  return (
    <div className="grid grid-cols-[9rem_1fr] gap-2 py-1 text-sm">
      <span className="text-muted-foreground">{rotulo}</span>
      <span className="min-w-0 break-words">{children}</span>
    </div>
  )
}

function Conferencia({ rotulo, feita, nome, em, obs, t }: { rotulo: string; feita: boolean; nome?: string | null; em?: string | null; obs?: string | null; t: (k: string) => string }) {
  const [titulo, dica] = rotulo.split(' — ')
  return (
    <div className="rounded-md border p-3 text-sm" data-conferencia={feita ? 'feita' : 'pendente'}>
      <div className="flex items-center justify-between gap-2">
        <span className="font-medium">{titulo}</span>
        <Badge variant={feita ? 'default' : 'outline'}>{feita ? t('caixa.detalhe.conferida') : t('caixa.detalhe.pendente')}</Badge>
      </div>
      {dica ? <p className="text-xs text-muted-foreground">{dica}</p> : null}
      {feita ? (
        <p className="mt-1">
          {[nome, formatarDataHora(em ?? null)].filter(Boolean).join(' · ')}
          {obs ? <span className="block text-muted-foreground">{obs}</span> : null}
        </p>
      ) : null}
    </div>
  )
}

export function DetalheMovimento({ aberto, tipo, caixaId, id, fechar, aoPdf }: PropsDetalheMovimento) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const [registro, setRegistro] = useState<MovimentoCaixa | null>(null)
  const [erro, setErro] = useState<string | null>(null)
  const imprimir = useImprimirMovimento(tipo, caixaId, aoPdf)

  useEffect(() => {
    if (!aberto || id === null) return
    let vivo = true
    setRegistro(null)
    setErro(null)
    movimentoCaixaService
      .obter(tipo, caixaId, id)
      .then((r) => vivo && setRegistro(r))
      .catch((e: unknown) => vivo && setErro(textoDoErro(e, t('caixa.movimento.erro')) || t('caixa.movimento.erro')))
    return () => {
      vivo = false
    }
  }, [aberto, tipo, caixaId, id, t])

  return (
    <Dialog open={aberto} onOpenChange={(v) => !v && fechar()}>
      <DialogContent className="w-[min(36rem,calc(100vw-2rem))]" data-testid="detalhe-movimento">
        <DialogHeader>
          <DialogTitle>{t('caixa.detalhe.titulo' + sufixo(tipo), { id: id ?? '' })}</DialogTitle>
          <DialogDescription className="sr-only">{t('caixa.detalhe.titulo' + sufixo(tipo), { id: id ?? '' })}</DialogDescription>
        </DialogHeader>
        {erro !== null ? (
          <p role="alert" className="py-6 text-center text-sm text-destructive" data-testid="detalhe-movimento-erro">
            {erro}
          </p>
        ) : registro === null ? (
          <div className="flex items-center justify-center gap-2 py-6 text-muted-foreground">
            <Loader2 className="size-5 animate-spin" /> {t('caixa.detalhe.carregando')}
          </div>
        ) : (
          <div className="flex flex-col gap-3">
            <div>
              <Linha rotulo={t('caixa.detalhe.caixa')}>#{registro.caixa_id}</Linha>
              <Linha rotulo={t('caixa.detalhe.valor')}>
                <span className="font-semibold tabular-nums">{moeda.formatCurrency(registro.valor)}</span>
              </Linha>
              <Linha rotulo={t('caixa.detalhe.situacao')}>{registro.ativo === false ? t('caixa.detalhe.cancelada') : t('caixa.detalhe.ativa')}</Linha>
              <Linha rotulo={t('caixa.detalhe.pessoa')}>{(registro.n_pessoa ?? '').trim() || '—'}</Linha>
              <Linha rotulo={t('caixa.detalhe.operador')}>{(registro.n_usuario ?? registro.n_operador ?? '').trim() || '—'}</Linha>
              <Linha rotulo={t('caixa.detalhe.observacao')}>{(registro.obs ?? '').trim() || t('caixa.detalhe.semObservacao')}</Linha>
            </div>
            <Conferencia
              t={t}
              rotulo={t('caixa.detalhe.conferencia' + sufixo(tipo))}
              feita={Boolean(registro.usuario_conferencia_id)}
              nome={registro.n_conferencia}
              em={registro.data_conferencia}
              obs={registro.obs_conferencia}
            />
            <Conferencia
              t={t}
              rotulo={t('caixa.detalhe.recebido' + sufixo(tipo))}
              feita={Boolean(registro.usuario_recebido_id)}
              nome={registro.n_recebido}
              em={registro.data_recebido}
              obs={registro.obs_recebido}
            />
            <div className="text-xs text-muted-foreground">
              {t('caixa.detalhe.criadoEm')} {formatarDataHora(registro.datacriacao ?? null)} · {t('caixa.detalhe.atualizadoEm')}{' '}
              {formatarDataHora(registro.dataatualizacao ?? null)}
            </div>
          </div>
        )}
        <DialogFooter>{registro ? <EscolhaFormatoImpressao aoEscolher={(f) => void imprimir(registro, f)} /> : null}</DialogFooter>
      </DialogContent>
    </Dialog>
  )
}
