// The closing count: card, PIX, cheque and voucher totals with the note on the left,
// the cash counted note by note (in any currency with a rate) on the right. The count
// is saved on the server as a draft while it is typed, so a closing can be resumed.
import { Loader2, Plus, Trash2 } from 'lucide-react'
import { useCallback, useEffect, useRef, useState, type KeyboardEvent } from 'react'
import type { TabelaCambio } from '../../../dados/cambio'
import { textoDoErro } from '../../../dados/sql'
import { formatarNumero } from '../../../shell/numeros'
import { useTraducao } from '../../../shell/i18n'
import {
  Button,
  ConfirmDialog,
  CurrencyInputTotal,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogFooter,
  DialogHeader,
  DialogTitle,
  Input,
  Kbd,
  Label,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
  toast,
  useEnterComoTab,
  useTeclaConcluir,
} from '../../../shell/ui'
import { useCurrency } from '../../../shell/useCurrency'
import { cambioService } from './cambioService'
import {
  CAMPOS_TOTAIS,
  contagemDoRascunho,
  novoLancamento,
  rascunhoDaContagem,
  subtotaisPorMoeda,
  totaisVazios,
  totalEmDinheiro,
  valoresDoFechamento,
  type CampoTotal,
  type FechamentoInformado,
  type LancamentoContagem,
  type MoedaContagem,
  type TotaisContagem,
} from './contagem'
import { fechamentoService } from './fechamentoService'

export interface PropsDialogoFechamentoCaixa {
  aberto: boolean
  caixaId: number
  enviando: boolean
  aoConfirmar: (valores: FechamentoInformado) => void
  fechar: () => void
}

const ROTULOS: Record<CampoTotal, string> = {
  saldo_fechamentocredito: 'credito',
  saldo_fechamentodebito: 'debito',
  saldo_fechamentopix: 'pix',
  saldo_fechamentocheque: 'cheque',
  saldo_fechamentovale: 'vale',
}
const BASE = 'base'
const dois = (v: number) => formatarNumero(v, 2)

