// The movements of one kind of the open register, newest as the server lists them: a
// card per record (Enter, Space or a click opens its detail; arrows move), each with its
// print menu, a refresh and the new-movement form.
import { Loader2, Plus, RefreshCw } from 'lucide-react'
import { useCallback, useEffect, useRef, useState, type KeyboardEvent } from 'react'
import { textoDoErro } from '../../../dados/sql'
import { EscolhaFormatoImpressao } from '../../../impressao/servico'
import { formatarDataHora } from '../../../shell/datas'
import { useTraducao } from '../../../shell/i18n'
import { Badge, Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, juntarClasses, navegarSetas, toast } from '../../../shell/ui'
import { useCurrency } from '../../../shell/useCurrency'
import { DetalheMovimento } from './DetalheMovimento'
import { DialogoNovoMovimento } from './DialogoNovoMovimento'
import { movimentoCaixaService, type MovimentoCaixa, type TipoMovimento } from './movimentoCaixaService'
import { sufixo, useImprimirMovimento } from './useImprimirMovimento'

export interface PropsListaMovimentos {
  aberto: boolean
  tipo: TipoMovimento
  caixaId: number
  fechar: () => void
  aoPdf: (url: string, titulo: string) => void
}

export function ListaMovimentos({ aberto, tipo, caixaId, fechar, aoPdf }: PropsListaMovimentos) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const [registros, setRegistros] = useState<MovimentoCaixa[]>([])
  const [carregando, setCarregando] = useState(false)
  const [detalhe, setDetalhe] = useState<number | null>(null)
  const [novo, setNovo] = useState(false)
  const leitura = useRef(0)
  const imprimir = useImprimirMovimento(tipo, caixaId, aoPdf)

  const carregar = useCallback(async () => {
    const minha = ++leitura.current
    setCarregando(true)
    try {
      const lista = await movimentoCaixaService.listarDoCaixa(tipo, caixaId)
      if (minha === leitura.current) setRegistros(lista)
    } catch (erro) {
      if (minha === leitura.current) toast.error(textoDoErro(erro, t('caixa.movimento.erro')))
    } finally {
      if (minha === leitura.current) setCarregando(false)
    }
  }, [tipo, caixaId, t])

  useEffect(() => {
    if (!aberto) return
    setRegistros([])
    setDetalhe(null)
    setNovo(false)
    void carregar()
  }, [aberto, carregar])

  const aoTeclarCartao = (e: KeyboardEvent<HTMLDivElement>, id: number) => {
    if ((e.key === 'Enter' || e.key === ' ') && e.target === e.currentTarget) {
      e.preventDefault()
      setDetalhe(id)
    }
  }

  return (
    <>
      <Dialog open={aberto} onOpenChange={(v) => !v && fechar()}>
        <DialogContent className="flex max-h-[min(44rem,calc(100vh-2rem))] w-[min(44rem,calc(100vw-2rem))] max-w-none flex-col" data-testid="lista-movimentos" data-tipo={tipo}>
          <DialogHeader>
            <DialogTitle>{t('caixa.lista.titulo' + sufixo(tipo))}</DialogTitle>
            <DialogDescription>{t('caixa.lista.descricao')}</DialogDescription>
          </DialogHeader>
          <div className="-mx-1 min-h-40 flex-1 overflow-y-auto px-1">
            {carregando && registros.length === 0 ? (
              <div className="flex justify-center py-8 text-muted-foreground">
                <Loader2 className="size-6 animate-spin" />
              </div>
            ) : registros.length === 0 ? (
              <div className="py-8 text-center" data-testid="lista-vazia">
                <p className="font-medium">{t('caixa.lista.vazio')}</p>
                <p className="text-sm text-muted-foreground">{t('caixa.lista.vazioDica')}</p>
              </div>
            ) : (
              <div className="flex flex-col gap-2" onKeyDown={(e) => void navegarSetas(e, '[data-cartao-movimento]')}>
                {registros.map((r, i) => {
                  const cancelada = r.ativo === false
                  return (
                    <div
                      key={r.id}
                      role="button"
                      tabIndex={0}
                      data-cartao-movimento={r.id}
                      data-foco-inicial={i === 0 ? '' : undefined}
                      onClick={() => setDetalhe(r.id)}
                      onKeyDown={(e) => aoTeclarCartao(e, r.id)}
                      className={juntarClasses(
                        'flex items-start gap-3 rounded-md border p-3 text-left outline-none hover:bg-muted/60 focus-visible:ring-2 focus-visible:ring-ring',
                        cancelada && 'opacity-60',
                      )}
                    >
                      <div className="min-w-0 flex-1">
                        <div className="flex flex-wrap items-center gap-2">
                          <span className="truncate font-medium">{(r.n_pessoa ?? '').trim() || '—'}</span>
                          {cancelada ? <Badge variant="destructive">{t('caixa.lista.cancelada')}</Badge> : null}
                          <Badge variant={r.usuario_recebido_id ? 'default' : 'outline'}>
                            {r.usuario_recebido_id ? t('caixa.lista.conferida') : t('caixa.lista.pendente')}
                          </Badge>
                        </div>
                        <p className="text-xs text-muted-foreground">
                          #{r.id} · {formatarDataHora(r.datacriacao ?? null)}
                          {r.n_operador ? ' · ' + r.n_operador : ''}
                        </p>
                        {r.obs ? <p className="mt-1 line-clamp-2 break-words text-sm">{r.obs}</p> : null}
                      </div>
                      <span className={juntarClasses('shrink-0 font-semibold tabular-nums', cancelada && 'line-through')}>{moeda.formatCurrency(r.valor)}</span>
                      <div onClick={(e) => e.stopPropagation()} onKeyDown={(e) => e.stopPropagation()}>
                        <EscolhaFormatoImpressao compacto aoEscolher={(f) => void imprimir(r, f)} />
                      </div>
                    </div>
                  )
                })}
              </div>
            )}
          </div>
          <DialogFooter className="items-center sm:justify-between">
            <span className="text-sm text-muted-foreground" data-testid="contagem-registros">
              {t('caixa.lista.registros', { n: registros.length })}
            </span>
            <div className="flex gap-2">
              <Button variant="outline" onClick={() => void carregar()} disabled={carregando} title={t('caixa.lista.atualizar')}>
                <RefreshCw className={juntarClasses('size-4', carregando && 'animate-spin')} />
                {t('caixa.lista.atualizar')}
              </Button>
              <Button onClick={() => setNovo(true)} data-testid="novo-movimento">
                <Plus className="size-4" />
                {t('caixa.lista.novo')}
              </Button>
            </div>
          </DialogFooter>
        </DialogContent>
      </Dialog>
      <DetalheMovimento
        aberto={detalhe !== null}
        tipo={tipo}
        caixaId={caixaId}
        id={detalhe}
        fechar={() => setDetalhe(null)}
        aoPdf={aoPdf}
      />
      <DialogoNovoMovimento aberto={novo} tipo={tipo} caixaId={caixaId} fechar={() => setNovo(false)} aoSalvar={() => void carregar()} aoPdf={aoPdf} />
    </>
  )
}
