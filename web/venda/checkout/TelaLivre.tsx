// The screen without an open sale: whether selling is allowed, how to start, and the
// keys that work without a sale.
import { useEffect, useRef } from 'react'
import { useTraducao } from '../../shell/i18n'
import { Button, Kbd } from '../../shell/ui'
import { juntarClasses } from '../../shell/ui/juntarClasses'
import { atalhosDaTelaVazia, type Acao, type Layout } from '../abas'
import { seloDoCaixa, type SituacaoCaixa } from '../caixa'
import { CartaoDoCaixa } from './PainelUltimoItem'

export interface PropsTelaLivre {
  caixa: SituacaoCaixa | null
  layout: Layout
  vendaLiberada: boolean
  aoNovaVenda(): void
  aoExecutar(acao: Acao): void
}

export function TelaLivre({ caixa, layout, vendaLiberada, aoNovaVenda, aoExecutar }: PropsTelaLivre) {
  const { t } = useTraducao()
  const selo = caixa ? seloDoCaixa(caixa.estado) : null
  const operaCaixa = !!caixa && caixa.estado !== 'nao-opera'
  const atalhos = atalhosDaTelaVazia({ layout, operaCaixa })
  // With the register closed the one way on is opening it: the button takes the focus once
  // it can be used, so Enter opens the dialog (unless something else already holds the focus).
  const abrirCaixa = useRef<HTMLButtonElement>(null)
  const podeAbrir = !vendaLiberada && !!caixa
  useEffect(() => {
    const ativo = document.activeElement
    if (podeAbrir && (!ativo || ativo === document.body)) abrirCaixa.current?.focus()
  }, [podeAbrir])
  return (
    <div className="flex h-full flex-col items-center justify-center gap-6 overflow-y-auto p-6" data-testid="tela-livre">
      {vendaLiberada && selo ? (
        <div className="rounded-2xl bg-success px-10 py-5 text-4xl font-black uppercase tracking-wide text-success-foreground" data-testid="selo-livre">
          {t(`venda.livre.${selo}`)}
        </div>
      ) : caixa ? (
        <div className="text-center" data-testid="selo-fechado">
          <div className="rounded-2xl bg-destructive px-10 py-5 text-4xl font-black uppercase tracking-wide text-destructive-foreground">{t('venda.livre.caixaFechado')}</div>
          <p className="mt-3 text-muted-foreground">{t('venda.livre.abraOCaixa')}</p>
        </div>
      ) : null}
      {vendaLiberada ? (
        <Button size="lg" onClick={aoNovaVenda} data-testid="botao-nova-venda">
          {t('checkout.acoes.novaVenda')} <Kbd>F5</Kbd>
        </Button>
      ) : (
        <Button ref={abrirCaixa} size="lg" disabled={!caixa} onClick={() => aoExecutar('abrirCaixa')} data-testid="botao-abrir-caixa">
          {t('checkout.acoes.abrirCaixa')}
        </Button>
      )}
      {atalhos.length > 0 ? (
        <div className="grid w-full max-w-3xl grid-cols-2 gap-2 md:grid-cols-3">
          {atalhos.map((a) => (
            <button
              key={a.acao}
              type="button"
              tabIndex={-1}
              className={juntarClasses('flex items-center gap-2 rounded-md border bg-card px-3 py-2 text-left text-sm hover:bg-muted')}
              onClick={() => aoExecutar(a.acao)}
              title={t(`checkout.acoes.${a.acao}`)}
              data-acao={a.acao}
            >
              <Kbd>{a.atalho}</Kbd>
              <span className="min-w-0 truncate">{t(`checkout.acoes.${a.acao}`)}</span>
            </button>
          ))}
        </div>
      ) : null}
      {caixa?.aberto ? (
        <div className="w-full max-w-sm">
          <CartaoDoCaixa caixa={caixa.aberto} />
        </div>
      ) : null}
      {vendaLiberada ? <p className="text-sm text-muted-foreground">{t('venda.livre.passeOLeitor')}</p> : null}
    </div>
  )
}
