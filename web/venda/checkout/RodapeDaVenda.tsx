// The bottom band of the checkout and the header pieces both screens place: the customer
// with the CPF on the note, the scanner line, the seller, channel and price table, and
// the benefits strip.
import { UserRound } from 'lucide-react'
import { memo, type ReactNode } from 'react'
import { mascararDocumentoDigitado } from '../../shell/documentos'
import { useTraducao } from '../../shell/i18n'
import { filtrarOpcoesDeVendedores } from '../../cadastros/pessoas/selecao'
import { Button, Input, Kbd, Label, SearchableSelect, Switch } from '../../shell/ui'
import { juntarClasses } from '../../shell/ui/juntarClasses'
import { useAtual, type Atual } from '../../shell/useAtual'
import { useCurrency } from '../../shell/useCurrency'
import type { CabecalhoDaVenda } from '../abas'
import { comparar } from '../contas'
import type { AbaVenda } from '../modeloVenda'
import type { Beneficios } from '../motorPromocoes'
import { CampoDoClienteDaVenda } from './CampoDoClienteDaVenda'
import { useTextoDaLinha, type LinhaDesenhada } from '../busca/useBipagem'

export interface SaldoDeCashback {
  disponivel: number | string
  aLiberar?: number | string | null
}

export function SeloCashback({ cashback }: { cashback: SaldoDeCashback | null | undefined }) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  if (!cashback) return null
  return (
    <div className="text-xs text-success" data-testid="selo-cashback">
      {t('venda.cashback.disponivel', { valor: moeda.formatCurrency(String(cashback.disponivel)) })}
      {cashback.aLiberar && comparar(String(cashback.aLiberar), '0') > 0 ? ' ' + t('venda.cashback.aLiberar', { valor: moeda.formatCurrency(String(cashback.aLiberar)) }) : ''}
    </div>
  )
}

/** What the strip says, in order; gains and possibilities told apart. */
export function linhasDosBeneficios(b: Beneficios, participa: { cashback: boolean }): { chave: string; valor: string; ganho: boolean }[] {
  const linhas: { chave: string; valor: string; ganho: boolean }[] = []
  if (comparar(b.cashback, '0') > 0) linhas.push(participa.cashback ? { chave: 'venda.beneficios.cashback', valor: b.cashback, ganho: true } : { chave: 'venda.beneficios.ganharia', valor: b.cashback, ganho: false })
  if (comparar(b.clubeAplicado, '0') > 0) linhas.push({ chave: 'venda.beneficios.clube', valor: b.clubeAplicado, ganho: true })
  if (comparar(b.clubePossivel, '0') > 0) linhas.push({ chave: 'venda.beneficios.clubePossivel', valor: b.clubePossivel, ganho: false })
  return linhas
}

export function FaixaDosBeneficios({ beneficios, participa }: { beneficios: Beneficios; participa: { cashback: boolean; clube: boolean } }) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const linhas = linhasDosBeneficios(beneficios, participa)
  if (linhas.length === 0) return null
  return (
    <div className="flex flex-wrap gap-x-4 gap-y-1 border-t px-3 py-1.5 text-sm" data-testid="faixa-beneficios">
      {linhas.map((l) => (
        <span key={l.chave} className={l.ganho ? 'font-medium text-success' : 'text-warning'}>
          {t(l.chave, { valor: moeda.formatCurrency(l.valor) })}
        </span>
      ))}
    </div>
  )
}

function Campo({ rotulo, children, className }: { rotulo: string; children: ReactNode; className?: string }) {
  return (
    <div className={juntarClasses('min-w-0 space-y-1', className)}>
      <Label className="text-2xs uppercase text-muted-foreground">{rotulo}</Label>
      {children}
    </div>
  )
}

export interface PropsCamposDoCabecalho {
  venda: AbaVenda
  cabecalho: CabecalhoDaVenda
  modo?: 'chip'
  posicao?: string
}

type Atuais = Atual<{ venda: AbaVenda; cabecalho: CabecalhoDaVenda; aoSair?: () => void }>

