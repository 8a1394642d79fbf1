// Route "/consultar-preco": a code field for the scanner or the keyboard and the card of
// the product found — pictures, price here and in the other tables, cost for the levels
// that may see it, stock here and in the other stores, grades, note and who holds the
// piece on consignment. `?produto=&grade=` opens on a product (the sale screens' F10).
import { useSearch } from '@tanstack/react-router'
import { LoaderCircle, ScanBarcode, Search, TriangleAlert } from 'lucide-react'
import { useEffect, useMemo, useRef, useState, type FormEvent, type KeyboardEvent, type MouseEvent, type ReactNode } from 'react'
import { useTraducao } from '../../shell/i18n'
import { formatarNumero } from '../../shell/numeros'
import { AppScreen } from '../../shell/quadro'
import { buscaConsultarPreco } from '../../shell/rotas/busca'
import { Badge, Button, Input, juntarClasses } from '../../shell/ui'
import { useCurrency } from '../../shell/useCurrency'
import { useDataEmpresa } from '../../shell/useDataEmpresa'
import type { ConsultaProduto, GradeConsulta } from './consultaProdutoService'
import { VisualizarCondicionalDialog } from '../../venda/condicional'
import { DialogoCondicionais } from './DialogoCondicionais'
import { FotosDoProduto } from './FotosDoProduto'
import { classeDoSinal, sinalDe, temCondicional } from './navegacaoConsulta'
import { codigoCurtoComZero, codigoExibido, juntarGrade, margemSobrePreco, markupSobreCusto, outrasTabelas, temPrecoAcimaDe } from './regrasDaConsulta'
import { useConsultaPreco, type ConsultaPreco } from './useConsultaPreco'

const rotuloDaGrade = (g: GradeConsulta) => juntarGrade([g.grade_1, g.grade_2])
const porcento = (v: string | null) => (v === null ? '—' : formatarNumero(v, 1) + '%')

function Secao({ titulo, children, className, ...resto }: { titulo: ReactNode; children: ReactNode; className?: string; 'data-testid'?: string }) {
  return (
    <section className={juntarClasses('rounded-lg border bg-card p-4', className)} {...resto}>
      <h2 className="mb-3 text-sm font-semibold text-muted-foreground">{titulo}</h2>
      {children}
    </section>
  )
}

function Figura({ valor, children, testid }: { valor: unknown; children?: ReactNode; testid: string }) {
  const { formatQuantidade } = useCurrency()
  return (
    <span className={juntarClasses('tabular-nums font-semibold', classeDoSinal[sinalDe(valor)])} data-testid={testid}>
      {children ?? formatQuantidade(valor as string)}
    </span>
  )
}

function PainelDeCusto({ c, preco }: { c: ConsultaPreco; preco: unknown }) {
  const { t } = useTraducao()
  const { formatCurrency } = useCurrency()
  const aberto = c.custo.tipo === 'aberto' || c.custo.tipo === 'erro'
  const precoTexto = preco === null || preco === undefined ? null : String(preco)
  return (
    <div className="space-y-2" data-testid="painel-custo" data-estado-custo={c.custo.tipo}>
      <Button variant="outline" size="sm" onClick={c.alternarCusto} disabled={c.custo.tipo === 'carregando'} data-testid="alternar-custo">
        {c.custo.tipo === 'carregando' ? <LoaderCircle className="animate-spin" /> : null}
        {aberto ? t('consultarPreco.ocultarCusto') : t('consultarPreco.verCusto')}
      </Button>
      {c.custo.tipo === 'erro' ? <p className="text-sm text-destructive">{c.custo.msg}</p> : null}
      {c.custo.tipo === 'aberto' ? (
        c.custo.valor === null || c.custo.valor === '' ? (
          <p className="text-sm text-muted-foreground" data-testid="sem-custo">
            {t('consultarPreco.semCusto')}
          </p>
        ) : (
          <dl className="grid grid-cols-3 gap-2 text-sm" data-testid="custo-aberto">
            <div className="rounded border p-2">
              <dt className="text-xs text-muted-foreground">{t('consultarPreco.custo')}</dt>
              <dd className="font-semibold tabular-nums" data-testid="custo-valor">{formatCurrency(c.custo.valor)}</dd>
            </div>
            <div className="rounded border p-2">
              <dt className="text-xs text-muted-foreground">{t('consultarPreco.margem')}</dt>
              <dd className="font-semibold tabular-nums" data-testid="custo-margem">{porcento(margemSobrePreco(precoTexto, c.custo.valor))}</dd>
            </div>
            <div className="rounded border p-2">
              <dt className="text-xs text-muted-foreground">{t('consultarPreco.markup')}</dt>
              <dd className="font-semibold tabular-nums" data-testid="custo-markup">{porcento(markupSobreCusto(precoTexto, c.custo.valor))}</dd>
            </div>
          </dl>
        )
      ) : null}
    </div>
  )
}

