// The detail of one credit voucher as the back office holds it: value and status, whose
// it is, where it came from and where it was spent, and its receipt or PDF. The screens
// open it through DialogoValeCredito, which gives its links somewhere to go; the return
// detail, which that one opens, uses it directly.
import { Loader2 } from 'lucide-react'
import { useEffect, useState, type ReactNode } from 'react'
import { textoDoErro } from '../../dados/sql'
import { EscolhaFormatoImpressao, type FormatoImpressao, VisualizadorPdf } from '../../impressao/servico'
import { formatarDataHora } from '../../shell/datas'
import { useTraducao } from '../../shell/i18n'
import { Badge, Button } from '../../shell/ui/basicos'
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../shell/ui/Dialog'
import { toast } from '../../shell/ui/Toaster'
import { useCurrency } from '../../shell/useCurrency'
import { destinoDoVale, origemDoVale, situacaoDoVale, type SituacaoDoVale, type ValeCredito } from './regrasVale'
import { useImpressaoDoVale } from './useImpressaoDosVales'
import { valeCreditoService } from './valesService'

export interface FichaValeCreditoProps {
  /** The voucher to show; null keeps the dialog closed. */
  valeId: number | null
  aoFechar: () => void
  /** Opens the return that issued the voucher; without it the link is not offered. */
  aoVerDevolucao?: (id: number) => void
  /** Opens a sale; without it the links are not offered. */
  aoVerVenda?: (id: number) => void
}

const variantes: Record<SituacaoDoVale, 'default' | 'secondary' | 'destructive' | 'outline'> = {
  disponivel: 'default',
  utilizado: 'secondary',
  cancelado: 'destructive',
  bloqueado: 'destructive',
  desconhecido: 'outline',
}

type Estado = { tipo: 'carregando' } | { tipo: 'erro'; texto: string } | { tipo: 'pronto'; vale: ValeCredito }

function Campo({ rotulo, children, campo }: { rotulo: string; children: ReactNode; campo: string }) {
  return (
    <div className="grid grid-cols-[9rem_1fr] items-baseline gap-3 border-b py-1.5 text-sm last:border-b-0" data-campo-vale={campo}>
      <span className="text-muted-foreground">{rotulo}</span>
      <span className="min-w-0 break-words font-medium">{children}</span>
    </div>
  )
}

function Vinculo({ texto, acao, rotulo }: { texto: string; acao?: () => void; rotulo: string }) {
  return (
    <span className="flex flex-wrap items-center gap-2">
      <span>{texto}</span>
      {acao ? (
        <Button variant="link" size="sm" className="h-auto p-0" onClick={acao}>
          {rotulo}
        </Button>
      ) : null}
    </span>
  )
}

