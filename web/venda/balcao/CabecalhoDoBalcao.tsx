// The counter's header: the customer card with its credit, the quote's validity, the CPF
// on the note, the compact seller, channel, table and address fields, and the totals.
import { mascararDocumento, tipoDocumento } from '../../shell/documentos'
import { formatarData } from '../../shell/datas'
import { useTraducao } from '../../shell/i18n'
import { Button, Kbd, Label, Select, SelectContent, SelectItem, SelectTrigger, SelectValue, Tooltip, TooltipContent, TooltipTrigger } from '../../shell/ui'
import { juntarClasses } from '../../shell/ui/juntarClasses'
import { useCurrency } from '../../shell/useCurrency'
import type { Endereco } from '../../cadastros/pessoas'
import type { CabecalhoDaVenda } from '../abas'
import { CamposDoCabecalho, CpfNaNota, SeloCashback } from '../checkout/RodapeDaVenda'
import { comparar } from '../contas'
import { situacaoDaFicha, textoDoMotivo, type SituacaoDoCrediario } from '../fechamento/situacaoCrediario'
import { modeloOrcamento, type AbaVenda } from '../modeloVenda'
import type { TotaisDaVenda } from '../regrasCarrinho'

/** Street and number, district, city/state, leaving out what is empty. */
export function rotuloDoEndereco(e: Pick<Endereco, 'endereco' | 'numero' | 'bairro' | 'cidade' | 'uf'>): string {
  const rua = [e.endereco, e.numero].map((x) => (x ?? '').trim()).filter(Boolean).join(', ')
  const bairro = (e.bairro ?? '').trim()
  const cidade = [e.cidade, e.uf].map((x) => (x ?? '').trim()).filter(Boolean).join('/')
  let s = rua
  if (bairro) s = s ? `${s} - ${bairro}` : bairro
  if (cidade) s = s ? `${s}, ${cidade}` : cidade
  return s
}

const corDoStatus: Record<string, string> = {
  liberado: 'bg-success text-success-foreground',
  liberado_manual: 'bg-success text-success-foreground',
  atencao: 'bg-warning text-warning-foreground',
  em_analise: 'bg-warning text-warning-foreground',
  bloqueado: 'bg-destructive text-destructive-foreground',
  suspenso_manual: 'bg-destructive text-destructive-foreground',
  sem_crediario: 'bg-muted text-muted-foreground',
}

function Credito({ s }: { s: SituacaoDoCrediario }) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const bloqueado = s.status === 'bloqueado' || s.status === 'suspenso_manual'
  const dinheiro = (v: number | null) => (v === null ? '—' : moeda.formatCurrency(String(v)))
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <div className="flex flex-wrap items-center gap-2 text-xs" data-testid="credito-cliente">
          <span className={juntarClasses('rounded-full px-2 py-0.5 font-semibold', corDoStatus[s.status] ?? corDoStatus.sem_crediario)}>
            {t('balcao.crediario.rotulo')}: {t(`balcao.crediario.status.${s.status}`, { defaultValue: s.status })}
            {bloqueado && s.motivoBloqueio ? ' · ' + textoDoMotivo(s.motivoBloqueio, t) : ''}
          </span>
          {s.limiteBruto !== null ? (
            <>
              <span>
                {t('balcao.crediario.disponivel')}: <b>{dinheiro(s.limiteDisponivel)}</b>
              </span>
              {s.vencido !== null && s.vencido > 0 ? (
                <span className="text-destructive">
                  {t('balcao.crediario.vencido')}: <b>{dinheiro(s.vencido)}</b>
                </span>
              ) : null}
            </>
          ) : null}
        </div>
      </TooltipTrigger>
      {s.limiteBruto !== null ? (
        <TooltipContent className="text-xs">
          <div>
            {t('balcao.crediario.limite')}: {dinheiro(s.limiteBruto)}
          </div>
          <div>
            {t('balcao.crediario.utilizado')}: {dinheiro(s.utilizado)}
          </div>
          <div>
            {t('balcao.crediario.disponivel')}: {dinheiro(s.limiteDisponivel)}
          </div>
          <div>
            {t('balcao.crediario.vencido')}: {dinheiro(s.vencido)}
          </div>
          {s.titulosVencidos ? <div>{t('balcao.crediario.titulos', { count: s.titulosVencidos, dias: s.diasVencido ?? 0 })}</div> : null}
        </TooltipContent>
      ) : null}
    </Tooltip>
  )
}

function SeletorDeEndereco({ rotulo, valor, opcoes, vazio, aoMudar, extra }: { rotulo: string; valor: number | null; opcoes: Endereco[]; vazio: string; aoMudar(id: number | null): void; extra?: string }) {
  return (
    <div className="min-w-0 space-y-1">
      <Label className="text-2xs uppercase text-muted-foreground">{rotulo}</Label>
      <Select value={valor ? String(valor) : extra !== undefined ? '0' : undefined} onValueChange={(v) => aoMudar(v === '0' ? null : Number(v))} disabled={opcoes.length === 0}>
        <SelectTrigger className="h-8 w-full text-xs" tabIndex={-1}>
          <SelectValue placeholder={vazio} />
        </SelectTrigger>
        <SelectContent>
          {extra !== undefined ? <SelectItem value="0">{extra}</SelectItem> : null}
          {opcoes.map((e) => (
            <SelectItem key={e.id} value={String(e.id)}>
              {rotuloDoEndereco(e)}
            </SelectItem>
          ))}
        </SelectContent>
      </Select>
    </div>
  )
}

