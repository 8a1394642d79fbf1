// The outbox as the operator sees it: what has not reached the back office yet, in the
// order it goes up, the failed row with its error, and a copy of each document for the
// support team. Re-read on every outbox change while open.
import { Check, Copy, RefreshCw } from 'lucide-react'
import { useEffect, useState } from 'react'
import { sincronizacao, type ItemDaFila } from '../../dados/sincronizacao'
import { useTraducao } from '../i18n'
import { logger } from '../logger'
import { useDataEmpresa } from '../useDataEmpresa'
import { Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, juntarClasses } from '../ui'

const rotuloDoTipo: Record<string, string> = { venda: 'filaEnvio.venda', financeiro_caixa: 'filaEnvio.caixa', login: 'filaEnvio.login' }

function Entrada({ item }: { item: ItemDaFila }) {
  const { t } = useTraducao()
  const { formatarDataHora } = useDataEmpresa()
  const [copiado, setCopiado] = useState(false)
  useEffect(() => {
    if (!copiado) return
    const id = setTimeout(() => setCopiado(false), 1500)
    return () => clearTimeout(id)
  }, [copiado])
  const falhou = item.status === 'erro'
  const copiar = async () => {
    try {
      await navigator.clipboard.writeText(item.json)
      setCopiado(true)
    } catch (e) {
      void logger.general('filaEnvio/copiar', e)
    }
  }
  return (
    <li className={juntarClasses('grid gap-1 rounded-md border p-2 text-sm', falhou && 'border-red-200 bg-red-50')} data-testid="item-fila" data-status={item.status}>
      <div className="flex flex-wrap items-center gap-x-2 gap-y-1">
        <span className="font-mono text-xs text-muted-foreground">#{item.id}</span>
        <span className="font-semibold">{rotuloDoTipo[item.tipo] ? t(rotuloDoTipo[item.tipo]) : item.tipo}</span>
        {item.referencia !== null && <span className="text-muted-foreground">{t('filaEnvio.registro', { n: item.referencia })}</span>}
        <span className={juntarClasses('rounded-full px-2 py-0.5 text-xs font-medium', falhou ? 'bg-red-600 text-white' : 'bg-amber-100 text-amber-800')}>
          {falhou ? t('filaEnvio.falhou') : t('filaEnvio.aguardando')}
        </span>
        {item.tentativas > 0 && <span className="text-xs text-muted-foreground">{t('filaEnvio.tentativas', { n: item.tentativas })}</span>}
        <span className="text-xs text-muted-foreground">{formatarDataHora(item.dataatualizacao ?? item.datacriacao)}</span>
        <Button size="sm" variant="outline" className="ml-auto h-7" onClick={() => void copiar()} data-testid="copiar-json">
          {copiado ? <Check /> : <Copy />}
          {copiado ? t('filaEnvio.copiado') : t('filaEnvio.copiarJson')}
        </Button>
      </div>
      {item.ultimoErro && <p className="break-words text-xs text-red-700" data-testid="erro-fila">{item.ultimoErro}</p>}
    </li>
  )
}

export function DialogoFilaEnvio({ aberto, aoFechar }: { aberto: boolean; aoFechar: () => void }) {
  const { t } = useTraducao()
  const [itens, setItens] = useState<ItemDaFila[]>([])
  useEffect(() => {
    if (!aberto) return
    let vale = true
    let leitura = 0
    const ler = () => {
      const minha = ++leitura
      sincronizacao
        .listar()
        .then((l) => vale && minha === leitura && setItens(l))
        .catch((e) => void logger.general('filaEnvio/listar', e))
    }
    ler()
    const remover = sincronizacao.observar(ler)
    return () => {
      vale = false
      remover()
    }
  }, [aberto])
  return (
    <Dialog open={aberto} onOpenChange={(a) => !a && aoFechar()}>
      <DialogContent className="max-w-2xl" data-testid="dialogo-fila">
        <DialogHeader>
          <DialogTitle>{t('filaEnvio.titulo')}</DialogTitle>
          <DialogDescription>{t('filaEnvio.texto')}</DialogDescription>
        </DialogHeader>
        <div className="flex justify-end">
          <Button size="sm" onClick={() => sincronizacao.despachar()} disabled={itens.length === 0} data-testid="tentar-agora">
            <RefreshCw /> {t('filaEnvio.tentarAgora')}
          </Button>
        </div>
        {itens.length === 0 ? (
          <p className="py-6 text-center text-sm text-muted-foreground" data-testid="fila-vazia">
            {t('filaEnvio.vazio')}
          </p>
        ) : (
          <ul className="grid max-h-[50vh] gap-2 overflow-y-auto">
            {itens.map((i) => (
              <Entrada key={i.id} item={i} />
            ))}
          </ul>
        )}
        <DialogFooter className="text-xs text-muted-foreground sm:justify-start">{t('filaEnvio.rodape')}</DialogFooter>
      </DialogContent>
    </Dialog>
  )
}
