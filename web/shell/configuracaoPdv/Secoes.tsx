// The sections of a terminal's record, shown by the settings screen and, for a terminal
// being registered, by the installation wizard: operation, behaviour and delivery
// switches, document models and the wholesale rule.
import { Info } from 'lucide-react'
import type { ReactNode } from 'react'
import { useTraducao } from '../i18n'
import {
  CurrencyInputTotal, Label, MultiSelect, QuantityInput, SearchableSelect, Switch, Tooltip, TooltipContent, TooltipTrigger, juntarClasses,
} from '../ui'
import {
  MODELO_DAV, ativas, dependemDoControleDeEntrega, escolherCondicaoAtacarejo, escolherDocumentoPadrao, escolherLayout, escolherModeloPreVenda,
  escolherTabelas, gruposDeFlags, modeloPadraoEfetivo, modeloPreVendaEfetivo, mudarDocumentoAtivo, mudarFlag, tabelasPermitidas,
  type FlagDoPdv, type LinhaDeLista, type ListasDoPdv, type RegistroPdv,
} from './regras'

export interface PropsSecao {
  registro: RegistroPdv
  aoMudar: (muda: (r: RegistroPdv) => RegistroPdv) => void
  listas: ListasDoPdv
  /** Required members to outline in red. */
  invalidos?: ReadonlySet<string>
  desabilitado?: boolean
}

const opcoes = (linhas: LinhaDeLista[]) => linhas.map((l) => ({ value: String(l.id), label: l.descricao ?? '#' + l.id }))

export function Secao({ titulo, children, testid }: { titulo: string; children: ReactNode; testid?: string }) {
  return (
    <section className="flex flex-col gap-3 rounded-lg border p-4" data-testid={testid}>
      <h3 className="text-sm font-semibold">{titulo}</h3>
      {children}
    </section>
  )
}

function Campo({ rotulo, dica, invalido, children, id }: { rotulo: string; dica?: string; invalido?: boolean; children: ReactNode; id?: string }) {
  return (
    <div className="flex min-w-0 flex-col gap-1.5" data-campo={id} data-invalido={invalido ? '1' : undefined}>
      <Label htmlFor={id} className={juntarClasses(invalido && 'text-destructive')}>
        {rotulo}
      </Label>
      <div className={juntarClasses(invalido && 'rounded-md ring-2 ring-destructive')}>{children}</div>
      {dica ? <p className="text-xs text-muted-foreground">{dica}</p> : null}
    </div>
  )
}

function Escolha({ ativo, titulo, dica, aoEscolher, desabilitado, valor }: { ativo: boolean; titulo: string; dica?: string; aoEscolher: () => void; desabilitado?: boolean; valor: string }) {
  return (
    <button
      type="button"
      role="radio"
      aria-checked={ativo}
      disabled={desabilitado}
      data-valor={valor}
      onClick={aoEscolher}
      className={juntarClasses(
        'flex min-w-0 flex-1 flex-col items-start gap-1 rounded-lg border p-3 text-left text-sm transition-colors focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring disabled:opacity-60',
        ativo ? 'border-primary bg-primary/10' : 'hover:bg-accent',
      )}
    >
      <span className="font-semibold">{titulo}</span>
      {dica ? <span className="text-xs text-muted-foreground">{dica}</span> : null}
    </button>
  )
}

