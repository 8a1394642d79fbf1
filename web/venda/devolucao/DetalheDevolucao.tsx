// One return as the back office holds it: the sale it came from and where, the term it
// was made in, the lines, the credit voucher it made, and its receipt. A page of its own
// (/devolucao/$id, back to the list as it was) and a dialog the voucher detail opens.
import { useNavigate, useParams } from '@tanstack/react-router'
import { Loader2, Undo2 } from 'lucide-react'
import { useCallback, useEffect, useState, type ReactNode } from 'react'
import { textoDoErro } from '../../dados/sql'
import { EscolhaFormatoImpressao, type FormatoImpressao, VisualizadorPdf } from '../../impressao/servico'
import { useTraducao } from '../../shell/i18n'
import { AppScreen, useSaidaDaTela } from '../../shell/quadro'
import { Badge, Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, juntarClasses, toast } from '../../shell/ui'
import { useCurrency } from '../../shell/useCurrency'
import { useDataEmpresa } from '../../shell/useDataEmpresa'
import { VisualizarVendaDialog } from '../consulta/VisualizarVendaDialog'
import { vendaConsultaService } from '../consulta/vendaConsultaService'
import { FichaValeCredito } from '../vales/FichaValeCredito'
import { numeroDoVale, situacaoDoVale } from '../vales/regrasVale'
import { totalDoItem } from './cupomDevolucao'
import { devolucaoService } from './devolucaoService'
import { chaveListaDevolucoes, estadoDaLista } from './estadoDaLista'
import { SeloPrazo } from './SelosDevolucao'
import { abreviarUnidade, prazoDevolucao, rotuloDocumentoVenda, type Devolucao, type PrazoDevolucao } from './regrasDevolucao'
import { useImpressaoDevolucao } from './useImpressaoDevolucao'

export function DetalheDevolucao() {
  const { t } = useTraducao()
  const { id } = useParams({ strict: false }) as { id?: string }
  return (
    <AppScreen title={t('devolucao.detalhe.titulo')} subtitle={`#${id ?? ''}`} icon={<Undo2 className="size-5" />}>
      <PaginaDetalhe id={id ?? ''} />
    </AppScreen>
  )
}

function PaginaDetalhe({ id }: { id: string }) {
  const navegar = useNavigate()
  const voltar = useCallback(() => {
    estadoDaLista.marcar(chaveListaDevolucoes)
    void navegar({ to: '/devolucao', replace: true })
  }, [navegar])
  const fechar = useSaidaDaTela(voltar)
  return (
    <div className="mx-auto h-full max-w-6xl p-4">
      <CorpoDetalheDevolucao id={id} aoFechar={fechar} />
    </div>
  )
}

export function DialogoDetalheDevolucao({ id, aoFechar }: { id: number | null; aoFechar: () => void }) {
  const { t } = useTraducao()
  return (
    <Dialog open={id !== null} onOpenChange={(a) => (a ? undefined : aoFechar())}>
      <DialogContent className="flex max-h-[calc(100vh-4rem)] w-[min(64rem,calc(100vw-2rem))] max-w-none flex-col" data-dialogo="detalhe-devolucao">
        <DialogHeader>
          <DialogTitle>{`${t('devolucao.detalhe.titulo')} #${id ?? ''}`}</DialogTitle>
          <DialogDescription className="sr-only">{t('devolucao.detalhe.titulo')}</DialogDescription>
        </DialogHeader>
        <div className="min-h-0 overflow-y-auto">{id !== null && <CorpoDetalheDevolucao id={String(id)} aoFechar={aoFechar} />}</div>
      </DialogContent>
    </Dialog>
  )
}

type Estado = { tipo: 'carregando' } | { tipo: 'erro'; texto: string } | { tipo: 'pronto'; d: Devolucao }

