// The customers with their own consignment rules (/condicional/clientes): permissions,
// limits, deadlines and score; F5 adds a customer, Enter or a double click opens the
// selected customer's profile. Esc goes back to where the operator came from (the home
// screen's menu or the consignment list's "Clientes" button).
import { Users } from 'lucide-react'
import { useMemo, useRef, useState } from 'react'
import { RegrasCondicionalDialog } from '../../cadastros/pessoas/campos'
import { useTraducao } from '../../shell/i18n'
import { ListarCrudDefault, type ColunaLista, type FiltroLista, type ServicoLista } from '../../shell/listas'
import { AppScreen } from '../../shell/quadro'
import { juntarClasses } from '../../shell/ui'
import { useCurrency } from '../../shell/useCurrency'
import { useDataEmpresa } from '../../shell/useDataEmpresa'
import { corpoDaListaClientes, faixasScore, filtrosIniciaisClientes, type CorpoListaClientes } from './fichaCondicional'
import { FichaClienteCondicional } from './FichaClienteCondicional'
import { limiteCondicionalService } from '../condicional/condicionalService'
import type { LinhaClienteCondicional } from '../condicional/tipos'

type Linha = LinhaClienteCondicional & { id: number }

const k = (chave: string) => 'condicionalListas.clientes.' + chave

export function TelaClientesCondicional() {
  const { t } = useTraducao()
  return (
    <AppScreen title={t(k('titulo'))} subtitle={t(k('subtitulo'))} icon={<Users className="size-5" />}>
      <ListaClientesCondicional />
    </AppScreen>
  )
}

function Chip({ permite }: { permite: unknown }) {
  const { t } = useTraducao()
  const sim = permite !== false
  return (
    <span className={juntarClasses('rounded-full px-2 py-0.5 text-xs font-medium', sim ? 'bg-success/15 text-success' : 'bg-destructive/15 text-destructive')}>
      {t(k(sim ? 'permitida' : 'bloqueada'))}
    </span>
  )
}

