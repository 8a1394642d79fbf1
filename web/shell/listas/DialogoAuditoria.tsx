// The change history of one record: each entry's action as a coloured tag, who, why and
// when, and its changed fields and notes when opened.
import { ChevronDown, ChevronRight, Loader2 } from 'lucide-react'
import { useEffect, useState } from 'react'
import { formatarDataHora } from '../datas'
import { useTraducao } from '../i18n'
import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, juntarClasses, toast } from '../ui'
import { corDaAcao, textoDaFalha, valorDeAuditoria } from './regrasLista'
import type { EntradaAuditoria } from './tipos'

const classesDaCor = {
  verde: 'bg-emerald-100 text-emerald-800 border-emerald-200',
  azul: 'bg-sky-100 text-sky-800 border-sky-200',
  vermelho: 'bg-red-100 text-red-800 border-red-200',
  ambar: 'bg-amber-100 text-amber-800 border-amber-200',
}

export interface DialogoAuditoriaProps {
  aberto: boolean
  aoFechar: () => void
  titulo: string
  carregar: () => Promise<EntradaAuditoria[]>
}

function Entrada({ e }: { e: EntradaAuditoria }) {
  const { t } = useTraducao()
  const [aberta, setAberta] = useState(false)
  const detalhes = (e.itens?.length ?? 0) > 0 || !!e.obs
  return (
    <li className="rounded-md border p-2" data-testid="entrada-auditoria">
      <button type="button" className="flex w-full items-center gap-2 text-left text-sm" onClick={() => detalhes && setAberta((a) => !a)} disabled={!detalhes}>
        {detalhes ? aberta ? <ChevronDown className="size-4" /> : <ChevronRight className="size-4" /> : <span className="size-4" />}
        <span className={juntarClasses('rounded border px-1.5 py-0.5 text-xs font-semibold', classesDaCor[corDaAcao(e.acao)])}>{e.acao ?? '—'}</span>
        <span className="font-medium">{e.n_usuario || e.usuario || '—'}</span>
        {e.motivo && <span className="min-w-0 flex-1 truncate text-muted-foreground">— {e.motivo}</span>}
        <span className="ml-auto shrink-0 text-xs text-muted-foreground">{formatarDataHora(e.data_request ?? null)}</span>
      </button>
      {aberta && (
        <div className="mt-2 grid gap-2 pl-6">
          {(e.itens?.length ?? 0) > 0 && (
            <table className="w-full text-xs">
              <thead className="text-muted-foreground">
                <tr>
                  <th className="text-left font-medium">{t('auditoria.campo')}</th>
                  <th className="text-left font-medium">{t('auditoria.anterior')}</th>
                  <th className="text-left font-medium">{t('auditoria.novo')}</th>
                </tr>
              </thead>
              <tbody>
                {e.itens!.map((i, n) => (
                  <tr key={n} className="border-t">
                    <td className="py-0.5 pr-2">{i.campo}</td>
                    <td className="break-all py-0.5 pr-2">{valorDeAuditoria(i.de)}</td>
                    <td className="break-all py-0.5">{valorDeAuditoria(i.para)}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          )}
          {e.obs && <pre className="whitespace-pre-wrap rounded bg-muted p-2 text-xs">{e.obs}</pre>}
        </div>
      )}
    </li>
  )
}

export function DialogoAuditoria({ aberto, aoFechar, titulo, carregar }: DialogoAuditoriaProps) {
  const { t } = useTraducao()
  const [entradas, setEntradas] = useState<EntradaAuditoria[]>([])
  const [carregando, setCarregando] = useState(false)
  useEffect(() => {
    if (!aberto) return
    let vale = true
    setCarregando(true)
    setEntradas([])
    carregar()
      .then((l) => vale && setEntradas(Array.isArray(l) ? l : []))
      .catch((e) => vale && toast.error(textoDaFalha(e, t('auditoria.erro'))))
      .finally(() => vale && setCarregando(false))
    return () => {
      vale = false
    }
    // eslint-disable-next-line react-hooks/exhaustive-deps -- one load per opening
  }, [aberto])
  return (
    <Dialog open={aberto} onOpenChange={(a) => !a && aoFechar()}>
      <DialogContent className="max-w-3xl" data-testid="dialogo-auditoria">
        <DialogHeader>
          <DialogTitle>{titulo}</DialogTitle>
          <DialogDescription>{t('auditoria.descricao')}</DialogDescription>
        </DialogHeader>
        {carregando ? (
          <p className="flex items-center gap-2 text-sm text-muted-foreground">
            <Loader2 className="size-4 animate-spin" /> {t('common.loading')}
          </p>
        ) : entradas.length === 0 ? (
          <p className="text-sm text-muted-foreground">{t('auditoria.vazia')}</p>
        ) : (
          <ul className="grid max-h-[60vh] gap-2 overflow-y-auto">
            {entradas.map((e, i) => (
              <Entrada key={String(e.id ?? i)} e={e} />
            ))}
          </ul>
        )}
      </DialogContent>
    </Dialog>
  )
}