export interface PropsCabecalhoDoBalcao {
  venda: AbaVenda
  cabecalho: CabecalhoDaVenda
  totais: TotaisDaVenda
  cpfNaNota: boolean
  aoDevolverFoco(): void
}

export function CabecalhoDoBalcao({ venda, cabecalho, totais, cpfNaNota, aoDevolverFoco }: PropsCabecalhoDoBalcao) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const cliente = cabecalho.cliente.atual
  const orcamento = venda.modelo === modeloOrcamento
  const doc = cliente?.cpf_cnpj ?? null
  const tipo = doc ? tipoDocumento(doc) : null
  const enderecos = cabecalho.endereco.opcoes
  const nItens = venda.itens.length
  // the local credit file stands in until the server's situation arrives (or when it cannot)
  const credito = cabecalho.situacaoCredito ?? (cabecalho.crediario ? situacaoDaFicha(cabecalho.crediario) : null)
  return (
    <div className="grid shrink-0 grid-cols-[minmax(0,1.1fr)_minmax(0,1.6fr)_minmax(14rem,0.8fr)] gap-3 border-b bg-muted/30 p-3" data-testid="cabecalho-balcao">
      <div className="min-w-0 space-y-1.5 rounded-md border bg-card p-2">
        <div className="flex items-start gap-2">
          <div className="min-w-0 flex-1">
            <div className="truncate font-semibold" data-testid="nome-cliente">
              {cliente ? (cliente.nome ?? cliente.fantasia ?? '#' + cliente.id) : t('venda.cliente.consumidor')}
            </div>
            {cliente ? (
              <div className="truncate text-xs text-muted-foreground">
                {doc ? `${tipo === 'cnpj' ? 'CNPJ' : 'CPF'} ${mascararDocumento(doc)}` : ''} · #{cliente.id}
              </div>
            ) : null}
          </div>
          <Button size="sm" variant="outline" tabIndex={-1} onClick={() => cabecalho.cliente.pedirTroca(venda)} data-testid="botao-trocar-cliente">
            {cliente ? t('venda.cliente.trocar') : t('venda.cliente.informar')} <Kbd>F1</Kbd>
          </Button>
        </div>
        {credito && cliente ? <Credito s={credito} /> : null}
        {orcamento ? (
          <div className="text-xs">
            {t('balcao.validoAte')}: <b>{venda.cabecalho.orcamento_validade ? formatarData(venda.cabecalho.orcamento_validade) : '—'}</b>
          </div>
        ) : null}
        {!orcamento && cpfNaNota ? <CpfNaNota venda={venda} cabecalho={cabecalho} aoSair={aoDevolverFoco} /> : null}
        <SeloCashback cashback={cabecalho.cashback} />
      </div>
      <div className="min-w-0 space-y-2">
        <CamposDoCabecalho venda={venda} cabecalho={cabecalho} modo="chip" />
        <div className="grid grid-cols-2 gap-2">
          <SeletorDeEndereco
            rotulo={t('balcao.faturamento')}
            valor={venda.cabecalho.cliente_endereco_id}
            opcoes={enderecos}
            vazio={t('balcao.semEndereco')}
            aoMudar={(id) => void cabecalho.endereco.trocarFaturamento(venda, id)}
          />
          <SeletorDeEndereco
            rotulo={t('balcao.entrega')}
            valor={venda.cabecalho.cliente_endereco_entrega_id}
            opcoes={enderecos}
            vazio={t('balcao.retiraNoBalcao')}
            extra={t('balcao.retiraNoBalcao')}
            aoMudar={(id) => void cabecalho.endereco.trocarEntrega(venda, id)}
          />
        </div>
      </div>
      <div className="rounded-md bg-primary p-3 text-primary-foreground" data-testid="totais-balcao">
        <div className="text-xs uppercase opacity-90">{orcamento ? t('balcao.totais.totalOrcamento') : t('balcao.totais.totalVenda')}</div>
        <div className="flex items-baseline gap-1">
          <span className="text-sm opacity-90">{moeda.simbolo}</span>
          <span className="text-3xl font-bold tabular-nums" data-testid="total-venda">
            {moeda.formatValor(totais.total)}
          </span>
        </div>
        <div className="mt-1 space-y-0.5 text-xs tabular-nums">
          <div className="flex justify-between">
            <span>{t('balcao.totais.subtotal', { count: nItens, n: nItens })}</span>
            <span>{moeda.formatCurrency(totais.totalBruto)}</span>
          </div>
          {comparar(totais.totalDesconto, '0') > 0 ? (
            <div className="flex justify-between">
              <span>{t('balcao.totais.descontos')}</span>
              <span>− {moeda.formatCurrency(totais.totalDesconto)}</span>
            </div>
          ) : null}
          <div className="flex justify-between">
            <span>{t('balcao.totais.frete')}</span>
            <span>{moeda.formatCurrency(totais.totalFrete)}</span>
          </div>
          <div className="flex justify-between">
            <span>{t('balcao.totais.icmsSt')}</span>
            <span>{moeda.formatCurrency(totais.totalIcmsSt)}</span>
          </div>
        </div>
      </div>
    </div>
  )
}