// The band's parts draw again only when what they show changes, not for every line a scan
// adds: their handlers act on the sale and header of the latest render.
export function CamposDoCabecalho({ venda, cabecalho, modo, posicao }: PropsCamposDoCabecalho) {
  const atual = useAtual({ venda, cabecalho })
  const c = venda.cabecalho
  return (
    <CamposDesenhados
      vendedor={c.vendedor_id && c.vendedor_id > 0 ? String(c.vendedor_id) : null}
      canal={c.canal_venda_id ? String(c.canal_venda_id) : null}
      tabela={c.tabela_preco_id ? String(c.tabela_preco_id) : null}
      travado={venda.itens.some((l) => Number(l.condicional_item_id ?? 0) > 0)}
      vendedores={cabecalho.vendedores}
      canais={cabecalho.canais}
      tabelas={cabecalho.tabelas}
      trocaTabela={cabecalho.trocaTabela}
      vendedorRef={cabecalho.vendedorRef}
      modo={modo}
      posicao={posicao}
      atual={atual}
    />
  )
}

interface PropsCamposDesenhados extends Pick<CabecalhoDaVenda, 'vendedores' | 'canais' | 'tabelas' | 'trocaTabela' | 'vendedorRef'> {
  vendedor: string | null
  canal: string | null
  tabela: string | null
  travado: boolean
  modo?: 'chip'
  posicao?: string
  atual: Atuais
}

const CamposDesenhados = memo(function CamposDesenhados({ vendedor, canal, tabela, travado, vendedores, canais, tabelas, trocaTabela, vendedorRef, modo, posicao, atual }: PropsCamposDesenhados) {
  const { t } = useTraducao()
  const compacto = modo === 'chip'
  return (
    <div className={juntarClasses('grid min-w-0 gap-2', 'grid-cols-[minmax(0,1.3fr)_minmax(0,1fr)_minmax(0,1fr)]', posicao)} data-testid="campos-cabecalho">
      <Campo rotulo={t('venda.cabecalho.vendedor')}>
        <div ref={(el) => void (vendedorRef.current = el?.querySelector('button') ?? null)}>
          <SearchableSelect
            options={vendedores}
            value={vendedor}
            onValueChange={(v) => void atual.current.cabecalho.trocarVendedor(atual.current.venda, Number(v))}
            placeholder={t('venda.cabecalho.selecioneVendedor')}
            searchPlaceholder={t('venda.cabecalho.buscarVendedor')}
            emptyMessage={t('checkout.abertura.vendedorSemResultado')}
            filtrar={filtrarOpcoesDeVendedores}
            disabled={travado}
            className={compacto ? 'h-8' : undefined}
          />
        </div>
      </Campo>
      <Campo rotulo={t('venda.cabecalho.canal')}>
        <SearchableSelect
          options={canais}
          value={canal}
          onValueChange={(v) => void atual.current.cabecalho.trocarCanal(atual.current.venda, Number(v))}
          disabled={travado}
          className={compacto ? 'h-8' : undefined}
        />
      </Campo>
      <Campo rotulo={t('venda.cabecalho.tabela')}>
        <SearchableSelect
          options={tabelas}
          value={tabela}
          onValueChange={(v) => void atual.current.cabecalho.trocarTabela(atual.current.venda, Number(v))}
          disabled={!trocaTabela}
          className={compacto ? 'h-8' : undefined}
        />
      </Campo>
    </div>
  )
})

/** The "CPF na nota?" switch and its field; Enter leaves the field. */
export function CpfNaNota({ venda, cabecalho, aoSair }: { venda: AbaVenda; cabecalho: CabecalhoDaVenda; aoSair?: () => void }) {
  const atual = useAtual({ venda, cabecalho, aoSair })
  return <CpfDesenhado cpf={cabecalho.cpf} daVenda={venda.cabecalho.cpf ?? null} atual={atual} />
}

