// A new return of one sale: the sale's header with its age and the return term, a note,
// the lines with what can still come back, a scan field that reads "quantity*code", and
// "Devolver" (F6), which records the return and prints its receipt (or shows the
// server's PDF) before going back to the list.
import { useNavigate, useParams } from '@tanstack/react-router'
import { Loader2, Minus, Package, Plus, ScanLine, Undo2, X } from 'lucide-react'
import { useCallback, useEffect, useMemo, useRef, useState } from 'react'
import { empresaAtual } from '../../cadastros/pessoas/campos'
import { textoDoErro } from '../../dados/sql'
import { imprimeDireto, useImpressaoAoConcluir, VisualizadorPdf } from '../../impressao/servico'
import { formatarData, hojeIso } from '../../shell/datas'
import { useTraducao } from '../../shell/i18n'
import { AppScreen, useSaidaDaTela } from '../../shell/quadro'
import { Button, Input, juntarClasses, toast, useTeclaConcluir } from '../../shell/ui'
import { useCurrency } from '../../shell/useCurrency'
import { VisualizarVendaDialog } from '../consulta/VisualizarVendaDialog'
import { corpoDaDevolucao, devolucaoService } from './devolucaoService'
import { chaveListaDevolucoes, estadoDaLista } from './estadoDaLista'
import { SeloIdade, SeloPrazo } from './SelosDevolucao'
import {
  diasEntreDias,
  distribuirQuantidade,
  itensPorCodigo,
  leituraComMultiplicador,
  passoDaQuantidade,
  prazoDevolucao,
  quantidadeDigitada,
  totaisADevolver,
  type Escolhas,
  type VendaDevolvivel,
} from './regrasDevolucao'
import { useImpressaoDevolucao } from './useImpressaoDevolucao'

export function TelaNovaDevolucao() {
  const { t } = useTraducao()
  const { codigo } = useParams({ strict: false }) as { codigo?: string }
  return (
    <AppScreen title={t('devolucao.nova.titulo')} subtitle={t('devolucao.nova.subtitulo', { codigo: codigo ?? '' })} icon={<Undo2 className="size-5" />}>
      <NovaDevolucao codigo={(codigo ?? '').trim()} />
    </AppScreen>
  )
}

type Estado = { tipo: 'carregando' } | { tipo: 'invalida' } | { tipo: 'naoEncontrada' } | { tipo: 'pronta'; venda: VendaDevolvivel }