function CartaoDoProduto({ p, c }: { p: ConsultaProduto; c: ConsultaPreco }) {
  const { t } = useTraducao()
  const { formatCurrency, formatQuantidade } = useCurrency()
  const { formatarData } = useDataEmpresa()
  const tabela = p.tabelas.find((x) => x.id === p.tabelaId) ?? null
  const outras = outrasTabelas(p.tabelas, p.tabelaId)
  const chips = [
    p.marca,
    p.colecao,
    p.referencia ? `${t('consultarPreco.referencia')}: ${p.referencia}` : null,
    p.dataCadastro ? `${t('consultarPreco.cadastradoEm')} ${formatarData(p.dataCadastro as string)}` : null,
  ].filter((x): x is string => !!x)
  const acima = (x: typeof tabela) =>
    x && temPrecoAcimaDe(x) ? t('consultarPreco.acimaDe', { quantidade: formatQuantidade(x.acima_de), valor: formatCurrency(x.valor_acima) }) : null
  const precoTitulo = [t('consultarPreco.preco'), p.unidade, p.tabela].filter(Boolean).join(' · ')
  return (
    <div className="flex min-w-0 flex-col gap-4 rounded-lg border bg-card p-4" data-testid="cartao-produto" data-produto={p.id}>
      <div className="min-w-0">
        <div className="font-mono text-sm text-muted-foreground" data-testid="codigo-produto">
          {codigoExibido(p.id)}
        </div>
        <h2 className="break-words text-2xl font-bold leading-tight" data-testid="descricao-produto">
          {p.descricao}
        </h2>
        {chips.length ? (
          <div className="mt-2 flex flex-wrap gap-2">
            {chips.map((x) => (
              <Badge key={x} variant="secondary" className="max-w-full truncate font-medium">
                {x}
              </Badge>
            ))}
          </div>
        ) : null}
      </div>

      <div className="flex flex-wrap gap-6 text-sm">
        {c.mostraSaldo ? (
          <div className="flex items-baseline gap-2" data-testid="bloco-saldo">
            <span className="text-muted-foreground">{t('consultarPreco.saldo')}</span>
            <Figura valor={p.saldo} testid="saldo-produto" />
          </div>
        ) : null}
        <div className="flex items-baseline gap-2">
          <span className="text-muted-foreground">{t('consultarPreco.condicional')}</span>
          {temCondicional(p.condicional) ? (
            <button
              type="button"
              className="underline decoration-dotted underline-offset-4"
              title={t('consultarPreco.verCondicionais')}
              aria-label={t('consultarPreco.verCondicionais')}
              onClick={() => c.abrirCondicionais({ gradeId: null, rotulo: p.descricao })}
              data-testid="condicional-produto"
            >
              <Figura valor={p.condicional} testid="condicional-produto-valor" />
            </button>
          ) : (
            <Figura valor={p.condicional} testid="condicional-produto-valor" />
          )}
        </div>
      </div>

      <div className="rounded-lg bg-primary/5 p-4" data-testid="bloco-preco">
        <div className="text-sm text-muted-foreground">{precoTitulo}</div>
        {p.preco === null || p.preco === undefined || p.preco === '' ? (
          <div className="text-lg font-semibold text-muted-foreground" data-testid="sem-preco">
            {t('consultarPreco.semPreco')}
          </div>
        ) : (
          <div className="text-4xl font-bold tabular-nums text-primary" data-testid="preco">
            {formatCurrency(p.preco as string)}
          </div>
        )}
        {acima(tabela) ? (
          <div className="mt-1 text-sm font-medium" data-testid="preco-acima">
            {acima(tabela)}
          </div>
        ) : null}
        {outras.length ? (
          <div className="mt-3">
            <Button variant="link" size="sm" className="h-auto px-0" onClick={c.alternarOutrosPrecos} data-testid="alternar-precos">
              {c.outrosPrecos ? t('consultarPreco.ocultarPrecos') : t('consultarPreco.verPrecos', { total: outras.length })}
            </Button>
            {c.outrosPrecos ? (
              <ul className="mt-2 space-y-1 text-sm" data-testid="outros-precos">
                {outras.map((x) => (
                  <li key={x.id} className="flex flex-wrap justify-between gap-x-4 border-t pt-1">
                    <span>{String(x.descricao ?? '').trim()}</span>
                    <span className="tabular-nums font-medium">
                      {formatCurrency(x.valor)}
                      {acima(x) ? <span className="ml-3 text-muted-foreground">{acima(x)}</span> : null}
                    </span>
                  </li>
                ))}
              </ul>
            ) : null}
          </div>
        ) : null}
      </div>

      {c.podeVerCusto ? <PainelDeCusto c={c} preco={p.preco} /> : null}

      <div className="rounded-lg border p-3" data-testid="observacao">
        <div className="mb-1 text-xs font-semibold text-muted-foreground">{t('consultarPreco.observacao')}</div>
        {p.observacao ? (
          <p className="whitespace-pre-line break-words text-sm">{p.observacao}</p>
        ) : (
          <p className="text-sm text-muted-foreground">{t('consultarPreco.semObservacao')}</p>
        )}
      </div>
    </div>
  )
}