export function FichaValeCredito({ valeId, aoFechar, aoVerDevolucao, aoVerVenda }: FichaValeCreditoProps) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const { imprimirVale } = useImpressaoDoVale()
  const [estado, setEstado] = useState<Estado>({ tipo: 'carregando' })
  const [gerando, setGerando] = useState(false)
  const [pdf, setPdf] = useState<string | null>(null)

  useEffect(() => {
    if (valeId === null) return
    let vivo = true
    setEstado({ tipo: 'carregando' })
    valeCreditoService.detalhe(valeId).then(
      (vale) => vivo && setEstado({ tipo: 'pronto', vale }),
      (e) => vivo && setEstado({ tipo: 'erro', texto: textoDoErro(e, t('vales.credito.erroCarregar')) }),
    )
    return () => {
      vivo = false
    }
  }, [valeId, t])

  const vale = estado.tipo === 'pronto' ? estado.vale : null

  async function imprimir(formato: FormatoImpressao) {
    if (!vale) return
    if (formato === 'termica') return void (await imprimirVale(vale))
    setGerando(true)
    try {
      setPdf(await valeCreditoService.pdf(vale.id, formato))
    } catch (e) {
      toast.error(textoDoErro(e, t('vales.credito.erroPdf')))
    } finally {
      setGerando(false)
    }
  }

  const situacao = vale ? situacaoDoVale(vale) : 'desconhecido'
  const statusBruto = vale ? String(vale.status ?? vale.situacao ?? vale.n_situacao ?? '').trim() : ''
  const palavra = situacao === 'desconhecido' && statusBruto ? statusBruto : t(`vales.credito.status.${situacao}`)
  const dataHora = (v: unknown) => (typeof v === 'string' && v ? formatarDataHora(v) : '')
  const origem = vale ? origemDoVale(vale) : null
  const destino = vale ? destinoDoVale(vale) : null

  return (
    <>
      <Dialog open={valeId !== null} onOpenChange={(aberto) => (aberto ? undefined : aoFechar())}>
        <DialogContent className="max-w-lg" data-dialogo="vale-credito">
          <DialogHeader>
            <DialogTitle>{t('vales.credito.titulo', { id: valeId ?? '' })}</DialogTitle>
            <DialogDescription className="sr-only">{t('vales.credito.valor')}</DialogDescription>
          </DialogHeader>
          {estado.tipo === 'carregando' ? (
            <div className="flex justify-center py-8" data-estado-vale="carregando">
              <Loader2 className="size-6 animate-spin text-muted-foreground" />
            </div>
          ) : estado.tipo === 'erro' ? (
            <p role="alert" className="py-4 text-sm text-destructive" data-estado-vale="erro">
              {estado.texto}
            </p>
          ) : vale ? (
            <div className="grid gap-4" data-estado-vale="pronto">
              <div className="flex flex-wrap items-center justify-between gap-3">
                <span className="text-2xl font-semibold tabular-nums" data-campo-vale="valor">
                  {vale.valor === null || vale.valor === undefined || vale.valor === '' ? '—' : moeda.formatCurrency(vale.valor)}
                </span>
                <Badge variant={variantes[situacao]} data-campo-vale="status">
                  {palavra}
                </Badge>
              </div>
              <div>
                <Campo rotulo={t('vales.credito.pessoa')} campo="pessoa">
                  {[vale.pessoa_id, vale.n_pessoa].filter((x) => x !== null && x !== undefined && x !== '').join(' — ') || '—'}
                </Campo>
                <Campo rotulo={t('vales.credito.unidade')} campo="unidade">
                  {vale.n_unidade || '—'}
                </Campo>
                {vale.codigooff ? (
                  <Campo rotulo={t('vales.credito.codigoOff')} campo="codigoOff">
                    {vale.codigooff}
                  </Campo>
                ) : null}
                {vale.referente ? (
                  <Campo rotulo={t('vales.credito.referente')} campo="referente">
                    {vale.referente}
                  </Campo>
                ) : null}
                {origem ? (
                  <Campo rotulo={t('vales.credito.origem')} campo="origem">
                    {origem.tipo === 'devolucao' ? (
                      <Vinculo texto={t('vales.credito.origemDevolucao', { id: origem.id })} rotulo={t('vales.credito.verDevolucao')} acao={aoVerDevolucao && (() => aoVerDevolucao(origem.id))} />
                    ) : origem.tipo === 'troco' ? (
                      <Vinculo texto={t('vales.credito.origemTroco', { id: origem.vendaId })} rotulo={t('vales.credito.verVenda')} acao={aoVerVenda && (() => aoVerVenda(origem.vendaId))} />
                    ) : (
                      [origem.texto, origem.id ? `#${origem.id}` : ''].filter(Boolean).join(' ')
                    )}
                  </Campo>
                ) : null}
                {vale.destino_id ? (
                  <Campo rotulo={t('vales.credito.destino')} campo="destino">
                    {destino ? (
                      <Vinculo texto={t('vales.credito.destinoVenda', { id: destino.vendaId })} rotulo={t('vales.credito.verVenda')} acao={aoVerVenda && (() => aoVerVenda(destino.vendaId))} />
                    ) : (
                      `${vale.destino ?? ''} #${vale.destino_id}`.trim()
                    )}
                  </Campo>
                ) : null}
                {vale.message ? (
                  <Campo rotulo={t('vales.credito.situacao')} campo="situacao">
                    {vale.message}
                  </Campo>
                ) : null}
                {([['dataCriacao', vale.datacriacao], ['dataAtualizacao', vale.dataatualizacao], ['dataUso', vale.data_uso]] as const).map(([chave, v]) =>
                  dataHora(v) ? (
                    <Campo key={chave} rotulo={t(`vales.credito.${chave}`)} campo={chave}>
                      {dataHora(v)}
                    </Campo>
                  ) : null,
                )}
              </div>
            </div>
          ) : null}
          <DialogFooter className="gap-2">
            <EscolhaFormatoImpressao
              aoEscolher={(f) => void imprimir(f)}
              desabilitado={!vale || gerando}
              rotulo={gerando ? t('vales.credito.gerando') : undefined}
            />
            <Button variant="secondary" onClick={aoFechar} data-foco-inicial="">
              {t('common.close')}
            </Button>
          </DialogFooter>
        </DialogContent>
      </Dialog>
      {pdf ? <VisualizadorPdf url={pdf} titulo={t('vales.credito.pdfTitulo')} aoFechar={() => setPdf(null)} /> : null}
    </>
  )
}
