// The forms of payment of a receivables settlement: cash (in the base currency or a
// foreign one at its rate), PIX, credit and debit cards, a credit voucher looked up by
// its code and cheques; the balance with change or what is missing, change as a credit
// voucher, and "Concluir" (F6) handing the liquidation items to the settlement.
import { Banknote, CreditCard, FileText, QrCode, Ticket, Trash2, WalletCards, type LucideIcon } from 'lucide-react'
import { useCallback, useEffect, useMemo, useRef, useState } from 'react'
import { listasCurtas } from '../../dados/listasCurtas'
import { textoDoErro } from '../../dados/sql'
import { dividirDecimais, multiplicarDecimais } from '../../shell/decimais'
import { useTraducao } from '../../shell/i18n'
import {
  Button,
  CampoData,
  CurrencyInputTotal,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogTitle,
  Input,
  Kbd,
  Label,
  NumberStepper,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
  Switch,
  juntarClasses,
  useEnterComoTab,
  useTeclaConcluir,
} from '../../shell/ui'
import { useCurrency } from '../../shell/useCurrency'
import { formatarNumero } from '../../shell/numeros'
import { arred2, converterParaBase } from '../caixa/fechamento/contagem'
import { cambioService } from '../caixa/fechamento/cambioService'
import { situacaoCrediario } from '../fechamento/situacaoCrediario'
import { ValeNaoEncontrado, type ValeCredito } from '../vales/regrasVale'
import { valeCreditoService } from '../vales/valesService'
import {
  descricaoDoDinheiro,
  faltaNaEntrada,
  formasRecebimento,
  liquidacoesDoRecebimento,
  recusaDoVale,
  saldoDoRecebimento,
  type FormaRecebimento,
  type MoedaRecebimento,
  type PagamentoRecebimento,
} from './regrasRecebimento'

interface ContaPix {
  id: number
  descricao?: string | null
  nome?: string | null
}
interface BandeiraCartao {
  id: number
  descricao?: string | null
  credito?: boolean | number | null
  debito?: boolean | number | null
}

const ICONES: Record<FormaRecebimento, LucideIcon> = { efetivo: Banknote, pix: QrCode, credito: CreditCard, debito: WalletCards, vale: Ticket, cheque: FileText }
const rotuloPix = (c: ContaPix) => c.descricao?.trim() || c.nome?.trim() || `#${c.id}`
const rotuloBandeira = (b: BandeiraCartao) => b.descricao?.trim() || `#${b.id}`
const sim = (v: unknown) => v === true || v === 1 || v === '1' || v === 't' || v === 'true'

/** An amount of the base currency in another currency: the conversion rule run backwards. */
function daBase(valor: number, m: MoedaRecebimento): string {
  if (!m.cambio || m.cambio === 1) return String(valor)
  if (m.operacao === '/') return dividirDecimais(valor, m.cambio, 10) ?? '0'
  return multiplicarDecimais(valor, m.cambio)
}

export interface PropsDialogoPagamentoRecebimento {
  aberto: boolean
  total: number
  cliente: { id: number | null; nome: string | null }
  enviando: boolean
  aoConcluir: (liquidacoes: Record<string, unknown>[], trocoContraVale: boolean) => void
  aoFechar: () => void
}