export function SecaoOperacao({ registro: r, aoMudar, listas, invalidos, desabilitado, novoTerminal = false }: PropsSecao & { novoTerminal?: boolean }) {
  const { t } = useTraducao()
  const inv = (c: string) => invalidos?.has(c) ?? false
  const permitidas = tabelasPermitidas(r)
  const tabelasAtivas = ativas(listas.tabela_preco)
  const origemEditavel = novoTerminal || r.status === 'P'
  const modelo = modeloPreVendaEfetivo(r)
  const valor = (v: unknown) => (v === null || v === undefined || v === '' ? '' : String(v))
  const numero = (v: string) => (v ? Number(v) : null)
  return (
    <Secao titulo={t('configuracaoPdv.operacao')} testid="secao-operacao">
      <div role="radiogroup" aria-label={t('configuracaoPdv.layout')} className="flex flex-col gap-2 sm:flex-row">
        <Escolha valor="pdv" ativo={(r.layout ?? 'pdv') === 'pdv'} titulo={t('configuracaoPdv.frenteDeCaixa')} dica={t('configuracaoPdv.frenteDeCaixaDica')} desabilitado={desabilitado} aoEscolher={() => aoMudar((x) => escolherLayout(x, 'pdv'))} />
        <Escolha valor="balcao" ativo={r.layout === 'balcao'} titulo={t('configuracaoPdv.balcao')} dica={t('configuracaoPdv.balcaoDica')} desabilitado={desabilitado} aoEscolher={() => aoMudar((x) => escolherLayout(x, 'balcao'))} />
      </div>
      {(r.layout ?? 'pdv') === 'pdv' ? (
        <div className="flex flex-col gap-1.5">
          <Label>{t('configuracaoPdv.modeloPreVenda')}</Label>
          <div role="radiogroup" aria-label={t('configuracaoPdv.modeloPreVenda')} className="flex gap-2" data-testid="modelo-pre-venda">
            {(['nenhum', 'padrao', 'restaurante'] as const).map((m) => (
              <Escolha key={m} valor={m} ativo={modelo === m} titulo={t('configuracaoPdv.' + m)} desabilitado={desabilitado} aoEscolher={() => aoMudar((x) => escolherModeloPreVenda(x, m))} />
            ))}
          </div>
        </div>
      ) : null}
      <div className="grid gap-3 md:grid-cols-2">
        <Campo id="pdv-canal" rotulo={t('configuracaoPdv.canalVenda')} invalido={inv('canal_venda_id')}>
          <SearchableSelect id="pdv-canal" options={opcoes(ativas(listas.canal_venda))} value={valor(r.canal_venda_id)} disabled={desabilitado} placeholder={t('configuracaoPdv.selecione')} searchPlaceholder={t('configuracaoPdv.buscar')} onValueChange={(v) => aoMudar((x) => ({ ...x, canal_venda_id: numero(v) }))} />
        </Campo>
        <Campo id="pdv-conta" rotulo={t('configuracaoPdv.contaCorrente')} dica={t('configuracaoPdv.contaCorrenteDica')} invalido={inv('conta_corrente_id')}>
          <SearchableSelect id="pdv-conta" options={opcoes(ativas(listas.conta_corrente))} value={valor(r.conta_corrente_id)} disabled={desabilitado} placeholder={t('configuracaoPdv.selecione')} searchPlaceholder={t('configuracaoPdv.buscar')} onValueChange={(v) => aoMudar((x) => ({ ...x, conta_corrente_id: numero(v) }))} />
        </Campo>
        <Campo id="pdv-origem" rotulo={t('configuracaoPdv.origemEstoque')} dica={t('configuracaoPdv.origemEstoqueDica')} invalido={inv('produtos_armazenamento_id')}>
          <SearchableSelect id="pdv-origem" options={opcoes(ativas(listas.produto_armazenamento))} value={valor(r.produtos_armazenamento_id)} disabled={desabilitado || !origemEditavel} placeholder={t('configuracaoPdv.selecione')} searchPlaceholder={t('configuracaoPdv.buscar')} onValueChange={(v) => aoMudar((x) => ({ ...x, produtos_armazenamento_id: numero(v) }))} />
        </Campo>
        <Campo id="pdv-tabelas" rotulo={t('configuracaoPdv.tabelasPermitidas')} dica={t('configuracaoPdv.tabelasPermitidasDica')}>
          <MultiSelect label={t('configuracaoPdv.tabelasPermitidas')} hideLabel options={opcoes(tabelasAtivas)} selected={permitidas.map(String)} disabled={desabilitado} onChange={(ids) => aoMudar((x) => escolherTabelas(x, ids.map(Number)))} />
        </Campo>
        <Campo id="pdv-tabela" rotulo={t('configuracaoPdv.tabelaPadrao')} dica={t('configuracaoPdv.tabelaPadraoDica')} invalido={inv('tabela_preco_id')}>
          <SearchableSelect id="pdv-tabela" options={opcoes(tabelasAtivas.filter((l) => permitidas.includes(Number(l.id))))} value={valor(r.tabela_preco_id)} disabled={desabilitado} placeholder={t('configuracaoPdv.selecione')} searchPlaceholder={t('configuracaoPdv.buscar')} onValueChange={(v) => aoMudar((x) => ({ ...x, tabela_preco_id: numero(v) }))} />
        </Campo>
      </div>
    </Secao>
  )
}