const CpfDesenhado = memo(
  function CpfDesenhado({ cpf, daVenda, atual }: { cpf: CabecalhoDaVenda['cpf']; daVenda: string | null; atual: Atuais }) {
    const { t } = useTraducao()
    const venda = () => atual.current.venda
    const operacoes = () => atual.current.cabecalho.cpf
    const texto = cpf.edicao ?? (daVenda ? mascararDocumentoDigitado(daVenda) : '')
    return (
      <div className="flex items-center gap-2" data-testid="cpf-na-nota">
        <Label className="flex shrink-0 items-center gap-2 text-sm">
          <Switch checked={cpf.visivel} onCheckedChange={(sim) => void operacoes().ligar(venda(), sim)} tabIndex={-1} data-testid="cpf-switch" />
          {t('venda.cpf.pergunta')}
        </Label>
        {cpf.visivel ? (
          <Input
            ref={(el) => void (cpf.ref.current = el)}
            className="h-8 w-44"
            value={cpf.paraguai ? texto : mascararDocumentoDigitado(texto)}
            inputMode={cpf.paraguai ? 'text' : 'numeric'}
            placeholder={cpf.paraguai ? t('venda.cpf.placeholderPy') : t('venda.cpf.placeholder')}
            onFocus={() => operacoes().edicao === null && operacoes().comecar(venda())}
            onChange={(e) => operacoes().digitar(e.target.value)}
            onKeyDown={(e) => {
              if (e.key !== 'Enter') return
              e.preventDefault()
              void operacoes()
                .concluir(venda())
                .then(() => {
                  ;(e.target as HTMLInputElement).blur()
                  atual.current.aoSair?.()
                })
            }}
            onBlur={() => operacoes().edicao !== null && void operacoes().concluir(venda())}
            data-testid="cpf-campo"
          />
        ) : null}
      </div>
    )
  },
  // What the switch and the field show: the header's handlers are new objects every render.
  (a, b) => a.daVenda === b.daVenda && a.atual === b.atual && a.cpf.visivel === b.cpf.visivel && a.cpf.edicao === b.cpf.edicao && a.cpf.paraguai === b.cpf.paraguai && a.cpf.ref === b.cpf.ref,
)

export function LinhaDoCliente({ venda, cabecalho, operaCaixa }: { venda: AbaVenda; cabecalho: CabecalhoDaVenda; operaCaixa: boolean }) {
  const atual = useAtual({ venda, cabecalho })
  return (
    <div className="flex min-w-0 flex-1 flex-col gap-2" data-testid="linha-cliente">
      <ClienteDesenhado cliente={cabecalho.cliente.atual} cashback={cabecalho.cashback} atual={atual} />
      {operaCaixa ? <CpfNaNota venda={venda} cabecalho={cabecalho} /> : null}
    </div>
  )
}

const ClienteDesenhado = memo(function ClienteDesenhado({ cliente, cashback, atual }: { cliente: CabecalhoDaVenda['cliente']['atual']; cashback: CabecalhoDaVenda['cashback']; atual: Atuais }) {
  const { t } = useTraducao()
  const pedirTroca = () => atual.current.cabecalho.cliente.pedirTroca(atual.current.venda)
  if (cliente)
    return (
      <div>
        <CampoDoClienteDaVenda valor={cliente} aoMudar={(c) => void atual.current.cabecalho.cliente.trocar(atual.current.venda, c)} aoTrocar={pedirTroca} />
        <SeloCashback cashback={cashback} />
      </div>
    )
  return (
    <Button variant="outline" className="justify-start" tabIndex={-1} onClick={pedirTroca} data-testid="botao-informar-cliente">
      <UserRound />
      {t('venda.cliente.consumidorInformar')}
      <Kbd className="ml-auto">F1</Kbd>
    </Button>
  )
})

// Drawn again only when the search mark changes: the typed keys draw the line's text alone.
export const LinhaDoCodigo = memo(function LinhaDoCodigo({ linha, buscando }: { linha: LinhaDesenhada; buscando: boolean }) {
  const { t } = useTraducao()
  const { codigo, selecionado } = useTextoDaLinha(linha)
  return (
    <div className={juntarClasses('min-w-0', buscando && 'opacity-50')} data-testid="linha-codigo">
      <div className="text-2xs uppercase text-muted-foreground">{t('venda.codigo.rotulo')}</div>
      <div className="flex h-12 items-center rounded-md border-2 border-primary bg-background px-3 font-mono text-2xl">
        {codigo ? (
          <span className={juntarClasses('truncate', selecionado && 'bg-primary text-primary-foreground')} data-testid="codigo-digitado">
            {codigo}
          </span>
        ) : (
          <span className="truncate text-base text-muted-foreground">{t('venda.codigo.dica')}</span>
        )}
        <span className="ml-0.5 h-7 w-0.5 animate-piscar bg-foreground" />
      </div>
    </div>
  )
})