export function ListaClientesCondicional() {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const datas = useDataEmpresa()
  const recarregar = useRef<(() => void) | null>(null)
  const [total, setTotal] = useState<number | null>(null)
  const [linhas, setLinhas] = useState(0)
  const [ficha, setFicha] = useState<{ cliente: { id: number; nome: string } | null } | null>(null)
  const [manual, setManual] = useState<number | null | undefined>(undefined)
  const selecionada = useRef<Linha | null>(null)

  const servico = useMemo<ServicoLista<Linha>>(
    () => ({
      async listar(corpo) {
        const r = await limiteCondicionalService.listar(corpo as CorpoListaClientes)
        setTotal(r.total)
        return r.itens.map((c) => ({ ...c, id: Number(c.pessoa_id) }))
      },
    }),
    [],
  )

  const filtros = useMemo<FiltroLista[]>(() => {
    const permissao = [
      { value: 'todos', label: t(k('todas')) },
      { value: 'true', label: t(k('permitidas')) },
      { value: 'false', label: t(k('bloqueadas')) },
    ]
    return [
      { key: 'cliente_id', label: t(k('codCliente')), type: 'text', placeholder: t(k('codCliente')), width: 110, primary: true },
      { key: 'nome', label: t(k('nome')), type: 'text', placeholder: t(k('nome')), primary: true },
      { key: 'permite_condicional', label: t(k('condicional')), type: 'select', options: permissao, defaultValue: 'todos', primary: true },
      { key: 'permite_reserva', label: t(k('reserva')), type: 'select', options: permissao, defaultValue: 'todos', primary: true },
      {
        key: 'faixa',
        label: t(k('faixa')),
        type: 'select',
        defaultValue: 'todos',
        primary: true,
        width: 260,
        options: [{ value: 'todos', label: t(k('todas')) }, ...faixasScore.map((f) => ({ value: f.value, label: t(k('faixas.' + f.value)) }))],
      },
    ]
  }, [t])

  const colunas = useMemo<ColunaLista<Linha>[]>(() => {
    const fixa = (x: { node?: { rowPinned?: unknown } | null }) => !!x.node?.rowPinned
    const col = (field: string, header: string, width: number, visivel: boolean, extra: Partial<ColunaLista<Linha>> = {}): ColunaLista<Linha> => ({
      field: field as never,
      headerName: header,
      configLabel: header,
      width,
      minWidth: width,
      defaultVisible: visivel,
      ...extra,
    })
    const chip = (campo: 'permite_condicional' | 'permite_reserva') => (x: { data?: Linha; node?: { rowPinned?: unknown } | null }) =>
      fixa(x) || !x.data ? null : <Chip permite={x.data[campo]} />
    const limite = (x: { value: unknown; node?: { rowPinned?: unknown } | null }) =>
      fixa(x) ? '' : x.value === null || x.value === undefined || x.value === '' ? t(k('semLimite')) : moeda.formatCurrency(x.value as string)
    return [
      col('pessoa_id', t(k('codCliente')), 150, true),
      col('datacriacao', t(k('desde')), 120, true, { valueFormatter: (x: { value: unknown; node?: { rowPinned?: unknown } | null }) => (fixa(x) ? '' : x.value ? datas.formatarData(x.value as string) : '—') }),
      col('nome', t(k('nome')), 240, true, { sort: 'asc', flex: 1, minWidth: 200 }),
      col('permite_condicional', t(k('condicional')), 140, true, { cellRenderer: chip('permite_condicional') }),
      col('permite_reserva', t(k('reserva')), 130, false, { cellRenderer: chip('permite_reserva') }),
      col('score_atual', t(k('score')), 150, true, {
        cellRenderer: (x: { data?: Linha; node?: { rowPinned?: unknown } | null }) =>
          fixa(x) || !x.data ? null : (
            <span>
              <b>{x.data.score_atual ?? '—'}</b> {x.data.classificacao ?? ''}
            </span>
          ),
      }),
      col('limite_condicional_valor', t(k('limiteCond')), 190, true, { valueFormatter: limite }),
      col('limite_reserva_valor', t(k('limiteRes')), 190, false, { valueFormatter: limite }),
      col('prazo_condicional_dias', t(k('prazoCond')), 240, true),
      col('prazo_reserva_dias', t(k('prazoRes')), 290, false),
      col('status', t('common.status'), 110, false, {
        valueFormatter: (x: { value: unknown; node?: { rowPinned?: unknown } | null }) =>
          fixa(x) ? '' : x.value === 'liberado' ? t(k('liberado')) : x.value === 'bloqueado' ? t(k('bloqueado')) : String(x.value ?? '') || '—',
      }),
      col('dataatualizacao', t(k('atualizadoEm')), 130, false, { valueFormatter: (x: { value: unknown; node?: { rowPinned?: unknown } | null }) => (fixa(x) ? '' : x.value ? datas.formatarData(x.value as string) : '') }),
    ]
  }, [t, moeda, datas])

  const fixa = [{ nome: `${t(k('registros'))}${total ?? linhas}` } as unknown as Linha]
  const abrirFicha = (l: Linha) => setFicha({ cliente: { id: l.id, nome: String(l.nome ?? '') } })

  return (
    <div className="h-full min-h-0 p-3">
      <ListarCrudDefault<Linha>
        titleKey="conditionalClients"
        gridName="condicionalClientesV5"
        allColumns={colunas}
        filters={filtros}
        initialFilterValues={filtrosIniciaisClientes}
        dados={servico}
        buildBody={(v) => corpoDaListaClientes(v)}
        showDateFilters={false}
        hideInactivate
        descriptionField="nome"
        focusFilterKey="nome"
        onNewInTab={() => setFicha({ cliente: null })}
        onViewInTab={abrirFicha}
        onRowEnter={abrirFicha}
        onSelectedRowChange={(l) => (selecionada.current = l)}
        onDataLoaded={(rows) => setLinhas(rows.length)}
        extraActions={[{ label: t(k('manual')), onClick: () => setManual(selecionada.current?.score_atual ?? null) }]}
        showPinnedFooter
        customPinnedBottomRowData={fixa}
        refetchRef={recarregar}
        getRowId={(l) => String(l.id)}
      />
      <FichaClienteCondicional
        aberta={ficha !== null}
        cliente={ficha?.cliente ?? null}
        aoFechar={() => setFicha(null)}
        aoSalvar={() => {
          setFicha(null)
          recarregar.current?.()
        }}
      />
      <RegrasCondicionalDialog open={manual !== undefined} onOpenChange={(v) => !v && setManual(undefined)} scoreAtual={manual ?? null} />
    </div>
  )
}
