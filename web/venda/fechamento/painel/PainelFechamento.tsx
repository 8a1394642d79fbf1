// The closing panel over the whole window: totals, the menu of payment kinds and
// toggles with the balance under it, the open sub-panel or the entries on the right, and
// the bottom bar with what stops the closing. F6 finishes and F7 closes from anywhere
// inside it; Esc steps back (sub-panel steps, then the menu, then the panel).
import { Check, Trash2 } from 'lucide-react'
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent } from 'react'
import { useTraducao } from '../../../shell/i18n'
import { Button, ConfirmDialog, Dialog, DialogContent, DialogDescription, DialogTitle, Kbd, juntarClasses, overlayAcimaDe, useFaixaSobOsAvisos, useTeclaConcluir } from '../../../shell/ui'
import { useCurrency } from '../../../shell/useCurrency'
import { complementoDoPagamento, type Pagamento } from '../pagamentos'
import { DialogoValeCredito } from '../../vales/DialogoValeCredito'
import { DialogoValidadeOrcamento } from './DialogoValidadeOrcamento'
import { rotuloDoPagamento, totalDosVales } from './contasDoPainel'
import { ContextoEsc } from './moldura'
import { PainelAtual } from './PainelAtual'
import { TabelaDasMoedas } from './TabelaDasMoedas'
import { alternancias, formasDePagamento, type Fechamento, type TipoDoMenu } from './useFechamentoDaVenda'

export interface PropsPainelFechamento {
  f: Fechamento
  aoDevolverFoco?: () => void
}

function marcado(f: Fechamento, item: TipoDoMenu): boolean {
  if (item === 'receberNaEntrega') return f.receberNaEntrega
  if (item === 'presente') return f.presente === true
  if (item === 'trocoContraVale') return f.trocoContraVale
  return false
}

function Menu({ f }: { f: Fechamento }) {
  const { t } = useTraducao()
  const lista = useRef<HTMLDivElement>(null)
  const inerte = f.painel !== null

  // The menu takes the focus again whenever it becomes active.
  useEffect(() => {
    if (inerte || !f.aberto) return
    const id = requestAnimationFrame(() => lista.current?.querySelector<HTMLElement>('[data-item-menu]')?.focus())
    return () => cancelAnimationFrame(id)
  }, [inerte, f.aberto])

  const aoTeclar = (e: KeyboardEvent<HTMLDivElement>) => {
    if (e.key !== 'ArrowDown' && e.key !== 'ArrowUp') return
    const botoes = Array.from(lista.current?.querySelectorAll<HTMLElement>('[data-item-menu]') ?? [])
    const atual = botoes.findIndex((b) => b === document.activeElement)
    const destino = e.key === 'ArrowDown' ? Math.min(atual + 1, botoes.length - 1) : Math.max(atual - 1, 0)
    e.preventDefault()
    botoes[destino]?.focus()
  }

  const escolher = (item: TipoDoMenu) => {
    if (item === 'receberNaEntrega') f.setReceberNaEntrega(!f.receberNaEntrega)
    else if (item === 'presente') f.setPresente(f.presente !== true)
    else if (item === 'trocoContraVale') f.setTrocoContraVale(!f.trocoContraVale)
    else void f.setPainel(item)
  }

  const primeiroNaoPagamento = f.itens.findIndex((i) => !formasDePagamento.includes(i))
  return (
    <div ref={lista} className="grid gap-0.5" inert={inerte} onKeyDown={aoTeclar} data-testid="menu-fechamento" aria-label={t('fechamento.opcoesDePagamento')} role="group">
      {f.itens.map((item, i) => {
        const alterna = alternancias.includes(item)
        const ligado = marcado(f, item)
        return (
          <button
            key={item}
            type="button"
            aria-pressed={alterna ? ligado : undefined}
            data-item-menu={item}
            onClick={() => escolher(item)}
            className={juntarClasses(
              'flex h-9 shrink-0 items-center gap-2 rounded-md px-3 text-left text-sm transition-colors hover:bg-accent',
              'focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring focus:bg-accent',
              f.painel === item && 'bg-primary/10 font-medium',
              i === primeiroNaoPagamento && i > 0 && 'mt-1 border-t pt-1',
            )}
          >
            {alterna ? (
              <span className={juntarClasses('flex size-4 shrink-0 items-center justify-center rounded-sm border border-primary', ligado && 'bg-primary text-primary-foreground')}>
                {ligado ? <Check className="size-3" /> : null}
              </span>
            ) : null}
            <span className="min-w-0 truncate">{t(`fechamento.menu.${item}`)}</span>
          </button>
        )
      })}
    </div>
  )
}