export function DialogoFechamentoCaixa({ aberto, caixaId, enviando, aoConfirmar, fechar }: PropsDialogoFechamentoCaixa) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const [carregando, setCarregando] = useState(true)
  const [cambio, setCambio] = useState<TabelaCambio | null>(null)
  const [moedaBaseId, setMoedaBaseId] = useState<number | null>(null)
  const [lancamentos, setLancamentos] = useState<LancamentoContagem[]>([])
  const [totais, setTotais] = useState<TotaisContagem>(totaisVazios)
  const [obs, setObs] = useState('')
  const [escolhida, setEscolhida] = useState(BASE)
  const [valor, setValor] = useState<number | null>(null)
  const [remover, setRemover] = useState<LancamentoContagem | null>(null)
  const ultimoSalvo = useRef<string | null>(null)
  const proximoId = useRef(1)
  const valorRef = useRef<HTMLInputElement>(null)
  const conteudo = useRef<HTMLDivElement>(null)
  const estado = useRef({ carregando, lancamentos, totais, obs })
  estado.current = { carregando, lancamentos, totais, obs }
  const enterComoTab = useEnterComoTab()

  useEffect(() => {
    if (!aberto) return
    let vivo = true
    setCarregando(true)
    setLancamentos([])
    setTotais(totaisVazios())
    setObs('')
    setValor(null)
    setEscolhida(BASE)
    ultimoSalvo.current = null
    void Promise.all([
      cambioService.obter().catch(() => null),
      fechamentoService.rascunho(caixaId).catch((erro) => {
        toast.error(textoDoErro(erro, t('caixa.fechamento.erroRascunho')))
        return {}
      }),
      fechamentoService.moedaBaseId(),
    ]).then(([tabela, rascunho, baseDaEmpresa]) => {
      if (!vivo) return
      const lido = contagemDoRascunho(rascunho, tabela?.transacoes ?? [])
      setCambio(tabela)
      setMoedaBaseId(tabela?.moeda_base_id ?? baseDaEmpresa)
      setLancamentos(lido.lancamentos)
      setTotais(lido.totais)
      setObs(lido.observacao)
      proximoId.current = lido.lancamentos.length + 1
      ultimoSalvo.current = JSON.stringify(rascunhoDaContagem(lido.lancamentos, lido.totais, lido.observacao))
      setCarregando(false)
    })
    return () => {
      vivo = false
    }
  }, [aberto, caixaId, t])

  // The fields are disabled while the draft loads, so the dialog opens holding the focus
  // itself; once they can be typed in, the cash count (what the cashier counts first) takes it.
  useEffect(() => {
    if (aberto && !carregando) valorRef.current?.focus()
  }, [aberto, carregando])

  const salvarRascunho = useCallback(
    (mudanca: Partial<typeof estado.current> = {}) => {
      const atual = { ...estado.current, ...mudanca }
      if (atual.carregando) return
      const rascunho = rascunhoDaContagem(atual.lancamentos, atual.totais, atual.obs)
      const texto = JSON.stringify(rascunho)
      if (texto === ultimoSalvo.current) return
      ultimoSalvo.current = texto
      fechamentoService.salvarRascunho(caixaId, rascunho).catch((erro) => {
        ultimoSalvo.current = null
        toast.error(textoDoErro(erro, t('caixa.fechamento.erroRascunho')))
      })
    },
    [caixaId, t],
  )

  const moedaDaEscolha = (): MoedaContagem | null => {
    if (escolhida === BASE || !cambio) return null
    const tr = cambio.transacoes.find((x) => String(x.moeda_id) === escolhida)
    return tr ? { moeda_id: tr.moeda_id, descricao: tr.descricao, simbolo: tr.simbolo, cambio: tr.cambio, operacao: tr.operacao } : null
  }

  const adicionar = () => {
    const novo = novoLancamento(proximoId.current, valor ?? 0, moedaDaEscolha())
    if (!novo) return
    proximoId.current += 1
    const lista = [...lancamentos, novo]
    setLancamentos(lista)
    salvarRascunho({ lancamentos: lista })
    setValor(null)
    setEscolhida(BASE)
    valorRef.current?.focus()
  }

  const confirmarRemocao = (sim: boolean) => {
    const alvo = remover
    setRemover(null)
    if (!sim || !alvo) return
    const lista = lancamentos.filter((l) => l.id !== alvo.id)
    setLancamentos(lista)
    salvarRascunho({ lancamentos: lista })
  }

  const confirmar = () => {
    if (enviando || carregando) return
    if (valor !== null && valor !== 0) {
      toast.warning(t('caixa.fechamento.valorNaoAdicionado'))
      valorRef.current?.focus()
      return
    }
    aoConfirmar(valoresDoFechamento(lancamentos, totais, obs, moedaBaseId))
  }

  useTeclaConcluir(confirmar, { ativo: aberto && !enviando && !carregando, escopo: conteudo })

  const mudarTotal = (campo: CampoTotal, v: number | null) => setTotais((x) => ({ ...x, [campo]: v === null || v < 0 ? 0 : v }))

  const aoTeclarCampo = (e: KeyboardEvent<HTMLElement>) => {
    if (e.key === 'Enter' && !e.shiftKey && !e.ctrlKey && !e.altKey && !e.metaKey) salvarRascunho()
  }

  const rotuloMoeda = (m: MoedaContagem | null) =>
    m ? `${m.descricao}${m.simbolo ? ` (${m.simbolo})` : ''}` : cambio?.n_moeda_base ? `${cambio.n_moeda_base} (${moeda.simbolo})` : moeda.simbolo
  const subtotais = subtotaisPorMoeda(lancamentos)
  const simboloEscolhido = moedaDaEscolha()?.simbolo ?? moeda.simbolo

  return (
    <>
      <Dialog open={aberto} onOpenChange={(v) => !v && !enviando && fechar()}>
        <DialogContent
          ref={conteudo}
          className="flex max-h-[calc(100vh-2rem)] w-[min(56rem,calc(100vw-2rem))] max-w-none flex-col"
          data-testid="dialogo-fechamento"
          onEscapeKeyDown={(e) => e.preventDefault()}
          onInteractOutside={(e) => e.preventDefault()}
          onKeyDown={enterComoTab}
        >
          <DialogHeader>
            <DialogTitle>{t('caixa.fechamento.titulo')}</DialogTitle>
            <DialogDescription>{t('caixa.fechamento.descricao')}</DialogDescription>
          </DialogHeader>
          <div className="grid min-h-0 flex-1 gap-4 overflow-y-auto md:grid-cols-[minmax(0,1fr)_minmax(0,1.3fr)]">
            <div className="flex flex-col gap-3">
              {CAMPOS_TOTAIS.map((campo) => (
                <div key={campo} className="flex flex-col gap-1.5">
                  <Label htmlFor={'fechamento-' + campo}>{t('caixa.fechamento.' + ROTULOS[campo])}</Label>
                  <CurrencyInputTotal
                    id={'fechamento-' + campo}
                    value={totais[campo]}
                    onChange={(v) => mudarTotal(campo, v)}
                    onBlur={() => salvarRascunho()}
                    onKeyDown={aoTeclarCampo}
                    disabled={carregando || enviando}
                  />
                </div>
              ))}
              <div className="flex flex-col gap-1.5">
                <Label htmlFor="fechamento-obs">{t('caixa.fechamento.observacao')}</Label>
                <Input id="fechamento-obs" value={obs} onChange={(e) => setObs(e.target.value)} onBlur={() => salvarRascunho()} onKeyDown={aoTeclarCampo} disabled={carregando || enviando} maxLength={1000} />
              </div>
            </div>
            <div className="flex min-h-0 flex-col gap-3 rounded-md border p-3">
              <h3 className="font-semibold">{t('caixa.fechamento.efetivo')}</h3>
              <div className="flex flex-wrap items-end gap-2">
                {cambio && cambio.transacoes.length > 0 ? (
                  <div className="flex min-w-40 flex-col gap-1.5">
                    <Label>{t('caixa.fechamento.moeda')}</Label>
                    <Select value={escolhida} onValueChange={setEscolhida} disabled={carregando || enviando}>
                      <SelectTrigger data-testid="fechamento-moeda">
                        <SelectValue />
                      </SelectTrigger>
                      <SelectContent>
                        <SelectItem value={BASE}>
                          {rotuloMoeda(null)} · {t('caixa.fechamento.padrao')}
                        </SelectItem>
                        {cambio.transacoes.map((tr) => (
                          <SelectItem key={tr.moeda_id} value={String(tr.moeda_id)}>
                            {tr.descricao}
                            {tr.simbolo ? ` (${tr.simbolo})` : ''}
                          </SelectItem>
                        ))}
                      </SelectContent>
                    </Select>
                  </div>
                ) : null}
                <div className="flex min-w-36 flex-1 flex-col gap-1.5">
                  <Label htmlFor="fechamento-valor">{t('caixa.fechamento.valor')}</Label>
                  <CurrencyInputTotal
                    id="fechamento-valor"
                    ref={valorRef}
                    symbolOverride={simboloEscolhido}
                    value={valor}
                    onChange={setValor}
                    placeholder="0,00"
                    disabled={carregando || enviando}
                    onKeyDown={(e) => {
                      if (e.key === 'Enter') {
                        e.preventDefault()
                        e.stopPropagation()
                        adicionar()
                      }
                    }}
                  />
                </div>
                <Button onClick={adicionar} disabled={carregando || enviando || valor === null || valor <= 0} data-testid="adicionar-contagem">
                  <Plus className="size-4" />
                  {t('caixa.fechamento.adicionar')}
                </Button>
              </div>
              <div className="min-h-28 flex-1 overflow-y-auto" data-testid="contagem">
                {carregando ? (
                  <div className="flex justify-center py-6 text-muted-foreground">
                    <Loader2 className="size-6 animate-spin" />
                  </div>
                ) : lancamentos.length === 0 ? (
                  <p className="py-4 text-center text-sm text-muted-foreground">{t('caixa.fechamento.vazio')}</p>
                ) : (
                  <ul className="flex flex-col gap-1">
                    {lancamentos.map((l) => (
                      <li
                        key={l.id}
                        tabIndex={0}
                        data-lancamento={l.id}
                        onKeyDown={(e) => {
                          if (e.key === 'Delete' && e.target === e.currentTarget) {
                            e.preventDefault()
                            setRemover(l)
                          }
                        }}
                        className="flex items-center gap-2 rounded border px-2 py-1 text-sm outline-none focus-visible:ring-2 focus-visible:ring-ring"
                      >
                        <span className="min-w-0 flex-1 truncate">
                          {l.moeda ? l.moeda.descricao : `${rotuloMoeda(null)} · ${t('caixa.fechamento.padrao')}`}
                          {l.moeda ? (
                            <span className="text-muted-foreground">
                              {' '}
                              {l.moeda.simbolo} {dois(l.valor)} · {t('caixa.fechamento.cambio')} {l.moeda.cambio}
                            </span>
                          ) : null}
                        </span>
                        <span className="whitespace-nowrap tabular-nums">{moeda.formatCurrency(l.base)}</span>
                        <Button variant="ghost" size="icon" aria-label={t('caixa.fechamento.remover')} title={t('caixa.fechamento.remover')} onClick={() => setRemover(l)} disabled={enviando}>
                          <Trash2 className="size-4" />
                        </Button>
                      </li>
                    ))}
                  </ul>
                )}
              </div>
              <div className="border-t pt-2 text-sm">
                {subtotais.length > 1
                  ? subtotais.map((s) => (
                      <div key={s.moeda?.moeda_id ?? BASE} className="flex justify-between text-muted-foreground">
                        <span>{s.moeda?.simbolo ?? moeda.simbolo}</span>
                        <span className="tabular-nums">{dois(s.valor)}</span>
                      </div>
                    ))
                  : null}
                <div className="flex justify-between text-base font-semibold">
                  <span>{t('caixa.fechamento.totalDinheiro')}</span>
                  <span className="whitespace-nowrap tabular-nums" data-testid="total-dinheiro">
                    {moeda.formatCurrency(totalEmDinheiro(lancamentos))}
                  </span>
                </div>
              </div>
            </div>
          </div>
          <DialogFooter>
            <Button variant="outline" onClick={fechar} disabled={enviando}>
              {t('caixa.fechamento.fechar')}
            </Button>
            <Button onClick={confirmar} disabled={enviando || carregando} data-testid="confirmar-fechamento">
              {enviando ? t('caixa.fechamento.fechando') : t('caixa.fechamento.confirmar')}
              <Kbd variant="on-primary">F6</Kbd>
            </Button>
          </DialogFooter>
        </DialogContent>
      </Dialog>
      <ConfirmDialog
        aberta={remover !== null}
        titulo={t('caixa.fechamento.removerTitulo')}
        descricao={remover ? t('caixa.fechamento.removerTexto', { valor: moeda.formatCurrency(remover.base) }) : ''}
        aoResponder={confirmarRemocao}
        perigoso
      />
    </>
  )
}