export function DialogoPagamentoRecebimento({ aberto, total, cliente, enviando, aoConcluir, aoFechar }: PropsDialogoPagamentoRecebimento) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const casas = Number.isFinite(moeda.decimais) ? moeda.decimais : 2
  const conteudo = useRef<HTMLDivElement>(null)
  const formas = useRef<HTMLDivElement>(null)
  const valorRef = useRef<HTMLInputElement>(null)
  const enterComoTab = useEnterComoTab()
  const [entradas, setEntradas] = useState<PagamentoRecebimento[]>([])
  const [editor, setEditor] = useState<PagamentoRecebimento | null>(null)
  const [mensagem, setMensagem] = useState<string | null>(null)
  const [contasPix, setContasPix] = useState<ContaPix[]>([])
  const [bandeiras, setBandeiras] = useState<BandeiraCartao[]>([])
  const [moedas, setMoedas] = useState<MoedaRecebimento[]>([])
  const [trocoContraVale, setTrocoContraVale] = useState(false)
  const [buscandoVale, setBuscandoVale] = useState(false)

  const moedaBaseId = moeda.moedaId === null || moeda.moedaId === undefined ? null : Number(moeda.moedaId)
  const saldo = useMemo(() => saldoDoRecebimento(total, entradas, casas), [total, entradas, casas])

  // Opening starts clean and reads the accounts, brands and rates (none when they fail).
  useEffect(() => {
    if (!aberto) return
    setEntradas([])
    setEditor(null)
    setMensagem(null)
    setTrocoContraVale(false)
    let vivo = true
    listasCurtas.obter(['pix', 'bandeira_cartoes']).then(
      (l) => {
        if (!vivo) return
        setContasPix(l.pix as ContaPix[])
        setBandeiras(l.bandeira_cartoes as BandeiraCartao[])
      },
      () => {
        if (!vivo) return
        setContasPix([])
        setBandeiras([])
      },
    )
    const base: MoedaRecebimento = { moeda_id: moedaBaseId, descricao: '', simbolo: moeda.simbolo, cambio: 1, operacao: '/' }
    setMoedas([base])
    cambioService.obter().then(
      (c) => {
        if (!vivo) return
        const outras = c.transacoes
          .filter((x) => x.cambio > 0 && x.moeda_id !== c.moeda_base_id)
          .map((x) => ({ moeda_id: x.moeda_id, descricao: x.descricao, simbolo: x.simbolo, cambio: x.cambio, operacao: typeof x.operacao === 'string' && x.operacao.trim() ? x.operacao.trim() : '/' }))
        setMoedas([{ ...base, moeda_id: c.moeda_base_id ?? moedaBaseId, descricao: c.n_moeda_base }, ...outras])
      },
      () => undefined,
    )
    requestAnimationFrame(() => formas.current?.querySelector<HTMLElement>('[data-forma]')?.focus())
    return () => {
      vivo = false
    }
    // the base currency is read once per opening
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [aberto])

  const multimoeda = moedas.length > 1

  const escolher = useCallback(
    async (forma: FormaRecebimento) => {
      setMensagem(null)
      if (forma === 'cheque') {
        const recusa = await situacaoCrediario.recusaDoCheque(cliente.id).catch(() => null)
        if (recusa) {
          setMensagem(t(`crediario.cheque.${recusa}`))
          return
        }
      }
      const valor = forma === 'vale' ? 0 : saldo.restante
      const nova: PagamentoRecebimento = { forma, valor }
      if (forma === 'credito') nova.parcelas = 1
      if (forma === 'efetivo' && multimoeda) Object.assign(nova, { moeda_id: moedas[0].moeda_id, moeda_simbolo: moedas[0].simbolo, moeda_descricao: moedas[0].descricao, cambio_rate: 1, moeda_operacao: '/', valor_efetivo: valor })
      setEditor(nova)
      requestAnimationFrame(() => conteudo.current?.querySelector<HTMLElement>('[data-editor] [data-primeiro]')?.focus())
    },
    [cliente.id, saldo.restante, multimoeda, moedas, t],
  )

  const mudar = (campos: Partial<PagamentoRecebimento>) => setEditor((e) => (e ? { ...e, ...campos } : e))

  const escolherMoeda = (id: string) => {
    const m = moedas.find((x) => String(x.moeda_id) === id)
    if (!m || !editor) return
    const efetivo = editor.valor_efetivo ?? 0
    mudar({ moeda_id: m.moeda_id, moeda_simbolo: m.simbolo, moeda_descricao: m.descricao, cambio_rate: m.cambio, moeda_operacao: m.operacao, valor: arred2(converterParaBase(efetivo, m)) })
  }
  const mudarEfetivo = (v: number) => {
    if (!editor) return
    const m = moedas.find((x) => x.moeda_id === editor.moeda_id) ?? moedas[0]
    mudar({ valor_efetivo: v, valor: arred2(converterParaBase(v, m)) })
  }

  const adicionar = () => {
    if (!editor) return
    const falta = faltaNaEntrada(editor)
    if (falta) {
      setMensagem(falta === 'valor' ? t('recebimento.pagamento.valorInvalido') : t(`recebimento.pagamento.falta.${falta}`))
      return
    }
    const entrada = { ...editor }
    if (entrada.forma === 'efetivo' && multimoeda && entrada.cambio_rate !== 1) entrada.complemento = descricaoDoDinheiro(entrada, moeda.simbolo, casas)
    setEntradas((a) => [...a, entrada])
    setEditor(null)
    setMensagem(null)
    requestAnimationFrame(() => formas.current?.querySelector<HTMLElement>('[data-forma]')?.focus())
  }

  const buscarVale = async () => {
    if (!editor || buscandoVale) return
    const codigo = (editor.vale_codigo ?? '').trim()
    setMensagem(null)
    if (!codigo) return void setMensagem(t('recebimento.pagamento.vale.naoEncontrado'))
    setBuscandoVale(true)
    try {
      const vale: ValeCredito | null = await valeCreditoService.porCodigo(codigo).catch((e: unknown) => {
        if (e instanceof ValeNaoEncontrado) return null
        throw e
      })
      const recusa = recusaDoVale(vale, entradas)
      if (recusa || !vale) {
        mudar({ vale_id: null, valeBuscado: false, valor: 0 })
        setMensagem(t(`recebimento.pagamento.vale.${recusa ?? 'naoEncontrado'}`, { status: String(vale?.status ?? '') }))
        return
      }
      mudar({ vale_id: vale.id, valor: Number(vale.valor ?? 0), vale_origem: vale.origem ?? null, vale_pessoa: vale.n_pessoa ?? null, valeBuscado: true })
      requestAnimationFrame(() => valorRef.current?.focus())
    } catch (e) {
      mudar({ vale_id: null, valeBuscado: false, valor: 0 })
      setMensagem(textoDoErro(e, t('recebimento.pagamento.vale.naoEncontrado')))
    } finally {
      setBuscandoVale(false)
    }
  }

  const podeConcluir = entradas.length > 0 && saldo.restante <= 0 && !enviando
  const concluir = () => {
    if (!podeConcluir) return
    aoConcluir(liquidacoesDoRecebimento(total, entradas, moedas[0]?.moeda_id ?? moedaBaseId, casas), trocoContraVale && saldo.troco > 0)
  }
  useTeclaConcluir(concluir, { ativo: aberto, escopo: conteudo })

  const descricao = (e: PagamentoRecebimento): string => {
    const forma = t(`recebimento.pagamento.formas.${e.forma}`)
    switch (e.forma) {
      case 'efetivo':
        return e.complemento?.trim() ? e.complemento : forma
      case 'pix':
        return `${forma} · ${e.pix_descricao ?? ''}`
      case 'credito':
        return `${forma} · ${e.n_cartao_bandeira ?? ''} (${e.parcelas ?? 1}x)`
      case 'debito':
        return `${forma} · ${e.n_cartao_bandeira ?? ''}`
      case 'vale':
        return `${forma} · #${e.vale_id ?? ''}`
      case 'cheque':
        return `${forma} · ${t('recebimento.pagamento.numeroCheque')} ${e.cheque_numero ?? ''}`
    }
  }

  const aoTeclarFormas = (e: React.KeyboardEvent<HTMLDivElement>) => {
    const teclas: Record<string, number> = { ArrowRight: 1, ArrowDown: 2, ArrowLeft: -1, ArrowUp: -2 }
    const passo = teclas[e.key]
    if (!passo) return
    const botoes = Array.from(formas.current?.querySelectorAll<HTMLElement>('[data-forma]') ?? [])
    const atual = botoes.findIndex((b) => b === document.activeElement)
    const destino = Math.min(botoes.length - 1, Math.max(0, atual + passo))
    e.preventDefault()
    botoes[destino]?.focus()
  }

  const enterAdiciona = (e: React.KeyboardEvent) => {
    if (e.key !== 'Enter') return
    e.preventDefault()
    e.stopPropagation()
    adicionar()
  }

  const campo = (id: string, rotulo: string, valor: string | undefined, aoMudar: (v: string) => void, primeiro = false, maximo?: number) => (
    <div className="grid gap-1.5">
      <Label htmlFor={id}>{rotulo}</Label>
      <Input id={id} data-primeiro={primeiro ? '' : undefined} value={valor ?? ''} maxLength={maximo} onChange={(e) => aoMudar(e.target.value)} />
    </div>
  )

  const campoValor = (bloqueado = false, primeiro = false) => (
    <div className="grid gap-1.5">
      <Label htmlFor="receb-valor">{t('recebimento.pagamento.valor')}</Label>
      <CurrencyInputTotal id="receb-valor" ref={valorRef} data-primeiro={primeiro ? '' : undefined} disabled={bloqueado} value={editor?.valor ?? 0} onChange={(v) => mudar({ valor: v ?? 0 })} onKeyDown={enterAdiciona} />
    </div>
  )

  const editorDaForma = () => {
    if (!editor) return null
    switch (editor.forma) {
      case 'efetivo':
        if (!multimoeda) return campoValor(false, true)
        return (
          <div className="grid grid-cols-2 gap-3">
            <div className="grid gap-1.5">
              <Label>{t('recebimento.pagamento.moeda')}</Label>
              <Select value={String(editor.moeda_id)} onValueChange={escolherMoeda}>
                <SelectTrigger data-primeiro="" data-campo="moeda">
                  <SelectValue />
                </SelectTrigger>
                <SelectContent>
                  {moedas.map((m) => (
                    <SelectItem key={String(m.moeda_id)} value={String(m.moeda_id)}>
                      {m.simbolo} {m.descricao}
                    </SelectItem>
                  ))}
                </SelectContent>
              </Select>
            </div>
            <div className="grid gap-1.5">
              <Label htmlFor="receb-efetivo">{t('recebimento.pagamento.valor')}</Label>
              <CurrencyInputTotal id="receb-efetivo" symbolOverride={editor.moeda_simbolo} value={editor.valor_efetivo ?? 0} onChange={(v) => mudarEfetivo(v ?? 0)} onKeyDown={enterAdiciona} />
              {editor.cambio_rate !== 1 ? <span className="text-sm text-muted-foreground tabular-nums">= {moeda.formatCurrency(editor.valor)}</span> : null}
            </div>
          </div>
        )
      case 'pix':
        return (
          <div className="grid gap-3">
            <div className="grid gap-1.5">
              <Label>{t('recebimento.pagamento.chavePix')}</Label>
              <Select
                value={editor.pix_id ? String(editor.pix_id) : ''}
                onValueChange={(v) => {
                  const c = contasPix.find((x) => String(x.id) === v)
                  mudar({ pix_id: c?.id ?? null, pix_descricao: c ? rotuloPix(c) : null })
                }}
              >
                <SelectTrigger data-primeiro="" data-campo="pix">
                  <SelectValue placeholder={t('recebimento.pagamento.chavePix')} />
                </SelectTrigger>
                <SelectContent>
                  {contasPix.map((c) => (
                    <SelectItem key={c.id} value={String(c.id)}>
                      {rotuloPix(c)}
                    </SelectItem>
                  ))}
                </SelectContent>
              </Select>
            </div>
            {campoValor()}
          </div>
        )
      case 'credito':
      case 'debito': {
        const daForma = bandeiras.filter((b) => sim(editor.forma === 'credito' ? b.credito : b.debito))
        return (
          <div className="grid grid-cols-2 gap-3">
            <div className="col-span-2 grid gap-1.5">
              <Label>{t('recebimento.pagamento.bandeira')}</Label>
              <Select
                value={editor.cartao_bandeira_id ? String(editor.cartao_bandeira_id) : ''}
                onValueChange={(v) => {
                  const b = daForma.find((x) => String(x.id) === v)
                  mudar({ cartao_bandeira_id: b?.id ?? null, n_cartao_bandeira: b ? rotuloBandeira(b) : null })
                }}
              >
                <SelectTrigger data-primeiro="" data-campo="bandeira">
                  <SelectValue placeholder={t('recebimento.pagamento.bandeira')} />
                </SelectTrigger>
                <SelectContent>
                  {daForma.map((b) => (
                    <SelectItem key={b.id} value={String(b.id)}>
                      {rotuloBandeira(b)}
                    </SelectItem>
                  ))}
                </SelectContent>
              </Select>
            </div>
            {editor.forma === 'credito' ? (
              <div className="grid gap-1.5">
                <Label>{t('recebimento.pagamento.parcelas')}</Label>
                <NumberStepper min={1} max={99} value={editor.parcelas ?? 1} onChange={(v) => mudar({ parcelas: Math.max(1, v) })} />
              </div>
            ) : null}
            {campo('receb-nsu', t('recebimento.pagamento.nsu'), editor.nsu ?? '', (v) => mudar({ nsu: v }))}
            <div className="col-span-2">{campoValor()}</div>
          </div>
        )
      }
      case 'vale':
        return (
          <div className="grid gap-3">
            <div className="grid gap-1.5">
              <Label htmlFor="receb-vale">{t('recebimento.pagamento.codigoVale')}</Label>
              <div className="flex gap-2">
                <Input
                  id="receb-vale"
                  data-primeiro=""
                  value={editor.vale_codigo ?? ''}
                  onChange={(e) => mudar({ vale_codigo: e.target.value, vale_id: null, valeBuscado: false, valor: 0 })}
                  onKeyDown={(e) => {
                    if (e.key !== 'Enter') return
                    e.preventDefault()
                    e.stopPropagation()
                    void buscarVale()
                  }}
                />
                <Button variant="outline" onClick={() => void buscarVale()} disabled={buscandoVale}>
                  {t('recebimento.pagamento.buscar')}
                </Button>
              </div>
              {editor.valeBuscado ? (
                <span className="text-sm text-success" data-testid="vale-encontrado">
                  {editor.vale_pessoa ?? ''} · {t('recebimento.pagamento.valeEncontrado')}
                </span>
              ) : null}
            </div>
            {campoValor(true)}
          </div>
        )
      case 'cheque':
        return (
          <div className="grid grid-cols-4 gap-3">
            <div className="col-span-2">{campo('cheque-banco', t('recebimento.pagamento.banco'), editor.chequebanco, (v) => mudar({ chequebanco: v }), true)}</div>
            {campo('cheque-agencia', t('recebimento.pagamento.agencia'), editor.cheque_agencia, (v) => mudar({ cheque_agencia: v }))}
            {campo('cheque-agencia-dig', t('recebimento.pagamento.digAgencia'), editor.cheque_agencia_digito, (v) => mudar({ cheque_agencia_digito: v }), false, 2)}
            <div className="col-span-2">{campo('cheque-conta', t('recebimento.pagamento.conta'), editor.cheque_conta, (v) => mudar({ cheque_conta: v }))}</div>
            {campo('cheque-conta-dig', t('recebimento.pagamento.digConta'), editor.cheque_conta_digito, (v) => mudar({ cheque_conta_digito: v }), false, 2)}
            {campo('cheque-numero', t('recebimento.pagamento.numeroCheque'), editor.cheque_numero, (v) => mudar({ cheque_numero: v }))}
            <div className="col-span-2 grid gap-1.5">
              <Label htmlFor="cheque-vencimento">{t('recebimento.pagamento.vencimento')}</Label>
              <CampoData id="cheque-vencimento" somentePassado={false} value={editor.cheque_vencimento ?? ''} onChange={(v) => mudar({ cheque_vencimento: v })} />
            </div>
            <div className="col-span-2">{campo('cheque-emitente', t('recebimento.pagamento.emitente'), editor.cheque_emitente, (v) => mudar({ cheque_emitente: v }))}</div>
            <div className="col-span-2">{campo('cheque-cpf', t('recebimento.pagamento.cpfEmitente'), editor.cheque_cpf_cnpj, (v) => mudar({ cheque_cpf_cnpj: v }), false, 18)}</div>
            <div className="col-span-2">{campoValor()}</div>
          </div>
        )
    }
  }

  const comTroco = saldo.troco > 0
  return (
    <Dialog open={aberto} onOpenChange={(v) => !v && !enviando && aoFechar()}>
      <DialogContent ref={conteudo} className="max-w-4xl" data-testid="dialogo-pagamento-recebimento" onInteractOutside={(e) => e.preventDefault()}>
        <DialogTitle>
          {t('recebimento.pagamento.titulo')}
          {cliente.nome ? ` — ${cliente.nome}` : ''}
        </DialogTitle>
        <DialogDescription className="sr-only">{t('recebimento.pagamento.titulo')}</DialogDescription>
        <div className="grid min-h-0 grid-cols-[21rem_1fr] gap-4">
          <div className="grid content-start gap-3">
            <div className={juntarClasses('rounded-lg border-2 p-3', comTroco ? 'border-success bg-success/10 text-success' : saldo.restante > 0 ? 'border-destructive bg-destructive/10 text-destructive' : 'border-success bg-success/10 text-success')} data-testid="saldo-recebimento">
              <div className="text-xs font-medium uppercase tracking-wide">{comTroco ? t('recebimento.pagamento.troco') : t('recebimento.pagamento.faltaPagar')}</div>
              <div className="text-2xl font-bold tabular-nums" data-testid="saldo-recebimento-valor">
                {moeda.formatCurrency(comTroco ? saldo.troco : saldo.restante)}
              </div>
              <div className="mt-1 flex justify-between text-xs text-foreground">
                <span>{t('recebimento.pagamento.totalAPagar')}</span>
                <span className="tabular-nums">{moeda.formatCurrency(total)}</span>
              </div>
            </div>
            <div ref={formas} className="grid grid-cols-2 gap-2" onKeyDown={aoTeclarFormas} role="group" aria-label={t('recebimento.pagamento.titulo')}>
              {formasRecebimento.map((f) => {
                const Icone = ICONES[f]
                return (
                  <Button key={f} variant={editor?.forma === f ? 'default' : 'outline'} className="h-auto justify-start gap-2 px-2 py-2 text-left text-sm" data-forma={f} onClick={() => void escolher(f)}>
                    <Icone className="size-4 shrink-0" />
                    <span className="min-w-0 truncate">{t(`recebimento.pagamento.formas.${f}`)}</span>
                  </Button>
                )
              })}
            </div>
            {comTroco ? (
              <label className="flex items-center gap-3 text-sm font-medium">
                <Switch checked={trocoContraVale} onCheckedChange={setTrocoContraVale} data-campo="trocoEmVale" />
                {t('recebimento.pagamento.trocoEmVale')}
              </label>
            ) : null}
          </div>
          <div className="grid min-w-0 content-start gap-3">
            {editor ? (
              <div className="grid gap-3 rounded-lg border p-3" data-editor={editor.forma} onKeyDown={enterComoTab}>
                <div className="text-sm font-semibold">{t(`recebimento.pagamento.formas.${editor.forma}`)}</div>
                {editorDaForma()}
                <div className="flex justify-end gap-2">
                  <Button variant="outline" onClick={() => setEditor(null)}>
                    {t('recebimento.liquidacao.cancelar')}
                  </Button>
                  <Button onClick={adicionar} data-testid="adicionar-pagamento">
                    {t('recebimento.pagamento.adicionar')}
                  </Button>
                </div>
              </div>
            ) : null}
            {mensagem ? (
              <p role="alert" className="rounded-md border border-destructive bg-destructive/10 px-3 py-2 text-sm text-destructive" data-testid="mensagem-pagamento">
                {mensagem}
              </p>
            ) : null}
            {editor?.forma === 'efetivo' && multimoeda ? (
              <table className="w-full text-sm tabular-nums" data-testid="tabela-cambio">
                <caption className="pb-1 text-left text-xs font-semibold uppercase text-muted-foreground">{t('recebimento.pagamento.cambio')}</caption>
                <thead>
                  <tr className="text-left text-xs text-muted-foreground">
                    <th>{t('recebimento.pagamento.colMoeda')}</th>
                    <th className="text-right">{t('recebimento.pagamento.colTotal')}</th>
                    <th className="text-right">{t('recebimento.pagamento.colCambio')}</th>
                    <th className="text-right">{t('recebimento.pagamento.colFalta')}</th>
                  </tr>
                </thead>
                <tbody>
                  {moedas.map((m) => (
                    <tr key={String(m.moeda_id)}>
                      <td>
                        {m.simbolo} {m.descricao}
                      </td>
                      <td className="text-right">{formatarNumero(daBase(total, m), casas)}</td>
                      <td className="text-right">{formatarNumero(m.cambio, 4)}</td>
                      <td className="text-right">{formatarNumero(daBase(saldo.restante, m), casas)}</td>
                    </tr>
                  ))}
                </tbody>
              </table>
            ) : null}
            <section className="rounded-lg border" data-testid="pagamentos-recebimento">
              <header className="flex items-center justify-between border-b px-3 py-2 text-sm font-semibold">
                <span>{t('recebimento.pagamento.pagamentos')}</span>
                <span className="tabular-nums">
                  {t('recebimento.pagamento.totalInformado')} {moeda.formatCurrency(saldo.informado)}
                </span>
              </header>
              {entradas.length === 0 ? (
                <p className="p-3 text-sm text-muted-foreground">{t('recebimento.pagamento.nenhum')}</p>
              ) : (
                <ul className="divide-y">
                  {entradas.map((e, i) => {
                    const Icone = ICONES[e.forma]
                    return (
                      <li key={i} className="flex items-center gap-3 px-3 py-2 text-sm" data-testid="entrada-recebimento">
                        <Icone className="size-4 shrink-0 text-muted-foreground" />
                        <span className="min-w-0 flex-1 truncate">{descricao(e)}</span>
                        <span className="shrink-0 font-semibold tabular-nums">{moeda.formatCurrency(e.valor)}</span>
                        <Button variant="ghost" size="icon" aria-label={t('recebimento.pagamento.remover')} onClick={() => setEntradas((a) => a.filter((_, j) => j !== i))}>
                          <Trash2 />
                        </Button>
                      </li>
                    )
                  })}
                </ul>
              )}
            </section>
          </div>
        </div>
        <div className="flex justify-end gap-2 border-t pt-3">
          <Button variant="outline" onClick={aoFechar} disabled={enviando}>
            {t('recebimento.fechar')}
          </Button>
          <Button onClick={concluir} disabled={!podeConcluir} data-testid="concluir-recebimento">
            {t('recebimento.pagamento.concluir')}
            <Kbd variant="on-primary">F6</Kbd>
          </Button>
        </div>
      </DialogContent>
    </Dialog>
  )
}