function Interruptor({ flag, r, aoMudar, desabilitado }: { flag: FlagDoPdv; r: RegistroPdv; aoMudar: PropsSecao['aoMudar']; desabilitado?: boolean }) {
  const { t } = useTraducao()
  const semControle = dependemDoControleDeEntrega.includes(flag) && !r.gerar_controle_entrega
  const ligado = !semControle && r[flag] === true
  const id = 'flag-' + flag
  return (
    <div className="flex items-center justify-between gap-3 rounded-md border px-3 py-2" data-flag={flag}>
      <div className="flex min-w-0 items-center gap-1.5">
        <Label htmlFor={id} className="min-w-0 leading-snug">
          {t('configuracaoPdv.flag.' + flag)}
        </Label>
        <Tooltip>
          <TooltipTrigger asChild>
            <span className="inline-flex shrink-0 text-muted-foreground" tabIndex={-1} aria-label={t('configuracaoPdv.dica.' + flag)}>
              <Info className="size-3.5" />
            </span>
          </TooltipTrigger>
          <TooltipContent className="max-w-xs">{t('configuracaoPdv.dica.' + flag)}</TooltipContent>
        </Tooltip>
      </div>
      <Switch id={id} checked={ligado} disabled={desabilitado || semControle} onCheckedChange={(v) => aoMudar((x) => mudarFlag(x, flag, v === true))} />
    </div>
  )
}

export function SecaoComportamento({ registro: r, aoMudar, desabilitado, mostrar = 'ambas' }: PropsSecao & { mostrar?: 'ambas' | 'comportamento' | 'expedicao' }) {
  const { t } = useTraducao()
  const grupos = gruposDeFlags(r)
  const bloco = (titulo: string, flags: FlagDoPdv[], testid: string) => (
    <Secao titulo={titulo} testid={testid}>
      <div className="grid gap-2 md:grid-cols-2">
        {flags.map((f) => (
          <Interruptor key={f} flag={f} r={r} aoMudar={aoMudar} desabilitado={desabilitado} />
        ))}
      </div>
    </Secao>
  )
  return (
    <>
      {mostrar !== 'expedicao' ? bloco(t('configuracaoPdv.comportamento'), grupos.comportamento, 'secao-comportamento') : null}
      {mostrar !== 'comportamento' && grupos.expedicao.length ? bloco(t('configuracaoPdv.expedicao'), grupos.expedicao, 'secao-expedicao') : null}
    </>
  )
}

