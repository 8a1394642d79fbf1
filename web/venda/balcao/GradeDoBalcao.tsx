// The counter's editable grid: one row per line with its quantity, discount and final
// value cells, the new-line row with the code field, the stock and other-sales badges,
// and the cursor that decides which cell holds the focus.
import { AlertTriangle, Trash2 } from 'lucide-react'
import { forwardRef, useCallback, useEffect, useImperativeHandle, useLayoutEffect, useRef, useState, type KeyboardEvent } from 'react'
import { useTraducao } from '../../shell/i18n'
import { Badge, Button, Input, Kbd, Tooltip, TooltipContent, TooltipTrigger, toast, useFaixaSobOsAvisos } from '../../shell/ui'
import { juntarClasses } from '../../shell/ui/juntarClasses'
import { useCurrency } from '../../shell/useCurrency'
import { formatarDecimalFlexivel } from '../../shell/numeros'
import type { Bipagem } from '../busca/useBipagem'
import { FaixaDosBeneficios } from '../checkout/RodapeDaVenda'
import { DescricaoDoItem } from '../checkout/TabelaDeItens'
import { comparar, somar } from '../contas'
import type { ItensDaVenda } from '../itens/useItensDaVenda'
import { modeloOrcamento, type AbaVenda, type LinhaVenda } from '../modeloVenda'
import type { Beneficios } from '../motorPromocoes'
import type { Participacao } from '../../cadastros/pessoas'
import { CelulaEditavel, type ControleDaCelula, type Movimento } from './CelulaEditavel'
import {
  acaoDoEscNoCodigo,
  chaveDePedidos,
  chaveDoSaldo,
  cursorDaLinhaNova,
  cursorDoNovoItem,
  moverNaVertical,
  naLinhaNova,
  percentualDaLinha,
  precoDoPercentual,
  precoEditavel,
  proximaCelula,
  quantidadeEditavel,
  quantidadeNaVenda,
  situacaoDoEstoque,
  type CampoDaGrade,
  type CursorDaGrade,
  type PedidosEmOutrasAbas,
} from './regrasDaGrade'

export interface ControleDaGrade {
  retomarFoco(): void
}

export interface PropsGradeDoBalcao {
  venda: AbaVenda
  bipagem: Pick<Bipagem, 'biparTexto' | 'pesquisa'>
  itens: Pick<ItensDaVenda, 'alterarQuantidade' | 'alterarPreco' | 'removerAlteracao' | 'alterarReferencia'>
  aoRemover(sequencia: number): void
  aoConcluir(): void
  aoInutilizar(): void
  aoSair(): void
  beneficios: Beneficios
  participa: Participacao
  saldos: Map<string, string> | null
  outrasAbas: Map<string, PedidosEmOutrasAbas>
  aoSelecionarLinha(linha: LinhaVenda | null): void
}

function SeloDeEstoque({ saldo, quantidade }: { saldo: string; quantidade: string }) {
  const { t } = useTraducao()
  const situacao = situacaoDoEstoque(saldo, quantidade)
  const n = formatarDecimalFlexivel(saldo, 0, 3)
  const texto =
    situacao === 'pouco'
      ? t('balcao.estoque.insuficiente', { n })
      : comparar(saldo, '0') > 0
        ? t('balcao.estoque.emEstoque', { n })
        : comparar(saldo, '0') < 0
          ? t('balcao.estoque.semEstoqueN', { n })
          : t('balcao.estoque.semEstoque')
  return (
    <Badge variant="outline" data-testid="selo-estoque" data-situacao={situacao} className={situacao === 'ok' ? 'border-success text-success' : 'border-destructive text-destructive'}>
      {texto}
    </Badge>
  )
}