function NovaDevolucao({ codigo }: { codigo: string }) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const navegar = useNavigate()
  const [estado, setEstado] = useState<Estado>(codigo ? { tipo: 'carregando' } : { tipo: 'invalida' })
  const [diasMaximo, setDiasMaximo] = useState<number | null>(null)
  const [escolhas, setEscolhas] = useState<Escolhas>({})
  const [obs, setObs] = useState('')
  const [leitura, setLeitura] = useState('')
  const [salvando, setSalvando] = useState(false)
  const [pdf, setPdf] = useState<string | null>(null)
  const [vendo, setVendo] = useState(false)
  const campo = useRef<HTMLInputElement | null>(null)
  const impressaoAoConcluir = useImpressaoAoConcluir()
  const { documentoDaDevolucao } = useImpressaoDevolucao()

  const irParaLista = useCallback(() => {
    estadoDaLista.marcar(chaveListaDevolucoes)
    void navegar({ to: '/devolucao', replace: true })
  }, [navegar])

  const comAlteracao = obs.trim() !== '' || Object.values(escolhas).some((q) => Number(q) > 0)
  const voltar = useSaidaDaTela(irParaLista, comAlteracao && !salvando)

  useEffect(() => {
    if (!codigo) return
    let vivo = true
    void devolucaoService.diasMaximoDevolucao().then((d) => vivo && setDiasMaximo(d))
    devolucaoService.itensDaVendaPorId(codigo).then(
      (venda) => {
        if (!vivo) return
        if (!venda) {
          toast.error(t('devolucao.variasVendas'))
          irParaLista()
          return
        }
        setEscolhas({})
        setEstado({ tipo: 'pronta', venda })
      },
      (e: unknown) => {
        if (!vivo) return
        toast.error(textoDoErro(e, t('devolucao.nova.erroCarregar')))
        setEstado({ tipo: 'naoEncontrada' })
      },
    )
    return () => {
      vivo = false
    }
  }, [codigo, t, irParaLista])

  const venda = estado.tipo === 'pronta' ? estado.venda : null
  useEffect(() => {
    if (venda) campo.current?.focus()
  }, [venda])

  const itens = useMemo(() => venda?.itens ?? [], [venda])
  const totais = totaisADevolver(itens, escolhas)
  const hoje = hojeIso()
  const prazo = venda ? prazoDevolucao(venda.data_emissao, diasMaximo, hoje) : null
  const idade = venda ? diasEntreDias(venda.data_emissao, hoje) : null

  // At once, in the scan's own key press: the field is already on screen, and a focus put off
  // to the next frame took it back from a line the operator had moved to in between.
  function focarCampo(selecionar: boolean) {
    campo.current?.focus()
    if (selecionar) campo.current?.select()
  }

  function bipar() {
    const texto = leitura
    if (!texto.trim()) return
    const lida = leituraComMultiplicador(texto)
    if (!lida) {
      toast.error(t('devolucao.nova.quantidadeInvalida'))
      return focarCampo(true)
    }
    if (!lida.codigo) return
    const achados = itensPorCodigo(itens, lida.codigo)
    if (!achados.length) {
      toast.error(t('devolucao.nova.foraDaVenda'))
      return focarCampo(true)
    }
    const r = distribuirQuantidade(achados, escolhas, lida.quantidade)
    if (Number(r.colocada) <= 0) {
      toast.warning(t('devolucao.nova.semSaldo'))
      return focarCampo(true)
    }
    if (Number(r.sobra) > 0) toast.warning(t('devolucao.nova.ajustada'))
    setEscolhas(r.escolhas)
    setLeitura('')
    focarCampo(false)
  }

  const devolver = useCallback(async () => {
    if (!venda || salvando) return
    const corpo = corpoDaDevolucao({ vendaId: venda.venda_id, empresaId: empresaAtual(), obs, escolhas })
    if (!corpo.itens.length) return void toast.warning(t('devolucao.nova.nadaEscolhido'))
    setSalvando(true)
    let id: number | null
    try {
      id = (await devolucaoService.criar(corpo)).id
    } catch (e) {
      setSalvando(false)
      return void toast.error(textoDoErro(e, t('devolucao.nova.erroCriar')))
    }
    toast.success(t('devolucao.nova.criada'))
    setEscolhas({})
    setObs('')
    if (id === null) return irParaLista()
    if (!impressaoAoConcluir.temImpressora) {
      try {
        setPdf(await devolucaoService.pdf(id, 'cupom'))
      } catch (e) {
        toast.error(textoDoErro(e, t('devolucao.erroComprovante')))
        irParaLista()
      }
      return
    }
    try {
      const registro = await devolucaoService.getDetail(id)
      if (!registro) throw new Error(t('devolucao.nova.semComprovante'))
      impressaoAoConcluir.aoConcluir(documentoDaDevolucao(registro), {
        rotulo: t('devolucao.nova.palavraDocumento'),
        direto: imprimeDireto('devolucao'),
        aoTerminar: irParaLista,
      })
    } catch (e) {
      toast.error(textoDoErro(e, t('devolucao.nova.semComprovante')))
      irParaLista()
    }
  }, [venda, salvando, obs, escolhas, t, irParaLista, impressaoAoConcluir, documentoDaDevolucao])

  useTeclaConcluir(() => void devolver(), { ativo: !!venda })

  if (estado.tipo !== 'pronta' || !venda)
    return (
      <div className="flex h-full flex-col items-center justify-center gap-3 p-8 text-center" data-estado-devolucao={estado.tipo}>
        {estado.tipo === 'carregando' ? (
          <Loader2 className="size-8 animate-spin text-muted-foreground" />
        ) : estado.tipo === 'invalida' ? (
          <p className="text-lg font-medium">{t('devolucao.nova.vendaInvalida')}</p>
        ) : (
          <>
            <p className="text-lg font-medium">{t('devolucao.nova.naoEncontrada')}</p>
            <p className="text-sm text-muted-foreground">{t('devolucao.nova.verifique')}</p>
          </>
        )}
        {estado.tipo !== 'carregando' && (
          <Button variant="outline" onClick={irParaLista}>
            {t('common.close')}
          </Button>
        )}
      </div>
    )

  const vendedorDiferente = venda.vend_nome && venda.vend_nome.trim() !== (venda.cli_nome ?? '').trim()

  return (
    <div className="flex h-full min-h-0 flex-col gap-3 p-4" data-testid="tela-nova-devolucao">
      <div className="grid grid-cols-2 gap-3 rounded-lg border bg-card p-3 text-sm md:grid-cols-3 xl:grid-cols-6" data-testid="cabecalho-devolucao">
        <div className="min-w-0">
          <p className="text-xs text-muted-foreground">{t('devolucao.nova.venda')}</p>
          <p className="flex flex-wrap items-center gap-x-2 font-semibold">
            <span>#{venda.venda_id}</span>
            <span className="font-normal text-muted-foreground">
              {t('devolucao.nova.doc')} {venda.documento ?? '—'}
            </span>
            <Button variant="link" size="sm" className="h-auto p-0" onClick={() => setVendo(true)} data-acao="ver-venda">
              {t('devolucao.verVenda')}
            </Button>
          </p>
        </div>
        <div className="min-w-0">
          <p className="text-xs text-muted-foreground">{t('devolucao.nova.emitidaEm')}</p>
          <p className="flex flex-wrap items-center gap-2 font-medium">
            {venda.data_emissao ? formatarData(venda.data_emissao) : '—'}
            {idade !== null && <SeloIdade dias={idade} />}
          </p>
        </div>
        {prazo && (
          <div className="min-w-0" data-testid="prazo-devolucao">
            <p className="text-xs text-muted-foreground">{t('devolucao.prazo')}</p>
            <p className="flex flex-wrap items-center gap-2 font-medium">
              {t('devolucao.dias', { n: prazo.diasMaximo })}
              <SeloPrazo prazo={prazo} />
            </p>
          </div>
        )}
        <div className="min-w-0">
          <p className="text-xs text-muted-foreground">{t('devolucao.cliente')}</p>
          <p className="truncate font-medium" title={venda.cli_nome ?? ''}>
            {venda.cli_nome || '—'}
          </p>
        </div>
        {vendedorDiferente && (
          <div className="min-w-0">
            <p className="text-xs text-muted-foreground">{t('devolucao.vendedor')}</p>
            <p className="truncate font-medium">{venda.vend_nome}</p>
          </div>
        )}
        <div className="min-w-0">
          <p className="text-xs text-muted-foreground">{t('devolucao.loja')}</p>
          <p className="truncate font-medium">{venda.n_empresa_venda || '—'}</p>
        </div>
      </div>

      <div className="flex flex-wrap items-stretch gap-3">
        <label className="flex min-w-[18rem] flex-[2] items-center gap-2 rounded-lg border-2 border-primary/40 bg-card px-3 py-2">
          <ScanLine className="size-5 shrink-0 text-primary" aria-hidden />
          <span className="sr-only">{t('devolucao.nova.bipe')}</span>
          <Input
            ref={campo}
            value={leitura}
            onChange={(e) => setLeitura(e.target.value)}
            onKeyDown={(e) => {
              if (e.key === 'Enter') {
                e.preventDefault()
                bipar()
              } else if (e.key === 'Escape' && leitura !== '') {
                e.preventDefault()
                e.stopPropagation()
                setLeitura('')
              }
            }}
            placeholder={t('devolucao.nova.bipe')}
            className="border-0 text-base shadow-none focus-visible:ring-0"
            data-testid="campo-bipe-devolucao"
            autoComplete="off"
          />
          <span className="shrink-0 text-xs text-muted-foreground">{t('devolucao.nova.exemplo')}</span>
        </label>
        <div className="flex min-w-[14rem] flex-1 flex-col justify-center rounded-lg border bg-card px-4 py-2" data-testid="card-a-devolver">
          <p className="text-xs text-muted-foreground">{t('devolucao.nova.aDevolver')}</p>
          <p className="flex items-baseline gap-2">
            <span className="text-xl font-bold tabular-nums" data-campo="valor-devolver">
              {moeda.formatCurrency(totais.valor)}
            </span>
            <span className="text-sm text-muted-foreground" data-campo="pecas">
              {moeda.formatQuantidade(totais.pecas)} {Number(totais.pecas) === 1 ? t('devolucao.nova.peca') : t('devolucao.nova.pecas')}
            </span>
          </p>
        </div>
      </div>

      <div className="min-h-0 flex-1 overflow-auto rounded-lg border bg-card">
        <table className="w-full text-sm" data-testid="itens-devolucao">
          <thead className="sticky top-0 z-10 bg-muted text-xs text-muted-foreground">
            <tr className="text-left">
              <th className="px-3 py-2 font-medium">{t('devolucao.nova.cod')}</th>
              <th className="px-3 py-2 font-medium">{t('devolucao.nova.produto')}</th>
              <th className="px-3 py-2 text-right font-medium">{t('devolucao.nova.vendido')}</th>
              <th className="px-3 py-2 text-right font-medium">{t('devolucao.nova.devolvido')}</th>
              <th className="px-3 py-2 text-right font-medium">{t('devolucao.nova.unitario')}</th>
              <th className="px-3 py-2 text-center font-medium">{t('devolucao.nova.devolver')}</th>
            </tr>
          </thead>
          <tbody>
            {itens.map((i) => {
              const travado = !(Number(i.disponivel) > 0)
              const q = escolhas[i.venda_item_id] ?? '0'
              const mudar = (v: string) => setEscolhas((x) => ({ ...x, [i.venda_item_id]: v }))
              const extras = [i.n_marca, i.referencia ? `${t('devolucao.nova.ref')} ${i.referencia}` : null].filter(Boolean).join(' • ')
              return (
                <tr key={i.venda_item_id} className={juntarClasses('border-t', travado && 'opacity-50', Number(q) > 0 && 'bg-primary/5')} data-item-devolucao={i.venda_item_id}>
                  <td className="px-3 py-2 font-mono text-xs">{i.produto_id}</td>
                  <td className="px-3 py-2">
                    <div className="flex min-w-0 items-center gap-2">
                      {i.url_view ? (
                        <img src={i.url_view} alt="" className="size-9 shrink-0 rounded object-cover" />
                      ) : (
                        <Package className="size-9 shrink-0 rounded bg-muted p-2 text-muted-foreground" aria-hidden />
                      )}
                      <div className="min-w-0">
                        <p className="truncate font-medium">
                          {i.descricao}
                          {i.grade ? <span className="font-normal text-muted-foreground"> · {i.grade}</span> : null}
                        </p>
                        {extras && <p className="truncate text-xs text-muted-foreground">{extras}</p>}
                      </div>
                    </div>
                  </td>
                  <td className="px-3 py-2 text-right tabular-nums">{moeda.formatQuantidade(i.quantidade ?? 0)}</td>
                  <td className={juntarClasses('px-3 py-2 text-right tabular-nums', Number(i.ja_devolvido) > 0 && 'font-semibold text-amber-700')}>{moeda.formatQuantidade(i.ja_devolvido ?? 0)}</td>
                  <td className="px-3 py-2 text-right tabular-nums">{moeda.formatCurrency(i.valor_vendido ?? 0)}</td>
                  <td className="px-3 py-2">
                    <div className="flex items-center justify-center gap-1">
                      <Button size="icon" variant="outline" className="size-8" disabled={travado} aria-label="−" onClick={() => mudar(passoDaQuantidade(q, i.disponivel, -1))} tabIndex={-1}>
                        <Minus className="size-3" />
                      </Button>
                      <Input
                        value={q}
                        disabled={travado}
                        inputMode="numeric"
                        onChange={(e) => mudar(quantidadeDigitada(e.target.value, i.disponivel))}
                        className="h-8 w-16 text-center tabular-nums"
                        data-quantidade-item={i.venda_item_id}
                      />
                      <Button size="icon" variant="outline" className="size-8" disabled={travado} aria-label="+" onClick={() => mudar(passoDaQuantidade(q, i.disponivel, 1))} tabIndex={-1}>
                        <Plus className="size-3" />
                      </Button>
                    </div>
                  </td>
                </tr>
              )
            })}
          </tbody>
        </table>
      </div>

      <div className="flex flex-wrap items-end gap-3">
        <label className="flex min-w-[20rem] flex-1 flex-col gap-1 text-sm">
          <span className="text-xs text-muted-foreground">{t('devolucao.nova.observacao')}</span>
          <span className="relative">
            <Input value={obs} onChange={(e) => setObs(e.target.value)} placeholder={t('devolucao.nova.observacaoDica')} className="pr-8" data-testid="obs-devolucao" />
            {obs && (
              <button type="button" className="absolute right-2 top-1/2 -translate-y-1/2 text-muted-foreground" aria-label={t('devolucao.nova.limpar')} onClick={() => setObs('')}>
                <X className="size-4" />
              </button>
            )}
          </span>
        </label>
        <Button variant="outline" onClick={voltar} data-acao="fechar-devolucao">
          {t('common.close')}
        </Button>
        <Button onClick={() => void devolver()} disabled={salvando || Number(totais.pecas) <= 0} data-acao="devolver">
          {salvando ? <Loader2 className="size-4 animate-spin" /> : <Undo2 className="size-4" />}
          {t('devolucao.nova.botaoDevolver', { pecas: moeda.formatQuantidade(totais.pecas) })}
          <kbd className="ml-1 rounded bg-primary-foreground/20 px-1 text-xs">F6</kbd>
        </Button>
      </div>
      {impressaoAoConcluir.dialogo}
      {pdf && (
        <VisualizadorPdf
          url={pdf}
          titulo={t('devolucao.nova.comprovante')}
          aoFechar={() => {
            setPdf(null)
            irParaLista()
          }}
        />
      )}
      <VisualizarVendaDialog open={vendo} vendaId={vendo ? venda.venda_id : null} onClose={() => setVendo(false)} />
    </div>
  )
}