function Campo({ rotulo, children, marcado = false, campo }: { rotulo: string; children: ReactNode; marcado?: boolean; campo: string }) {
  return (
    <div className={juntarClasses('min-w-0 rounded-md p-2', marcado && 'border border-amber-300 bg-amber-50')} data-campo-detalhe={campo} data-marcado={marcado ? '' : undefined}>
      <p className="text-xs text-muted-foreground">{rotulo}</p>
      <div className="truncate text-sm font-medium">{children}</div>
    </div>
  )
}

export function CorpoDetalheDevolucao({ id, aoFechar }: { id: string; aoFechar: () => void }) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const datas = useDataEmpresa()
  const { imprimirDevolucao } = useImpressaoDevolucao()
  const [estado, setEstado] = useState<Estado>({ tipo: 'carregando' })
  const [prazo, setPrazo] = useState<PrazoDevolucao | null>(null)
  const [vendo, setVendo] = useState<number | null>(null)
  const [vale, setVale] = useState<number | null>(null)
  const [outraDevolucao, setOutraDevolucao] = useState<number | null>(null)
  const [pdf, setPdf] = useState<string | null>(null)
  const [gerando, setGerando] = useState(false)

  useEffect(() => {
    let vivo = true
    setEstado({ tipo: 'carregando' })
    setPrazo(null)
    devolucaoService.getDetail(id).then(
      async (d) => {
        if (!vivo) return
        if (!d) return setEstado({ tipo: 'erro', texto: t('devolucao.detalhe.naoEncontrada') })
        setEstado({ tipo: 'pronto', d })
        if (!d.venda_id || !d.data_emissao) return
        try {
          const [dias, venda] = await Promise.all([devolucaoService.diasMaximoDevolucao(), vendaConsultaService.getOrderViewData(d.venda_id)])
          if (vivo) setPrazo(prazoDevolucao(venda?.data_emissao ?? null, dias, d.data_emissao))
        } catch {
          // Without the sale's date the term is not shown.
        }
      },
      (e: unknown) => vivo && setEstado({ tipo: 'erro', texto: textoDoErro(e, t('devolucao.detalhe.erroCarregar')) }),
    )
    return () => {
      vivo = false
    }
  }, [id, t])

  const d = estado.tipo === 'pronto' ? estado.d : null

  async function imprimir(formato: FormatoImpressao) {
    if (!d) return
    if (formato === 'termica') return void (await imprimirDevolucao(d))
    setGerando(true)
    try {
      setPdf(await devolucaoService.pdf(d.id, formato))
    } catch (e) {
      toast.error(textoDoErro(e, t('devolucao.detalhe.erroComprovante')))
    } finally {
      setGerando(false)
    }
  }

  if (!d)
    return (
      <div className="flex flex-col items-center justify-center gap-3 py-16 text-center" data-estado-detalhe={estado.tipo}>
        {estado.tipo === 'carregando' ? <Loader2 className="size-8 animate-spin text-muted-foreground" /> : <p className="text-sm text-destructive">{estado.tipo === 'erro' ? estado.texto : ''}</p>}
        {estado.tipo !== 'carregando' && (
          <Button variant="outline" onClick={aoFechar}>
            {t('common.close')}
          </Button>
        )}
      </div>
    )

  const outraLoja = Number(d.empresa_venda_id) > 0 && Number(d.empresa_devolucao_id) > 0 && Number(d.empresa_venda_id) !== Number(d.empresa_devolucao_id)
  const empresaDevolucao = d.empresa?.nomeresumido || d.empresa?.nome || d.vale?.n_unidade || '—'
  const itens = d.itens ?? []
  const comGrade = itens.some((i) => (i.grade_tam ?? '').trim() || (i.grade_cor ?? '').trim())
  const temVale = !!d.vale && Number(d.vale.id) > 0
  const situacao = temVale ? situacaoDoVale(d.vale!) : 'desconhecido'
  const statusBruto = temVale ? String(d.vale!.status ?? d.vale!.situacao ?? '').trim() : ''

  return (
    <div className="grid gap-4" data-testid="detalhe-devolucao">
      <div className="grid grid-cols-2 gap-2 rounded-lg border bg-card p-2 md:grid-cols-4">
        <Campo rotulo={t('devolucao.detalhe.empresaVenda')} marcado={outraLoja} campo="empresaVenda">
          {d.n_unidade_venda || '—'}
        </Campo>
        <Campo rotulo={t('devolucao.detalhe.empresaDevolucao')} campo="empresaDevolucao">
          {empresaDevolucao}
        </Campo>
        <Campo rotulo={t('devolucao.cliente')} campo="cliente">
          {d.n_cliente || '—'}
        </Campo>
        <Campo rotulo={t('devolucao.lista.emissao')} campo="emissao">
          {d.data_emissao ? datas.formatarDataHora(d.data_emissao) : '—'}
        </Campo>
        <Campo rotulo={t('devolucao.vendedor')} campo="vendedor">
          {d.n_vendedor || '—'}
        </Campo>
        <Campo rotulo={t('devolucao.operador')} campo="operador">
          {d.n_operador || '—'}
        </Campo>
        <Campo rotulo={t('devolucao.detalhe.vendaOrigem')} campo="vendaOrigem">
          {[d.tipo_documento, rotuloDocumentoVenda(d.n_documento_venda, d.serie_venda, true)].filter(Boolean).join(' ')}
        </Campo>
        <Campo rotulo={t('devolucao.detalhe.idVenda')} campo="idVenda">
          <span className="flex items-center gap-2">
            {d.venda_id ?? '—'}
            {d.venda_id ? (
              <Button variant="link" size="sm" className="h-auto p-0" onClick={() => setVendo(Number(d.venda_id))} data-acao="ver-venda">
                {t('devolucao.verVenda')}
              </Button>
            ) : null}
          </span>
        </Campo>
        <Campo rotulo={t('devolucao.detalhe.totalVenda')} campo="totalVenda">
          {d.total_venda === null || d.total_venda === undefined ? '—' : moeda.formatCurrency(d.total_venda)}
        </Campo>
        {prazo && (
          <Campo rotulo={t('devolucao.prazo')} campo="prazo">
            <span className="flex flex-wrap items-center gap-2">
              {t('devolucao.dias', { n: prazo.diasMaximo })}
              <SeloPrazo prazo={prazo} feita />
            </span>
          </Campo>
        )}
      </div>

      <div className="overflow-x-auto rounded-lg border bg-card">
        <table className="w-full text-sm" data-testid="itens-detalhe-devolucao">
          <thead className="bg-muted text-xs text-muted-foreground">
            <tr className="text-left">
              <th className="px-3 py-2 font-medium">{t('devolucao.nova.cod')}</th>
              <th className="px-3 py-2 font-medium">{t('devolucao.nova.produto')}</th>
              {comGrade && <th className="px-3 py-2 font-medium">{t('devolucao.detalhe.grade')}</th>}
              <th className="px-3 py-2 font-medium">{t('devolucao.lista.marca')}</th>
              <th className="px-3 py-2 text-right font-medium">{t('devolucao.detalhe.qtd')}</th>
              <th className="px-3 py-2 text-right font-medium">{t('devolucao.nova.unitario')}</th>
              <th className="px-3 py-2 text-right font-medium">{t('devolucao.detalhe.desconto')}</th>
              <th className="px-3 py-2 text-right font-medium">{t('devolucao.detalhe.subtotal')}</th>
            </tr>
          </thead>
          <tbody>
            {itens.length === 0 ? (
              <tr>
                <td colSpan={8} className="px-3 py-6 text-center text-muted-foreground">
                  {t('devolucao.detalhe.semItens')}
                </td>
              </tr>
            ) : (
              itens.map((i, n) => (
                <tr key={String(i.id ?? n)} className="border-t" data-item-detalhe="">
                  <td className="px-3 py-2 font-mono text-xs">{i.produto_id ?? ''}</td>
                  <td className="px-3 py-2">
                    <p className="font-medium">{i.descricao}</p>
                    {i.referencia && <p className="text-xs text-muted-foreground">{i.referencia}</p>}
                  </td>
                  {comGrade && <td className="px-3 py-2">{[i.grade_tam, i.grade_cor].filter((g) => (g ?? '').trim()).join(' / ') || '—'}</td>}
                  <td className="px-3 py-2">{i.n_marca || '—'}</td>
                  <td className="px-3 py-2 text-right tabular-nums">
                    {moeda.formatQuantidade(i.quantidade ?? 0)} {abreviarUnidade(i.n_unidade)}
                  </td>
                  <td className="px-3 py-2 text-right tabular-nums">{moeda.formatCurrency(Number(i.valor_final) > 0 ? i.valor_final : (i.valor_unitario ?? 0))}</td>
                  <td className="px-3 py-2 text-right tabular-nums">{Number(i.sub_desconto) > 0 ? moeda.formatCurrency(i.sub_desconto) : '—'}</td>
                  <td className="px-3 py-2 text-right tabular-nums">{moeda.formatCurrency(totalDoItem(i))}</td>
                </tr>
              ))
            )}
          </tbody>
          <tfoot>
            <tr className="border-t bg-muted/50 font-semibold">
              <td colSpan={comGrade ? 7 : 6} className="px-3 py-2 text-right">
                {t('devolucao.detalhe.totalDevolucao')}
              </td>
              <td className="px-3 py-2 text-right tabular-nums" data-campo="total-devolucao">
                {moeda.formatCurrency(d.total_devolucao ?? 0)}
              </td>
            </tr>
          </tfoot>
        </table>
      </div>

      {temVale && (
        <div className="flex flex-wrap items-center justify-between gap-3 rounded-lg border border-emerald-300 bg-emerald-50 p-3" data-testid="vale-da-devolucao">
          <div className="flex flex-wrap items-center gap-3">
            <span className="font-semibold">{t('devolucao.detalhe.vale')}</span>
            <span className="text-sm">Nº {numeroDoVale(d.vale!)}</span>
            <span className="font-semibold tabular-nums">{moeda.formatCurrency(d.vale!.valor ?? 0)}</span>
            <Badge variant={situacao === 'disponivel' ? 'default' : 'secondary'}>{situacao === 'desconhecido' && statusBruto ? statusBruto : t(`vales.credito.status.${situacao}`)}</Badge>
          </div>
          <Button variant="outline" size="sm" onClick={() => setVale(Number(d.vale!.id))} data-acao="detalhes-vale">
            {t('devolucao.detalhe.detalhes')}
          </Button>
        </div>
      )}

      <div className="flex justify-end gap-2">
        <EscolhaFormatoImpressao desabilitado={gerando} rotulo={gerando ? t('vendaConsulta.gerando') : undefined} aoEscolher={(f) => void imprimir(f)} />
        <Button variant="secondary" onClick={aoFechar} data-acao="fechar-detalhe">
          {t('common.close')}
        </Button>
      </div>
      {pdf && <VisualizadorPdf url={pdf} titulo={t('devolucao.detalhe.comprovante')} aoFechar={() => setPdf(null)} />}
      <VisualizarVendaDialog open={vendo !== null} vendaId={vendo} onClose={() => setVendo(null)} />
      {/* the voucher this return issued: its "Ver devolução" leads back here */}
      <FichaValeCredito
        valeId={vale}
        aoFechar={() => setVale(null)}
        aoVerDevolucao={(outra) => (String(outra) === id ? setVale(null) : setOutraDevolucao(outra))}
        aoVerVenda={(v) => setVendo(v)}
      />
      {outraDevolucao !== null ? <DialogoDetalheDevolucao id={outraDevolucao} aoFechar={() => setOutraDevolucao(null)} /> : null}
    </div>
  )
}