function SeloOutrasAbas({ pedidos, saldo, aqui }: { pedidos: PedidosEmOutrasAbas; saldo: string | undefined; aqui: string }) {
  const { t } = useTraducao()
  const fq = (v: string) => formatarDecimalFlexivel(v, 0, 3)
  const total = somar(aqui, pedidos.quantidade)
  const disputa = saldo !== undefined && comparar(saldo, total) < 0
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <span>
          <Badge variant="outline" data-testid="selo-outras" data-disputa={disputa} className={disputa ? 'border-warning text-warning' : 'text-muted-foreground'}>
            {disputa ? <AlertTriangle className="mr-1 size-3" /> : null}
            {t('balcao.outras.selo', { n: fq(pedidos.quantidade) })}
          </Badge>
        </span>
      </TooltipTrigger>
      <TooltipContent className="text-xs" data-testid="dica-outras">
        <div className="font-semibold">{disputa ? t('balcao.outras.naoAtende', { saldo: fq(saldo!) }) : t('balcao.outras.tambem')}</div>
        <div className="flex justify-between gap-4">
          <span>{t('balcao.outras.estaVenda')}</span>
          <span>{fq(aqui)}</span>
        </div>
        {pedidos.abas.map((a) => (
          <div key={a.rotulo} className="flex justify-between gap-4">
            <span>{a.rotulo}</span>
            <span>{fq(a.quantidade)}</span>
          </div>
        ))}
        {saldo !== undefined ? (
          <div className="flex justify-between gap-4 border-t pt-0.5 font-semibold">
            <span>{t('balcao.outras.totalPedido', { saldo: fq(saldo) })}</span>
            <span>{fq(total)}</span>
          </div>
        ) : null}
      </TooltipContent>
    </Tooltip>
  )
}

