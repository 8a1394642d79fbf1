// One sale or quote in full, as the back office has it: header, the sales a quote
// generated, conditions, items, payments, delivery, taxes and totals, additional data;
// a floating section navigator; printing through the A4 reprint (DAV and quotes) or the
// server's PDF. Read only: closing it drops what it loaded. Any screen opens it with a
// sale id, and it opens itself again for a sale generated from a quote.
import { ArrowDownLeft, ArrowUpRight, FileText, Loader2, MessageSquareText, Package, Receipt, Truck, User, type LucideIcon } from 'lucide-react'
import { useEffect, useRef, useState, type ReactNode } from 'react'
import { combinadoDaVenda, ehDavOuOrcamento, ehOrcamento, validadeOrcamento, type VendaCupom } from '../../impressao/cupons'
import { useReimpressaoDavA4 } from '../../impressao/a4'
import { EscolhaFormatoImpressao, type FormatoImpressao, VisualizadorPdf } from '../../impressao/servico'
import { textoDoErro } from '../../dados/sql'
import { formatarData } from '../../shell/datas'
import { useTraducao } from '../../shell/i18n'
import { Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, juntarClasses, toast } from '../../shell/ui'
import { useCurrency } from '../../shell/useCurrency'
import { CartaoItemVenda } from './CartaoItemVenda'
import { NavegacaoSecoes, useSecaoAtiva, type SecaoDaNavegacao } from './NavegacaoSecoes'
import { corDoStatusDocumento, secoesDaVenda, type SecaoVenda, type VistaDaVenda } from './situacaoOrcamento'
import { vendaConsultaService } from './vendaConsultaService'

export interface VisualizarVendaDialogProps {
  open: boolean
  vendaId: number | string | null
  onClose: () => void
}

type Estado = { tipo: 'carregando' } | { tipo: 'erro' } | { tipo: 'pronto'; venda: VistaDaVenda }

const icones: Record<SecaoVenda, LucideIcon> = { cliente: User, itens: Package, pagamento: Receipt, entrega: Truck, fiscal: FileText, adicionais: MessageSquareText }
const ouTraco = (v: unknown) => (v === null || v === undefined || String(v).trim() === '' ? '—' : String(v))
const coresStatus = { verde: 'bg-emerald-100 text-emerald-800', rosa: 'bg-rose-100 text-rose-800', azul: 'bg-sky-100 text-sky-800', neutro: 'bg-muted text-muted-foreground' }

function Campo({ rotulo, children, className }: { rotulo: string; children: ReactNode; className?: string }) {
  return (
    <div className={juntarClasses('min-w-0', className)}>
      <p className="text-xs text-muted-foreground">{rotulo}</p>
      <p className="truncate text-sm font-medium">{children}</p>
    </div>
  )
}

function Secao({ titulo, children, registrar }: { titulo: string; children: ReactNode; registrar: (el: HTMLElement | null) => void }) {
  return (
    <section ref={registrar} className="scroll-mt-2 border-b pb-4 last:border-b-0">
      <h3 className="mb-2 text-sm font-semibold uppercase tracking-wide text-muted-foreground">{titulo}</h3>
      {children}
    </section>
  )
}