function Grades({ p, c }: { p: ConsultaProduto; c: ConsultaPreco }) {
  const { t } = useTraducao()
  const linhas = useRef(new Map<number, HTMLTableRowElement>())
  useEffect(() => {
    if (c.grade !== null) linhas.current.get(c.grade)?.scrollIntoView?.({ block: 'nearest' })
  }, [c.grade])
  return (
    <Secao titulo={t('consultarPreco.variacoesDaqui')} data-testid="grades">
      <div className="max-h-80 overflow-auto">
        <table className="w-full text-sm">
          <thead className="sticky top-0 bg-card text-left text-xs text-muted-foreground">
            <tr>
              <th className="py-1 pr-2 font-medium">{t('consultarPreco.variacao')}</th>
              {c.mostraSaldo ? <th className="py-1 pr-2 text-right font-medium">{t('consultarPreco.saldo')}</th> : null}
              <th className="py-1 text-right font-medium">{t('consultarPreco.condicional')}</th>
            </tr>
          </thead>
          <tbody>
            {p.grades.map((g) => {
              const id = Number(g.id)
              const escolhida = c.grade === id
              return (
                <tr
                  key={id}
                  ref={(el) => {
                    if (el) linhas.current.set(id, el)
                    else linhas.current.delete(id)
                  }}
                  className={juntarClasses('cursor-pointer border-t', escolhida ? 'bg-primary/10 font-semibold' : 'hover:bg-muted/50')}
                  onClick={() => c.selecionarGrade(id)}
                  aria-selected={escolhida}
                  data-grade={id}
                >
                  <td className="py-1.5 pr-2">{rotuloDaGrade(g)}</td>
                  {c.mostraSaldo ? (
                    <td className="py-1.5 pr-2 text-right">
                      <Figura valor={g.saldo_disponivel} testid="grade-saldo" />
                    </td>
                  ) : null}
                  <td className="py-1.5 text-right">
                    {temCondicional(g.condicional) ? (
                      <button
                        type="button"
                        className="underline decoration-dotted underline-offset-4"
                        aria-label={t('consultarPreco.verCondicionais')}
                        title={t('consultarPreco.verCondicionais')}
                        onClick={(e) => {
                          e.stopPropagation()
                          c.abrirCondicionais({ gradeId: id, rotulo: rotuloDaGrade(g) })
                        }}
                        data-testid="grade-condicional"
                      >
                        <Figura valor={g.condicional} testid="grade-condicional-valor" />
                      </button>
                    ) : (
                      <Figura valor={g.condicional} testid="grade-condicional-valor" />
                    )}
                  </td>
                </tr>
              )
            })}
          </tbody>
        </table>
      </div>
    </Secao>
  )
}