export const GradeDoBalcao = forwardRef<ControleDaGrade, PropsGradeDoBalcao>(function GradeDoBalcao(p, ref) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const { venda } = p
  const linhas = venda.itens
  const n = linhas.length
  const [cursor, setCursorEstado] = useState<CursorDaGrade>(() => cursorDaLinhaNova(n))
  const [mudou, setMudou] = useState(0)
  const celulas = useRef(new Map<string, ControleDaCelula | null>())
  const codigo = useRef<HTMLInputElement>(null)
  const [textoCodigo, setTextoCodigo] = useState('')
  const rolagem = useRef<HTMLDivElement>(null)
  const barra = useFaixaSobOsAvisos()
  const anterior = useRef({ hibridoId: venda.hibridoId, n })

  const qtdEditavel = useCallback((l: number) => !!linhas[l - 1] && quantidadeEditavel(linhas[l - 1]), [linhas])
  const prcEditavel = useCallback((l: number) => !!linhas[l - 1] && precoEditavel(linhas[l - 1]), [linhas])

  const irPara = useCallback((c: CursorDaGrade) => {
    setCursorEstado(c)
    setMudou((x) => x + 1)
  }, [])

  // Another sale, fewer lines or a new line move the cursor.
  useLayoutEffect(() => {
    const a = anterior.current
    anterior.current = { hibridoId: venda.hibridoId, n }
    if (a.hibridoId !== venda.hibridoId || n < a.n) return irPara(cursorDaLinhaNova(n))
    if (n > a.n) {
      if ((codigo.current?.value ?? '') !== '') return irPara(cursorDaLinhaNova(n))
      irPara(cursorDoNovoItem(n, qtdEditavel))
    }
  }, [venda.hibridoId, n, irPara, qtdEditavel])

  const focarCursor = useCallback(() => {
    const c = cursor
    if (naLinhaNova(c, n)) {
      codigo.current?.focus()
      codigo.current?.select()
      const r = rolagem.current
      if (r) r.scrollTop = r.scrollHeight
      return
    }
    const cel = celulas.current.get(`${c.linha}:${c.campo}`)
    cel?.focar()
    rolagem.current?.querySelector(`[data-linha="${c.linha}"]`)?.scrollIntoView({ block: 'nearest' })
  }, [cursor, n])

  useEffect(() => {
    focarCursor()
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the focus follows a move the grid counts in `mudou`, not every new cursor or row count
  }, [mudou])

  const selecionarRef = useRef(p.aoSelecionarLinha)
  selecionarRef.current = p.aoSelecionarLinha
  useEffect(() => {
    selecionarRef.current(naLinhaNova(cursor, n) ? null : (linhas[cursor.linha - 1] ?? null))
  }, [cursor, n, linhas])

  useImperativeHandle(ref, () => ({
    retomarFoco() {
      for (const c of celulas.current.values()) c?.sairDaEdicao()
      focarCursor()
    },
  }))

  const mover = (m: Movimento) => {
    if (m === 'proxima') return irPara(proximaCelula(cursor, n, qtdEditavel, prcEditavel))
    irPara(moverNaVertical(cursor, m === 'cima' ? -1 : 1, n, qtdEditavel, prcEditavel))
  }

  const novoPreco = async (l: LinhaVenda, preco: string): Promise<boolean> => {
    if (comparar(preco, l.valor_final) === 0) return true
    if (l.dados?.descontoAplicado?.origem === 'ctrl+a' && comparar(preco, l.valor_unitario) === 0) return p.itens.removerAlteracao(venda, l.sequencia)
    return p.itens.alterarPreco(venda, l.sequencia, preco)
  }

  const bipar = (texto: string) => {
    irPara(cursorDaLinhaNova(n))
    void p.bipagem.biparTexto(texto)
  }

  const aoTeclarCodigo = (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key === 'Enter') {
      e.preventDefault()
      const texto = textoCodigo.trim()
      if (texto === '') return p.bipagem.pesquisa.abrir()
      setTextoCodigo('')
      void p.bipagem.biparTexto(texto).then((entrou) => {
        if (!entrou && (codigo.current?.value ?? '') === '') {
          setTextoCodigo(texto)
          requestAnimationFrame(() => codigo.current?.select())
        }
      })
    } else if (e.key === 'Escape') {
      e.preventDefault()
      e.stopPropagation()
      if (acaoDoEscNoCodigo(textoCodigo) === 'limpar') setTextoCodigo('')
      else p.aoSair()
    } else if (e.key === 'ArrowUp' && n > 0) {
      e.preventDefault()
      mover('cima')
    }
  }

  const registrar = (linha: number, campo: CampoDaGrade) => (c: ControleDaCelula | null) => void celulas.current.set(`${linha}:${campo}`, c)
  const focar = (linha: number, campo: CampoDaGrade) => () => {
    if (cursor.linha !== linha || cursor.campo !== campo) setCursorEstado({ linha, campo })
  }
  const orcamento = venda.modelo === modeloOrcamento
  const fq = (v: string) => formatarDecimalFlexivel(v, 0, 3)
  const fu = (v: string) => formatarDecimalFlexivel(v, 2, 7)

  return (
    <div className="flex min-h-0 flex-1 flex-col" data-testid="grade-balcao">
      <div ref={rolagem} className="min-h-0 flex-1 overflow-y-auto">
        <table className="w-full table-fixed text-sm">
          <thead className="sticky top-0 z-10 bg-muted text-xs uppercase text-muted-foreground">
            <tr>
              <th className="w-10 px-2 py-1.5 text-right">#</th>
              <th className="w-20 px-2 py-1.5 text-right">{t('balcao.grade.codigo')}</th>
              <th className="px-2 py-1.5 text-left">{t('balcao.grade.descricao')}</th>
              <th className="w-24 px-2 py-1.5 text-right">{t('balcao.grade.qtd')}</th>
              <th className="w-28 px-2 py-1.5 text-right">{t('balcao.grade.unitario')}</th>
              <th className="w-20 px-2 py-1.5 text-right">{t('balcao.grade.desconto')}</th>
              <th className="w-28 px-2 py-1.5 text-right">{t('balcao.grade.valorFinal')}</th>
              <th className="w-28 px-2 py-1.5 text-right">{t('balcao.grade.total')}</th>
              <th className="w-10" />
            </tr>
          </thead>
          <tbody>
            {linhas.map((l, i) => {
              const linha = i + 1
              const saldo = p.saldos?.get(chaveDoSaldo(venda.cabecalho.armazenamento_id, l.produto_id, l.grade_id))
              const aqui = quantidadeNaVenda(linhas, l.produto_id, l.grade_id)
              const outras = p.outrasAbas.get(chaveDePedidos(l.produto_id, l.grade_id))
              const faltando = saldo !== undefined && situacaoDoEstoque(saldo, aqui) !== 'ok'
              const qEd = quantidadeEditavel(l)
              const pEd = qEd && precoEditavel(l)
              const origem = l.dados?.descontoAplicado?.origem
              const ident = [l.grade, l.referencia ? 'Ref ' + l.referencia : null, l.marca].filter(Boolean).join(' · ')
              return (
                <tr key={l.pdvUuid || l.sequencia} data-linha={linha} data-testid="linha-grade" className={juntarClasses('border-b align-top', cursor.linha === linha && 'bg-primary/5')}>
                  <td className="px-2 py-1.5 text-right tabular-nums text-muted-foreground">{l.sequencia}</td>
                  <td className="px-2 py-1.5 text-right tabular-nums">{l.produto_id}</td>
                  <td className="px-2 py-1.5">
                    <DescricaoDoItem item={l} aoAlterarReferencia={() => void p.itens.alterarReferencia(venda, l.sequencia)} />
                    <div className="mt-0.5 flex flex-wrap items-center gap-1 text-2xs">
                      {ident ? <span className="text-muted-foreground">{ident}</span> : null}
                      {origem ? (
                        <Badge variant="outline">{origem === 'ctrl+a' ? (comparar(l.valor_final, l.valor_unitario) > 0 ? t('balcao.grade.acrescimo') : t('balcao.grade.desc')) : t(`checkout.origemDesconto.${origem}`)}</Badge>
                      ) : null}
                      {l.dados?.kit ? <Badge variant="secondary">{t('venda.item.kit', { kit: `${l.dados.kit.id} ${l.dados.kit.descricao}` })}</Badge> : null}
                      {l.dados?.condicional ? <Badge variant="secondary">{t('venda.item.condicional', { n: l.dados.condicional.id })}</Badge> : null}
                      {saldo !== undefined ? <SeloDeEstoque saldo={saldo} quantidade={aqui} /> : null}
                      {outras ? <SeloOutrasAbas pedidos={outras} saldo={saldo} aqui={aqui} /> : null}
                    </div>
                  </td>
                  <td className="px-1 py-1">
                    {qEd ? (
                      <CelulaEditavel
                        ref={registrar(linha, 'quantidade')}
                        exibido={fq(l.quantidade)}
                        paraEditar={fq(l.quantidade)}
                        rotulo={t('balcao.grade.qtd')}
                        testid={`qtd-${linha}`}
                        vermelho={faltando}
                        aoSalvar={(v) => p.itens.alterarQuantidade(venda, l.sequencia, v)}
                        aoFocar={focar(linha, 'quantidade')}
                        aoMover={mover}
                        aoRemover={() => p.aoRemover(l.sequencia)}
                        aoLinhaNova={() => irPara(cursorDaLinhaNova(n))}
                        aoBipar={bipar}
                      />
                    ) : (
                      <div className={juntarClasses('px-1.5 py-1.5 text-right tabular-nums', faltando && 'text-destructive')}>{fq(l.quantidade)}</div>
                    )}
                  </td>
                  <td className="px-2 py-1.5 text-right tabular-nums">{moeda.formatCurrencyUnit(l.valor_unitario)}</td>
                  <td className="px-1 py-1">
                    {pEd ? (
                      <CelulaEditavel
                        ref={registrar(linha, 'desconto')}
                        exibido={formatarDecimalFlexivel(percentualDaLinha(l), 2, 2)}
                        paraEditar={formatarDecimalFlexivel(percentualDaLinha(l), 2, 2)}
                        aceitaZero
                        rotulo={t('balcao.grade.desconto')}
                        testid={`desc-${linha}`}
                        aoSalvar={async (v) => {
                          const preco = precoDoPercentual(l.valor_unitario, v)
                          if (preco === null) {
                            toast.error(t('balcao.grade.descontoInvalido'))
                            return false
                          }
                          return novoPreco(l, preco)
                        }}
                        aoFocar={focar(linha, 'desconto')}
                        aoMover={mover}
                        aoRemover={() => p.aoRemover(l.sequencia)}
                        aoLinhaNova={() => irPara(cursorDaLinhaNova(n))}
                        aoBipar={bipar}
                      />
                    ) : (
                      <div className="px-1.5 py-1.5 text-right tabular-nums" data-testid={`desc-${linha}-texto`}>
                        {formatarDecimalFlexivel(percentualDaLinha(l), 2, 2)}
                      </div>
                    )}
                  </td>
                  <td className="px-1 py-1">
                    {pEd ? (
                      <CelulaEditavel
                        ref={registrar(linha, 'valorFinal')}
                        exibido={fu(l.valor_final)}
                        paraEditar={fu(l.valor_final)}
                        rotulo={t('balcao.grade.valorFinal')}
                        testid={`final-${linha}`}
                        aoSalvar={(v) => novoPreco(l, v)}
                        aoFocar={focar(linha, 'valorFinal')}
                        aoMover={mover}
                        aoRemover={() => p.aoRemover(l.sequencia)}
                        aoLinhaNova={() => irPara(cursorDaLinhaNova(n))}
                        aoBipar={bipar}
                      />
                    ) : (
                      <div className="px-1.5 py-1.5 text-right tabular-nums">{fu(l.valor_final)}</div>
                    )}
                  </td>
                  <td className="px-2 py-1.5 text-right font-semibold tabular-nums">{moeda.formatCurrency(l.total)}</td>
                  <td className="px-1 py-1">
                    <Button variant="ghost" size="icon" tabIndex={-1} className="size-7" aria-label={t('venda.tabela.remover')} onClick={() => p.aoRemover(l.sequencia)}>
                      <Trash2 className="size-4" />
                    </Button>
                  </td>
                </tr>
              )
            })}
            <tr data-linha={n + 1} data-testid="linha-nova">
              <td className="px-2 py-1.5 text-right tabular-nums text-muted-foreground">
                <span className="rounded border border-dashed px-1">{n + 1}</span>
              </td>
              <td colSpan={8} className="px-1 py-1">
                <div className="flex items-center gap-2">
                  <Input
                    ref={codigo}
                    value={textoCodigo}
                    onChange={(e) => setTextoCodigo(e.target.value)}
                    onKeyDown={aoTeclarCodigo}
                    onFocus={() => !naLinhaNova(cursor, n) && setCursorEstado(cursorDaLinhaNova(n))}
                    placeholder={t('balcao.codigo.placeholder')}
                    className="h-9 max-w-lg font-mono"
                    data-testid="campo-codigo"
                  />
                  <span className="text-xs text-muted-foreground">{t('balcao.codigo.ajuda')}</span>
                </div>
              </td>
            </tr>
          </tbody>
        </table>
      </div>
      <FaixaDosBeneficios beneficios={p.beneficios} participa={p.participa} />
      <div ref={barra} className="flex shrink-0 justify-end gap-2 border-t p-2">
        <Button variant="outline" tabIndex={-1} onClick={p.aoInutilizar} data-testid="botao-inutilizar">
          {orcamento ? t('balcao.acoes.inutilizarOrcamento') : t('checkout.acoes.cancelamento')} <Kbd>F7</Kbd>
        </Button>
        <Button tabIndex={-1} onClick={p.aoConcluir} data-testid="botao-fechar-venda">
          {orcamento ? t('balcao.acoes.concluirOrcamento') : t('checkout.acoes.fecharVenda')} <Kbd>F6</Kbd>
        </Button>
      </div>
    </div>
  )
})