export function VisualizarVendaDialog({ open, vendaId, onClose }: VisualizarVendaDialogProps) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const [estado, setEstado] = useState<Estado>({ tipo: 'carregando' })
  const [gerada, setGerada] = useState<number | string | null>(null)
  const [pdf, setPdf] = useState<string | null>(null)
  const [gerando, setGerando] = useState(false)
  const reimpressao = useReimpressaoDavA4()
  const area = useRef<HTMLDivElement | null>(null)

  useEffect(() => {
    if (!open || vendaId === null || vendaId === undefined) return
    let vivo = true
    setEstado({ tipo: 'carregando' })
    vendaConsultaService.getOrderViewData(vendaId).then(
      (venda) => vivo && setEstado({ tipo: 'pronto', venda: venda ?? {} }),
      (e: unknown) => {
        if (!vivo) return
        toast.error(textoDoErro(e, t('vendaConsulta.erroCarregar')))
        setEstado({ tipo: 'erro' })
      },
    )
    return () => {
      vivo = false
    }
  }, [open, vendaId, t])

  const venda = estado.tipo === 'pronto' ? estado.venda : null
  const cupom = (venda ?? {}) as unknown as VendaCupom
  const orcamento = venda ? ehOrcamento(cupom) : false
  const davOuOrcamento = venda ? ehDavOuOrcamento(cupom) : false
  const secoes = venda ? secoesDaVenda(venda) : []
  const { ativa, registrar, irPara } = useSecaoAtiva(area, 'cliente', venda)
  const itens = venda?.itens ?? []

  const titulo = (orcamento ? t('vendaConsulta.tituloOrcamento') : t('vendaConsulta.titulo')) + (venda?.id !== undefined && venda?.id !== null ? ` — #${venda.id}` : '')

  async function imprimir(formato: FormatoImpressao) {
    if (!venda) return
    if (davOuOrcamento) return void (await reimpressao.imprimir(cupom, formato === 'termica' ? 'termica' : 'a4'))
    setGerando(true)
    try {
      const abreviacao = String(venda.n_modelo_documento_abreviado ?? '').toUpperCase()
      setPdf(await vendaConsultaService.getOrderPdf(vendaId as number, abreviacao === 'DAV' ? 'dav' : 'danfe', 'a4'))
    } catch (e) {
      setPdf(null)
      toast.error(textoDoErro(e, t('vendaConsulta.erroCarregar')))
    } finally {
      setGerando(false)
    }
  }

  const nav: SecaoDaNavegacao[] = secoes.map((id) => ({ id, nome: t(`vendaConsulta.secoes.${id}`), icone: icones[id], contagem: id === 'itens' ? itens.length : undefined }))
  const propostos = orcamento ? combinadoDaVenda(cupom) : []
  const condicao = orcamento ? (propostos.length ? propostos.map((p) => `${p.descricao} ${moeda.formatCurrency(p.valor)}`).join(' · ') : '—') : ouTraco(venda?.n_meio_pagamento)
  const saida = venda?.entrada_saida === 'S'

  return (
    <>
      <Dialog open={open} onOpenChange={(aberto) => (aberto ? undefined : onClose())}>
        <DialogContent className="flex h-[calc(100vh-4rem)] w-[min(72rem,calc(100vw-2rem))] max-w-none flex-col gap-3 p-0" data-dialogo="visualizar-venda">
          <DialogHeader className="border-b px-6 pb-3 pt-5">
            <DialogTitle data-testid="titulo-visualizar-venda">{titulo}</DialogTitle>
            <DialogDescription className="sr-only">{titulo}</DialogDescription>
          </DialogHeader>
          <div className="relative min-h-0 flex-1">
            {estado.tipo === 'carregando' ? (
              <div className="flex h-full items-center justify-center" data-estado-venda="carregando">
                <Loader2 className="size-6 animate-spin text-muted-foreground" />
              </div>
            ) : estado.tipo === 'erro' ? (
              <p className="p-6 text-sm text-destructive" data-estado-venda="erro">
                {t('vendaConsulta.erroCarregar')}
              </p>
            ) : venda ? (
              <>
                <div ref={area} className="h-full overflow-y-auto px-6 pb-6 pr-20" data-estado-venda="pronto">
                  <div className="grid gap-4">
                    <Secao titulo={t('vendaConsulta.secoes.cliente')} registrar={registrar('cliente')}>
                      <div className="flex flex-wrap items-start justify-between gap-4">
                        <div className="grid min-w-0 flex-1 gap-3">
                          <div className="flex flex-wrap items-center gap-2">
                            <span className="text-lg font-semibold">#{ouTraco(venda.id)}</span>
                            <span className="rounded bg-muted px-2 py-0.5 text-xs font-semibold">{ouTraco(venda.n_modelo_documento_abreviado)}</span>
                            <span className={juntarClasses('rounded-full px-2 py-0.5 text-xs font-medium', coresStatus[corDoStatusDocumento(venda.status)])} data-status-documento={corDoStatusDocumento(venda.status)}>
                              {ouTraco(venda.status)}
                            </span>
                            <span className="inline-flex items-center gap-1 rounded-full border px-2 py-0.5 text-xs">
                              {saida ? <ArrowUpRight className="size-3 text-rose-600" /> : <ArrowDownLeft className="size-3 text-emerald-600" />}
                              {saida ? t('vendaConsulta.saida') : t('vendaConsulta.entrada')}
                            </span>
                          </div>
                          <div className="grid grid-cols-2 gap-3 sm:grid-cols-4">
                            <Campo rotulo={t('vendaConsulta.documento')}>{ouTraco(venda.documento)}</Campo>
                            <Campo rotulo={t('vendaConsulta.serie')}>{ouTraco(venda.n_serie ?? venda.serie_id)}</Campo>
                            <Campo rotulo={t('vendaConsulta.emissao')}>{venda.data_emissao ? formatarData(venda.data_emissao) : '—'}</Campo>
                            {orcamento && (
                              <Campo rotulo={t('vendaConsulta.validoAte')}>
                                <span className="text-doc-orcamento" data-campo="validade">
                                  {validadeOrcamento(cupom) || '—'}
                                </span>
                              </Campo>
                            )}
                          </div>
                          <Campo rotulo={t('vendaConsulta.cliente')}>{ouTraco(venda.n_cliente)}</Campo>
                        </div>
                        <div className="text-right">
                          <p className="text-xs text-muted-foreground">{orcamento ? t('vendaConsulta.totalOrcamento') : t('vendaConsulta.totalNota')}</p>
                          <p className="text-2xl font-bold tabular-nums" data-campo="total-nota">
                            {venda.total_nota === null || venda.total_nota === undefined ? '—' : moeda.formatCurrency(venda.total_nota)}
                          </p>
                        </div>
                      </div>
                      {orcamento && (venda.vendas_geradas?.length ?? 0) > 0 && (
                        <div className="mt-3 rounded-md border border-emerald-300 bg-emerald-50 p-3" data-testid="vendas-geradas">
                          <p className="mb-2 text-sm font-semibold text-emerald-800">{t('vendaConsulta.vendasGeradas', { total: venda.vendas_geradas!.length })}</p>
                          <ul className="grid gap-1.5">
                            {venda.vendas_geradas!.map((g) => (
                              <li key={String(g.id)} className="flex flex-wrap items-center justify-between gap-2 text-sm">
                                <span>
                                  #{ouTraco(g.id)} · {t('vendaConsulta.documento')} {ouTraco(g.documento)}
                                  {g.serie !== null && g.serie !== undefined && String(g.serie) !== '' ? `/${g.serie}` : ''} · {g.data_emissao ? formatarData(g.data_emissao) : '—'}
                                </span>
                                <span className="flex items-center gap-2">
                                  <span className="font-semibold tabular-nums">{moeda.formatCurrency(g.total_nota ?? 0)}</span>
                                  <Button size="sm" variant="outline" onClick={() => setGerada(g.id ?? null)} data-ver-venda={String(g.id)}>
                                    {t('vendaConsulta.verVenda')}
                                  </Button>
                                </span>
                              </li>
                            ))}
                          </ul>
                        </div>
                      )}
                      <div className="mt-3 grid grid-cols-2 gap-3 rounded-md bg-muted/50 p-3 md:grid-cols-4" data-testid="condicoes">
                        <Campo rotulo={t('vendaConsulta.natureza')}>{ouTraco(venda.n_coi)}</Campo>
                        <Campo rotulo={orcamento ? t('vendaConsulta.condicaoProposta') : t('vendaConsulta.condicao')} className="col-span-2 md:col-span-1">
                          <span title={condicao}>{condicao}</span>
                        </Campo>
                        <Campo rotulo={t('vendaConsulta.vendedor')}>{ouTraco(venda.n_vendedor)}</Campo>
                        <Campo rotulo={t('vendaConsulta.modalidade')}>{ouTraco(venda.n_modalidade)}</Campo>
                        <Campo rotulo={t('vendaConsulta.canal')}>{ouTraco(venda.n_canal_venda)}</Campo>
                        <Campo rotulo={t('vendaConsulta.tipo')}>{ouTraco(venda.n_tipo_venda)}</Campo>
                        <Campo rotulo={t('vendaConsulta.loja')}>{ouTraco(venda.n_unidade)}</Campo>
                      </div>
                    </Secao>

                    <Secao titulo={`${t('vendaConsulta.secoes.itens')} (${itens.length})`} registrar={registrar('itens')}>
                      {itens.length === 0 ? (
                        <p className="text-sm text-muted-foreground">{t('vendaConsulta.semItens')}</p>
                      ) : (
                        <div className="grid gap-2">
                          {itens.map((item, i) => (
                            <CartaoItemVenda key={String(item.id ?? i)} item={item} posicao={i + 1} fiscal={!davOuOrcamento} orcamento={orcamento} />
                          ))}
                        </div>
                      )}
                    </Secao>

                    {secoes.includes('pagamento') && (
                      <Secao titulo={t('vendaConsulta.secoes.pagamento')} registrar={registrar('pagamento')}>
                        <div className="grid gap-4 md:grid-cols-2">
                          {(venda.pagamento?.length ?? 0) > 0 && (
                            <table className="w-full text-sm" data-tabela="pagamentos">
                              <thead>
                                <tr className="text-left text-xs text-muted-foreground">
                                  <th className="py-1 font-medium">{t('vendaConsulta.formaPagamento')}</th>
                                  <th className="py-1 text-right font-medium">{t('vendaConsulta.valor')}</th>
                                </tr>
                              </thead>
                              <tbody>
                                {venda.pagamento!.map((p, i) => (
                                  <tr key={String(p.id ?? i)} className="border-t">
                                    <td className="py-1">
                                      {ouTraco(p.tipo_liquidacao)}
                                      {p.complemento ? ` · ${p.complemento}` : ''}
                                    </td>
                                    <td className="py-1 text-right tabular-nums">{moeda.formatCurrency(p.valor ?? 0)}</td>
                                  </tr>
                                ))}
                              </tbody>
                            </table>
                          )}
                          {(venda.desdobramento?.length ?? 0) > 0 && (
                            <table className="w-full text-sm" data-tabela="parcelas">
                              <thead>
                                <tr className="text-left text-xs text-muted-foreground">
                                  <th className="py-1 font-medium">{t('vendaConsulta.doc')}</th>
                                  <th className="py-1 font-medium">{t('vendaConsulta.vencimento')}</th>
                                  <th className="py-1 text-right font-medium">{t('vendaConsulta.valor')}</th>
                                </tr>
                              </thead>
                              <tbody>
                                {venda.desdobramento!.map((d, i) => (
                                  <tr key={String(d.id ?? i)} className="border-t">
                                    <td className="py-1">{ouTraco(d.documento)}</td>
                                    <td className="py-1">{d.vencimento ? formatarData(d.vencimento) : '—'}</td>
                                    <td className="py-1 text-right tabular-nums">{moeda.formatCurrency(d.valor ?? 0)}</td>
                                  </tr>
                                ))}
                              </tbody>
                            </table>
                          )}
                        </div>
                      </Secao>
                    )}

                    <Secao titulo={t('vendaConsulta.secoes.entrega')} registrar={registrar('entrega')}>
                      <div className="grid grid-cols-2 gap-3 md:grid-cols-4">
                        <Campo rotulo={t('vendaConsulta.transportador')}>{ouTraco(venda.n_transportadora)}</Campo>
                        <Campo rotulo={t('vendaConsulta.frete')}>{moeda.formatCurrency(venda.total_frete ?? 0)}</Campo>
                        <Campo rotulo={t('vendaConsulta.fretePorConta')}>{ouTraco(venda.n_frete_por_conta)}</Campo>
                        <Campo rotulo={t('vendaConsulta.pesoLiquido')}>{venda.peso_liquido === null || venda.peso_liquido === undefined ? '—' : moeda.formatQuantidade(venda.peso_liquido)}</Campo>
                        <Campo rotulo={t('vendaConsulta.pesoBruto')}>{venda.peso_bruto === null || venda.peso_bruto === undefined ? '—' : moeda.formatQuantidade(venda.peso_bruto)}</Campo>
                        <Campo rotulo={t('vendaConsulta.especie')}>{ouTraco(venda.especie)}</Campo>
                        <Campo rotulo={t('vendaConsulta.volume')}>{ouTraco(venda.volume)}</Campo>
                      </div>
                    </Secao>

                    <Secao titulo={t('vendaConsulta.secoes.fiscal')} registrar={registrar('fiscal')}>
                      <div className="grid grid-cols-2 gap-2 sm:grid-cols-3 lg:grid-cols-4" data-testid="totais">
                        {(
                          [
                            ['totalProdutos', venda.total_produtos],
                            ['desconto', venda.total_desconto],
                            ['frete', venda.total_frete],
                            ['outrasDespesas', venda.total_outras_despesas],
                            ['baseIcms', venda.bc_icms],
                            ['totalIcms', venda.total_icms],
                            ['baseIcmsSt', venda.bc_icms_st],
                            ['totalIcmsSt', venda.total_icms_st],
                            ['totalIpi', venda.total_ipi],
                            ['totalPis', venda.total_pis],
                            ['totalCofins', venda.total_cofins],
                            ['impostoAprox', venda.total_ibpt],
                          ] as const
                        ).map(([chave, valor], i) => (
                          <div key={chave} className={juntarClasses('rounded-md border p-2', i === 0 && 'border-primary bg-primary/5')} data-total={chave}>
                            <p className="truncate text-xs text-muted-foreground">{t(`vendaConsulta.totais.${chave}`)}</p>
                            <p className={juntarClasses('text-sm font-semibold tabular-nums', i === 0 && 'text-primary')}>{moeda.formatCurrency(valor ?? 0)}</p>
                          </div>
                        ))}
                      </div>
                    </Secao>

                    {secoes.includes('adicionais') && (
                      <Secao titulo={t('vendaConsulta.secoes.adicionais')} registrar={registrar('adicionais')}>
                        <p className="whitespace-pre-line text-sm" data-campo="adicionais">
                          {venda.dados_adicionais}
                        </p>
                      </Secao>
                    )}
                  </div>
                </div>
                <div className="absolute right-4 top-2">
                  <NavegacaoSecoes secoes={nav} ativa={ativa} aoEscolher={irPara} />
                </div>
              </>
            ) : null}
          </div>
          <DialogFooter className="gap-2 border-t px-6 py-3">
            <EscolhaFormatoImpressao
              opcoes={davOuOrcamento ? ['a4', 'termica'] : ['a4']}
              desabilitado={!venda || gerando || reimpressao.gerando}
              rotulo={gerando || reimpressao.gerando ? t('vendaConsulta.gerando') : undefined}
              aoEscolher={(f) => void imprimir(f)}
            />
            <Button variant="secondary" onClick={onClose} data-foco-inicial="">
              {t('common.close')}
            </Button>
          </DialogFooter>
        </DialogContent>
      </Dialog>
      {gerada !== null && <VisualizarVendaDialog open vendaId={gerada} onClose={() => setGerada(null)} />}
      {pdf && <VisualizadorPdf url={pdf} titulo={t('vendaConsulta.titulo')} aoFechar={() => setPdf(null)} />}
      {reimpressao.dialogo}
    </>
  )
}