function CaixaDoSaldo({ f }: { f: Fechamento }) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const troco = Number(f.saldo.troco) > 0
  const falta = Number(f.saldo.restante) > 0
  const cor = !falta ? 'border-success bg-success/10 text-success' : f.receberNaEntrega ? 'border-warning bg-warning/10 text-warning' : 'border-destructive bg-destructive/10 text-destructive'
  const rotulo = troco
    ? f.trocoContraVale
      ? t('fechamento.saldo.trocoContraVale')
      : t('fechamento.saldo.troco')
    : falta && f.receberNaEntrega
      ? t('fechamento.saldo.aReceberNaEntrega')
      : t('fechamento.saldo.totalAPagar')
  return (
    <div className={juntarClasses('rounded-lg border-2 p-3', cor)} data-testid="saldo" data-situacao={!falta ? 'pago' : f.receberNaEntrega ? 'entrega' : 'falta'}>
      <div className="text-xs font-medium uppercase tracking-wide">{rotulo}</div>
      <div className="text-2xl font-bold tabular-nums" data-testid="saldo-valor">
        {moeda.formatCurrency(troco ? f.saldo.troco : f.saldo.restante)}
      </div>
    </div>
  )
}

function ListaDePagamentos({ f, aoRemover }: { f: Fechamento; aoRemover: (i: number) => void }) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const [detalhe, setDetalhe] = useState<number | null>(null)
  return (
    <section className="flex min-h-0 flex-1 flex-col rounded-lg border bg-card" data-testid="lista-pagamentos">
      <header className="border-b px-4 py-2 text-base font-semibold">{t('fechamento.formaDePagamento')}</header>
      <div className="min-h-0 flex-1 overflow-y-auto">
        {f.pagamentos.length === 0 ? (
          <p className="p-4 text-sm text-muted-foreground">{t('fechamento.nenhumRegistro')}</p>
        ) : (
          <ul className="divide-y">
            {f.pagamentos.map((p, i) => (
              <li key={i} className="flex items-center gap-3 px-4 py-2 text-sm" data-testid="pagamento">
                <span className="w-32 shrink-0 font-medium">{rotuloDoPagamento(p, t)}</span>
                <span className="min-w-0 flex-1 truncate text-muted-foreground">{p.tipo === 'intencao' ? '' : complementoDoPagamento(p, moeda.simbolo)}</span>
                <span className="shrink-0 font-semibold tabular-nums">{moeda.formatCurrency(p.valor)}</span>
                {p.tipo === 'vale' ? (
                  <Button variant="outline" size="sm" onClick={() => setDetalhe(p.valeId)}>
                    {t('fechamento.visualizar')}
                  </Button>
                ) : null}
                <Button variant="ghost" size="icon" aria-label={t('fechamento.remover')} onClick={() => aoRemover(i)}>
                  <Trash2 />
                </Button>
              </li>
            ))}
          </ul>
        )}
        {f.opcoes.moedas.length > 1 ? (
          <div className="border-t px-4 py-2">
            <TabelaDasMoedas moedas={f.opcoes.moedas} pagamentos={f.pagamentos} restante={f.saldo.restante} />
          </div>
        ) : null}
      </div>
      <DialogoValeCredito valeId={detalhe} aoFechar={() => setDetalhe(null)} />
    </section>
  )
}

