// Which columns the list shows and in what order: a switch per column, rows dragged or
// moved with Alt+ArrowUp / Alt+ArrowDown, saved with F6.
import { GripVertical } from 'lucide-react'
import { useEffect, useRef, useState, type DragEvent, type KeyboardEvent } from 'react'
import { useTraducao } from '../i18n'
import { Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, Kbd, Switch, useTeclaConcluir } from '../ui'

export interface ColunaConfig {
  id: string
  rotulo: string
  visivel: boolean
}

export interface DialogoConfigGradeProps {
  aberto: boolean
  colunas: ColunaConfig[]
  aoFechar: () => void
  aoSalvar: (colunas: ColunaConfig[]) => void | Promise<void>
}

export function DialogoConfigGrade({ aberto, colunas, aoFechar, aoSalvar }: DialogoConfigGradeProps) {
  const { t } = useTraducao()
  const [lista, setLista] = useState<ColunaConfig[]>(colunas)
  const arrastada = useRef<number | null>(null)
  const conteudo = useRef<HTMLDivElement>(null)
  const focarApos = useRef<string | null>(null)
  useEffect(() => {
    if (aberto) setLista(colunas)
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the columns as they are at opening
  }, [aberto])
  useEffect(() => {
    if (!focarApos.current) return
    conteudo.current?.querySelector<HTMLElement>(`[data-coluna="${CSS.escape(focarApos.current)}"] [role="switch"]`)?.focus()
    focarApos.current = null
  })

  const mover = (de: number, para: number) => {
    if (para < 0 || para >= lista.length || de === para) return
    const nova = [...lista]
    const [c] = nova.splice(de, 1)
    nova.splice(para, 0, c)
    setLista(nova)
    focarApos.current = c.id
  }
  const salvar = () => void aoSalvar(lista)
  useTeclaConcluir(salvar, { ativo: aberto, escopo: conteudo })

  const aoTeclar = (e: KeyboardEvent, i: number) => {
    if (e.key !== 'ArrowUp' && e.key !== 'ArrowDown') return
    e.preventDefault()
    const destino = e.key === 'ArrowUp' ? i - 1 : i + 1
    if (e.altKey) mover(i, destino)
    else conteudo.current?.querySelectorAll<HTMLElement>('[role="switch"]')[destino]?.focus()
  }

  return (
    <Dialog open={aberto} onOpenChange={(a) => !a && aoFechar()}>
      <DialogContent ref={conteudo} className="max-w-md" data-testid="dialogo-config-grade">
        <DialogHeader>
          <DialogTitle>{t('configGrade.titulo')}</DialogTitle>
          <DialogDescription>{t('configGrade.descricao')}</DialogDescription>
        </DialogHeader>
        <ul className="grid max-h-[55vh] gap-1 overflow-y-auto pr-1">
          {lista.map((c, i) => (
            <li
              key={c.id}
              data-coluna={c.id}
              draggable
              onDragStart={() => (arrastada.current = i)}
              onDragOver={(e: DragEvent) => e.preventDefault()}
              onDrop={() => {
                if (arrastada.current !== null) mover(arrastada.current, i)
                arrastada.current = null
              }}
              className="flex items-center gap-2 rounded-md border px-2 py-1.5 text-sm"
            >
              <GripVertical className="size-4 cursor-grab text-muted-foreground" />
              <span className="min-w-0 flex-1 truncate">{c.rotulo}</span>
              <Switch
                checked={c.visivel}
                aria-label={c.rotulo}
                onKeyDown={(e) => aoTeclar(e, i)}
                onCheckedChange={(v) => setLista((l) => l.map((x) => (x.id === c.id ? { ...x, visivel: v } : x)))}
              />
            </li>
          ))}
        </ul>
        <p className="text-xs text-muted-foreground">{t('configGrade.mover')}</p>
        <DialogFooter>
          <Button variant="outline" onClick={aoFechar}>
            {t('common.cancel')}
          </Button>
          <Button onClick={salvar} data-testid="salvar-config">
            {t('common.save')}
            <Kbd variant="on-primary">F6</Kbd>
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  )
}
