// The interest queue: the customers waiting for a product (size and colour), with the
// product's balance; a queue with balance is a sales opportunity and its first customer
// the one to call now. Read only, from the back office on every opening and on demand.
import { formatDistance } from 'date-fns'
import { ptBR } from 'date-fns/locale'
import { Heart, MessageSquare, Package, Palette, RefreshCw, Ruler, Tag, TrendingUp, User, Zap } from 'lucide-react'
import { useCallback, useEffect, useRef, useState } from 'react'
import { textoDoErro } from '../../../dados/sql'
import { useTraducao } from '../../../shell/i18n'
import { AppScreen } from '../../../shell/quadro'
import { Badge, Button, juntarClasses, toast } from '../../../shell/ui'
import { interessesService, listaDeInteresses, marcasDoInteresse, nomeDoCliente, nomeDoVendedor, type Interesse } from './interessesService'

/** "há 3 dias"; nothing for a date that cannot be read. */
export function tempoDesde(datacriacao: string, agora: Date = new Date()): string {
  const d = new Date(datacriacao)
  if (!datacriacao || Number.isNaN(d.getTime())) return ''
  return formatDistance(d, agora, { locale: ptBR, addSuffix: true })
}

function Cartao({ i }: { i: Interesse }) {
  const m = marcasDoInteresse(i)
  const saldo = Number(i.saldo)
  return (
    <article
      className={juntarClasses(
        'grid gap-2 rounded-lg border p-4 text-sm',
        m.urgente ? 'border-amber-400 bg-amber-50 dark:bg-amber-950/30' : m.comSaldo ? 'border-emerald-400 bg-emerald-50 dark:bg-emerald-950/30' : 'bg-card',
      )}
      data-interesse={i.id}
      data-tom={m.urgente ? 'urgente' : m.comSaldo ? 'oportunidade' : ''}
    >
      {m.urgente ? (
        <Badge className="w-fit gap-1 bg-amber-500 text-white" data-selo="urgente">
          <Zap className="size-3" /> Urgente — 1º da fila com saldo
        </Badge>
      ) : m.comSaldo ? (
        <Badge className="w-fit gap-1 bg-emerald-600 text-white" data-selo="oportunidade">
          <TrendingUp className="size-3" /> Oportunidade de venda
        </Badge>
      ) : null}
      <div className="flex items-start justify-between gap-2">
        <div className="min-w-0">
          <p className="flex items-center gap-1.5 font-semibold">
            <Package className="size-4 shrink-0" aria-hidden />
            <span className="break-words">{i.n_produto}</span>
          </p>
          {(i.referencia || i.gtin) && (
            <p className="text-xs text-muted-foreground">
              {i.referencia ? `Ref: ${i.referencia}` : ''}
              {i.gtin ? `${i.referencia ? ' ' : ''}• GTIN: ${i.gtin}` : ''}
            </p>
          )}
        </div>
        <Badge className={juntarClasses('shrink-0', m.urgente ? 'bg-amber-500 text-white' : 'bg-secondary text-secondary-foreground')} data-posicao="">
          {i.posicao}º da fila
        </Badge>
      </div>
      {(i.nome_tamanho || i.nome_cor) && (
        <div className="flex flex-wrap gap-3 text-xs">
          {i.nome_tamanho && (
            <span className="flex items-center gap-1">
              <Ruler className="size-3.5" aria-hidden /> {i.nome_tamanho}
            </span>
          )}
          {i.nome_cor && (
            <span className="flex items-center gap-1">
              <Palette className="size-3.5" aria-hidden /> {i.nome_cor}
            </span>
          )}
        </div>
      )}
      <div className="flex flex-wrap items-center gap-x-4 gap-y-1 text-xs">
        <span className="flex min-w-0 items-center gap-1" data-cliente="">
          <User className="size-3.5 shrink-0" aria-hidden /> <span className="truncate">{nomeDoCliente(i)}</span>
        </span>
        {i.nome_marca && (
          <span className="flex items-center gap-1">
            <Tag className="size-3.5" aria-hidden /> {i.nome_marca}
          </span>
        )}
      </div>
      <div className="flex items-center justify-between gap-2 text-xs">
        <span className={juntarClasses('font-medium', saldo > 0 ? 'text-success' : 'text-destructive')} data-saldo="">
          Saldo: {i.saldo}
        </span>
        <span className="text-muted-foreground">{tempoDesde(i.datacriacao)}</span>
      </div>
      <p className="text-xs text-muted-foreground" data-vendedor="">
        Vendedor: {nomeDoVendedor(i.nome_vendedor)}
      </p>
      {i.observacao && (
        <p className="flex items-start gap-1 text-xs italic">
          <MessageSquare className="mt-0.5 size-3.5 shrink-0" aria-hidden /> {i.observacao}
        </p>
      )}
    </article>
  )
}

export function TelaInteresses() {
  const { t } = useTraducao()
  const [lista, setLista] = useState<Interesse[]>([])
  const [lendo, setLendo] = useState(true)
  const [leu, setLeu] = useState(false)
  const vivo = useRef(true)

  const ler = useCallback(async () => {
    setLendo(true)
    try {
      const r = listaDeInteresses(await interessesService.listarInteressados())
      if (vivo.current) setLista(r)
    } catch (e) {
      toast.error(textoDoErro(e, 'Erro ao carregar interesses'))
    } finally {
      if (vivo.current) {
        setLendo(false)
        setLeu(true)
      }
    }
  }, [])

  useEffect(() => {
    vivo.current = true
    void ler()
    return () => {
      vivo.current = false
    }
  }, [ler])

  return (
    <AppScreen title={t('pessoas.interesseTitulo')} subtitle={t('pessoas.interesseRotulo')} icon={<Heart className="size-5" />}>
      <div className="mx-auto grid w-full max-w-6xl gap-4 p-4" data-interesses="">
        <div className="flex items-center justify-between gap-2">
          {leu && !lendo ? (
            <Badge className="bg-secondary text-secondary-foreground" data-contagem="">
              {lista.length} na fila
            </Badge>
          ) : (
            <span />
          )}
          <Button type="button" variant="outline" size="icon" onClick={() => void ler()} disabled={lendo} title="Atualizar" data-atualizar="">
            <RefreshCw className={juntarClasses(lendo && 'animate-spin')} />
          </Button>
        </div>
        {lendo ? (
          <div className="grid gap-3 md:grid-cols-2 xl:grid-cols-3">
            {Array.from({ length: 5 }, (_, k) => (
              <div key={k} className="h-40 animate-pulse rounded-lg bg-muted" data-marcador="" />
            ))}
          </div>
        ) : lista.length === 0 ? (
          <div className="flex flex-col items-center gap-3 py-16 text-muted-foreground" data-fila-vazia="">
            <Heart className="size-16 opacity-20" aria-hidden />
            Nenhum interesse registrado
          </div>
        ) : (
          <div className="grid gap-3 md:grid-cols-2 xl:grid-cols-3">
            {lista.map((i) => (
              <Cartao key={i.id} i={i} />
            ))}
          </div>
        )}
      </div>
    </AppScreen>
  )
}