export function SecaoDocumentos({ registro: r, aoMudar, desabilitado }: PropsSecao) {
  const { t } = useTraducao()
  const docs = r.documentos ?? []
  const padrao = modeloPadraoEfetivo(r)
  return (
    <Secao titulo={t('configuracaoPdv.documentos')} testid="secao-documentos">
      {!docs.length ? <p className="text-sm text-muted-foreground">{t('configuracaoPdv.nenhumRegistro')}</p> : null}
      {docs.map((d) => {
        const id = Number(d.modelo_documento_id)
        const dav = id === MODELO_DAV
        const ativo = dav || d.ativo === true
        const serie = d.serie || (d.serie_id !== null && d.serie_id !== undefined ? String(d.serie_id) : '')
        return (
          <div key={id} className="flex flex-wrap items-center gap-x-4 gap-y-2 rounded-md border px-3 py-2" data-documento={id}>
            <div className="flex min-w-0 flex-1 items-center gap-2">
              <span className="font-medium">{d.n_modelo || d.n_modelo_abreviacao}</span>
              {d.op_fiscal ? <span className="rounded bg-blue-100 px-1.5 py-0.5 text-2xs font-semibold text-blue-800">{t('configuracaoPdv.fiscal')}</span> : null}
            </div>
            <span className="text-xs text-muted-foreground">
              {t('configuracaoPdv.serie')} {serie || t('configuracaoPdv.serieAoSalvar')}
            </span>
            {ativo ? (
              <Tooltip>
                <TooltipTrigger asChild>
                  <label className="flex items-center gap-2 text-xs">
                    {t('configuracaoPdv.padraoDoc')}
                    <Switch checked={padrao === id} disabled={desabilitado || padrao === id} data-padrao={id} onCheckedChange={(v) => v && aoMudar((x) => escolherDocumentoPadrao(x, id))} />
                  </label>
                </TooltipTrigger>
                <TooltipContent>{t('configuracaoPdv.padraoDocDica')}</TooltipContent>
              </Tooltip>
            ) : null}
            <label className="flex items-center gap-2 text-xs">
              {t('configuracaoPdv.ativoDoc')}
              <Switch checked={ativo} disabled={desabilitado || dav} data-ativo={id} onCheckedChange={(v) => aoMudar((x) => mudarDocumentoAtivo(x, id, v === true))} />
            </label>
          </div>
        )
      })}
    </Secao>
  )
}

export function SecaoAtacarejo({ registro: r, aoMudar, listas, desabilitado }: PropsSecao) {
  const { t } = useTraducao()
  const tipo = r.tipo_acima_de === 'Q' || r.tipo_acima_de === 'P' ? r.tipo_acima_de : null
  const permitidas = tabelasPermitidas(r)
  const tabelas = ativas(listas.tabela_preco).filter((l) => permitidas.includes(Number(l.id)))
  const limite = r.acima_de === null || r.acima_de === undefined || r.acima_de === '' ? null : Number(r.acima_de)
  return (
    <Secao titulo={t('configuracaoPdv.atacarejo')} testid="secao-atacarejo">
      <p className="text-sm text-muted-foreground">{t('configuracaoPdv.atacarejoTexto')}</p>
      <div role="radiogroup" aria-label={t('configuracaoPdv.condicao')} className="flex flex-col gap-2 sm:flex-row" data-testid="condicao-atacarejo">
        {([
          [null, 'semCondicao'],
          ['Q', 'acimaQuantidade'],
          ['P', 'acimaValor'],
        ] as const).map(([v, chave]) => (
          <Escolha key={chave} valor={v ?? ''} ativo={tipo === v} titulo={t('configuracaoPdv.' + chave)} desabilitado={desabilitado} aoEscolher={() => aoMudar((x) => escolherCondicaoAtacarejo(x, v))} />
        ))}
      </div>
      <div className="grid gap-3 md:grid-cols-2">
        <Campo id="pdv-acima-de" rotulo={tipo === 'P' ? t('configuracaoPdv.valorMinimo') : t('configuracaoPdv.quantidadeMinima')}>
          {tipo === 'P' ? (
            <CurrencyInputTotal id="pdv-acima-de" value={limite} disabled={desabilitado} onChange={(v) => aoMudar((x) => ({ ...x, acima_de: v }))} />
          ) : (
            <QuantityInput id="pdv-acima-de" value={limite} disabled={desabilitado || !tipo} onChange={(v) => aoMudar((x) => ({ ...x, acima_de: v }))} />
          )}
        </Campo>
        <Campo id="pdv-tabela-acima" rotulo={t('configuracaoPdv.tabelaAplicada')}>
          <SearchableSelect id="pdv-tabela-acima" options={opcoes(tabelas)} value={r.tabela_acima_de ? String(r.tabela_acima_de) : ''} disabled={desabilitado || !tipo} placeholder={t('configuracaoPdv.selecione')} searchPlaceholder={t('configuracaoPdv.buscar')} onValueChange={(v) => aoMudar((x) => ({ ...x, tabela_acima_de: v ? Number(v) : null }))} />
        </Campo>
      </div>
    </Secao>
  )
}