function Lojas({ p, c }: { p: ConsultaProduto; c: ConsultaPreco }) {
  const { t } = useTraducao()
  const escolhida = p.grades.find((g) => Number(g.id) === c.grade)
  const titulo = [t('consultarPreco.outrasLojas'), escolhida ? rotuloDaGrade(escolhida) : null].filter(Boolean).join(' · ')
  let corpo: ReactNode
  if (p.grades.length > 0 && c.grade === null) corpo = <p className="text-sm text-muted-foreground">{t('consultarPreco.selecioneVariacao')}</p>
  else if (c.carregandoEstoque || c.estoqueAtual === null)
    corpo = (
      <div className="flex justify-center py-6" data-testid="lojas-carregando">
        <LoaderCircle className="size-5 animate-spin text-muted-foreground" />
      </div>
    )
  else
    corpo = (
      <table className="w-full text-sm">
        <thead className="text-left text-xs text-muted-foreground">
          <tr>
            <th className="py-1 pr-2 font-medium">{t('consultarPreco.loja')}</th>
            <th className="py-1 pr-2 font-medium">{t('consultarPreco.armazem')}</th>
            <th className="py-1 text-right font-medium">{t('consultarPreco.saldo')}</th>
          </tr>
        </thead>
        <tbody>
          {c.estoqueAtual.length === 0 ? (
            <tr className="border-t">
              <td colSpan={3} className="py-2 text-center text-muted-foreground" data-testid="lojas-vazio">
                {t('consultarPreco.semRegistros')}
              </td>
            </tr>
          ) : (
            c.estoqueAtual.map((e, i) => (
              <tr key={i} className="border-t" data-loja="">
                <td className="py-1.5 pr-2">{e.n_unidade}</td>
                <td className="py-1.5 pr-2">{e.n_estoque}</td>
                <td className="py-1.5 text-right">
                  <Figura valor={e.saldo} testid="loja-saldo" />
                </td>
              </tr>
            ))
          )}
        </tbody>
      </table>
    )
  return (
    <Secao titulo={titulo} data-testid="lojas">
      {corpo}
    </Secao>
  )
}