export function PainelFechamento({ f, aoDevolverFoco }: PropsPainelFechamento) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const conteudo = useRef<HTMLDivElement>(null)
  const escDoPainel = useRef<(() => boolean) | null>(null)
  const [removendo, setRemovendo] = useState<number | null>(null)
  const barra = useFaixaSobOsAvisos()
  const registrar = useCallback((fn: (() => boolean) | null) => {
    escDoPainel.current = fn
  }, [])
  const contextoEsc = useRef({ registrar }).current

  useTeclaConcluir(() => void f.finalizar(), { ativo: f.aberto, escopo: conteudo })
  useLayoutEffect(() => {
    if (!f.aberto) return
    const aoTeclar = (e: globalThis.KeyboardEvent) => {
      if (e.key !== 'F7') return
      const el = conteudo.current
      if (!el || !el.isConnected || overlayAcimaDe(el)) return
      e.preventDefault()
      e.stopPropagation()
      f.fechar()
    }
    window.addEventListener('keydown', aoTeclar)
    return () => window.removeEventListener('keydown', aoTeclar)
  }, [f.aberto, f])

  const aoEsc = (e: globalThis.KeyboardEvent) => {
    e.preventDefault()
    if (f.painel !== null) {
      if (!escDoPainel.current?.()) void f.setPainel(null)
      return
    }
    f.fechar()
  }

  const vales = f.valesDoCliente
  const totalVales = totalDosVales(vales)
  const aRemover = removendo === null ? null : f.pagamentos[removendo]

  return (
    <Dialog open={f.aberto} onOpenChange={(v) => !v && f.fechar()}>
      <DialogContent
        ref={conteudo}
        semFechar
        data-testid="painel-fechamento"
        className="left-0 top-0 flex h-screen max-h-screen w-screen max-w-none translate-x-0 translate-y-0 flex-col gap-0 overflow-hidden rounded-none border-0 p-0"
        onEscapeKeyDown={aoEsc}
        onCloseAutoFocus={(e) => {
          if (aoDevolverFoco) {
            e.preventDefault()
            aoDevolverFoco()
          }
        }}
      >
        <div className="flex items-center justify-between gap-4 bg-primary px-6 py-3 text-primary-foreground">
          <DialogTitle className="text-xl">{f.titulo}</DialogTitle>
          <DialogDescription className="sr-only">{f.titulo}</DialogDescription>
        </div>

        <div className="grid grid-cols-5 gap-3 border-b px-6 py-3" data-testid="cartoes">
          {f.cartoes.map((c) => (
            <div
              key={c.chave}
              className={juntarClasses('rounded-lg border px-3 py-2', c.chave === 'total' && 'border-primary bg-primary/10', c.chave === 'desconto' && c.destaque && 'border-destructive/60 bg-destructive/5')}
              data-testid={`cartao-${c.chave}`}
            >
              <div className="truncate text-xs text-muted-foreground">{c.rotulo ?? t(`fechamento.totais.${c.chave}`)}</div>
              <div className={juntarClasses('truncate font-semibold tabular-nums', c.chave === 'total' ? 'text-2xl' : 'text-lg')}>{moeda.formatCurrency(c.valor)}</div>
            </div>
          ))}
        </div>

        <div className="grid min-h-0 flex-1 grid-cols-[18rem_1fr] gap-4 px-6 py-4">
          <div className="flex min-h-0 flex-col gap-3">
            <div className="text-xs font-semibold uppercase tracking-wide text-muted-foreground">{t('fechamento.opcoesDePagamento')}</div>
            <div className="min-h-0 flex-1 overflow-y-auto">
              <Menu f={f} />
            </div>
            <CaixaDoSaldo f={f} />
          </div>
          <div className="flex min-h-0 flex-col gap-3">
            {f.combinadoDoOrcamento.length > 0 ? (
              <div className="rounded-lg border border-doc-orcamento/50 bg-doc-orcamento/10 px-4 py-2 text-sm" data-testid="combinado">
                <div className="mb-1 font-semibold">{t('fechamento.combinadoNoOrcamento')}</div>
                {f.combinadoDoOrcamento.map((c, i) => (
                  <div key={i} className="flex justify-between gap-3 tabular-nums">
                    <span className="truncate">{c.descricao}</span>
                    <span>{moeda.formatCurrency(c.valor)}</span>
                  </div>
                ))}
              </div>
            ) : null}
            <ContextoEsc.Provider value={contextoEsc}>
              {f.painel !== null ? <PainelAtual f={f} /> : <ListaDePagamentos f={f} aoRemover={setRemovendo} />}
            </ContextoEsc.Provider>
          </div>
        </div>

        <div ref={barra} className="flex items-center gap-3 border-t px-6 py-3" data-testid="barra-fechamento">
          <div className="min-w-0 flex-1">
            {f.impedimento ? (
              <div className="rounded-md border border-destructive bg-destructive/10 px-3 py-2 text-sm font-medium text-destructive" role="alert" data-testid="impedimento">
                {f.impedimento}
              </div>
            ) : vales.length > 0 ? (
              <Button variant="outline" onClick={() => void f.setPainel('vale')} data-testid="vales-disponiveis">
                {t('fechamento.valesDisponiveis', { count: vales.length, cliente: vales[0]?.n_pessoa ?? '', total: moeda.formatCurrency(totalVales) })}
              </Button>
            ) : null}
          </div>
          <Button variant="outline" onClick={f.fechar} data-testid="fechar-fechamento">
            {t('fechamento.fechar')}
            <Kbd>F7</Kbd>
          </Button>
          <Button onClick={() => void f.finalizar()} disabled={f.finalizando} data-testid="finalizar">
            {t('fechamento.finalizar')}
            <Kbd variant="on-primary">F6</Kbd>
          </Button>
        </div>

        <ConfirmDialog
          aberta={f.perguntarPresente}
          titulo={t('fechamento.presente.pergunta')}
          descricao={t('fechamento.presente.explicacao')}
          aoResponder={f.responderPresente}
        />
        <ConfirmDialog
          aberta={aRemover !== null && aRemover !== undefined}
          perigoso
          titulo={t('fechamento.removerTitulo')}
          descricao={aRemover ? t('fechamento.removerTexto', { forma: rotuloDoPagamento(aRemover, t), valor: moeda.formatCurrency(aRemover.valor) }) : ''}
          aoResponder={(sim) => {
            const i = removendo
            setRemovendo(null)
            if (sim && i !== null) f.remover(i)
          }}
        />
        <DialogoValidadeOrcamento pedido={f.validadeOrcamento} />
      </DialogContent>
    </Dialog>
  )
}