export function TelaConsultaPreco() {
  const { t } = useTraducao()
  const busca = useSearch({ strict: false }) as Record<string, unknown>
  const { produto: produtoDaRota, grade: gradeDaRota } = buscaConsultarPreco(busca)
  const rota = useMemo(() => ({ produto: produtoDaRota, grade: gradeDaRota }), [produtoDaRota, gradeDaRota])
  const c = useConsultaPreco(rota)
  const [condicionalAberta, setCondicionalAberta] = useState<number | null>(null)
  const [codigo, setCodigo] = useState('')
  const campo = useRef<HTMLInputElement>(null)
  const [foto, setFoto] = useState(0)
  const [falhas, setFalhas] = useState<ReadonlySet<string>>(new Set())
  const [ampliada, setAmpliada] = useState(false)
  const p = c.estado === 'achado' ? c.produto : null

  // Every consultation starts from the first picture with none failed.
  useEffect(() => {
    setFoto(0)
    setFalhas(new Set())
    setAmpliada(false)
  }, [c.produto])

  const focar = () => campo.current?.focus()
  useEffect(focar, [c.estado, ampliada, c.condicionais.alvo])

  const enviar = (e?: FormEvent) => {
    e?.preventDefault()
    if (codigo.trim() === '' || c.estado === 'consultando') return
    // Emptied at once, so a scan that arrives while this one is out is kept whole.
    setCodigo('')
    c.consultar(codigo)
  }

  const aoTeclar = (e: KeyboardEvent<HTMLInputElement>) => {
    if ((e.key === 'ArrowDown' || e.key === 'ArrowUp') && codigo === '' && p && c.moverGrade(e.key)) e.preventDefault()
  }

  const aoClicar = (e: MouseEvent<HTMLDivElement>) => {
    // Clicks inside a dialog reach here through the portal; they keep their own focus.
    if (e.currentTarget.contains(e.target as Node)) focar()
  }

  const erro = c.estado === 'erro' ? c.erro : null
  const comGrades = !!p && p.grades.length > 0
  return (
    <AppScreen title={t('consultarPreco.title')} subtitle={t('consultarPreco.subtitle')} icon={<Search className="size-5" />}>
      <div className="mx-auto flex max-w-7xl flex-col gap-4 p-4" onClick={aoClicar} data-testid="tela-consulta-preco" data-estado={c.estado}>
        <form className="flex gap-2" onSubmit={enviar}>
          <Input
            ref={campo}
            autoFocus
            value={codigo}
            onChange={(e) => setCodigo(e.target.value)}
            onKeyDown={aoTeclar}
            placeholder={t('consultarPreco.placeholder')}
            aria-label={t('consultarPreco.instrucao')}
            inputMode="numeric"
            enterKeyHint="search"
            autoComplete="off"
            autoCorrect="off"
            autoCapitalize="off"
            spellCheck={false}
            className="h-12 text-lg"
            data-testid="campo-codigo"
          />
          <Button type="submit" className="h-12 px-6" disabled={c.estado === 'consultando'} data-testid="buscar">
            {c.estado === 'consultando' ? <LoaderCircle className="animate-spin" /> : <Search />}
            {t('consultarPreco.buscar')}
          </Button>
        </form>

        {erro ? (
          <div className="flex items-start gap-3 rounded-lg border border-destructive/40 bg-destructive/5 p-4" data-testid="erro-consulta">
            <TriangleAlert className="mt-0.5 size-5 shrink-0 text-destructive" />
            <div className="min-w-0 text-sm">
              <p className="font-medium text-destructive" data-testid="erro-texto">
                {t('consultarPreco.naoEncontrado')} — {erro.texto}
              </p>
              {codigoCurtoComZero(erro.codigo) ? (
                <p className="mt-1 text-muted-foreground" data-testid="dica-zero">
                  {t('consultarPreco.dicaZeroAEsquerda')}
                </p>
              ) : null}
            </div>
          </div>
        ) : null}

        {c.estado === 'espera' || c.estado === 'consultando' ? (
          <div className="flex flex-col items-center gap-2 rounded-lg border border-dashed py-16 text-center text-muted-foreground" data-testid="aguardando">
            {c.estado === 'consultando' ? <LoaderCircle className="size-10 animate-spin" /> : <ScanBarcode className="size-10" />}
            <p className="text-lg font-medium text-foreground">{t('consultarPreco.aguardando')}</p>
            <p className="text-sm">{t('consultarPreco.placeholder')}</p>
          </div>
        ) : null}

        {p ? (
          <>
            <div className="grid gap-4 md:grid-cols-[minmax(220px,340px)_minmax(0,1fr)]">
              <FotosDoProduto
                imagens={p.imagens}
                falhas={falhas}
                aoFalhar={(url) => setFalhas((f) => new Set(f).add(url))}
                indice={foto}
                aoEscolher={setFoto}
                ampliada={ampliada}
                aoAmpliar={setAmpliada}
                descricao={p.descricao}
              />
              <CartaoDoProduto p={p} c={c} />
            </div>
            {comGrades || c.mostraSaldo ? (
              <div className={juntarClasses('grid gap-4', comGrades && c.mostraSaldo ? 'lg:grid-cols-2' : '')}>
                {comGrades ? <Grades p={p} c={c} /> : null}
                {c.mostraSaldo ? <Lojas p={p} c={c} /> : null}
              </div>
            ) : null}
          </>
        ) : null}
      </div>
      <DialogoCondicionais condicionais={c.condicionais} aoFechar={c.fecharCondicionais} aoAbrir={setCondicionalAberta} />
      <VisualizarCondicionalDialog open={condicionalAberta !== null} condicionalId={condicionalAberta} onClose={() => setCondicionalAberta(null)} />
    </AppScreen>
  )
}
